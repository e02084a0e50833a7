// The number entry dialog: a keypad of picture buttons, "最大", "最小",
// "归零", "确定" and "取消", and the keyboard, for a whole number between a
// minimum and a maximum. Values have at most eight digits.
#pragma once

#include <cstdint>

#include "shell/game_buttons.h"
#include "shell/popup_window.h"

// Where the last number entry was left (−1: centred), for callers that pass −2.
extern Point LastNumberEntryPosition;

inline constexpr uint32_t kNumberEntryLargest = 99999999;

// Command codes; the keys are turned into the same codes.
enum NumberEntryCommand : uint16_t {
    NUMBER_DIGIT_0 = 256,  // 256-265: digits 0-9
    NUMBER_MAXIMUM = 512,
    NUMBER_MINIMUM = 768,
    NUMBER_CLEAR = 1024,
    NUMBER_ACCEPT = 1280,
    NUMBER_CANCEL = 1536,
    NUMBER_BACKSPACE = 1792,
};

class NumberEntryDialog : public PopupWindow {
public:
    ~NumberEntryDialog() override;

    // The maximum and the start value are held to eight digits; a maximum
    // below 0 counts as 0.
    void Open(int x, int y, const char* title, const char* unit, int32_t minimum, int32_t maximum, int32_t start,
              platform::WindowHandle host);
    void Close();
    void DrawBody() override;
    void DrawValue();
    void ShowOutOfRange();
    // 1 when the code was a command.
    int RunCommand(uint32_t code);
    int OnKey(EngineEvent& event) override;
    void OnEvent(EngineEvent& event) override;

    uint32_t GetValue() const { return value_; }
    uint32_t GetMaximum() const { return maximum_; }
    Point GetPlace() const { return place_; }

private:
    bool InRange() const { return int64_t(value_) >= minimum_ && value_ <= maximum_; }

    const char* title_ = nullptr;
    const char* unit_ = nullptr;
    int32_t minimum_ = 0;
    uint32_t maximum_ = 0;
    uint32_t value_ = 0;
    GameButton* buttons_[15] = {};
    Point place_;
};

// Clamps a caller's range the way the dialog holds it.
uint32_t NumberEntryMaximum(int32_t maximum);

// The accepted value, or −1 when the player cancels. x and y: −3 at the
// pointer, −2 where the last dialog was left, −1 centred, else the position.
int AskNumber(int x, int y, const char* title, const char* unit, int32_t minimum, int32_t maximum, int32_t start,
              platform::WindowHandle host);
