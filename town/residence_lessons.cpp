/*
 * Handles lessons at a residence in both directions: the host teaches the player, or the player
 * guides the host. Each command filters the skills where the teacher is ahead, settles skill, fee
 * and days, and hands over to RunLesson. That stores the lesson in the player and game state, runs
 * the training loop and passes on to LessonOutcome, which picks the closing words by the work
 * phase and then resets it. Person 0 is the player throughout.
 */
#include "town/residence_lessons.h"

#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/number_entry.h"
#include "shell/sound.h"
#include "town/facility_helpers.h"
#include "town/lessons.h"
#include "town/place_menu.h"
#include "town/residence_rules.h"
#include "town/samurai_residence.h"
#include "town/scene_frame.h"
#include "world/game_state.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kSageWithPupil = 19;  // teaches free in the historical scenario, with his pupil
constexpr uint32_t kPupil = 241;
constexpr uint32_t kHostLessonBase = 12;  // lesson codes 12-15 teach the host
constexpr uint32_t kUntilLearntDays = 250;
constexpr int kAtPointer = -3;
constexpr int kEffectPupil = 18;

const char kElderBrother[] = "大哥";
const char* const kLengthRows[2] = {"指定天数", "直到学会技能为止"};

void Pair(uint32_t host, uint32_t p, uint32_t q) { SayPoliteOrFamiliar(host, p, q, false); }

// A brother host's line with "大哥" in text slot 0, else the pair.
void BrotherOrPair(uint32_t host, uint32_t brother, uint32_t p, uint32_t q) {
    if (HostIsSecondCharacter(host)) {
        theMessageWindow.SetTextSlot(0, kElderBrother);
        SayDialogueLine(brother);
    } else {
        Pair(host, p, q);
    }
}

// -1 cancelled, else the index into `skills`.
int ChooseSkill(const uint32_t* skills, uint32_t count) {
    const char* rows[kResidenceLessonSkillCount];
    for (uint32_t i = 0; i < count; ++i) rows[i] = SkillNames[skills[i]];
    const int chosen = RunPlaceMenu(rows, static_cast<int>(count));
    return chosen >= 0 && static_cast<uint32_t>(chosen) < count ? chosen : -1;
}

// Mode 0, the sage's pupil sits in on the lesson.
void PupilScene() {
    // The frame is painted after each change to the persons present, so the pupil appears for the
    // scene and is gone after it.
    GameStateAddPresentPerson(kPupil);
    PaintSceneFrame();
    for (uint32_t n = 1430; n <= 1433; ++n) SayDialogueLine(n);
    PlayEffect(kEffectPupil);
    CloseDialogue();
    ShowMessage(kNarrationSpeaker, 1434);
    for (uint32_t n = 1435; n <= 1438; ++n) SayDialogueLine(n);
    GameStateClearPresentPerson(kPupil);
    PersonSetAcquainted(kPupil, 1);
    PaintSceneFrame();
}

// The length of the lesson: days, or 0 when the player cancelled.
uint32_t AskLessonDays(uint32_t host, uint32_t skill, uint32_t fee) {
    for (;;) {
        BrotherOrPair(host, 282, 174, 175);
        const int row = RunPlaceMenu(kLengthRows, 2);
        // Only cancelling here gives up the lesson. Cancelling the day entry or answering no to
        // the last question starts again from the choice of length.
        if (row < 0 || row > 1) return 0;
        uint32_t days = kUntilLearntDays;
        if (row == 0) {
            BrotherOrPair(host, 283, 176, 177);
            // The purse and the fee bound the days that can be entered, so the limit follows the
            // money held now.
            const uint32_t most = LessonDayLimit(PlayerStateGetMoney(), fee);
            const int n = AskNumber(kAtPointer, kAtPointer, "多少天？", "天", 1, static_cast<int32_t>(most), 1,
                                    platform::GetMainWindow());
            if (n < 1) continue;
            days = static_cast<uint32_t>(n);
            theMessageWindow.SetNumberSlot(0, n);
            Pair(host, 178, 179);
        } else {
            theMessageWindow.SetTextSlot(0, SkillNames[skill]);
            Pair(host, 182, 183);
        }
        if (AskPlaceYesNo() == 1) return days;
    }
}

