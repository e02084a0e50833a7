/*
 * Runs a modal popup that edits a name in the caller's own buffer. AskName attaches the buffer to
 * theTextEntryField, opens the dialog, runs the modal loop, then ends text entry and hides the
 * dialog. The dialog itself polls TextEntryDone and handles clicks, and both ways of confirming
 * pass through Validate. The entry field's origin has to follow the dialog, so it is set on
 * opening and again after a drag.
 */
#include "shell/name_dialog.h"

#include <algorithm>
#include <cstring>

#include "engine/surface.h"
#include "shell/modal_loop.h"
#include "shell/skin_painters.h"
#include "shell/text_entry.h"
#include "shell/yes_no_box.h"

NameDialog theNameDialog;

namespace {

constexpr int kButtonX = 208;
constexpr int kButtonWidth = 56;
constexpr int kButtonHeight = 24;
constexpr int kTextInset = 4;
// Three two-byte characters and the terminator: 3 * 2 + 1.
constexpr int kNameCapacity = 7;
constexpr uint16_t kButtonFill = 10;
constexpr uint16_t kButtonColours = 17;

// Taking the button by reference lets the member become null, which Hide relies on when "取消" was
// never made and OnRightButton reads as "no cancelling".
void DeleteButton(NameDialog& dialog, FramedTextButton*& button) {
    if (button == nullptr) return;
    dialog.RemoveChild(button);
    delete button;
    button = nullptr;
}

// A coordinate of the dialog: 0xFFFF centres it, a negative one is 0, and
// it stays within the screen.
int PlaceOnScreen(int position, int size, int limit) {
    if (position == kNameCentred) return (limit - size) / 2;
    return std::clamp(position, 0, std::max(limit - size, 0));
}

}  // namespace

NameDialog::~NameDialog() { Hide(); }

int NameDialog::FieldWidth() const {
    // Less the inset of 4 on both sides, 56 leaves 48 pixels, 16 for each of three characters.
    if (type_ == 0 || type_ == 1) return 56;
    if (type_ == 2) return 72;
    return 152;
}

void NameDialog::Open(int flags, uint8_t* text, int x, int y, int type) {
    if (IsShown()) return;
    text_ = text;
    type_ = type;
    // The mask rounds x down to a multiple of 8, so 101 becomes 96. Centred, x is (640 - 272) / 2
    // = 184, already a multiple, and y is 196.
    x = PlaceOnScreen(x, kNameDialogWidth, 640) & ~7;
    y = PlaceOnScreen(y, kNameDialogHeight, 480);
    Create(platform::GetMainWindow(), kNameDialogId, x, y, kNameDialogWidth, kNameDialogHeight, 1);
    ok_ =
        new FramedTextButton(kNameOkId, kButtonX, 8, kButtonWidth, kButtonHeight, "确定", kButtonFill, kButtonColours);
    AddChild(ok_);
    if (!(flags & kNameNoCancel)) {
        cancel_ = new FramedTextButton(kNameCancelId, kButtonX, 32, kButtonWidth, kButtonHeight, "取消", kButtonFill,
                                       kButtonColours);
        AddChild(cancel_);
    }
    Show();
    SetStyle(RASTER_TRANSPARENT, 17, 10);
    // The same spot where DrawField prints the text, but with the dialog's position added: a
    // centred dialog gives (196, 232).
    theTextEntryField.SetOrigin(x + FieldX() + kTextInset, y + FieldY() + kTextInset);
}

void NameDialog::Hide() {
    if (!IsShown()) return;
    PopupWindow::Hide();
    DeleteButton(*this, ok_);
    DeleteButton(*this, cancel_);
}

void NameDialog::DrawBody() {
    DrawPanel(*this, 0, 0, Width(), Height());
    DrawField();
}

void NameDialog::DrawField() {
    // Hide leaves text_ pointing at the last caller's buffer, so the IsShown test also keeps a
    // hidden dialog from reading it.
    if (!IsShown() || text_ == nullptr) return;
    BeginUpdate();
    DrawRect(FieldX(), FieldY(), FieldWidth() - 1, FieldHeight() - 1, 0, 0, 10);
    SetStyle(RASTER_TRANSPARENT, 17, 10);
    const char* text = reinterpret_cast<const char*>(text_);
    PrintAt(FieldX() + kTextInset, FieldY() + kTextInset, text, int(std::strlen(text)));
    EndUpdate();
}

