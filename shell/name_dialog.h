// The name dialog: a popup with one text entry field and "确定" and
// "取消", in which the new game asks the family and the given name.
#pragma once

#include <cstdint>

#include "shell/game_buttons.h"
#include "shell/popup_window.h"

inline constexpr uint16_t kNameDialogId = 3843;
inline constexpr uint16_t kNameOkId = 256;
inline constexpr uint16_t kNameCancelId = 257;
inline constexpr int kNameDialogWidth = 272;
inline constexpr int kNameDialogHeight = 88;
inline constexpr uint16_t kNameCentred = 0xFFFF;  // a coordinate that centres the dialog
inline constexpr int kNameNoCancel = 1;           // flags bit 0: no "取消"

class NameDialog : public PopupWindow {
public:
    ~NameDialog() override;
    // Shows the dialog over `text` (the field's buffer) with a field of the
    // type's width; nothing when it is shown already.
    void Open(int flags, uint8_t* text, int x, int y, int type);
    void Hide() override;
    void DrawBody() override;
    // The field box and the text in it.
    void DrawField();
    void OnEvent(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    int OnKey(EngineEvent& event) override;  // every key is the field's
    // ValidateName with the caret hidden and text entry suspended; 1 passed.
    int Validate();

    int FieldX() const { return 8; }
    int FieldY() const { return 32; }
    int FieldWidth() const;
    int FieldHeight() const { return 24; }

private:
    void AfterDrag();

    uint8_t* text_ = nullptr;
    int32_t type_ = 0;
    FramedTextButton* ok_ = nullptr;
    FramedTextButton* cancel_ = nullptr;
};

extern NameDialog theNameDialog;

// 1 when the name may be used; else the reason is shown in a notice and 0:
// an empty name, a single-byte (half-width) character, or the blank A1 40.
int ValidateName(const char* text);
// As ValidateName, with the caller's notice for a half-width character.
int CheckNameText(const char* text, const char* halfWidthNotice);

// Asks a name into `buffer` of `capacity` bytes (cleared first): 0 when
// confirmed, -1 when cancelled (the buffer is then empty). `type` sets the
// field's width (0, 1: 56 pixels; 2: 72; others 152); flags bit 0 leaves out
// "取消".
int AskName(char* buffer, int capacity, int type, int flags);
// The new game's two questions: three two-byte characters at most, in a
// buffer of 7 bytes.
int AskFamilyName(char* buffer);
int AskGivenName(char* buffer);