// The lesson state and phase 1 have to be in place before TrainingLoop runs. For learning the code
// is the skill itself; for guidance it starts at kHostLessonBase.
void RunLesson(uint32_t host, uint32_t lessonCode, uint32_t fee, uint32_t days, uint32_t skill, bool guidance) {
    CloseDialogue();
    PlayerStateSetLessonSkill(lessonCode);
    PlayerStateSetLessonFee(fee);
    GameStateSetWorkDaysLeft(days);
    GameStateSetWorkPhase(1);
    const uint32_t brokenOff = TrainingLoop();
    // The outcome comes before the broken-off check, so the closing words are still spoken when
    // the visit is about to end.
    LessonOutcome(host, skill, guidance);
    if (brokenOff != 0) SetResidenceVisitEnds();
}

bool Blocked() {
    if (!GameStateIsLongStayBlocked() && !ResidenceDutyNear()) return false;
    SayDialogueLine(189);
    return true;
}

}  // namespace

// True for ranks 2 to 5 with a countdown of 5 or less: rank 3 at 5 is near, at 6 it is not, and
// rank 1 never is. LessonOutcome asks again after the training, when the answer may have changed.
bool ResidenceDutyNear() {
    const uint32_t rank = PersonGetRank(0);
    return rank >= 2 && rank <= 5 && GameStateGetDutyCountdown() <= 5;
}

// Checks run from the general to the particular: duty, everything mastered, nothing the host knows
// better, then whether the chosen skill can be taught. No state is stored until RunLesson, so the
// early returns leave no lesson behind.
void LearnFromSamurai(uint32_t host) {
    theMessageWindow.OpenDialogue();
    if (Blocked()) return;
    uint32_t skills[kResidenceLessonSkillCount];
    uint32_t count = 0;
    bool allMastered = true;
    for (uint32_t skill : ResidenceLessonSkills) {
        const uint32_t mine = OfficerGetSkill(0, skill);
        // Level 3 counts as mastered. This looks at the player alone, so that an empty list can be
        // told apart: either he has nothing left to learn, or this host has nothing to teach him.
        if (mine < 3) allMastered = false;
        if (OfficerGetSkill(host, skill) > mine) skills[count++] = skill;
    }
    if (allMastered) {
        BrotherOrPair(host, 275, 161, 162);
        return;
    }
    if (count == 0) {
        if (HostIsSecondCharacter(host)) {
            BrotherOrPair(host, 217, 163, 164);
        } else {
            theMessageWindow.SetTextSlot(0, PersonGetFamilyName(0));
            Pair(host, 163, 164);
        }
        return;
    }
    uint32_t skill = skills[0];
    if (count == 1) {
        theMessageWindow.SetTextSlot(0, SkillNames[skill]);
        if (HostIsSecondCharacter(host))
            SayDialogueLine(276);
        else
            Pair(host, 165, 166);
    } else {
        if (HostIsSecondCharacter(host))
            SayDialogueLine(277);
        else
            Pair(host, 167, 168);
        const int chosen = ChooseSkill(skills, count);
        if (chosen < 0) return;
        skill = skills[chosen];
    }
    // The first argument is the learner, here the player; GuideSamurai passes the host.
    if (!CanTeach(0, skill)) {
        BrotherOrPair(host, 280, 215, 216);
        return;
    }
    uint32_t fee = 0;
    // A host whose superior is 0 teaches without a fee. Others name one that depends on the
    // player's present level and their intimacy.
    if (OfficerGetSuperior(host) != 0) {
        fee = ResidenceLessonFee(OfficerGetSkill(0, skill), PersonGetIntimacy(host));
        SetMoneyTextSlot(fee, 0);
        Pair(host, 172, 173);
        // Stands before the purse check, so this lesson is given even to a player who could not
        // pay the fee just named.
        if (GameStateIsHistoricalMode() && host == kSageWithPupil) {
            PupilScene();
            fee = 0;
        } else if (PlayerStateGetMoney() < fee) {
            Pair(host, 184, 185);
            Pair(host, 186, 187);
            return;
        }
    } else {
        SayDialogueLine(HostIsSecondCharacter(host) ? 281 : 171);
    }
    const uint32_t days = AskLessonDays(host, skill, fee);
    if (days == 0) return;
    Pair(host, 180, 181);
    RunLesson(host, skill, fee, days, skill, false);
}

