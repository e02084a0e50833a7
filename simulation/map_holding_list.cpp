/*
 * Builds lists of holding ids, shows one as a modal window with owner and travel days, and hands
 * back the id behind the chosen row. The pickers at the end choose a filter, MapListHoldings
 * collects the ids that pass it, and MapHoldingList opens the shared window, waits for the modal
 * loop and closes it again. The value 255 stands for no choice all the way through, so callers
 * must test for it before using the result as a holding id.
 */
#include "simulation/map_holding_list.h"

#include <cstring>

#include "engine/format.h"
#include "platform/platform.h"
#include "shell/game_buttons.h"
#include "shell/modal_loop.h"
#include "shell/scroll_bar.h"
#include "shell/selection_menu.h"
#include "shell/skin_painters.h"
#include "simulation/map_screen.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/province.h"

MapHoldingListWindow theMapHoldingList;

namespace {

constexpr int kWidth = 320, kHeight = 264;
constexpr uint8_t kRowColour = 10, kSeatColour = 11;

bool IsSeat(uint32_t h);

}  // namespace

namespace {

// A holding is a seat when the head of its owning clan resides in it; towns and holdings without a
// valid owner are ruled out first, so ClanGetHead gets a valid clan id. DrawBody uses this to pick
// the label colour.
bool IsSeat(uint32_t h) {
    if (HoldingGetKind(h) == HOLDING_TOWN) return false;
    const uint32_t owner = HoldingGetOwnerClan(h);
    return ClanIdValid(owner) && OfficerGetResidence(ClanGetHead(owner)) == h;
}

}  // namespace

void MapHoldingListWindow::Open(const std::vector<uint32_t>& ids) {
    if (IsShown()) return;
    // The ids are narrowed to 16 bits into a member, because OpenFrame receives a pointer to them
    // and the caller's vector is a temporary.
    shown_.assign(ids.begin(), ids.end());
    const ListLayout layout{kWidth, kHeight, kHoldingListRows, 28, 288, Rect{{294, 28}, {16, 192}}, Point{224, 232}};
    OpenFrame(144, 112, uint32_t(shown_.size()), shown_.data(), layout);
    Show();
}

void MapHoldingListWindow::DrawBody() {
    DrawFrame();
    SetStyle(4, kRowColour, kRowColour);
    const struct {
        int x;
        const char* text;
    } heads[] = {{32, "姓名"}, {96, "所需天数"}, {168, "所属大名家"}, {264, "国"}};
    for (const auto& h : heads) PrintAt(h.x, 8, h.text, int(std::strlen(h.text)));
    for (int row = 0; row < VisibleRows(); ++row) {
        const int y = BeginRow(row);
        const uint32_t h = IdAt(row);
        SetStyle(4, IsSeat(h) ? kSeatColour : kRowColour, kRowColour);
        const char* label = HoldingGetLabel(h, 1);
        PrintAt(8, y, label, int(std::strlen(label)));
        char days[24];
        const uint32_t d = MapTravelDaysToCell(HoldingGetMapX(h), HoldingGetMapY(h));
        // A distance of 0xFFFF means there is no route, so it must be caught here or it would be
        // printed as 65535 days.
        if (d == 0xFFFF)
            FormatText(days, "%s", "不能到达");
        else
            FormatText(days, "%6u日", d);
        PrintAt(96, y, days, int(std::strlen(days)));
        // An ownerless holding has no valid clan id, so the name is looked up only after the
        // check.
        const uint32_t owner = HoldingGetOwnerClan(h);
        const char* clan = ClanIdValid(owner) ? ClanGetName(owner) : "无所属";
        PrintAt(168, y, clan, int(std::strlen(clan)));
        const char* province = ProvinceGetName(HoldingGetProvince(h));
        PrintAt(256, y, province, int(std::strlen(province)));
    }
}

// The hover rests only on rows that hold a holding.
int MapHoldingListWindow::OnMouseMove(EngineEvent& event) {
    if (!WidgetWindow::OnMouseMove(event)) return 0;
    // The unsigned cast turns a negative row into a huge one, so one comparison catches both that
    // and rows past the last entry. With 4 visible rows, row 6 becomes 10 (kHoldingListRows),
    // which stands for no hover.
    uint32_t row = uint32_t(RowAt(event.point));
    if (row >= uint32_t(VisibleRows())) row = kHoldingListRows;
    if (row != GetHover()) {
        SetHover(row);
        Repaint();
    }
    return 1;
}

