// The two day-by-day stays: waiting and lessons.
#include <algorithm>

#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/input.h"
#include "engine/random.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/sound.h"
#include "shell/yes_no_box.h"
#include "simulation/army_orders.h"
#include "simulation/day_pass.h"
#include "town/day_scenes.h"
#include "town/facility_scene.h"
#include "town/lessons.h"
#include "town/scene_frame.h"
#include "town/town_hub.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kNoArmy = 255;
constexpr uint32_t kDaysOff = 255;
constexpr uint32_t kPlayerArmy = 0;
constexpr uint32_t kSiegeDays = 90;
constexpr uint32_t kArmySiegePhase = 2;
constexpr uint32_t kLessonMusic = 6;
// Serves both as the cap on stored progress and as the mark at which a level counts as learnt, so
// the two cannot drift apart.
constexpr uint32_t kProgressDone = 99;
constexpr uint32_t kHostChanceFrom = 5;  // a host learns only in the last days: no draw before
constexpr uint32_t kHostChance = 7;

// Common messages.
constexpr uint32_t kMsgHostileArmy = 30;
constexpr uint32_t kMsgStopLesson = 36;
constexpr uint32_t kMsgStopTeaching = 37;
constexpr uint32_t kMsgStopInn = 38;
constexpr uint32_t kMsgStopStay = 39;

// Work days 255 mean no count: the stay has no days to run.
uint32_t DaysLeft() {
    const uint32_t days = GameStateGetWorkDaysLeft();
    return days == kDaysOff ? 0 : days;
}

bool SceneIs(uint32_t scene) { return GameStateGetScene() == scene; }

// A hostile army next to the town breaks the stay off into a siege.
bool BreakOffForArmy() {
    // Looks for the army before touching the screen. Once one is found, the frame is repainted,
    // the player is told, and only then does StartTownSiege change the scene.
    const uint32_t army = FindHostileArmyAtTown();
    if (army == kNoArmy) return false;
    PaintSceneFrame();
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(GameStateGetCurrentTown(), 1));
    theMessageWindow.SetTextSlot(1, ClanGetName(ArmyGetClan(army)));
    ShowCommonMessage(kPlayer, kMsgHostileArmy);
    StartTownSiege(army);
    return true;
}

// A key or a held button asks whether to stop; true for yes. The click
// that ended the day's last page is spent on it, and so is one more that is
// already released. The input that raised the question is discarded either
// way.
bool PlayerStops(uint32_t message) {
    const platform::WindowHandle window = platform::GetMainWindow();
    if (!InputKeyOrLeftHeld(window)) return false;
    if (HostWindow* host = theApplication.GetHostWindow(window)) {
        host->FlushInput();
        host->ClearMouse();
    }
    theMessageWindow.OpenNarration();
    theMessageWindow.SayCommon(message);
    const int yes = AskYesNo(-3, -3, window);
    theMessageWindow.Close();
    return yes == 1;
}

// The day pass with one step of the stay's scene between the day end and
// the day begin; false once a step changed the scene.
template <typename Step>
bool PassDay(uint32_t scene, Step step) {
    // The scene is compared after each stage because any of them may switch it; the remaining
    // stages of the day must then not run in the new scene.
    ArmiesDailyStep();
    if (!SceneIs(scene)) return false;
    SceneDayEnd();
    if (!SceneIs(scene)) return false;
    step();
    // The new date is shown before the day's first page.
    RedrawFacilityStatusBar();
    SceneDayBegin();
    if (!SceneIs(scene)) return false;
    SceneWorldStep();
    return SceneIs(scene);
}

enum class LessonOutcome { None, Ended, Learnt };

// A lesson number below SKILL_COUNT means the player is learning; higher numbers mean he teaches
// his host. For the player, progress is tested before the days, so a level completed on the last
// day still counts. For the host, the random draw takes place only with 1 to 4 days left.
LessonOutcome DayOutcome(uint32_t lesson, uint32_t days) {
    if (lesson < SKILL_COUNT) {
        if (PlayerStateGetSkillProgress(lesson) >= kProgressDone) return LessonOutcome::Learnt;
        return days == 0 ? LessonOutcome::Ended : LessonOutcome::None;
    }
    if (days == 0) return LessonOutcome::Ended;
    if (days < kHostChanceFrom && HostLearnsToday(days, Random(kHostChance))) return LessonOutcome::Learnt;
    return LessonOutcome::None;
}

void LearnLevel(uint32_t lesson) {
    if (lesson < SKILL_COUNT) {
        OfficerAddSkill(kPlayer, lesson);
        // Progress must return to 0 with the new level. If it stayed at 99, the next course in
        // this skill would count as learnt before its first day.
        PlayerStateSetSkillProgress(lesson, 0);
    } else {
        OfficerAddSkill(GameStateGetHost(), HostLessonSkill(lesson));
    }
}

}  // namespace

