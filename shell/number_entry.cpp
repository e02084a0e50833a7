/*
 * Asks for a whole number with a modal keypad. Buttons and keys share one set of command codes:
 * OnKey rewrites a key into a code, OnEvent passes codes on, and RunCommand alone edits the value
 * or ends the dialog. The value may leave the range while it is being typed; that changes its
 * colour, and only accepting it is refused. AskNumber wraps the whole run and remembers where the
 * dialog was left.
 */
#include "shell/number_entry.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/input.h"
#include "engine/surface.h"
#include "shell/dialog_script.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"

Point LastNumberEntryPosition{-1, -1};

namespace {

constexpr uint16_t kNumberEntryId = 3840;
constexpr int kWidth = 240;
constexpr int kHeight = 160;
constexpr int kValueColour = 17;
constexpr int kOutOfRangeColour = 12;

const char* const kFullWidthDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};

struct TextButton {
    uint16_t code;
    int x, y;
    const char* label;
};
const TextButton kTextButtons[5] = {
    {NUMBER_MAXIMUM, 168, 8, "最大"}, {NUMBER_MINIMUM, 168, 40, "最小"}, {NUMBER_CLEAR, 168, 72, "归零"},
    {NUMBER_ACCEPT, 88, 128, "确定"}, {NUMBER_CANCEL, 168, 128, "取消"},
};

uint32_t HeldToEightDigits(uint32_t value) { return std::min(value, kNumberEntryLargest); }

}  // namespace

// The sign is tested before the cast, since -5 as unsigned would be 4294967291 and end up as
// 99999999 instead of 0.
uint32_t NumberEntryMaximum(int32_t maximum) { return maximum < 0 ? 0 : HeldToEightDigits(uint32_t(maximum)); }

NumberEntryDialog::~NumberEntryDialog() { Close(); }

void NumberEntryDialog::Open(int x, int y, const char* title, const char* unit, int32_t minimum, int32_t maximum,
                             int32_t start, platform::WindowHandle host) {
    if (IsShown()) return;
    // Only the pointers are kept, and DrawValue reads the unit on each redraw, so both strings
    // must outlive the dialog.
    title_ = title;
    unit_ = unit;
    minimum_ = minimum;
    maximum_ = NumberEntryMaximum(maximum);
    value_ = HeldToEightDigits(uint32_t(start));
    x = ClampPosition(x, kWidth, HostSize(host).x);
    y = ClampPosition(y, kHeight, HostSize(host).y);
    Create(host, kNumberEntryId, x, y, kWidth, kHeight, 1);
    // Two rows of five. Digit 7 gets code 263, position (56, 96) and pictures 86 and 96.
    for (int d = 0; d < 10; ++d)
        buttons_[d] = new PictureButton(uint16_t(NUMBER_DIGIT_0 + d), 8 + 24 * (d % 5), 72 + 24 * (d / 5), 24, 24,
                                        79 + d, 89 + d, false);
    for (int i = 0; i < 5; ++i) {
        const TextButton& b = kTextButtons[i];
        // Slots 10 to 14 follow the ten digits and fill the array, so the AddChild loop below
        // meets no null.
        buttons_[10 + i] = new SkinTextButton(b.code, b.x, b.y, 64, 24, b.label, 1, 10);
    }
    for (GameButton* button : buttons_) AddChild(button);
    // Stored now so that AskNumber has a position to remember even if the dialog is never dragged.
    place_.Set(x, y);
    BeginUpdate();
    Show();
    SetStyle(RASTER_TRANSPARENT, 10, 10);
    if (title_ != nullptr) PrintAt(8, 8, title_, 255);
    PrintfAt(8, 28, "(%u ～ %u)", uint32_t(minimum_), maximum_);
    EndUpdate();
}

// Runs twice in AskNumber, once directly and once from the destructor; the nulled slots make the
// second pass harmless.
void NumberEntryDialog::Close() {
    Hide();
    for (GameButton*& button : buttons_) {
        if (button == nullptr) continue;
        RemoveChild(button);
        delete button;
        button = nullptr;
    }
}

void NumberEntryDialog::DrawBody() {
    thePictureStore.Draw(72, 0, 0, RASTER_COPY, *this);
    DrawValue();
}

void NumberEntryDialog::DrawValue() {
    BeginUpdate();
    // Wipes the old digits and the unit: eight digits of 16 pixels and 16 more for the unit make
    // 144.
    DrawRect(8, 48, 144, 16, BOX_FILL, RASTER_COPY, 10);
    SetStyle(RASTER_TRANSPARENT, InRange() ? kValueColour : kOutOfRangeColour, 10);
    uint32_t rest = value_;
    bool printed = false;
    uint32_t place = 10000000;
    for (int i = 0; i < 8; ++i, place /= 10) {
        // A value above 99999999 would give a first digit over 9 and read past kFullWidthDigits,
        // so whatever sets value_ must keep it to eight digits.
        const uint32_t digit = rest / place;
        rest %= place;
        // Leading zeros are skipped but keep their places, so numbers align right: 305 prints at x
        // 88, 104 and 120. The test for i == 7 lets a plain 0 show.
        if (digit != 0 || printed || i == 7) {
            PrintAt(8 + 16 * i, 48, kFullWidthDigits[digit], 2);
            printed = true;
        }
    }
    if (unit_ != nullptr) {
        SetStyle(RASTER_TRANSPARENT, kValueColour, 10);
        PrintAt(136, 48, unit_, 255);
    }
    EndUpdate();
}

