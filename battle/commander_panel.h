// The commander panel: a full information sheet on one officer (portrait,
// clan, residence, superior, faction, merit, stipend, abilities and skills),
// shown over the sortie choice while the player decides on him.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

// A window that draws nothing of its own: whoever opens it draws on it.
class PlainPanel : public PopupWindow {
public:
    void DrawBody() override {}
};

// 512 × 352 at (64, 8).
extern PlainPanel theCommanderPanel;

// Opens the panel and draws the officer's sheet.
void ShowCommanderPanel(uint32_t officer);
void HideCommanderPanel();