// Sets up both armies and the work state first and switches the scene last. The player's army gets
// an army number as its target, together with the chasing flag 1; the hostile army gets the flag
// 0.
void StartTownSiege(uint32_t army) {
    HoldingSetInBattle(GameStateGetCurrentTown(), 1);
    ArmySetTargetHolding(kPlayerArmy, army);
    ArmySetPhase(kPlayerArmy, kArmySiegePhase);
    ArmySetChasingArmy(kPlayerArmy, 1);
    ArmySetPhase(army, kArmySiegePhase);
    ArmySetChasingArmy(army, 0);
    GameStateSetWorkPhase(WORK_PHASE_HOSTILE_ARMY);
    GameStateSetWorkDaysLeft(kSiegeDays);
    SetPendingArmy(army);
    GameStateSetScene(SCENE_BATTLE);
}

// Returns 1 when the scene has changed, through a siege or a day's events, and 0 when the stay
// ends in the same scene, by running out or by the player's choice. The work phase records which
// of the two it was. The loop does not lower the day count itself but reads it afresh in each
// round.
uint32_t WaitDaysLoop() {
    const uint32_t scene = GameStateGetScene();
    ResetDayScenes();
    while (DaysLeft() != 0) {
        // An approaching duty ends a wait at the player's own residence only. Clearing the days
        // leads to the normal ending below the loop.
        if (GameStateIsDutySoon() && GameStateGetPlace() == SCENE_OWN_RESIDENCE) {
            GameStateSetWorkDaysLeft(0);
            break;
        }
        if (BreakOffForArmy()) return 1;
        if (SceneIs(scene)) {
            if (PlayerStops(GameStateGetPlace() == SCENE_INN ? kMsgStopInn : kMsgStopStay)) {
                GameStateSetWorkPhase(WORK_PHASE_STOPPED);
                GameStateSetWorkDaysLeft(0);
                PaintSceneFrame();
                return 0;
            }
            // The result is not needed, since the scene test that follows catches a change made
            // during the day.
            PassDay(scene, StepWaitingScene);
        }
        if (!SceneIs(scene)) {
            PaintSceneFrame();
            return 1;
        }
    }
    GameStateSetWorkPhase(WORK_PHASE_ENDED);
    PaintSceneFrame();
    return 0;
}

// Each round first settles what the previous day brought, then checks for duty, a hostile army and
// the player's wish to stop, and only then charges for and passes another day. Breaking out of the
// loop repaints the frame, restores the scene's music and returns 0. The returns of 1 inside the
// loop mean that the scene has changed, and they handle the music themselves.
uint32_t TrainingLoop() {
    const uint32_t scene = GameStateGetScene();
    const uint32_t lesson = PlayerStateGetLessonSkill();
    const bool own = lesson < SKILL_COUNT;
    PlayCdTrack(kLessonMusic, 1);
    ResetDayScenes();
    for (;;) {
        const LessonOutcome outcome = DayOutcome(lesson, DaysLeft());
        if (outcome == LessonOutcome::Ended) {
            GameStateSetWorkPhase(WORK_PHASE_ENDED);
            PlayLessonClosing(lesson, false);
            break;
        }
        if (outcome == LessonOutcome::Learnt) {
            GameStateSetWorkPhase(WORK_PHASE_LEVEL_LEARNT);
            // A level learnt early drops the remaining days, so no further fees are taken.
            GameStateSetWorkDaysLeft(0);
            LearnLevel(lesson);
            PlayLessonClosing(lesson, true);
            break;
        }
        if (GameStateIsDutySoon() && GameStateGetPlace() == SCENE_SAMURAI_RESIDENCE) {
            GameStateSetWorkDaysLeft(0);
            GameStateSetWorkPhase(WORK_PHASE_ENDED);
            break;
        }
        if (BreakOffForArmy()) {
            // No repaint is needed here, as BreakOffForArmy has already painted the frame.
            StopCdTrack();
            return 1;
        }
        if (SceneIs(scene)) {
            if (PlayerStops(own ? kMsgStopLesson : kMsgStopTeaching)) {
                GameStateSetWorkPhase(WORK_PHASE_STOPPED);
                GameStateSetWorkDaysLeft(0);
                break;
            }
            // Fee and progress apply only when the player is the pupil. A teaching stay costs
            // nothing and leaves his own progress untouched.
            if (own) {
                const uint32_t fee = PlayerStateGetLessonFee();
                // The fee is taken day by day, so money can run out in mid-course. Having exactly
                // the fee still pays for one more day.
                if (PlayerStateGetMoney() < fee) {
                    GameStateSetWorkPhase(WORK_PHASE_NO_MONEY);
                    GameStateSetWorkDaysLeft(0);
                    break;
                }
                PlayerStateSubMoney(fee);
                const uint32_t gain = LessonDailyGain(OfficerGetSkill(kPlayer, lesson), Random(3));
                // Held at the finishing mark: 97 plus a gain of 5 is stored as 99, and the next
                // round's DayOutcome then reports the level as learnt.
                PlayerStateSetSkillProgress(lesson,
                                            std::min(PlayerStateGetSkillProgress(lesson) + gain, kProgressDone));
            }
            PassDay(scene, [lesson] { StepLessonDay(lesson); });
        }
        if (!SceneIs(scene)) {
            PaintSceneFrame();
            PlaySceneMusic();
            return 1;
        }
    }
    PaintSceneFrame();
    PlaySceneMusic();
    return 0;
}
