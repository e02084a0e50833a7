/*
 * Runs the ninja master's hideout, where the player buys reports on holdings or studies ninjutsu.
 * The facility handler calls the greeting and the menu; the menu comes back after intelligence
 * purchases but closes after a lesson attempt. A purchase goes from ChooseTargetHolding to
 * BuyIntelligence, which raises the intelligence levels stored for the holding. Lines that vary
 * with rank add the tier, 0 to 2, to a base number, so such a base needs consecutive messages.
 */
#include "town/hideout.h"

#include <algorithm>

#include "info/castle_detail.h"
#include "info/lord_lists.h"
#include "info/pick_lists.h"
#include "info/work_lists.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/sound.h"
#include "town/castle_picker.h"
#include "town/facility_helpers.h"
#include "town/facility_scene.h"
#include "town/key_wait.h"
#include "town/lesson_days.h"
#include "town/lessons.h"
#include "town/place_menu.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/queries.h"

// Prices are in units of 100 mon, so 100 is the 10 kan on the label. The menu row serves as the
// index, so the rows and this table must keep the same order.
const IntelGrade IntelGrades[3] = {
    {"松(10贯)", 100, 2, 2, 2, 3},
    {"竹(5贯)", 50, 2, 1, 2, 2},
    {"梅(3贯)", 30, 1, 1, 1, 1},
};

namespace {

constexpr uint32_t kNoHolding = 255;
constexpr uint32_t kNinjutsuStory = 113;  // the master's tale, told once
constexpr uint32_t kTaleEffect = 13;
constexpr uint32_t kLessonGain[4] = {0, 10, 15, 20};  // intimacy by the level learnt
constexpr uint32_t kHoldingKinds = HQ_CASTLE | HQ_TEMPLE | HQ_MANOR;

uint32_t Tier() { return RankTier(); }
void Master(uint32_t id) { ShowMessage(kNinjaMaster, id); }

int Menu(int count, const char* const* rows) { return RunPlaceMenu(rows, count); }

// The picker over `count` holdings; a valid holding or kNoHolding.
uint32_t PickHolding(uint32_t count, uint16_t* holdings) {
    // Written one past the last entry, so the list area needs room for count + 1 items.
    holdings[count] = uint16_t(HOLDING_COUNT);  // the list's end
    const int32_t h = CastlePicker(count, holdings);
    return h >= 0 && HoldingIdValid(uint32_t(h)) ? uint32_t(h) : kNoHolding;
}

uint32_t ByProvince() {
    uint16_t* provinces = SideListArea();
    uint16_t* holdings = HoldingListArea();
    // Cancelling the castle picker comes back to the province list; cancelling the province list
    // gives up the choice.
    for (;;) {
        const uint32_t n = ListAllProvinces(0, provinces);
        theTargetProvinceListWindow.Open(16, 144, n, provinces);
        const int k = RunModal(platform::GetMainWindow());
        theTargetProvinceListWindow.ClosePickList();
        if (k < 0 || uint32_t(k) >= n) return kNoHolding;
        const uint32_t h = PickHolding(ListHoldingsInProvince(kHoldingKinds, provinces[k], holdings), holdings);
        if (h != kNoHolding) return h;
    }
}

uint32_t ByClan() {
    uint16_t* clans = SideListArea();
    uint16_t* holdings = HoldingListArea();
    for (;;) {
        uint32_t n = ListAllClans(0, clans);
        // Clans without a valid head are squeezed out in place, so row k of the window still
        // matches clans[k].
        n = uint32_t(std::remove_if(clans, clans + n, [](uint16_t c) { return !PersonIdValid(ClanGetHead(c)); }) -
                     clans);
        theClanPickWindow.Open(16, 96, n, clans);
        const int k = RunModal(platform::GetMainWindow());
        theClanPickWindow.ClosePickList();
        if (k < 0 || uint32_t(k) >= n) return kNoHolding;
        const uint32_t h = PickHolding(ListHoldingsOfClan(0, clans[k], holdings), holdings);
        if (h != kNoHolding) return h;
    }
}

FacilityStep HideoutGreetingStep() {
    HideoutGreeting();
    return FACILITY_STAY;
}

FacilityStep HideoutMenu(uint32_t) {
    static constexpr const char* kRows[] = {"情报收集", "学习忍术"};
    for (;;) {
        Master(Tier() + 158);
        const int row = Menu(2, kRows);
        if (row < 0) break;
        if (row == 0) {
            GatherIntelligence();
            continue;
        }
        const bool ended = NinjutsuLesson();
        theMessageWindow.Close();
        // The flag stops the handler from switching to the town after a stay that was broken off,
        // met a hostile army or moved the game to another scene.
        if (ended || GameStateGetScene() != SCENE_HIDEOUT) {
            SetSceneStayFlag(1);
            return FACILITY_END;
        }
        return FACILITY_STAY;
    }
    theMessageWindow.Close();
    return FACILITY_STAY;
}

const FacilityDefinition kHideout{SCENE_HIDEOUT, nullptr, &HideoutGreetingStep, &HideoutMenu};

}  // namespace

