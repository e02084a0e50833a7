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

constexpr uint16_t kListId = 0x0E10;
constexpr uint16_t kCancelId = 3840;
constexpr int kWidth = 320, kHeight = 264;
constexpr uint8_t kRowColour = 10, kSeatColour = 11;

bool IsSeat(uint32_t h);

}  // namespace

template <typename T>
void MapHoldingListWindow::DropChild(T*& child) {
    if (child == nullptr) return;
    RemoveChild(child);
    delete child;
    child = nullptr;
}

namespace {

bool IsSeat(uint32_t h) {
    if (HoldingGetKind(h) == HOLDING_TOWN) return false;
    const uint32_t owner = HoldingGetOwnerClan(h);
    return ClanIdValid(owner) && OfficerGetResidence(ClanGetHead(owner)) == h;
}

}  // namespace

MapHoldingListWindow::~MapHoldingListWindow() { Hide(); }

int MapHoldingListWindow::RowAt(Point p) {
    if (p.x < 8 || p.x > 287) return kHoldingListRows;
    for (int row = 0; row < kHoldingListRows; ++row) {
        const int y0 = 44 + 20 * row;
        if (p.y >= y0 - 16 && p.y < y0) return row;
    }
    return kHoldingListRows;
}

void MapHoldingListWindow::Open(const std::vector<uint32_t>& ids) {
    if (IsShown()) return;
    ids_ = ids;
    top_ = 0;
    hovered_ = kHoldingListRows;
    Create(platform::GetMainWindow(), kListId, 144, 112, kWidth, kHeight, 0);
    cancel_ = new TextBarButton(kCancelId, 224, 232, 64, 24, "取消", 1);
    AddChild(cancel_);
    if (ids_.size() > size_t(kHoldingListRows)) {
        scrollBar_ = new ScrollBar;
        scrollBar_->InitVertical();
        AddChild(scrollBar_);
        scrollBar_->minimum = 0;
        scrollBar_->maximum = int32_t(ids_.size());
        scrollBar_->page = kHoldingListRows;
        scrollBar_->position = 0;
        scrollBar_->SetRect(Rect{{294, 28}, {16, 192}});
        scrollBar_->BackArrow().SetPictures(31, 32);
        scrollBar_->ForwardArrow().SetPictures(33, 34);
    }
    Show();
}

void MapHoldingListWindow::Hide() {
    PopupWindow::Hide();
    DropChild(cancel_);
    DropChild(scrollBar_);
}

void MapHoldingListWindow::DrawBody() {
    DrawPanel(*this, 0, 0, kWidth, kHeight);
    DrawInsetFrame(*this, 8, 26, 280, 200);
    SetStyle(4, kRowColour, kRowColour);
    const struct {
        int x;
        const char* text;
    } heads[] = {{32, "姓名"}, {96, "所需天数"}, {168, "所属大名家"}, {264, "国"}};
    for (const auto& h : heads) PrintAt(h.x, 8, h.text, int(std::strlen(h.text)));
    for (int row = 0; top_ + row < int(ids_.size()); ++row) {
        const int y = 28 + 20 * row;
        if (y > 227) break;
        const uint32_t h = ids_[size_t(top_ + row)];
        if (row == hovered_) DrawHighlightBar(*this, 8, y - 2, 280);
        SetStyle(4, IsSeat(h) ? kSeatColour : kRowColour, kRowColour);
        const char* label = HoldingGetLabel(h, 1);
        PrintAt(8, y, label, int(std::strlen(label)));
        char days[24];
        const uint32_t d = MapTravelDaysToCell(HoldingGetMapX(h), HoldingGetMapY(h));
        if (d == 0xFFFF)
            FormatText(days, "%s", "不能到达");
        else
            FormatText(days, "%6u日", d);
        PrintAt(96, y, days, int(std::strlen(days)));
        const uint32_t owner = HoldingGetOwnerClan(h);
        const char* clan = ClanIdValid(owner) ? ClanGetName(owner) : "无所属";
        PrintAt(168, y, clan, int(std::strlen(clan)));
        const char* province = ProvinceGetName(HoldingGetProvince(h));
        PrintAt(256, y, province, int(std::strlen(province)));
    }
}

void MapHoldingListWindow::Redraw() {
    BeginUpdate();
    Paint();
    EndUpdate();
}

void MapHoldingListWindow::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    if (event.code == kCancelId) {
        ModalResult = 255;
        return;
    }
    if (scrollBar_ != nullptr &&
        (event.code == SCROLL_LINE_UP || event.code == SCROLL_LINE_DOWN || event.code == SCROLL_THUMB_VERTICAL ||
         event.code == SCROLL_PAGE_UP || event.code == SCROLL_PAGE_DOWN)) {
        if (scrollBar_->position != top_) {
            top_ = scrollBar_->position;
            Redraw();
        }
    }
}

int MapHoldingListWindow::OnLeftButton(EngineEvent& event) {
    const int taken = PopupWindow::OnLeftButton(event);
    if (!taken || event.code != GetId()) return taken;
    const int row = RowAt(event.point);
    if (row < kHoldingListRows && top_ + row < int(ids_.size())) ModalResult = int32_t(ids_[size_t(top_ + row)]);
    return 1;
}

int MapHoldingListWindow::OnRightButton(EngineEvent& event) {
    const int taken = PopupWindow::OnRightButton(event);
    if (taken) ModalResult = 255;
    return taken;
}

int MapHoldingListWindow::OnMouseMove(EngineEvent& event) {
    if (!PopupWindow::OnMouseMove(event)) return 0;
    int row = RowAt(event.point);
    if (row < kHoldingListRows && top_ + row >= int(ids_.size())) row = kHoldingListRows;
    if (row != hovered_) {
        hovered_ = row;
        Redraw();
    }
    return 1;
}

uint32_t MapHoldingList(uint32_t count, const uint32_t* ids) {
    if (count == 0) return 255;
    theMapHoldingList.Open(std::vector<uint32_t>(ids, ids + count));
    const int result = RunModal(platform::GetMainWindow());
    theMapHoldingList.Hide();
    return result < 0 ? 255 : uint32_t(result);
}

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
    for (uint32_t c = 0; c < CLAN_COUNT; ++c)
        if (ClanIdValid(c) && ClanGetHead(c) != 255) gMenuIds.push_back(c);
    return PickThroughMenu(ClanLabel, OfClan);
}

uint32_t MapPickHoldingAll() { return ListOf(MapListHoldings(Any, 0)); }
