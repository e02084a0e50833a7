/*
 * Holds three list windows over arrays of person ids, together with the key functions that order
 * them. Open lays out the frame, and in the two sortable windows it then loads keys and
 * directions, adds the buttons and sorts once before showing. A sort button leads to SortBy, which
 * puts its key function into the shared sortKey and reorders the caller's array in place. Rows are
 * drawn from the array's current order and read the world data anew at each paint. The helpers for
 * home and faction serve both the sorting and the drawn text, which keeps the two in step.
 */
#include "info/person_lists.h"

#include <cstdio>

#include "info/info_text.h"
#include "shell/cancel_handlers.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/record.h"

PersonListWindow thePersonListWindow;
VisitListWindow theVisitListWindow;
SubordinateMissionWindow theSubordinateMissionWindow;

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kFirstPersonKey = 256;
constexpr uint32_t kFirstVisitButton = 257;
// The first chapter that no longer counts as early in StoryPersonHome: chapters up to 4 do.
constexpr uint32_t kLastChapterBefore = 5;
constexpr uint32_t kUnlimitedDays = 13680;

constexpr ListLayout kPersonList{576, 296, 10, kSortedRowsTop, 544, {{552, 60}, {16, 196}}, {480, 264}};
constexpr ListLayout kVisitList{448, 296, 10, kSortedRowsTop, 408, {{416, 60}, {16, 196}}, {352, 264}};
// The houses' column, inside the frame's left edge.
constexpr int kVisitFirstColumn = kListLeft + 4;
constexpr ListLayout kSubordinateList{472, 264, 10, kListRowsTop, 440, {{448, 28}, {16, 192}}, {376, 232}};

// Indexed by a condition, so the index must be exactly 0 or 1. Callers turn flags into that with
// != 0.
constexpr const char* kMarks[2] = {"╳", "○"};
constexpr const char* kNoMarks = "—   —   —";
constexpr const char* kNone = "————";

bool IsOfficer(uint32_t p) { return p < OFFICER_COUNT; }
uint32_t PlayerClan() { return OfficerGetClan(kPlayer); }
uint32_t PlayerHome() { return OfficerGetResidence(kPlayer); }

// The home of the story persons 230 to 249.
uint32_t StoryPersonHome(uint32_t p) {
    // Some of these persons move with the story. Persons 231, 233 and 234 live in holding 101 at
    // first and with the player from chapter 5 on, while 232 has no home after that. Persons 240
    // and 241 follow the current residence of officers 2 and 19.
    const bool early = GameStateGetChapter() < kLastChapterBefore;
    switch (p) {
    case 230:
        return PlayerHome();
    case 231:
    case 233:
    case 234:
        return early ? 101 : PlayerHome();
    case 232:
        return early ? 101 : kNoHome;
    case 236:
    case 247:
        return 128;
    case 237:
    case 238:
        return 115;
    case 240:
        return OfficerGetResidence(2);
    case 241:
        return OfficerGetResidence(19);
    case 244:
    case 245:
        return 107;
    case 246:
        return 87;
    case 248:
        return 185;
    default:
        return kNoHome;
    }
}

bool IsVisitDestination(uint32_t p) {
    // An officer who lives elsewhere than in the current town is not marked, even if he is still
    // set as the destination. IsOfficer stands before the residence call, which needs an officer
    // id.
    return GameStateGetDestinationKind() == 0 && GameStateGetDestinationPerson() == p && IsOfficer(p) &&
           OfficerGetResidence(p) == GameStateGetCurrentTown();
}

uint32_t FactionKey(uint32_t p) { return FactionLeaderOf(p); }
uint32_t HomeKey(uint32_t p) { return PersonHomeHolding(p); }

// CompareByKey receives only two ids and a direction, so the key function reaches it through this
// variable. It must be set before each SortIndexList call that uses CompareByKey.
SortedListWindow::KeyFunction sortKey = nullptr;

int CompareByKey(uint32_t a, uint32_t b, uint32_t descending) {
    // Keys are compared as signed differences, so they have to stay small enough for int. Equal
    // keys give 0 in both directions.
    const int d = int(sortKey(a)) - int(sortKey(b));
    return descending != 0 ? -d : d;
}

const char* FactionText(uint32_t p, char* line, int size) {
    const char* name = FactionName(p, line, size);
    return name != nullptr ? name : kNone;
}

const char* HomeText(uint32_t p) {
    const uint32_t home = PersonHomeHolding(p);
    // A home that is no valid holding id is shown as unknown.
    return HoldingIdValid(home) ? HoldingGetLabel(home, 1) : "不明";
}

