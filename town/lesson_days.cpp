/*
 * Settles how long a lesson lasts, runs the stay and closes it. ChooseLessonDays turns menu,
 * number entry and yes/no into a day count, which the caller hands to RunLessonStay. That stores
 * skill, fee, days and phase in the shared game and player state, where the phase is read back
 * after the loop. CloseLessonStay says the line for that phase and clears the state through
 * EndLessonStay. PickItemToBring is a separate choice made with the item picker.
 */
#include "town/lesson_days.h"

#include <algorithm>

#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/number_entry.h"
#include "shell/selection_menu.h"
#include "shell/yes_no_box.h"
#include "town/facility_scene.h"
#include "town/items.h"
#include "town/lessons.h"
#include "world/game_state.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/player_state.h"

namespace {

constexpr const char* kLessonMenu[] = {"指定天数", "直到学会技能为止"};
constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kAtPointer = -3;
constexpr uint32_t kNoLesson = 255;

void SayLine(uint32_t line) {
    if (line != LESSON_LINE_NONE) theMessageWindow.Say(line);
}

}  // namespace

uint32_t ChooseLessonDays(uint32_t fee, const LessonDayLines& lines) {
    const platform::WindowHandle window = platform::GetMainWindow();
    for (;;) {
        SayLine(lines.prompt);
        const int row = RunSelectionMenu(kMenuX, kMenuY, 2, kLessonMenu, nullptr, nullptr, 1, window, 0, 10);
        if (row < 0) return 0;
        uint32_t days = LESSON_DAYS_MAX;
        if (row == 0) {
            SayLine(lines.askDays);
            // With 120 money and fee 5 the limit is 24 days; with 2000 it is 400, cut to 250. A
            // fee of 0 divides by 1. Less money than one fee gives 0, below the entry's minimum of
            // 1, so check the money before calling.
            const uint32_t most = std::min(PlayerStateGetMoney() / std::max(fee, 1u), LESSON_DAYS_MAX);
            const int asked =
                AskNumber(kAtPointer, kAtPointer, lines.title, "天", 1, int32_t(most), lines.start, window);
            if (asked <= 0) continue;
            days = uint32_t(asked);
            theMessageWindow.SetNumberSlot(0, int32_t(days));
            SayLine(lines.daysChosen);
        } else {
            SayLine(lines.untilLearnt);
        }
        // Anything but yes returns to the menu and says the prompt again.
        if (AskYesNo(kAtPointer, kAtPointer, window) != 1) continue;
        SayLine(lines.agreed);
        return days;
    }
}

uint32_t RunLessonStay(uint32_t skill, uint32_t fee, uint32_t days, bool* brokenOff) {
    PlayerStateSetLessonSkill(skill);
    PlayerStateSetLessonFee(fee);
    GameStateSetWorkDaysLeft(days);
    // Skill, fee and days are stored before the loop starts, since TrainingLoop takes no
    // arguments.
    GameStateSetWorkPhase(WORK_PHASE_RUNNING);
    *brokenOff = TrainingLoop() == 1;
    return GameStateGetWorkPhase();
}

void EndLessonStay() {
    GameStateSetWorkPhase(WORK_PHASE_NONE);
    PlayerStateSetLessonSkill(kNoLesson);
}

bool CloseLessonStay(uint32_t phase, bool brokenOff, const LessonClosingLines& lines) {
    switch (phase) {
    case WORK_PHASE_ENDED:
        SayLine(lines.ended);
        break;
    case WORK_PHASE_LEVEL_LEARNT:
        // Read after the stay, so this is the new level.
        lines.learnt(OfficerGetSkill(0, lines.skill));
        break;
    case WORK_PHASE_STOPPED:
        SayLine(lines.stopped);
        break;
    case WORK_PHASE_NO_MONEY:
        SayLine(lines.noMoney);
        break;
    case WORK_PHASE_HOSTILE_ARMY:
        SayLine(lines.brokenOff);
        break;
    default:
        break;
    }
    EndLessonStay();
    if (brokenOff) SetSceneStayFlag(1);
    // A hostile army ends the visit even when the loop did not report a break, but the stay flag
    // follows brokenOff alone.
    return brokenOff || phase == WORK_PHASE_HOSTILE_ARMY;
}

uint32_t PickItemToBring(uint16_t* ids, uint32_t count, uint32_t prompt, uint32_t confirm) {
    for (;;) {
        SayLine(prompt);
        const int32_t chosen = ItemPicker(count, ids, 3);
        if (chosen < 0) return ITEM_NONE;
        // The picker restores the caller's order, so its index fits `ids` directly.
        const uint32_t item = ids[chosen];
        ShowItemInfo(item);
        SayLine(confirm);
        const bool yes = AskYesAtPointer();
        CloseItemInfo();
        if (yes) return item;
    }
}
