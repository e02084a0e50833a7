// The lesson offer every teacher makes, fed the place's lines.
#include "shell/message_window.h"
#include "town/facility_helpers.h"
#include "town/facility_scene.h"
#include "town/lessons.h"
#include "world/game_state.h"
#include "world/officer.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kTopLevel = 3;

void SayLine(uint32_t line) {
    if (line != LESSON_LINE_NONE) theMessageWindow.Say(line);
}

// Phases without a line of their own give LESSON_LINE_NONE, which SayLine skips.
uint32_t ClosingLine(const LessonLines& lines, uint32_t phase) {
    switch (phase) {
    case WORK_PHASE_ENDED:
        return lines.ended;
    case WORK_PHASE_LEVEL_LEARNT:
        return lines.learned;
    case WORK_PHASE_STOPPED:
        return lines.stopped;
    case WORK_PHASE_NO_MONEY:
        return lines.noMoney;
    case WORK_PHASE_HOSTILE_ARMY:
        return lines.brokenOff;
    default:
        return LESSON_LINE_NONE;
    }
}

}  // namespace

// The checks run from the story block through level and CanTeach to money, so the first that fails
// decides the line. A return of 0 leaves the dialogue open for the caller; after a stay it is
// closed.
uint32_t OfferLesson(uint32_t skill, const LessonLines& lines) {
    theMessageWindow.OpenDialogue();
    if (GameStateIsLongStayBlocked()) {
        SayLine(lines.blocked);
        return 0;
    }
    const uint32_t level = OfficerGetSkill(kPlayer, skill);
    if (level >= kTopLevel) {
        SayLine(lines.nothingLeft);
        return 0;
    }
    if (!CanTeach(kPlayer, skill)) {
        SayLine(lines.refused);
        return 0;
    }
    // The next level sets the price: level 0 pays 1 a day, level 2 pays 50.
    const uint32_t fee = LessonFee(level);
    SetMoneyTextSlot(fee, 0);
    SayLine(lines.fee);
    if (PlayerStateGetMoney() < fee) {
        SayLine(lines.tooPoor);
        return 0;
    }
    const uint32_t days = ChooseLessonDays(fee, lines.days);
    if (days == 0) return 0;
    // Closed for the days of the stay and opened again for the closing line.
    theMessageWindow.Close();
    bool brokenOff = false;
    const uint32_t phase = RunLessonStay(skill, fee, days, &brokenOff);
    theMessageWindow.OpenDialogue();
    SayLine(ClosingLine(lines, phase));
    theMessageWindow.Close();
    // Resets the work phase in the game state; the local `phase` keeps the result for the return.
    EndLessonStay();
    if (brokenOff) SetSceneStayFlag(1);
    return phase;
}