// Picks the master's verdict on what is already known. While the timer runs, town, garrison and
// stores at 2, 2, 2 give 66 and 2, 1, 2 give 68; other mixes with a level above 1, or with no
// level at 0, give 69. Levels such as 1, 1, 0, or a timer at 0, give 67.
uint32_t JudgeIntelligence(uint32_t h) {
    const uint32_t town = HoldingGetIntelTown(h);
    const uint32_t garrison = HoldingGetIntelGarrison(h);
    const uint32_t stores = HoldingGetIntelStores(h);
    if (HoldingGetIntelTimer(h) != 0) {
        if (town == 2 && garrison == 2 && stores == 2) return 66;
        if (std::max({town, garrison, stores}) > 1 || std::min({town, garrison, stores}) >= 1)
            return town == 2 && garrison == 1 && stores == 2 ? 68 : 69;
    }
    return 67;
}

void HideoutGreeting() {
    const uint32_t k = Tier();
    theMessageWindow.SetTextSlot(0, PersonGetFamilyName(ClanGetHead(OfficerGetClan(0))));
    theMessageWindow.SetTextSlot(1, PersonGetRankName(0));
    // The visit that makes the acquaintance returns early, so the tale further down has to wait
    // for another greeting.
    if (!PersonIsAcquainted(kNinjaMaster)) {
        Master(0);
        Master(2);
        Master(k + 3);
        PersonSetAcquainted(kNinjaMaster, 1);
        PersonSetIntimacy(kNinjaMaster, 1);
        return;
    }
    const uint32_t intimacy = PersonGetIntimacy(kNinjaMaster);
    Master(k + (intimacy >= 70 ? 9 : 6));
    // The tale needs rank 2 to 5, ninjutsu of at least 2 and intimacy of at least 10. Setting the
    // story value at its end keeps it from being told again.
    const uint32_t rank = PersonGetRank(0);
    if (rank >= 2 && rank <= 5 && OfficerGetNinjutsuSkill(0) >= 2 && intimacy >= 10 &&
        GameStateGetStoryValue(kNinjutsuStory) == 0) {
        Master(77);
        Master(78);
        PlayEffect(int(kTaleEffect));
        ShowMessage(kNarrationSpeaker, 79);
        GameStateSetStoryValue(kNinjutsuStory, 1);
    }
}

// Returns a valid holding or kNoHolding. Cancelling inside one of the lists asks again how to
// choose; only cancelling this menu gives up.
uint32_t ChooseTargetHolding() {
    static constexpr const char* kRows[] = {"国别", "大名家别", "所有的城"};
    for (;;) {
        Master(Tier() + 34);
        const int row = Menu(3, kRows);
        if (row < 0) return kNoHolding;
        uint32_t h = kNoHolding;
        if (row == 0) {
            h = ByProvince();
        } else if (row == 1) {
            h = ByClan();
        } else {
            uint16_t* holdings = HoldingListArea();
            h = PickHolding(ListAllHoldings(kHoldingKinds, holdings), holdings);
        }
        if (h != kNoHolding) return h;
    }
}

void GatherIntelligence() {
    const uint32_t k = Tier();
    for (;;) {
        const uint32_t h = ChooseTargetHolding();
        if (h == kNoHolding) return;
        // Holdings of the player's own clan are refused and the player picks again.
        if (HoldingGetOwnerClan(h) == OfficerGetClan(0)) {
            Master(k + 37);
            continue;
        }
        Master(k + 40);
        // Ninjutsu of 1 or more earns a verdict on the present intelligence before a grade is
        // chosen and paid for.
        if (OfficerGetNinjutsuSkill(0) >= 1) {
            WaitForPlayerKey();
            Master(JudgeIntelligence(h));
        }
        const char* grades[3] = {IntelGrades[0].label, IntelGrades[1].label, IntelGrades[2].label};
        const int grade = Menu(3, grades);
        // A result of 1 from BuyIntelligence starts over with a new target; a refusal, too little
        // money or a final no ends the business.
        if (grade < 0 || !BuyIntelligence(h, uint32_t(grade))) return;
    }
}

