/*
 * Lets the player choose what a retainer's mission is aimed at and stores the answer with
 * OfficerSetMissionTarget. The functions that take a retainer return 1 once a target is stored and
 * 0 when there is nothing to choose or the player backs out. For clans and holdings,
 * MissionTargetCount runs first and its count bounds what is read from Council.candidates. Holding
 * ids are then copied to Lists.candidates, and a choice of province or clan leaves a shorter list
 * in Lists.narrowed for the castle picker. These lists are shared by the whole file, so one choice
 * must end before another starts.
 */
#include "lord/target_pickers.h"

#include "info/lord_lists.h"
#include "info/pick_lists.h"
#include "lord/retainer_missions.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/selection_menu.h"
#include "shell/yes_no_box.h"
#include "town/castle_picker.h"
#include "world/clan.h"
#include "world/council_state.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/province.h"

namespace {

constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kMenuRows = 10;
constexpr int kListX = 16;
constexpr int kListY = 144;

void Say(uint32_t id) { theMessageWindow.Say(id); }

// The pickers' work lists: each is read by a window while it is open, so
// none lives where a flood or another list could overwrite it.
struct PickerLists {
    uint16_t provinces[PROVINCE_COUNT + 1];
    uint16_t clans[CLAN_COUNT + 1];
    // The extra slot keeps room for the HOLDING_COUNT terminator when the count is at its maximum.
    uint16_t candidates[COUNCIL_HOLDINGS + 1];
    // Kept apart from candidates: PickHoldingByClan refills it from them on each round, so a
    // single array would lose the entries that the previous choice dropped.
    uint16_t narrowed[COUNCIL_HOLDINGS + 1];
};
PickerLists Lists;

// The holding kinds a lord of a single holding gets without a picker.
bool OwnHoldingWork(uint32_t k) {
    return MissionKindWorkCategory(k) != MISSION_NO_WORK_CATEGORY && k != MISSION_SABOTAGE;
}
// The kinds whose targets can also be narrowed by their owner clan.
bool ForeignHoldingKind(uint32_t k) {
    return k == MISSION_SCOUT_HOLDING || k == MISSION_SABOTAGE || k == MISSION_WIN_LORD;
}

uint32_t HoldingsOfPlayer() {
    uint32_t n = 0;
    // Lord 0 is the player, so this counts the holdings he leads himself, not all those of his
    // clan.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) n += HoldingGetLord(h) == 0 ? 1 : 0;
    return n;
}

// The castle picker over the narrowed list of n holdings.
int32_t PickNarrowed(uint32_t n) {
    // The terminator goes to index n, so n may be COUNCIL_HOLDINGS at most.
    Lists.narrowed[n] = uint16_t(HOLDING_COUNT);
    return CastlePicker(n, Lists.narrowed);
}

enum HoldingPicker : int { BY_PROVINCE, BY_CLAN, ALL };

int32_t RunHoldingPicker(HoldingPicker picker, uint32_t c) {
    switch (picker) {
    case BY_PROVINCE:
        return PickHoldingByProvince(c, Lists.candidates);
    case BY_CLAN:
        return PickHoldingByClan(c, Lists.candidates);
    default:
        return CastlePicker(c, Lists.candidates);
    }
}

const char* const kByProvince = "国\xA1\x40别";
const char* const kByClan = "大名家别";
const char* const kAll = "所有对象";

}  // namespace

uint32_t PickMarketProvince(uint32_t r, uint32_t k) {
    if (k != MISSION_SURVEY_RICE && k != MISSION_SURVEY_HORSES) return 0;
    // Filled with every id in order, so the row the window returns is itself the province id and
    // needs no lookup.
    for (uint32_t p = 0; p < PROVINCE_COUNT; ++p) Lists.provinces[p] = uint16_t(p);
    for (;;) {
        Say(223);
        theMarketListWindow.Open(kMenuX, kMenuY, PROVINCE_COUNT, Lists.provinces, k == MISSION_SURVEY_HORSES ? 1 : 0);
        const int row = RunModal(platform::GetMainWindow());
        theMarketListWindow.Close();
        if (row < 0 || uint32_t(row) >= PROVINCE_COUNT) return 0;
        theMessageWindow.SetTextSlot(0, ProvinceGetName(uint32_t(row)));
        Say(147);
        // A no reopens the list; the command is left without a target through the row check above.
        if (!AskYesAtPointer()) continue;
        OfficerSetMissionTarget(r, uint32_t(row));
        return 1;
    }
}

uint32_t ChooseTargetClan(uint32_t r, uint32_t k) {
    uint32_t c = MissionTargetCount(r, k);
    if (c == 0 || c == NO_TARGET_NEEDED) return 0;
    // names has one slot per clan, so the count must not exceed that.
    if (c > CLAN_COUNT) c = CLAN_COUNT;
    const char* names[CLAN_COUNT];
    for (uint32_t i = 0; i < c; ++i) names[i] = ClanGetName(Council.candidates[i]);
    for (;;) {
        Say(145);
        const int row = RunSelectionMenu(kMenuX, kMenuY, int(c), names, nullptr, nullptr, 1, platform::GetMainWindow(),
                                         0, kMenuRows);
        if (row >= 0) {
            theMessageWindow.SetTextSlot(0, names[row]);
            Say(147);
            if (!AskYesAtPointer()) continue;
            OfficerSetMissionTarget(r, Council.candidates[row]);
            return 1;
        }
        // Leaving the menu has to be confirmed: yes returns 0, no shows the menu again.
        theMessageWindow.SetTextSlot(0, MissionKindGetName(k));
        Say(146);
        if (AskYesAtPointer()) return 0;
    }
}

