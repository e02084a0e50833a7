// The army dialog of the lord's orders: army 0's commanders, troops and
// supplies, each changed through its button, then "确定" or "取消".
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

class GameButton;

inline constexpr uint16_t kArmyCommandersButton = 101;
// The goods buttons 102-107: troops, rice, funds, guns, horses, cannons.
inline constexpr uint16_t kArmyFirstGoodButton = 102;
inline constexpr uint16_t kArmyConfirmButton = 108;

// The value of the loop: the id of the button pressed, -1 on a right click.
class ArmyDialog : public PopupWindow {
public:
    ~ArmyDialog() override;
    // At (144, 48), 352 × 256, draggable, with its nine buttons, shown.
    int Open() override;
    // The buttons deleted in creation order, the window hidden.
    void Close() override;
    // Paint inside an update bracket.
    void Repaint();
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;

    static constexpr int kButtons = 9;

private:
    GameButton* buttons_[kButtons] = {};
};

extern ArmyDialog theArmyDialog;

// 1 to launch army 0 as composed, 0 to give up the war.
uint32_t RunArmyDialog();
// The number prompt of goods button 102-107 and what the answer does to
// army 0.
void AskArmyQuantity(uint32_t button);
// The commanders among the idle attendees; 0 when the player gives up the war.
uint32_t PickCommanders();