// The three arrays run in parallel: entry k is the key, the first direction and the label of
// button k.
constexpr SortedListWindow::KeyFunction kPersonKeys[7] = {
    PersonClanSortKey, HomeKey, SubordinateSortKey, GiftSortKey, TeaPartySortKey, FactionKey, CompareRankKey,
};
// The columns with marks start descending so that marked persons come first. Rank starts ascending
// because its key already gives the highest rank the lowest number.
constexpr uint32_t kPersonDescending[7] = {0, 0, 1, 1, 1, 0, 0};
constexpr const char* kPersonButtons[7] = {"所属顺", "居城顺", "属下顺", "礼物顺", "茶会顺", "派系顺", "身份顺"};

constexpr SortedListWindow::KeyFunction kVisitKeys[5] = {
    VisitSortKey, GiftSortKey, TeaPartySortKey, FactionKey, CompareRankKey,
};
constexpr uint32_t kVisitDescending[5] = {0, 1, 1, 0, 0};
constexpr const char* kVisitButtons[5] = {"认同顺", "礼物顺", "茶会顺", "派系顺", "身份顺"};

}  // namespace

uint32_t PersonHomeHolding(uint32_t p) {
    // Death is tested first, or a dead officer would still be listed at his old residence.
    if (PersonIsDead(p)) return kDeadHome;
    if (IsOfficer(p)) return OfficerGetResidence(p);
    if (p < PERSON_COUNT) return StoryPersonHome(p);
    return kNoHome;
}

// Factions exist only inside the player's clan and below the rank of daimyo, ronin excluded. An
// officer without a recorded leader is his own leader, so he shares a key with his followers:
// leader 12 and the men who name him all give 12, and sorting puts them together.
uint32_t FactionLeaderOf(uint32_t p) {
    if (!GameStateHasFactions()) return kNoFaction;
    const uint32_t rank = PersonGetRank(p);
    if (rank == RANK_RONIN || rank >= RANK_DAIMYO) return kNoFaction;
    if (!IsOfficer(p) || OfficerGetClan(p) != PlayerClan()) return kNoFaction;
    const uint32_t leader = OfficerGetFactionLeader(p);
    return IsOfficer(leader) ? leader : p;
}

const char* FactionName(uint32_t p, char* line, int size) {
    const uint32_t leader = FactionLeaderOf(p);
    // The value for no faction is caught here, so kNoFaction must never be a valid officer id.
    if (!IsOfficer(leader)) return nullptr;
    const char* family = PersonGetFamilyName(leader);
    if (family[0] == '\0') return nullptr;
    std::snprintf(line, size_t(size), "%s派", family);
    return line;
}

// Clan ids sort as they are, with 50 for officers without a clan and ronin, and 51 for persons who
// are no officers. This order holds only while clan ids stay below 50.
uint32_t PersonClanSortKey(uint32_t p) {
    if (!IsOfficer(p)) return 51;
    const uint32_t clan = OfficerGetClan(p);
    return ClanIdValid(clan) && PersonGetRank(p) != RANK_RONIN ? clan : 50;
}

uint32_t SubordinateSortKey(uint32_t p) {
    if (!IsOfficer(p)) return 0;
    // Sorted descending this gives the player's direct subordinates, then other officers, then
    // everyone else.
    return OfficerGetSuperior(p) == kPlayer ? 2 : 1;
}

uint32_t GiftSortKey(uint32_t p) {
    // The player ranks with the persons who are no officers, since he cannot be given a gift of
    // his own.
    if (!IsOfficer(p) || p == kPlayer) return 0;
    return PersonIsGiftGiven(p) ? 2 : 1;
}

uint32_t TeaPartySortKey(uint32_t p) {
    if (!IsOfficer(p)) return 0;
    return PersonIsTeaPartyHeld(p) && p != kPlayer ? 2 : 1;
}

// Turns the ranks around up to the daimyo, who gets 0, while rank 0 gets RANK_DAIMYO. Ranks above
// the daimyo's keep their number and so follow behind without overlap. The dead get 30 to come
// last, which needs every rank to stay below that.
uint32_t CompareRankKey(uint32_t p) {
    if (PersonIsDead(p)) return 30;
    const uint32_t rank = PersonGetRank(p);
    return rank <= RANK_DAIMYO ? RANK_DAIMYO - rank : rank;
}

uint32_t VisitSortKey(uint32_t p) {
    if (!IsOfficer(p)) return 4;
    // Stands before the test for the player, so the destination leads the list even if it is his
    // own house.
    if (IsVisitDestination(p)) return 0;
    if (p == kPlayer) return 1;
    return PersonIsAcquainted(p) ? 2 : 3;
}