void NumberEntryDialog::ShowOutOfRange() {
    BeginUpdate();
    DrawRect(8, 48, 144, 16, BOX_FILL, RASTER_COPY, 10);
    SetStyle(RASTER_TRANSPARENT, kValueColour, 10);
    PrintAt(8, 48, "超出范围", 8);
    EndUpdate();
}

int NumberEntryDialog::RunCommand(uint32_t code) {
    if (code >= NUMBER_DIGIT_0 && code < NUMBER_DIGIT_0 + 10u) {
        // A digit is taken only while there are fewer than eight: 1234567 and 8 give 12345678, and
        // a further 9 is ignored.
        if (value_ / 10000000 == 0) value_ = value_ * 10 + (code - NUMBER_DIGIT_0);
    } else if (code == NUMBER_MAXIMUM) {
        value_ = maximum_;
    } else if (code == NUMBER_MINIMUM) {
        // Clamped in 64 bits because the minimum is signed and may be negative: -5 sets 0.
        value_ = uint32_t(std::clamp<int64_t>(minimum_, 0, kNumberEntryLargest));
    } else if (code == NUMBER_CLEAR) {
        value_ = 0;
    } else if (code == NUMBER_BACKSPACE) {
        value_ /= 10;
    } else if (code == NUMBER_ACCEPT) {
        if (InRange()) {
            ModalResult = int32_t(value_);
            return 1;
        }
        // The notice covers the value for 30 frames, then the DrawValue below restores it. The
        // dialog stays open and the value is unchanged.
        ShowOutOfRange();
        WaitFrames(30);
    } else if (code == NUMBER_CANCEL) {
        theModalState.cancel = 1;
        return 1;
    } else {
        // Tells OnEvent that the click hit no button, which starts a drag.
        return 0;
    }
    DrawValue();
    return 1;
}

int NumberEntryDialog::OnKey(EngineEvent& event) {
    const uint32_t key = event.code;
    // 0 can stand for "no command" because the codes start at 256. The key '7' is 55 and becomes
    // 263.
    uint32_t code = 0;
    if (key >= '0' && key <= '9')
        code = NUMBER_DIGIT_0 + (key - '0');
    else if (key >= uint32_t(platform::VK_NUMPAD0) && key <= uint32_t(platform::VK_NUMPAD0) + 9)
        code = NUMBER_DIGIT_0 + (key - platform::VK_NUMPAD0);
    else if (key == uint32_t(platform::VK_BACK))
        code = NUMBER_BACKSPACE;
    else if (key == uint32_t(platform::VK_RETURN))
        code = NUMBER_ACCEPT;
    else if (key == uint32_t(platform::VK_ESCAPE))
        code = NUMBER_CANCEL;
    else if (key == uint32_t(platform::VK_SPACE) || key == uint32_t(platform::VK_DELETE) || key == 'C')
        code = NUMBER_CLEAR;
    else if (key == uint32_t(platform::VK_UP))
        code = NUMBER_MAXIMUM;
    else if (key == uint32_t(platform::VK_DOWN))
        code = NUMBER_MINIMUM;
    if (code == 0) return 0;
    event.code = code;
    return 1;
}

void NumberEntryDialog::OnEvent(EngineEvent& event) {
    if (event.type == EVENT_KEY) {
        RunCommand(event.code);
    } else if (event.type == EVENT_LEFT_BUTTON && !RunCommand(event.code)) {
        Drag();
        place_ = GetPosition();
    }
}

int AskNumber(int x, int y, const char* title, const char* unit, int32_t minimum, int32_t maximum, int32_t start,
              platform::WindowHandle host) {
    Point pointer = PointerInHost(host);
    // 120 and 80 are half the dialog's width and height.
    x = DialogPosition(x, pointer.x, 120, LastNumberEntryPosition.x);
    y = DialogPosition(y, pointer.y, 80, LastNumberEntryPosition.y);
    NumberEntryDialog dialog;
    dialog.Open(x, y, title, unit, minimum, maximum, start, host);
    dialog_script::Question q;
    q.kind = dialog_script::QuestionKind::Number;
    q.texts = {title != nullptr ? title : "", unit != nullptr ? unit : ""};
    q.minimum = minimum;
    // Maximum and start are read back from the dialog, so the question carries the held values: a
    // maximum of 200000000 appears as 99999999.
    q.maximum = dialog.GetMaximum();
    q.start = dialog.GetValue();
    q.x = x;
    q.y = y;
    dialog_script::Ask(q);
    const int result = RunModalLoop(host);
    // Remembered after a cancellation too.
    LastNumberEntryPosition = dialog.GetPlace();
    dialog.Close();
    return result;
}
