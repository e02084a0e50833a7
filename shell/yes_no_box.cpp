/*
 * Runs two small modal boxes, one that asks yes or no and one that only tells. Each call opens a
 * box on the stack, hands the question to the dialog script, runs the modal loop and closes the
 * box again. Inside the loop OnKey translates keys into button codes, and OnEvent turns those
 * codes into a result or the cancel flag. The place of the last yes/no box and the rectangle of
 * the question's text persist between calls.
 */
#include "shell/yes_no_box.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/application.h"
#include "engine/helpers.h"
#include "engine/host_window.h"
#include "shell/dialog_script.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "shell/skin_painters.h"
#include "shell/sound.h"
#include "world/data_files.h"

Point LastYesNoPosition{-1, -1};

namespace {

constexpr uint16_t kYesNoId = 3841;
// The notice box gives its single button this code too, so its OnEvent tests the same value.
constexpr uint16_t kYes = 256;
constexpr uint16_t kNo = 512;
constexpr int kYesNoWidth = 80;
constexpr int kYesNoHeight = 56;

// Borrowed, not copied: the rectangle is read at each later AskYesNo, so it must stay alive until
// it is replaced or set to null.
const Rect* questionText = nullptr;

bool Covers(Point place, const Rect& text) {
    return !RectIntersect(Rect{place, {kYesNoWidth, kYesNoHeight}}, text).IsEmpty();
}

}  // namespace

void SetYesNoQuestionText(const Rect* text) { questionText = text; }