uint32_t BuyIntelligence(uint32_t h, uint32_t grade) {
    const uint32_t k = Tier();
    const IntelGrade& g = IntelGrades[grade];
    theMessageWindow.SetNumberSlot(0, int32_t(g.price / 10));
    if (!AskMessage(kNinjaMaster, k + 43)) {
        Master(k + 63);
        return 0;
    }
    // Both ways out lie ahead of the first change to the holding, so a refusal or a short purse
    // leaves intelligence, intimacy and money as they were.
    if (PlayerStateGetMoney() < g.price) {
        Master(46);
        Master(k + 47);
        Master(50);
        return 0;
    }
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(h, 1));
    HoldingSetIntelTimer(h, 3);
    // Each grade has three lines, one per tier: grade 1 at tier 2 gives 2 + 51 + 3 = 56.
    Master(k + 51 + 3 * grade);
    // Taking the larger value means a cheaper report does not lower a level bought earlier.
    HoldingSetIntelTown(h, std::max<uint32_t>(HoldingGetIntelTown(h), g.town));
    HoldingSetIntelGarrison(h, std::max<uint32_t>(HoldingGetIntelGarrison(h), g.garrison));
    HoldingSetIntelStores(h, std::max<uint32_t>(HoldingGetIntelStores(h), g.stores));
    PersonAddIntimacy(kNinjaMaster, g.intimacy);
    PlayerStateSubMoney(g.price);
    RedrawFacilityStatusBar();
    theMessageWindow.Close();
    theCastleDetailWindow.Open(140, 84, h);
    WaitForPlayerKey();
    ClosePlainWindow(theCastleDetailWindow);
    return AskMessage(kNinjaMaster, k + 60) ? 1 : 0;
}

// Returns true when the visit must end, which is after a stay broken off or stopped by a hostile
// army. The refusals ahead of the stay return false.
bool NinjutsuLesson() {
    const uint32_t k = Tier();
    if (GameStateIsLongStayBlocked()) {
        ShowMessage(0, 123);
        return false;
    }
    Master(124);
    const uint32_t level = OfficerGetNinjutsuSkill(0);
    if (level >= 3) {
        Master(k + 128);
        Master(131);
        return false;
    }
    if (!CanTeach(0, SKILL_NINJUTSU)) {
        Master(k + 73);
        if (k == 2) Master(76);
        return false;
    }
    const uint32_t fee = LessonFee(level);
    SetMoneyTextSlot(fee, 0);
    Master(k + 125);
    if (PlayerStateGetMoney() < fee) {
        Master(k + 150);
        Master(153);
        return false;
    }
    const uint32_t days = ChooseLessonDays(fee, {k + 132, k + 135, k + 138, k + 144, k + 147, "多少天？", 1});
    // Choosing no days returns before RunLessonStay, so EndLessonStay is skipped along with it.
    if (days == 0) return false;
    theMessageWindow.Close();
    bool brokenOff = false;
    const uint32_t phase = RunLessonStay(SKILL_NINJUTSU, fee, days, &brokenOff);
    bool visitEnds = brokenOff;
    switch (phase) {
    case WORK_PHASE_ENDED:
        Master(k + 12);
        break;
    case WORK_PHASE_LEVEL_LEARNT: {
        const uint32_t now = OfficerGetNinjutsuSkill(0);
        // Tested before the lines for levels 1 and 2, because the new level may be as far as the
        // master will teach. Level 3 is left out so that it reaches its own lines.
        if (now != 3 && !CanTeach(0, SKILL_NINJUTSU)) {
            Master(k + 161);
            if (k == 2) Master(164);
        } else if (now == 1) {
            // Two lines per tier, hence the doubling: tier 0 uses 15 and 16, tier 1 uses 17 and
            // 18, tier 2 uses 19 and 20.
            Master(2 * k + 15);
            Master(2 * k + 16);
        } else if (now == 2) {
            Master(k + 21);
        } else {
            Master(k + 24);
            Master(27);
        }
        // The gain follows the level reached, 10, 15 or 20; the cap keeps the index inside the
        // four-cell table.
        PersonAddIntimacy(kNinjaMaster, kLessonGain[std::min(now, 3u)]);
        break;
    }
    case WORK_PHASE_STOPPED:
        Master(k + 165);
        break;
    case WORK_PHASE_NO_MONEY:
        Master(k + 31);
        break;
    case WORK_PHASE_HOSTILE_ARMY:
        Master(k + 28);
        // A hostile army ends the visit whatever brokenOff says.
        visitEnds = true;
        break;
    default:
        break;
    }
    // The phases all meet here, so a stay that was run is closed before the result goes back to
    // the menu.
    EndLessonStay();
    return visitEnds;
}

void SceneHideout() { RunFacilityScene(kHideout); }
