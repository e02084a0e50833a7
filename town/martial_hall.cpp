/*
 * Runs the martial hall, where a master appraises arms for a fee and teaches martial arts.
 * RunFacilityScene gets a table of callbacks: one adds the master, one greets, one runs the menu.
 * The menu leads to AppraiseArms or MartialLessons, and the file-level `visit` carries the
 * lesson's outcome back to it. Most lines are chosen by K, so the same flow speaks for the great
 * master by rank tier and for other hall masters by politeness.
 */
#include "town/martial_hall.h"

#include "shell/message_window.h"
#include "town/facility_helpers.h"
#include "town/facility_scene.h"
#include "town/items.h"
#include "town/lesson_days.h"
#include "town/lessons.h"
#include "town/place_menu.h"
#include "town/trade_rules.h"
#include "town/work_technique.h"
#include "world/game_state.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/queries.h"
#include "world/town_layout.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kMartialArts = 6;
constexpr uint32_t kTechniqueStory = 110;
constexpr uint32_t kTechniqueIntimacy = 10;
constexpr uint32_t kAppraisalIntimacy = 2;
constexpr uint32_t kSortByCount = 2;

// Set by MartialLessons and read by HallMenu: lessonDone leaves the menu, endVisit also ends the
// visit.
struct Visit {
    bool endVisit;
    bool lessonDone;
};
Visit visit;

bool AtGreatMaster() { return GameStateGetCurrentTown() == GREAT_MASTER_TOWN; }
uint32_t Rank() { return PersonGetRank(kPlayer); }

// K(a, b): a + tier at the great master, else b + politeness.
uint32_t K(uint32_t a, uint32_t b) { return MasterLine(AtGreatMaster(), a, b); }
uint32_t K3(uint32_t a, uint32_t b, uint32_t c) { return MasterLine(AtGreatMaster(), a, b, c); }

void Say(uint32_t line) { theMessageWindow.Say(line); }

// Passed to the greeting as a callback. The technique needs story mode, rank 2 to 5, martial arts
// 2, eloquence 1, intimacy 10 with the great master and a story value still at 0.
void TechniqueCheck() {
    const uint32_t rank = Rank();
    if (GameStateIsFreeMode() || rank < 2 || rank > 5 || OfficerGetMartialArtsSkill(kPlayer) < 2 ||
        OfficerGetEloquenceSkill(kPlayer) < 1 || PersonGetIntimacy(GREAT_MASTER) < kTechniqueIntimacy ||
        GameStateGetStoryValue(kTechniqueStory) != 0)
        return;
    RevealTechnique(235, 236, 237, kTechniqueStory);
}

FacilityStep HallGreeting() {
    SayMasterGreeting(
        {HallMasterOf(GameStateGetCurrentTown()), AtGreatMaster(), GREAT_MASTER, &TechniqueCheck, false, false});
    return FACILITY_STAY;
}

// Appraises one item a round until the player declines, cancels, runs short of money or has
// nothing left. The list is rebuilt each round because an appraised item no longer passes
// IsUnappraisedArms.
void AppraiseArms() {
    for (;;) {
        uint16_t ids[ITEM_COUNT];
        const uint32_t count = ListUnappraisedArms(ids);
        theMessageWindow.OpenDialogue();
        Say(K(71, 74));
        if (count == 0) {
            Say(78);
            Say(K(79, 82));
            Say(86);
            Say(K(87, 90));
            return;
        }
        // Checked again each round, before the picker, so the fee taken below is covered.
        if (PlayerStateGetMoney() < ARMS_APPRAISAL_FEE) {
            Say(94);
            Say(K(95, 98));
            return;
        }
        const int32_t chosen = ItemPicker(count, ids, kSortByCount);
        if (chosen < 0) return;
        const uint32_t item = ids[chosen];
        // Set before the details open and the name is used, since an unappraised item is displayed
        // without its real name.
        ItemSetAppraised(item, 1);
        ShowItemInfo(item);
        theMessageWindow.SetTextSlot(0, ItemGetName(item));
        Say(AppraisalLine(ItemGetWorth(item), K(102, 105), K(109, 112), K(116, 119)));
        CloseItemInfo();
        PlayerStateSubMoney(ARMS_APPRAISAL_FEE);
        RedrawFacilityStatusBar();
        if (AtGreatMaster()) PersonAddIntimacy(GREAT_MASTER, kAppraisalIntimacy);
        Say(K(123, 126));
        if (AskPlaceYesNo() != 1) {
            Say(K(130, 133));
            return;
        }
    }
}

