/*
 * Paints the page of one holding and runs the loops that pair it with a castle list. The menu
 * entries at the end fill shared list areas and reach RunCastleLoop, which repaints the page,
 * waits for a pick and stores the picked holding for the next round. DrawBody lays the picture and
 * captions down first, and the section painters print over them. Town, garrison and stores each
 * have an intelligence level of their own, so one page can mix exact numbers, rough words and
 * unknowns. The painters share the window's text style and count on kText over kGround between
 * calls.
 */
#include "info/castle_detail.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "info/info_text.h"
#include "info/pick_lists.h"
#include "info/work_lists.h"
#include "shell/face_archive.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"
#include "world/queries.h"
#include "world/town_layout.h"

const char* const AmountWords[3] = {"少", "普通", "多"};
const char* const LevelWords[3] = {"低", "普通", "高"};
const char* const HoldingScale[4] = {"碉堡", "小", "中", "大"};

CastleDetailWindow theCastleDetailWindow;

namespace {

constexpr int kPagePicture = 206;
constexpr int kSize = 360;
constexpr int kCaption = 100;
constexpr int kText = 10;
constexpr int kGround = 17;
constexpr uint32_t kCurrentCastleMissing = 501;
constexpr uint32_t kNoSpeaker = 0xFFFF;
constexpr const char* kUnknown = "不明";
constexpr const char* kNotKept = "————";
constexpr int kFacilitySlots = 10;
// The rough war funds: few below 3,000 kan, many from 10,000.
constexpr uint32_t kWarFundsFew = 3000;
constexpr uint32_t kWarFundsMany = 10000;

constexpr PlacedText kCaptions[] = {
    {24, 128, "士兵数"},  {208, 128, "人口"},  {32, 148, "士气"},  {192, 148, "民众支持率"}, {24, 168, "训练度"},
    {208, 168, "商业"},   {24, 188, "疲劳度"}, {208, 188, "矿山"}, {24, 208, "防御度"},      {208, 208, "俸禄"},
    {32, 228, "军马"},    {208, 228, "军粮"},  {32, 248, "洋枪"},  {208, 248, "军费"},       {32, 268, "大炮"},
    {200, 268, "维持费"}, {16, 296, "地点"},
};

// Where a value stands at each level: "不明", the rough word, the number.
struct ValuePlace {
    int y;
    int unknownX;
    int roughX;
    int exactX;
};

// One value of the page: the rough word from the value (0 below a, 1 below
// b, else 2; the amount words right-aligned in six bytes) and the exact
// text of the shown numbers.
struct ValueRow {
    // Only this number is compared with a and b. It is kept apart from the shown one because
    // morale and training print one more than they store.
    uint32_t value;
    uint32_t shown;
    // Used by the formats with two conversions, such as the rice yield and its maximum; the other
    // rows pass 0.
    uint32_t second;
    uint32_t a, b;
    // DrawValues compares this pointer with AmountWords to decide on right alignment, so a copy of
    // that table would print unaligned.
    const char* const* words;
    const char* format;
    ValuePlace at;
};

// The values by their intelligence level: "不明", the rough word or the
// numbers; levels past 2 show nothing.
void DrawValues(TextView& view, uint32_t level, std::span<const ValueRow> rows) {
    char line[32];
    for (const ValueRow& r : rows) {
        switch (level) {
        case 0:
            PrintText(view, r.at.unknownX, r.at.y, kUnknown);
            break;
        case 1: {
            const char* word = r.words[WordIndex(r.value, r.a, r.b)];
            if (r.words == AmountWords) {
                // The width counts bytes, not characters: shorter words get leading blanks, longer
                // ones are not cut. The buffer is reused by the next row, so the word must be
                // printed before the loop goes on.
                std::snprintf(line, sizeof line, "%6s", word);
                word = line;
            }
            PrintText(view, r.at.roughX, r.at.y, word);
            break;
        }
        case 2:
            // Both numbers go to every format. One with a single conversion ignores the second, so
            // a format may hold at most two, both unsigned.
            std::snprintf(line, sizeof line, r.format, unsigned(r.shown), unsigned(r.second));
            PrintText(view, r.at.exactX, r.at.y, line);
            break;
        default:
            break;
        }
    }
}

// Puts back kText over kGround rather than the style it found, so a caller working in another
// style must set it again.
void PrintColoured(TextView& view, int x, int y, const char* text, int colour, int ground = kGround) {
    view.SetStyle(4, colour, ground);
    PrintText(view, x, y, text);
    view.SetStyle(4, kText, kGround);
}

}  // namespace