void NameDialog::OnEvent(EngineEvent& event) {
    if (event.type == EVENT_KEY || event.type == EVENT_TICK) {
        // The flag is cleared whether or not the name passes, so a refused name brings one notice
        // and not another on each tick.
        if (TextEntryDone && Validate()) ModalResult = 0;
        TextEntryDone = 0;
        return;
    }
    if (event.type != EVENT_LEFT_BUTTON) return;
    platform::WindowHandle window = platform::GetMainWindow();
    const int imeWasOpen = IsImeOpen(window);
    SetImeOpen(window, 0, 0);
    if (event.code == kNameOkId) {
        if (Validate()) ModalResult = 0;
    } else if (event.code == kNameCancelId) {
        theModalState.cancel = 1;
    } else {
        // A click beside the buttons drags the dialog. Text entry stops and the caret is hidden
        // meanwhile; AfterDrag undoes both at the new position.
        TextEntryActive = 0;
        platform::HideCaret(window);
        Drag();
        AfterDrag();
    }
    if (imeWasOpen) SetImeOpen(window, 1, 0);
}

void NameDialog::AfterDrag() {
    platform::WindowHandle window = platform::GetMainWindow();
    TextEntryActive = 1;
    Point at = GetPosition();
    theTextEntryField.SetOrigin(at.x + FieldX() + kTextInset, at.y + FieldY() + kTextInset);
    platform::ShowCaret(window);
    theTextEntryField.UpdateCaret(window);
}

int NameDialog::OnRightButton(EngineEvent& event) {
    if (cancel_ != nullptr) theModalState.cancel = 1;
    return PopupWindow::OnRightButton(event);
}

int NameDialog::OnKey(EngineEvent&) { return 1; }

// Sets TextEntryActive to 1 on the way out whatever it was before, so call it only while the
// dialog is taking text.
int NameDialog::Validate() {
    platform::WindowHandle window = platform::GetMainWindow();
    platform::HideCaret(window);
    TextEntryActive = 0;
    const int passed = ValidateName(reinterpret_cast<const char*>(text_));
    TextEntryActive = 1;
    platform::ShowCaret(window);
    return passed;
}

int ValidateName(const char* name) { return CheckNameText(name, "不能使用半形文字。"); }

int CheckNameText(const char* name, const char* halfWidthNotice) {
    platform::WindowHandle window = platform::GetMainWindow();
    const auto* text = reinterpret_cast<const uint8_t*>(name);
    if (text == nullptr || text[0] == 0) {
        ShowNoticeBox("请键入一个字以上。", -1, window);
        return 0;
    }
    for (const uint8_t* p = text; *p != 0; p += 2) {
        // Testing p[1] keeps the step of two from jumping over the terminator. After one good
        // pair, the bytes 41 00 stop here because 41 is no lead byte.
        if (!IsLeadByte(p[0]) || p[1] == 0) {
            ShowNoticeBox(halfWidthNotice, -1, window);
            return 0;
        }
        // One blank anywhere refuses the name, not just a name made up of blanks.
        if (p[0] == 0xA1 && p[1] == 0x40) {
            ShowNoticeBox(
                "「"
                "\xA1\x40"
                "」不能使用。",
                -1, window);
            return 0;
        }
    }
    return 1;
}

int AskName(char* name, int capacity, int type, int flags) {
    platform::WindowHandle window = platform::GetMainWindow();
    auto* buffer = reinterpret_cast<uint8_t*>(name);
    theTextEntryField.ResetCaret();
    theTextEntryField.Attach(buffer, capacity);
    // A flag left from an earlier entry would make the first tick validate the still unfinished
    // name.
    TextEntryDone = 0;
    theNameDialog.Open(flags, buffer, kNameCentred, kNameCentred, type);
    BeginTextEntry(0);
    const int result = RunModal(window);
    EndTextEntry(0);
    theNameDialog.Hide();
    if (result == -1) {
        std::memset(buffer, 0, size_t(capacity));  // nothing of a cancelled name is kept
        return -1;
    }
    return 0;
}

int AskFamilyName(char* buffer) { return AskName(buffer, kNameCapacity, 0, 0); }
int AskGivenName(char* buffer) { return AskName(buffer, kNameCapacity, 1, 0); }