// Runs as the `learnt` callback of CloseLessonStay with the level just reached. A level below 3
// whose next step CanTeach refuses gets its own line instead of the usual praise.
void SayLearned(uint32_t level) {
    const uint32_t v = RankTier();
    const uint32_t p = PolitenessLevel();
    const bool great = AtGreatMaster();
    if (level < 3 && !CanTeach(kPlayer, kMartialArts)) {
        Say(K3(224, 227, 224));
    } else if (level == 1) {
        Say(K(19, 51));
        if (great && v == 1) Say(22);
        if (great && v == 2) Say(23);
    } else if (level == 2) {
        // Two lines per tier or politeness step: tier 2 says 28 and 29, politeness 1 says 57 and
        // 58.
        Say(great ? 2 * v + 24 : 2 * p + 55);
        Say(great ? 2 * v + 25 : 2 * p + 56);
    } else {
        // Level 3 uses the great master's tier lines alone, because other masters turn away a
        // level 2 pupil. Tier 1 says 32, 33, 36, 38 and 40.
        Say(2 * v + 30);
        Say(2 * v + 31);
        Say(36);
        Say(v + 37);
        Say(40);
    }
    // Level 1 earns 10 intimacy, level 2 earns 15 and level 3 earns 20.
    if (great) PersonAddIntimacy(GREAT_MASTER, 5 + 5 * level);
}

void MartialLessons() {
    const uint32_t level = OfficerGetMartialArtsSkill(kPlayer);
    if (GameStateIsLongStayBlocked()) {
        Say(137);
        return;
    }
    if (level >= 3) {
        Say(K(139, 143));
        Say(AtGreatMaster() ? 142 : 147);
        return;
    }
    if (!CanTeach(kPlayer, kMartialArts)) {
        const uint32_t line = K(215, 219);
        Say(line);
        // Two of the refusals run on into a second message: 217 is tier 2 at the great master, 222
        // is politeness 3 elsewhere.
        if (line == 217) Say(218);
        if (line == 222) Say(223);
        return;
    }
    if (level == 2 && !AtGreatMaster()) {
        Say(148 + PolitenessLevel());
        return;
    }
    const uint32_t fee = LessonFee(level);
    if (!QuoteLessonFee(fee, K(152, 155), K(194, 197), 201)) return;
    // Filled by position: prompt, askDays, daysChosen, untilLearnt, agreed, title, start. The 187
    // group is therefore untilLearnt and the 180 group agreed.
    const LessonDayLines dayLines{K(159, 162), K(166, 169), K(173, 176), K(187, 190), K(180, 183), "多少天？", 0};
    const uint32_t days = ChooseLessonDays(fee, dayLines);
    if (days == 0) return;
    theMessageWindow.Close();
    bool brokenOff = false;
    const uint32_t phase = RunLessonStay(kMartialArts, fee, days, &brokenOff);
    // `learnt` is a plain function pointer, so the lambda must capture nothing.
    static constexpr auto learnt = [](uint32_t newLevel) { SayLearned(newLevel); };
    const LessonClosingLines closing{kMartialArts, K(16, 47), K(228, 231), K(44, 67), K(41, 63), learnt};
    theMessageWindow.OpenDialogue();
    if (CloseLessonStay(phase, brokenOff, closing)) visit.endVisit = true;
    theMessageWindow.Close();
    // Set whatever phase the stay ended with; a refusal or a cancelled choice returns earlier and
    // brings the menu back.
    visit.lessonDone = true;
}

uint32_t MenuLine() {
    // Indexed by politeness, which must stay within 0 to 3; the order is deliberate, not
    // ascending.
    static const uint32_t kByPoliteness[4] = {213, 210, 212, 214};
    return AtGreatMaster() ? 210 + RankTier() : kByPoliteness[PolitenessLevel()];
}

FacilityStep HallMenu(uint32_t) {
    // `visit` outlives the scene, so results of an earlier visit are cleared here.
    visit = {};
    static const char* const kRows[] = {"鉴定武具", "学习武术"};
    for (;;) {
        theMessageWindow.OpenDialogue();
        Say(MenuLine());
        const int row = RunPlaceMenu(kRows, 2);
        if (row < 0) break;
        if (row == 0) {
            AppraiseArms();
            continue;
        }
        visit.lessonDone = false;
        MartialLessons();
        if (visit.lessonDone) break;
    }
    theMessageWindow.Close();
    return visit.endVisit ? FACILITY_END : FACILITY_STAY;
}

void AddMaster() { GameStateAddPresentPerson(HallMasterOf(GameStateGetCurrentTown())); }

const FacilityDefinition kMartialHall{FACILITY_MARTIAL_HALL, &AddMaster, &HallGreeting, &HallMenu};

uint32_t IsUnappraisedArms(uint32_t item) { return ItemGetClass(item) == ITEM_ARMS && !ItemIsAppraised(item) ? 1 : 0; }

}  // namespace

uint32_t HallMasterOf(uint32_t town) { return town == GREAT_MASTER_TOWN ? GREAT_MASTER : HALL_MASTER; }

// `ids` needs room for ITEM_COUNT entries, as AppraiseArms provides.
uint32_t ListUnappraisedArms(uint16_t* ids) { return QueryItems(IQ_IN_USE, kPlayer, &IsUnappraisedArms, ids); }

// Worth 7 gives `top`, 6 gives `fine`, and any other value gives `plain`.
uint32_t AppraisalLine(uint32_t worth, uint32_t top, uint32_t fine, uint32_t plain) {
    return worth == 7 ? top : worth == 6 ? fine : plain;
}

void SceneMartialHall() { RunFacilityScene(kMartialHall); }