// A bound belongs to the word above it: with 70 and 100, 69 gives 0, 70 gives 1 and 100 gives 2.
// The middle word can appear only while a is less than b.
uint32_t WordIndex(uint32_t value, uint32_t a, uint32_t b) { return value < a ? 0 : value < b ? 1 : 2; }

// The holding is stored before the window is created and shown, so that a paint from then on
// already describes it.
void CastleDetailWindow::Open(int x, int y, uint32_t holding) {
    holding_ = holding;
    Create(platform::GetMainWindow(), 0, x, y, kSize, kSize, 1);
    Show();
}

// Paints at once, whereas SetHolding only stores the id and leaves the old page on the screen.
void CastleDetailWindow::ShowHolding(uint32_t holding) {
    holding_ = holding;
    BeginUpdate();
    Paint();
    EndUpdate();
}

void CastleDetailWindow::DrawBody() {
    const uint32_t h = holding_;
    thePictureStore.Draw(kPagePicture, 0, 0, 0, *this);
    SetStyle(4, kCaption, kGround);
    for (const PlacedText& c : kCaptions) PrintText(*this, c.x, c.y, c.text);
    SetStyle(4, kText, kGround);
    PrintFormat(*this, 16, 8, "%s国", ProvinceGetName(HoldingGetProvince(h)));
    PrintText(*this, 16, 28, HoldingGetLabel(h, 1));
    // A town prints no scale, no support, no garrison and no stores; the flag is handed to the
    // painters that must put dashes there.
    const bool town = HoldingGetKind(h) == HOLDING_TOWN;
    if (!town) {
        static constexpr const char* kScaleCaption = "城市的规模 ";
        PrintColoured(*this, 104, 28, kScaleCaption, kCaption);
        const uint32_t scale = HoldingGetScale(h);
        // The scale follows its caption at eight pixels a byte, so its place depends on the
        // encoding of the text: 11 bytes put it at 104 + 88 = 192. A scale past the table falls
        // back to the first word.
        PrintText(*this, 104 + 8 * int(std::strlen(kScaleCaption)), 28, HoldingScale[scale < 4 ? scale : 0]);
    }
    DrawOwner(h);
    if (HoldingIsInBattle(h)) PrintColoured(*this, 296, 8, "战斗中", 12, kText);
    DrawTown(h, town);
    DrawGarrison(h, town);
    DrawStores(h, town);
    DrawFacilities(h);
    SetStyle(4, kText, kGround);
}

void CastleDetailWindow::DrawOwner(uint32_t h) {
    const uint32_t owner = HoldingGetOwnerClan(h);
    // Without an existing owner the rest is skipped, the survey mark at the end included.
    if (!ClanExists(owner)) return;
    PrintColoured(*this, 104, 8, "所属", kCaption);
    PrintText(*this, 144, 8, ClanGetName(owner));
    const uint32_t lord = HoldingGetLord(h);
    // An id of PERSON_COUNT or more means that there is no lord, and it must not reach the face
    // archive or the name lookup. The deputy is tested the same way.
    if (lord < PERSON_COUNT) {
        theFaceArchive.DrawSmall(lord, 8, 48, *this);
        PrintColoured(*this, 72, 64, "城主", kCaption);
        PrintText(*this, 72, 84, PersonGetFullName(lord));
    }
    const uint32_t head = ClanGetHead(owner);
    // Only a holding whose lord is the clan's head gets a mark: the main castle if the head
    // resides there, a directly held one otherwise.
    if (lord == head) {
        if (OfficerGetResidence(head) == h)
            PrintColoured(*this, 232, 8, "本城", 11);
        else
            PrintText(*this, 232, 8, "直辖城市");
    }
    const uint32_t deputy = HoldingGetDeputy(h);
    if (deputy < PERSON_COUNT) {
        theFaceArchive.DrawSmall(deputy, 192, 48, *this);
        PrintColoured(*this, 256, 64, "代城主", kCaption);
        PrintText(*this, 256, 84, PersonGetFullName(deputy));
    }
    if (HoldingIsSurveyed(h)) PrintColoured(*this, 296, 28, "完成测量", 12, kText);
}