void GuideSamurai(uint32_t host) {
    theMessageWindow.OpenDialogue();
    if (Blocked()) return;
    uint32_t skills[kResidenceLessonSkillCount];
    // Runs parallel to skills and keeps each one's place in ResidenceLessonSkills, which the
    // lesson code needs; the place in the filtered menu would not do.
    uint32_t index[kResidenceLessonSkillCount];
    uint32_t count = 0;
    bool anyTeachable = false;
    for (uint32_t i = 0; i < kResidenceLessonSkillCount; ++i) {
        const uint32_t skill = ResidenceLessonSkills[i];
        if (OfficerGetSkill(host, skill) >= OfficerGetSkill(0, skill)) continue;
        index[count] = i;
        skills[count++] = skill;
        if (CanTeach(host, skill)) anyTeachable = true;
    }
    if (count == 0) {
        Pair(host, 1308, 188);
        return;
    }
    auto refuse = [host] {
        Pair(host, 1313, 196);
        Pair(host, 1314, 197);
    };
    // Refuses before the menu when no listed skill can be taught. With several skills the one
    // picked may still be unteachable, so it is checked again below.
    if (!anyTeachable) {
        refuse();
        return;
    }
    uint32_t chosen = 0;
    if (count == 1) {
        theMessageWindow.SetTextSlot(0, SkillNames[skills[0]]);
        Pair(host, 194, 195);
    } else {
        Pair(host, 1309, 193);
        const int pick = ChooseSkill(skills, count);
        if (pick < 0) {
            Pair(host, 1310, 192);
            return;
        }
        chosen = static_cast<uint32_t>(pick);
    }
    const uint32_t skill = skills[chosen];
    if (!CanTeach(host, skill)) {
        refuse();
        return;
    }
    // The host's present level fixes the length, so the player can only accept or decline it.
    const uint32_t days = GuidanceDays(OfficerGetSkill(host, skill));
    theMessageWindow.SetNumberSlot(0, static_cast<int32_t>(days));
    Pair(host, 1315, 199);
    if (AskPlaceYesNo() != 1) {
        Pair(host, 1310, 200);
        return;
    }
    // If the host already matches the player in the first listed skill, the second becomes menu
    // entry 0 but still has index 1, giving code 13. Guidance has no fee.
    RunLesson(host, kHostLessonBase + index[chosen], 0, days, skill, true);
}

// Must run after the training loop, because it reads the phase the loop left and the levels as
// they now stand. Phases without a case say nothing but still get the cleanup at the end.
void LessonOutcome(uint32_t host, uint32_t skill, bool guidance) {
    switch (GameStateGetWorkPhase()) {
    case 2:
        if (ResidenceDutyNear())
            ShowMessage(0, 151);
        else if (guidance)
            Pair(host, 67, 1300);
        else
            Pair(host, 65, 66);
        break;
    case 3: {
        theMessageWindow.SetTextSlot(0, SkillNames[skill]);
        if (guidance) {
            const uint32_t n = OfficerGetSkill(host, skill);
            // Below level 3 a host who can't be taught further gets two lines of his own.
            // Otherwise the level picks the line: level 2 gives 1304 or 75.
            if (n <= 2 && !CanTeach(host, skill)) {
                Pair(host, 1301, 210);
                Pair(host, 1302, 211);
            } else {
                Pair(host, 1302 + n, 73 + n);
            }
            PersonAddIntimacy(host, LessonIntimacyGain(n));
            break;
        }
        const uint32_t n = OfficerGetSkill(0, skill);
        uint32_t line = 0;
        if (n == 3 || CanTeach(0, skill)) {
            line = PoliteOrFamiliar(host, 66 + 2 * n, 67 + 2 * n);
        } else if (HostIsSecondCharacter(host)) {
            theMessageWindow.SetTextSlot(1, kElderBrother);
            line = 266;
        } else if (HostIsLower(host)) {
            theMessageWindow.SetTextSlot(1, PersonGetFullName(0));
            theMessageWindow.SetTextSlot(2, SkillNames[skill]);
            line = 209;
        } else {
            line = 208;
        }
        CloseDialogue();
        ShowMessage(host, line);
        // The gain follows the level after the lesson, not the one before it.
        PersonAddIntimacy(host, LessonIntimacyGain(n));
        break;
    }
    case 4:
        if (guidance)
            Pair(host, 1306, 214);
        else
            Pair(host, 212, 213);
        break;
    case 5:
        Pair(host, 80, 81);
        break;
    case 6:
        if (HostIsSecondCharacter(host))
            ShowMessage(host, guidance ? 268 : 267);
        else if (guidance)
            Pair(host, 1307, 79);
        else
            Pair(host, 77, 78);
        // This phase ends the whole visit, not just the lesson.
        SetResidenceVisitEnds();
        break;
    default:
        break;
    }
    CloseDialogue();
    // Clearing the phase and setting the skill to 255 undoes what RunLesson stored, whichever
    // phase ended the lesson. The switch has to read the phase first.
    GameStateSetWorkPhase(0);
    PlayerStateSetLessonSkill(255);
    SetResidenceMenuDone();
}
