// The player's current mission: its kind, target, days left, what is left
// of its budget, and what it has achieved so far.
#pragma once

#include <cstdint>

#include "info/special_work.h"

// The days-left text of the mission box: "%4d天" with d − 1 below 13,680.
const char* MissionProgressDaysText(uint32_t days, char* line, int size);
// The result line of a mission kind against its target, days left d and
// result r, read from the player's mission values.
const char* MissionResultText(uint32_t kind, uint32_t target, uint32_t days, uint32_t result, char* line, int size);

class MissionProgressWindow : public CancelOnlyWindow {
public:
    // 272 × 184 at (x, y), draggable, shown.
    void Open(int x, int y, uint32_t kind);
    void DrawBody() override;
    uint32_t GetKind() const { return kind_; }

private:
    uint32_t kind_ = 0;
};

extern MissionProgressWindow theMissionProgressWindow;