void CastleDetailWindow::DrawTown(uint32_t h, bool town) {
    const uint32_t level = HoldingGetIntelTown(h);
    const uint32_t population = HoldingGetPopulation(h);
    const uint32_t yield = HoldingGetRiceYield(h);
    const uint32_t commerce = HoldingGetCommerce(h);
    const uint32_t mine = HoldingGetMine(h);
    const uint32_t support = HoldingGetSupportPercent(h);
    // Support must stay the last row, because a town draws only the first four. A population of 85
    // lies between 70 and 100, so level 1 prints the middle word at x 296 and level 2 the number
    // at x 280.
    const ValueRow rows[] = {
        {population, population, 0, 70, 100, AmountWords, "%4u千人", {128, 312, 296, 280}},
        {yield, yield, HoldingGetRiceYieldMax(h), 50, 100, LevelWords, "%3u／%3u千石", {208, 312, 312, 248}},
        {commerce, commerce, 0, 50, 100, LevelWords, "%3u／250", {168, 312, 312, 280}},
        {mine, mine, HoldingGetMineMax(h), 10, 30, LevelWords, "%3u／%3u", {188, 312, 312, 280}},
        {support, support, 0, 70, 90, LevelWords, "%3u\xAA\xA5", {148, 312, 312, 304}},
    };
    // A town keeps no support of its own.
    DrawValues(*this, level, std::span(rows, town ? 4 : 5));
    // Takes the place of the support row at y 148 and, like the values, vanishes past level 2.
    if (town && level <= 2) PrintText(*this, 280, 148, kNotKept);
}

void CastleDetailWindow::DrawGarrison(uint32_t h, bool town) {
    const uint32_t level = HoldingGetIntelGarrison(h);
    if (town) {
        // The captions are painted for a town too, so each of the five garrison lines, from 128 to
        // 208 in steps of 20, needs its dash.
        if (level <= 2)
            for (int y = 128; y <= 208; y += 20) PrintText(*this, 104, y, kNotKept);
        return;
    }
    const uint32_t soldiers = HoldingGetSoldiers(h);
    const uint32_t morale = HoldingGetMorale(h);
    const uint32_t training = HoldingGetTraining(h);
    const uint32_t fatigue = HoldingGetFatigue(h);
    const uint32_t defence = HoldingGetDefence(h);
    // The bounds of morale and training apply to the stored value, not the printed one: a stored
    // morale of 59 is below 60 and gets the middle word, yet level 2 prints 60.
    const ValueRow rows[] = {
        {soldiers, soldiers, 0, 1000, 4000, AmountWords, "%5u人", {128, 136, 120, 112}},
        {morale, morale + 1, 0, 39, 60, LevelWords, "%3u", {148, 136, 136, 144}},
        {training, training + 1, 0, 40, 80, LevelWords, "%3u", {168, 136, 136, 144}},
        {fatigue, fatigue, 0, 10, 50, LevelWords, "%3u", {188, 136, 136, 144}},
        {defence, defence, 0, 50, 100, LevelWords, "%3u", {208, 136, 136, 144}},
    };
    DrawValues(*this, level, rows);
}

void CastleDetailWindow::DrawStores(uint32_t h, bool town) {
    const uint32_t level = HoldingGetIntelStores(h);
    if (town) {
        // Three lines at 228, 248 and 268, with dashes in both columns.
        if (level <= 2)
            for (int y = 228; y <= 268; y += 20) {
                PrintText(*this, 104, y, kNotKept);
                PrintText(*this, 280, y, kNotKept);
            }
        return;
    }
    const uint32_t horses = HoldingGetHorses(h);
    const uint32_t guns = HoldingGetGuns(h);
    const uint32_t cannons = HoldingGetCannons(h);
    const uint32_t rice = HoldingGetArmyRice(h);
    const uint32_t funds = HoldingGetWarFunds(h);
    const uint32_t upkeep = HoldingGetUpkeep(h);
    // The exact x shifts with the field width to keep the units in line. At eight pixels a digit,
    // %8u from 264 and %7u from 272 both end at 328, and %5u from 112 and %2u from 136 both end at
    // 152. A changed width needs a changed x.
    const ValueRow rows[] = {
        {horses, horses, 0, 200, 1000, AmountWords, "%5u匹", {228, 136, 120, 112}},
        {guns, guns, 0, 200, 1000, AmountWords, "%5u支", {248, 136, 120, 112}},
        {cannons, cannons, 0, 5, 20, AmountWords, "%2u门", {268, 136, 120, 136}},
        {rice, rice, 0, 500, 2000, AmountWords, "%8u石", {228, 312, 296, 264}},
        {funds, funds, 0, kWarFundsFew, kWarFundsMany, AmountWords, "%8u贯", {248, 312, 296, 264}},
        {upkeep, upkeep, 0, 1000, 5000, AmountWords, "%7u贯", {268, 312, 296, 272}},
    };
    DrawValues(*this, level, rows);
}