const char* MissionDaysText(uint32_t days, char* line, int size) {
    if (days == 0) return "等待报告";
    if (days == 1) return "期限最终日";
    if (days >= kUnlimitedDays) return "无期限";
    std::snprintf(line, size_t(size), "\xA1\x40\xA1\x40%u天", unsigned(days));
    return line;
}

// Copies the directions because SortBy flips them, so the constant defaults are there again at the
// next Open. Keys beyond kMaxKeys are dropped, and with no active key the first sort runs in its
// default direction.
void SortedListWindow::ResetSort(const uint32_t* descending, const KeyFunction* keys, int count) {
    keyCount_ = count < kMaxKeys ? count : kMaxKeys;
    for (int k = 0; k < keyCount_; ++k) {
        descending_[k] = descending[k];
        keys_[k] = keys[k];
    }
    activeKey_ = kNoKey;
}

void SortedListWindow::SortBy(int slot, uint32_t key) {
    if (slot < 0 || slot >= keyCount_) return;
    // Pressing the active button again turns its direction round. Another button sorts in the
    // direction its slot had last, so a column that was flipped stays flipped until the next
    // ResetSort.
    if (activeKey_ == key)
        descending_[slot] ^= 1;
    else
        activeKey_ = key;
    sortKey = keys_[slot];
    SortIndexList(count_, ids_, descending_[slot], CompareByKey);
    // During Open the window is not yet shown, and the Show that follows paints the sorted rows.
    if (IsShown()) Repaint();
}

void PersonListWindow::Open(int x, int y, uint32_t count, uint16_t* ids) {
    // The order of these calls is fixed: SortBy works on the ids and count of the frame and
    // ignores any slot until ResetSort has set the number of keys.
    OpenFrame(x, y, count, ids, kPersonList);
    ResetSort(kPersonDescending, kPersonKeys, 7);
    for (int k = 0; k < 7; ++k) AddButton(k, uint16_t(kFirstPersonKey + k), 8 + 72 * k, 8, kPersonButtons[k]);
    SortBy(0, kFirstPersonKey);
    Show();
}

void PersonListWindow::OnEvent(EngineEvent& event) {
    // Codes 256 to 262 belong to the sort buttons and give slots 0 to 6. Other events go on to the
    // base class.
    if (event.type == EVENT_LEFT_BUTTON && event.code >= kFirstPersonKey && event.code < kFirstPersonKey + 7) {
        SortBy(int(event.code - kFirstPersonKey), event.code);
        return;
    }
    ListWindow::OnEvent(event);
}

void PersonListWindow::DrawBody() {
    DrawFrame();
    PrintText(*this, 32, 40, "人物名    所属大名家   居城     属下 礼物 茶会   派系    身份");
    char line[64];
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        const uint32_t p = IdAt(i);
        PrintText(*this, 8, y, PersonGetFullName(p));
        // Tested before IsOfficer, so that a dead officer gets dashes in place of clan, marks and
        // rank.
        if (PersonIsDead(p)) {
            SetStyle(4, 12, 17);
            PrintText(*this, 112, y, "死亡");
            SetStyle(4, 10, 17);
            PrintText(*this, 200, y, "—————");
            PrintText(*this, 296, y, kNoMarks);
            PrintText(*this, 408, y, kNone);
            PrintText(*this, 480, y, kNone);
        } else if (IsOfficer(p)) {
            const uint32_t clan = OfficerGetClan(p);
            PrintText(*this, 112, y, ClanIdValid(clan) && PersonGetRank(p) != RANK_RONIN ? ClanGetName(clan) : "无");
            PrintText(*this, 200, y, HomeText(p));
            // The circle asks for the player's clan as well as the player as superior. The result
            // indexes kMarks as 0 or 1.
            const bool subordinate = OfficerGetSuperior(p) == kPlayer && clan == PlayerClan();
            PrintFormat(*this, 296, y, "%s   %s   %s", kMarks[subordinate], kMarks[PersonIsGiftGiven(p) != 0],
                        kMarks[PersonIsTeaPartyHeld(p) != 0]);
            PrintText(*this, 408, y, FactionText(p, line, sizeof line));
            PrintText(*this, 480, y, PersonGetRankName(p));
        } else {
            PrintText(*this, 112, y, "一般人");
            PrintText(*this, 200, y, HomeText(p));
            PrintText(*this, 296, y, kNoMarks);
            PrintText(*this, 408, y, kNone);
            PrintText(*this, 480, y, kNone);
        }
    }
    SetStyle(4, 10, 17);
}