uint32_t ChooseTargetHolding(uint32_t r, uint32_t k) {
    uint32_t c = MissionTargetCount(r, k);
    if (c == 0 || c == NO_TARGET_NEEDED) return 0;
    if (c > COUNCIL_HOLDINGS) c = COUNCIL_HOLDINGS;
    // All three conditions are needed: a player who leads two holdings still gets the menu, even
    // when just one of them is a candidate.
    if (c == 1 && OwnHoldingWork(k) && HoldingsOfPlayer() == 1) {
        OfficerSetMissionTarget(r, Council.candidates[0]);
        return 1;
    }
    for (uint32_t i = 0; i < c; ++i) Lists.candidates[i] = uint16_t(Council.candidates[i]);
    Lists.candidates[c] = uint16_t(HOLDING_COUNT);
    const char* rows[3];
    HoldingPicker pickers[3];
    // rows and pickers are filled in step, so the chosen row indexes both. Scouting gets province,
    // clan, all as rows 0, 1, 2; a kind without the clan row gets province as 0 and all as 1.
    int count = 0;
    rows[count] = kByProvince;
    pickers[count++] = BY_PROVINCE;
    if (ForeignHoldingKind(k)) {
        rows[count] = kByClan;
        pickers[count++] = BY_CLAN;
    }
    rows[count] = kAll;
    pickers[count++] = ALL;
    for (;;) {
        Say(195);
        const int row =
            RunSelectionMenu(kMenuX, kMenuY, count, rows, nullptr, nullptr, 1, platform::GetMainWindow(), 0, kMenuRows);
        if (row < 0) return 0;
        // Refusing a holding reopens the same picker. Cancelling the picker breaks out to the menu
        // of rows, and cancelling that menu returns 0.
        for (;;) {
            const int32_t h = RunHoldingPicker(pickers[row], c);
            if (h < 0 || !HoldingIdValid(uint32_t(h))) break;
            theMessageWindow.SetTextSlot(0, HoldingGetLabel(uint32_t(h), 1));
            Say(198);
            if (AskYesAtPointer()) {
                OfficerSetMissionTarget(r, uint32_t(h));
                return 1;
            }
            Say(195);
        }
    }
}

int32_t PickHoldingByProvince(uint32_t c, const uint16_t* holdings) {
    TargetPickerSourceCount = c;
    // The flags give one entry per province in ascending order: holdings in provinces 7, 3 and 7
    // list 3, 7. The range test keeps an invalid province from indexing past the array.
    bool held[PROVINCE_COUNT] = {};
    for (uint32_t i = 0; i < c; ++i)
        if (HoldingGetProvince(holdings[i]) < PROVINCE_COUNT) held[HoldingGetProvince(holdings[i])] = true;
    uint32_t n = 0;
    for (uint32_t p = 0; p < PROVINCE_COUNT; ++p)
        if (held[p]) Lists.provinces[n++] = uint16_t(p);
    for (;;) {
        theTargetProvinceListWindow.Open(kListX, kListY, n, Lists.provinces);
        const int row = RunModal(platform::GetMainWindow());
        theTargetProvinceListWindow.Close();
        if (row < 0 || uint32_t(row) >= n) return -1;
        // Here the row is a position in Lists.provinces, not a province id. Cancelling the castle
        // picker loops back to the province list.
        const int32_t h = PickNarrowed(HoldingsOfProvince(Lists.provinces[row], Lists.narrowed));
        if (h >= 0 && HoldingIdValid(uint32_t(h))) return h;
    }
}

int32_t PickHoldingByClan(uint32_t c, const uint16_t* holdings) {
    TargetPickerSourceCount = c;
    // Holdings whose owner is not a valid clan set no flag, so they cannot be reached through this
    // picker.
    bool owns[CLAN_COUNT] = {};
    for (uint32_t i = 0; i < c; ++i)
        if (HoldingGetOwnerClan(holdings[i]) < CLAN_COUNT) owns[HoldingGetOwnerClan(holdings[i])] = true;
    uint32_t n = 0;
    for (uint32_t clan = 0; clan < CLAN_COUNT; ++clan)
        if (owns[clan]) Lists.clans[n++] = uint16_t(clan);
    for (;;) {
        theClanPickWindow.Open(kListX, kListY, n, Lists.clans);
        const int row = RunModal(platform::GetMainWindow());
        theClanPickWindow.Close();
        if (row < 0 || uint32_t(row) >= n) return -1;
        // Rebuilt from holdings on each round, in their order. m is at least 1, since a clan is
        // listed only if it owns one of them.
        uint32_t m = 0;
        for (uint32_t i = 0; i < c; ++i)
            if (HoldingGetOwnerClan(holdings[i]) == Lists.clans[row]) Lists.narrowed[m++] = holdings[i];
        const int32_t h = PickNarrowed(m);
        if (h >= 0 && HoldingIdValid(uint32_t(h))) return h;
    }
}