void CastleDetailWindow::DrawFacilities(uint32_t h) {
    // Facilities depend on a visit alone; no intelligence level reveals them.
    if (!HoldingIsVisited(h)) {
        PrintText(*this, 16, 320, kUnknown);
        return;
    }
    const uint32_t layout = HoldingGetTownLayout(h);
    int n = 0;
    for (int slot = 0; slot < kFacilitySlots; ++slot) {
        const uint32_t kind = TownLayoutGetFacility(layout, uint32_t(slot));
        // Empty slots do not advance n, so the names close up without gaps, five to a line. The
        // sixth name has n = 5 and lands at x 16, y 336.
        if (kind >= FACILITY_NONE) continue;
        PrintText(*this, 16 + 64 * (n % 5), 316 + 20 * (n / 5), FacilityGetName(kind));
        ++n;
    }
}

// Reads holdings[0] before any pick, so the first entry must already be a holding.
void RunCastleLoop(uint32_t count, uint16_t* holdings) {
    theCastleListWindow.Open(8, 144, count, holdings);
    theCastleDetailWindow.Open(272, 84, holdings[0]);
    for (;;) {
        // Repaints the holding kept in the window, which is the first one at the start and the
        // last pick afterwards. The list is raised after that, before the loop waits.
        theCastleDetailWindow.ShowHolding(theCastleDetailWindow.GetHolding());
        theCastleListWindow.Raise();
        const int k = RunModal(platform::GetMainWindow());
        // Only 0 to count - 1 are picks; a negative or larger result ends the loop.
        if (k < 0 || uint32_t(k) >= count) break;
        theCastleDetailWindow.SetHolding(holdings[k]);
    }
    ClosePlainWindow(theCastleDetailWindow);
    theCastleListWindow.ClosePickList();
}

namespace {

// A pick list over the side list, then the castle loop over the holdings of
// the pick, until the pick list is cancelled.
template <typename Picker, typename Holdings>
void PickThenCastles(Picker& picker, uint32_t count, Point first, Point later, Holdings holdingsOf) {
    // The two areas must be distinct: the castle loop fills the holdings while the side list has
    // to survive for the next opening of the picker.
    uint16_t* side = SideListArea();
    uint16_t* holdings = HoldingListArea();
    for (Point at = first;; at = later) {
        picker.Open(at.x, at.y, count, side);
        const int k = RunModal(platform::GetMainWindow());
        // Closed before the result is tested, so the picker is gone both on a cancel and while the
        // castle windows are open.
        picker.ClosePickList();
        if (k < 0 || uint32_t(k) >= count) return;
        // holdingsOf fills the array and returns its count, both of which the castle loop needs.
        RunCastleLoop(holdingsOf(side[k], holdings), holdings);
    }
}

}  // namespace

void ShowCastlesByProvince() {
    if (SideListArea() == nullptr) return;
    const uint32_t n = ListAllProvinces(0, SideListArea());
    PickThenCastles(theProvincePickWindow, n, {16, 144}, {16, 96},
                    [](uint32_t p, uint16_t* list) { return ListHoldingsInProvince(0, p, list); });
}

void ShowCastlesByClan() {
    if (SideListArea() == nullptr) return;
    const uint32_t n = ListAllClans(0, SideListArea());
    PickThenCastles(theClanPickWindow, n, {16, 96}, {16, 96},
                    [](uint32_t c, uint16_t* list) { return ListHoldingsOfClan(0, c, list); });
}

void ShowAllCastles() {
    uint16_t* holdings = HoldingListArea();
    if (holdings == nullptr) return;
    RunCastleLoop(ListAllHoldings(0, holdings), holdings);
}

void ShowCurrentCastle() {
    uint16_t* holdings = HoldingListArea();
    if (holdings == nullptr) return;
    // Borrows the first entry of the shared area to make a list of one. An invalid town ends in a
    // message before any window opens.
    holdings[0] = uint16_t(GameStateGetCurrentTown());
    if (!HoldingIdValid(holdings[0])) {
        ShowMessage(kNoSpeaker, kCurrentCastleMissing);
        return;
    }
    RunCastleLoop(1, holdings);
}
