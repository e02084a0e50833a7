// The army summary: both sides' commanders, soldiers, funds, rice, morale,
// training and fatigue, with the balance in a field battle, or the castle's
// defence, the siege's situation and the days left in a siege.
#pragma once

#include <cstdint>

#include "battle/battle_closable_window.h"

// What the siege is doing as seen by side `view` (0 the besiegers, 1 the
// defenders); empty for a policy that has no words.
const char* BattleSiegeSituationText(uint32_t view);

class ArmySummaryWindow : public BattleClosableWindow {
public:
    void Open(uint32_t view);
    void DrawBody() override;

private:
    void DrawField();
    void DrawSiege();
    void DrawColumn(uint32_t side, int x, const char* const* formats);

    uint32_t view_ = 0;
};

// The summary, run until closed; a field battle ignores the view.
void ShowArmySummary(uint32_t view);