// An empty list returns 255 without opening the window. Otherwise the row from the modal loop
// indexes ids: with 3 entries row 1 gives ids[1], while -1 or 3 gives 255.
uint32_t MapHoldingList(uint32_t count, const uint32_t* ids) {
    if (count == 0) return 255;
    theMapHoldingList.Open(std::vector<uint32_t>(ids, ids + count));
    const int row = RunModal(platform::GetMainWindow());
    theMapHoldingList.ClosePickList();
    return row < 0 || uint32_t(row) >= count ? 255 : ids[row];
}

// Ids come out in ascending order, and ownerless castles are dropped before the test sees them.
std::vector<uint32_t> MapListHoldings(bool (*keep)(uint32_t h, uint32_t arg), uint32_t arg) {
    std::vector<uint32_t> out;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (HoldingIsEmptyCastle(h)) continue;
        if (keep(h, arg)) out.push_back(h);
    }
    return out;
}

namespace {

uint32_t ListOf(const std::vector<uint32_t>& ids) { return MapHoldingList(uint32_t(ids.size()), ids.data()); }

bool InProvince(uint32_t h, uint32_t p) { return HoldingGetProvince(h) == p; }
bool OfClan(uint32_t h, uint32_t c) { return HoldingGetOwnerClan(h) == c; }
bool InRegion(uint32_t h, uint32_t r) { return ProvinceGetRegion(HoldingGetProvince(h)) == r; }
bool IsHolding(uint32_t h, uint32_t t) { return h == t; }
bool Any(uint32_t, uint32_t) { return true; }

// The label callbacks receive nothing but a row number, so the ids behind the rows have to live at
// file scope.
std::vector<uint32_t> gMenuIds;
const char* ProvinceLabel(int row) { return ProvinceGetName(gMenuIds[size_t(row)]); }
const char* ClanLabel(int row) { return ClanGetName(gMenuIds[size_t(row)]); }

// A menu over ids, then the list of the chosen one's holdings; a cancelled list returns to the menu.
uint32_t PickThroughMenu(MenuLabelFn label, bool (*keep)(uint32_t, uint32_t)) {
    const std::vector<uint32_t> ids = gMenuIds;
    for (;;) {
        gMenuIds = ids;
        const int row =
            RunSelectionMenu(104, 64, int(ids.size()), nullptr, label, nullptr, 1, platform::GetMainWindow(), 0, 10);
        if (row < 0) return 255;
        const uint32_t h = ListOf(MapListHoldings(keep, ids[size_t(row)]));
        // An empty list also yields 255, so choosing an entry without holdings leads back to the
        // menu rather than out of it.
        if (h != 255) return h;
    }
}

}  // namespace

uint32_t MapPickHoldingByOrder() {
    const uint32_t kind = OfficerGetMissionKind(0), target = OfficerGetMissionTarget(0);
    if (kind == 255) return 255;
    switch (MissionKindGetTargetKind(kind)) {
    case MISSION_TARGET_PROVINCE:
        return ListOf(MapListHoldings(InProvince, target));
    case MISSION_TARGET_HOLDING:
        return ListOf(MapListHoldings(IsHolding, target));
    case MISSION_TARGET_CLAN:
        return ListOf(MapListHoldings(OfClan, target));
    case MISSION_TARGET_PERSON:
        // A person is found through his residence, so both the officer and that residence must be
        // valid before the one-row list is built.
        if (!OfficerIdValid(target) || !HoldingIdValid(OfficerGetResidence(target))) return 255;
        return ListOf(MapListHoldings(IsHolding, OfficerGetResidence(target)));
    case MISSION_TARGET_REGION:
        return ListOf(MapListHoldings(InRegion, target));
    default:
        return 255;
    }
}

uint32_t MapPickHoldingByProvince() {
    gMenuIds.clear();
    for (uint32_t p = 0; p < PROVINCE_NONE; ++p) gMenuIds.push_back(p);
    return PickThroughMenu(ProvinceLabel, InProvince);
}

uint32_t MapPickHoldingByClan() {
    gMenuIds.clear();
    // Clans whose head is 255 are left out of the menu, so the rows need not match clan ids;
    // gMenuIds translates between them.
    for (uint32_t c = 0; c < CLAN_COUNT; ++c)
        if (ClanIdValid(c) && ClanGetHead(c) != 255) gMenuIds.push_back(c);
    return PickThroughMenu(ClanLabel, OfClan);
}

uint32_t MapPickHoldingAll() { return ListOf(MapListHoldings(Any, 0)); }