// Tries the four sides of the text and takes the one with the smallest move. For a box at (100,
// 100) and a 200 × 40 text at (90, 120), above costs 36, below 60, left 90 and right 190, so the
// box goes to (100, 64).
Point YesNoPlaceClearOf(Point place, const Rect& text, Point hostSize) {
    if (text.IsEmpty() || !Covers(place, text)) return place;
    const Point sides[] = {
        {place.x, text.origin.y - kYesNoHeight},
        {place.x, text.origin.y + text.size.y},
        {text.origin.x - kYesNoWidth, place.y},
        {text.origin.x + text.size.x, place.y},
    };
    Point best = place;
    int nearest = -1;
    for (const Point& side : sides) {
        const Point p{ClampPosition(side.x, kYesNoWidth, hostSize.x), ClampPosition(side.y, kYesNoHeight, hostSize.y)};
        // A side that the clamp has to move does not fit the host, so it is dropped; the moved
        // position might cover the text again.
        if (p.x != side.x || p.y != side.y || Covers(p, text)) continue;
        const int distance = std::abs(p.x - place.x) + std::abs(p.y - place.y);
        // On equal distances the earlier side stays, in the order above, below, left, right.
        if (nearest < 0 || distance < nearest) {
            nearest = distance;
            best = p;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------
// YesNoBox

YesNoBox::~YesNoBox() { Close(); }

void YesNoBox::Open(int x, int y, platform::WindowHandle host) {
    if (IsShown()) return;
    x = ClampPosition(x, kYesNoWidth, HostSize(host).x);
    y = ClampPosition(y, kYesNoHeight, HostSize(host).y);
    Create(host, kYesNoId, x, y, kYesNoWidth, kYesNoHeight, 1);
    yes_ = new PictureButton(kYes, 8, 16, 32, 32, 44, 45, false);
    no_ = new PictureButton(kNo, 40, 16, 32, 32, 46, 47, false);
    AddChild(yes_);
    AddChild(no_);
    place_.Set(x, y);
    Show();
}

// AskYesNo closes the box itself and the destructor then calls this again, so it must stand being
// run twice.
void YesNoBox::Close() {
    Hide();
    DeleteChild(*this, yes_);
    DeleteChild(*this, no_);
}

void YesNoBox::DrawBody() { thePictureStore.Draw(43, 0, 0, 0, *this); }

// The key's code is replaced by the code of the matching button, so OnEvent needs no key handling
// of its own.
int YesNoBox::OnKey(EngineEvent& event) {
    if (event.code == platform::VK_RETURN) {
        event.code = kYes;
        return 1;
    }
    if (event.code == platform::VK_ESCAPE) {
        event.code = kNo;
        return 1;
    }
    return 0;
}

void YesNoBox::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON && event.type != EVENT_KEY) return;
    if (event.code == kYes) {
        ModalResult = 0;
    } else if (event.code == kNo) {
        theModalState.cancel = 1;
    } else if (event.type == EVENT_LEFT_BUTTON) {
        // A press on neither button drags the box. Its place is read again afterwards, because
        // AskYesNo keeps it for the next box.
        Drag();
        place_ = GetPosition();
    }
}

int AskYesNo(int x, int y, platform::WindowHandle host) {
    Point pointer = PointerInHost(host);
    // Must be worked out before x and y are replaced, as the negative values that ask for a
    // computed place are gone after that.
    const bool placed = x >= 0 && y >= 0;
    // The offsets 24 and 32 are the middle of the yes button, which starts at (8, 16) and is 32
    // pixels square.
    x = DialogPosition(x, pointer.x, 24, LastYesNoPosition.x);
    y = DialogPosition(y, pointer.y, 32, LastYesNoPosition.y);
    LastYesNoPosition.Set(x, y);
    if (!placed && questionText != nullptr) {
        const Point size = HostSize(host);
        // Clamped first, so that the distances are measured from where Open would really put the
        // box.
        const Point clear = YesNoPlaceClearOf(
            {ClampPosition(x, kYesNoWidth, size.x), ClampPosition(y, kYesNoHeight, size.y)}, *questionText, size);
        x = clear.x;
        y = clear.y;
    }
    YesNoBox box;
    box.Open(x, y, host);
    dialog_script::Question q;
    q.kind = dialog_script::QuestionKind::YesNo;
    q.x = x;
    q.y = y;
    dialog_script::Ask(q);
    const int rc = RunModalLoop(host);
    PlayEffect(rc == -1 ? 9 : 8);
    LastYesNoPosition = box.GetPlace();
    box.Close();
    return rc != -1 ? 1 : 0;
}

bool AskYesAtPointer() { return AskYesNo(-3, -3, platform::GetMainWindow()) == 1; }

// ---------------------------------------------------------------------------
// NoticeBox

NoticeBox::~NoticeBox() { Close(); }

// Sizes the box from its text. Two lines make it 36 + 48 = 84 pixels high with the button at y 52,
// which ends at 76 and leaves 8 below. Text narrower than 64 pixels still gets a width of 80, so
// the 64-pixel button has 8 on each side.
void NoticeBox::Open(const char* text, int y, platform::WindowHandle host) {
    if (IsShown()) return;
    uint32_t lines = 0;
    const int textWidth = 8 * int(TextBlockSize(&lines, text));
    const int width = textWidth < 64 ? 80 : textWidth + 16;
    const int height = std::max(20 * int(lines) - 4, 0) + 48;
    const int x = ClampPosition(-1, width, HostSize(host).x);
    y = ClampPosition(y, height, HostSize(host).y);
    Create(host, kYesNoId, x, y, width, height, 1);
    ok_ = new TextBarButton(kYes, ClampPosition(-1, 64, width), 20 * int(lines) + 12, 64, 24, "确定", 0, 10);
    AddChild(ok_);
    // DrawBody paints only the panel, so the text is printed here after Show, inside the same
    // update bracket.
    BeginUpdate();
    Show();
    SetStyle(RASTER_TRANSPARENT, 10, 10);
    SetTextBox(8, 10, width - 16, height - 4);
    SetLineHeight(20);
    if (text != nullptr) PrintAt(8, 10, text, int(StrLength(text)));
    EndUpdate();
}

void NoticeBox::Close() {
    Hide();
    DeleteChild(*this, ok_);
}

void NoticeBox::DrawBody() { DrawPanel(*this, 0, 0, Width(), Height()); }

int NoticeBox::OnKey(EngineEvent& event) {
    if (event.code != platform::VK_RETURN) return 0;
    event.code = kYes;
    return 1;
}

void NoticeBox::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON && event.type != EVENT_KEY) return;
    if (event.code == kYes)
        ModalResult = 0;
    else if (event.type == EVENT_LEFT_BUTTON)
        Drag();
}

void ShowFileErrorNotice(const char* file) {
    char text[64];
    if (file != nullptr)
        std::snprintf(text, sizeof text, "%s\n%s", file, kWorldFileErrorText);
    else
        std::snprintf(text, sizeof text, "%s", kWorldFileErrorText);
    ShowNoticeBox(text, -1, platform::GetMainWindow());
}

void ShowNoticeBox(const char* text, int y, platform::WindowHandle host) {
    NoticeBox box;
    box.Open(text, y, host);
    dialog_script::Question q;
    q.kind = dialog_script::QuestionKind::Notice;
    q.texts.push_back(text != nullptr ? text : "");
    q.y = y;
    dialog_script::Ask(q);
    RunModalLoop(host);
    box.Close();
}