void VisitListWindow::Open(int x, int y, uint32_t count, uint16_t* ids) {
    OpenFrame(x, y, count, ids, kVisitList);
    ResetSort(kVisitDescending, kVisitKeys, 5);
    for (int k = 0; k < 5; ++k) AddButton(k, uint16_t(kFirstVisitButton + k), 8 + 72 * k, 8, kVisitButtons[k]);
    // Key 1 is the number OnEvent works out for the first button, so pressing that button right
    // after opening reverses the list.
    SortBy(0, 1);
    Show();
}

void VisitListWindow::OnEvent(EngineEvent& event) {
    if (event.type == EVENT_LEFT_BUTTON && event.code >= kFirstVisitButton && event.code < kFirstVisitButton + 5) {
        // Keys here run from 1 to 5 and slots from 0 to 4: button 259 gives key 3 and slot 2.
        const uint32_t key = event.code - kFirstPersonKey;
        SortBy(int(key - 1), key);
        return;
    }
    ListWindow::OnEvent(event);
}

void VisitListWindow::Refresh() {
    // One past the last row index, so no row matches it when the list is painted again.
    hover_ = uint32_t(Rows());
    Repaint();
}

void VisitListWindow::DrawBody() {
    DrawFrame();
    PrintText(*this, 40, 40, "目的地");
    PrintText(*this, 128, 40, "认同 礼物 茶会    派系      身份");
    char line[64];
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        const uint32_t p = IdAt(i);
        // The colour holds for the whole row and is put back at the end of the loop body, or it
        // would carry over to later text.
        if (IsVisitDestination(p)) SetStyle(4, 11, 17);
        PrintFormat(*this, kVisitFirstColumn, y, "%s宅", p == kPlayer ? "自" : PersonGetFullName(p));
        // The player's own house and persons who are no officers have no marks to show.
        if (IsOfficer(p) && p != kPlayer)
            PrintFormat(*this, 136, y, "%s   %s   %s", kMarks[PersonIsAcquainted(p) != 0],
                        kMarks[PersonIsGiftGiven(p) != 0], kMarks[PersonIsTeaPartyHeld(p) != 0]);
        else
            PrintText(*this, 136, y, kNoMarks);
        PrintText(*this, 256, y, FactionText(p, line, sizeof line));
        if (PersonIsDead(p)) {
            // The row may be in the destination's colour, so the colour in use is kept and
            // restored around the word for dead.
            const int colour = GetForeground();
            SetStyle(4, 12, 17);
            PrintText(*this, 336, y, "死亡");
            SetStyle(4, colour, 17);
        } else {
            PrintText(*this, 336, y, PersonGetRankName(p));
        }
        SetStyle(4, 10, 17);
    }
}

// Sets sortKey itself, so it also works for lists that have no sort buttons. Ascending order puts
// the daimyo first and the dead last.
void SortByRank(uint32_t count, uint16_t* ids) {
    sortKey = CompareRankKey;
    SortIndexList(count, ids, 0, CompareByKey);
}

void SubordinateMissionWindow::Open(int x, int y, uint32_t count, uint16_t* ids) {
    OpenFrame(x, y, count, ids, kSubordinateList);
    // This list has no sort buttons, so the order set here stays until it is opened again.
    SortByRank(count, ids);
    Show();
}

void SubordinateMissionWindow::DrawBody() {
    DrawFrame();
    PrintText(*this, 32, 8, "人物名");
    PrintText(*this, 120, 8, "执行任务");
    PrintText(*this, 200, 8, "任务对象");
    PrintText(*this, 296, 8, "剩余天数");
    PrintText(*this, 376, 8, "身份");
    char line[32];
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        const uint32_t p = IdAt(i);
        PrintText(*this, 8, y, PersonGetFullName(p));
        const uint32_t k = OfficerGetMissionKind(p);
        // A kind outside the range means that the officer has no mission, and target and days are
        // then not read.
        if (k < MISSION_KIND_COUNT) {
            PrintText(*this, 112, y, MissionKindGetName(k));
            PrintText(*this, 200, y, MissionKindGetTargetName(k, OfficerGetMissionTarget(p)));
            PrintText(*this, 288, y, MissionDaysText(OfficerGetMissionDaysLeft(p), line, sizeof line));
        } else {
            PrintText(*this, 112, y, "无");
            PrintText(*this, 200, y, "－－－－－");
            PrintText(*this, 288, y, "－－－－－");
        }
        PrintText(*this, 376, y, PersonGetRankName(p));
    }
    SetStyle(4, 10, 17);
}
