/*
 * Draws the faction chart of the player's clan, answers the mouse on it and lists one faction's
 * people. ShowFactionInfo opens the chart and runs it modally; Open matches the table of possible
 * leaders against the clan's present faction heads, and the mouse handlers turn a point into a
 * display slot and then into ShowFactionMembers. Two slot numberings meet here: display slots
 * place the portraits, weight slots order the pie, and the leader's id links them. The chosen
 * leader reaches the follower test through the shared listedLeader, so it must be set before that
 * query runs.
 */
#include "info/faction_chart.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/heap_buffer.h"
#include "info/info_services.h"
#include "info/info_text.h"
#include "info/person_detail.h"
#include "info/person_lists.h"
#include "info/work_lists.h"
#include "shell/cancel_handlers.h"
#include "shell/game_buttons.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "world/game_state.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/queries.h"
#include "world/record.h"

// clang-format off
const uint8_t FactionSlotLeaders[4][kFactionSlots] = {
    {0, 23, 8, 3, 4, 5},
    {1, 255, 255, 33, 255, 255},
    {14, 23, 8, 3, 4, 5},
    {255, 255, 255, 255, 255, 255},
};
const uint16_t FactionPortraits[4][kFactionSlots] = {
    {668, 666, 665, 662, 663, 664},
    {669, 255, 255, 667, 255, 255},
    {670, 666, 665, 662, 663, 664},
    {255, 255, 255, 255, 255, 255},
};
const uint16_t FactionPlates[4][kFactionSlots] = {
    {673, 676, 678, 675, 677, 679},
    {674, 255, 255, 680, 255, 255},
    {674, 676, 678, 675, 677, 679},
    {255, 255, 255, 255, 255, 255},
};
// clang-format on

FactionChartWindow theFactionChartWindow;

namespace {

constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 24;
constexpr int kAccentedStyle = 1;
constexpr int kBoxWidth = 160;
constexpr int kBoxHeight = 144;
constexpr int kBoxPitch = 152;
constexpr Point kLeftColumn{16, 16};
constexpr Point kRightColumn{464, 16};
// The pie is centred in the 640 × 480 window: 192 + 128 = 320 and 112 + 128 = 240.
constexpr Point kPieAt{192, 112};
// Two runs of six pictures, 190 to 195 and 196 to 201, indexed by weight slot and not by display
// slot.
constexpr int kFirstPie = 190;
constexpr int kFirstDaimyoPie = 196;
constexpr uint32_t kNoFactions = 503;
constexpr uint32_t kNoSpeaker = 0xFFFF;
constexpr ListLayout kMemberList{208, 264, 10, kListRowsTop, 176, {{184, 28}, {16, 196}}, {112, 232}};

bool IsOfficer(uint32_t p) { return p < OFFICER_COUNT; }
bool PlayerIsDaimyo() { return PersonGetRank(0) == RANK_DAIMYO; }

// The leader whose followers are being listed.
uint32_t listedLeader = kNoSlotLeader;

// The place of each display slot's box, the drawn ones moving the next down.
template <typename Visit>
void WalkSlots(Visit visit) {
    Point at = kLeftColumn;
    for (int i = 0; i < kFactionSlots; ++i) {
        if (i == 3) at = kRightColumn;
        // A slot whose visitor returns false takes no room: with slot 1 left out, slot 2 moves up
        // from y 320 to y 168.
        if (visit(i, at)) at.y += kBoxPitch;
    }
}

// A point's clockwise side of a ray from the centre: above 0 when p lies
// clockwise after it (y grows downward).
int64_t Cross(Point a, Point b) { return int64_t(a.x) * b.y - int64_t(a.y) * b.x; }

}  // namespace

// Mode 1 with a daimyo player gives 3. The result indexes four-row tables with no bounds check, so
// a mode above 1 would need more rows.
uint32_t FactionVariant() { return 2 * GameStateGetMode() + (PlayerIsDaimyo() ? 1 : 0); }

// Slots run clockwise from twelve o'clock to keep wedges on their portraits' side: 3, 4 and 5 go
// down the right column, then 8, 23 and 0 up the left one. Ids that share a slot hold the same
// display place in different rows of FactionSlotLeaders.
uint32_t FactionWeightSlot(uint32_t leader) {
    switch (leader) {
    case 3:
    case 33:
        return 0;
    case 4:
        return 1;
    case 5:
        return 2;
    case 8:
        return 3;
    case 23:
        return 4;
    case 0:
    case 1:
    case 14:
        return 5;
    default:
        return kNoFactionSlot;
    }
}

uint32_t IsFactionHead(uint32_t o) {
    // An officer with no leader of his own counts as a head, whether or not anyone follows him.
    if (PersonGetRank(o) == RANK_DAIMYO || IsOfficer(OfficerGetFactionLeader(o)) || !GameStateHasFactions()) return 0;
    return 1;
}

uint32_t IsFactionFollower(uint32_t o) {
    const uint32_t rank = PersonGetRank(o);
    // The leader himself is left out because ShowFactionMembers has already put him at the top of
    // the list.
    return o != listedLeader && OfficerGetFactionLeader(o) == listedLeader && rank >= 1 && rank <= 7 ? 1 : 0;
}

uint32_t FactionPieWeights(uint32_t weights[kFactionSlots]) {
    for (int s = 0; s < kFactionSlots; ++s) weights[s] = 0;
    uint32_t total = 0;
    uint16_t officers[OFFICER_COUNT + 1];
    const uint32_t n = QueryOfficersOfClan(0, OfficerGetClan(0), nullptr, officers);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t o = officers[i];
        const uint32_t r = PersonGetRank(o);
        if (r == RANK_DAIMYO) continue;
        const uint32_t leader = OfficerGetFactionLeader(o);
        // An officer without a leader counts toward his own slot, which is how a head's rank
        // enters his faction. One with no slot goes into neither weight nor total, so the weights
        // still add up to the total. A head of rank 5 with followers of rank 3 and 2 weighs 25 + 9
        // + 4 = 38.
        const uint32_t s = FactionWeightSlot(IsOfficer(leader) ? leader : o);
        if (s == kNoFactionSlot) continue;
        weights[s] += r * r;
        total += r * r;
    }
    return total;
}

Point WedgePoint(uint32_t c, uint32_t w) {
    // The angle is 2π × c / w, multiplied in 64 bits so that large weights do not wrap; w must not
    // be 0. A quarter share gives (181, 0), which is three o'clock.
    const double a = double(uint64_t(c) * 360) * 3.141592 / double(uint64_t(w) * 180);
    const double r = std::sqrt(2.0) * 128.0;
    return {int(std::sin(a) * r), int(std::cos(a) * -r)};
}

// Tests each pixel by the signs of two cross products, so the rays' direction matters and their
// length does not. With 25 of 100 in slot 0 the rays are (0, -128) and (181, 0); pixel (200, 50)
// becomes p = (145, -155), the products are 18560 and 28055, and the pixel is set.
void BuildWedgeMask(uint32_t s, const uint32_t weights[kFactionSlots], uint32_t total, uint8_t* mask) {
    std::memset(mask, 0, kPieBytes);
    if (s >= uint32_t(kFactionSlots) || total == 0) return;
    uint32_t c0 = 0;
    for (uint32_t i = 0; i < s; ++i) c0 += weights[i];
    const uint32_t c1 = c0 + weights[s];
    constexpr Point kTwelve{0, -128};
    // The first start and the last end are one fixed ray, so rounding cannot open a gap or an
    // overlap at the top.
    const Point start = s == 0 ? kTwelve : WedgePoint(c0, total);
    const Point end = s == kFactionSlots - 1 ? kTwelve : WedgePoint(c1, total);
    if (start.x == end.x && start.y == end.y) return;
    const int64_t turn = Cross(start, end);
    // Parallel rays give a turn of 0 for a half circle as well as a full one, and the dot product
    // tells them apart. When slot 0 holds the whole weight its rays are (0, -128) and (0, -181),
    // the product is positive and the whole mask is set.
    const bool sameWay = turn == 0 && int64_t(start.x) * end.x + int64_t(start.y) * end.y > 0;
    for (int y = 0; y < kPieSide; ++y)
        for (int x = 0; x < kPieSide; ++x) {
            // The pixel's centre, in half pixels from the pie's centre.
            const Point p{2 * x + 1 - kPieSide, 2 * y + 1 - kPieSide};
            // The coordinates of p are odd, from -255 to 255, so no pixel centre lies on an axis.
            // A pixel on a shared ray goes to the wedge that starts there, since the start test
            // accepts 0 and the end test does not.
            const bool afterStart = Cross(start, p) >= 0;
            const bool beforeEnd = Cross(p, end) > 0;
            // A negative turn means the wedge spans more than half the circle, where passing
            // either test is enough; up to half, both must hold. Slot 0 with 75 of 100 ends at
            // (-181, 0), a turn of -23168.
            const bool in = sameWay ? true : turn >= 0 ? afterStart && beforeEnd : afterStart || beforeEnd;
            if (in) mask[size_t(y) * kPieSide + size_t(x)] = 0xFF;
        }
}

void DrawFactionPie(TextView& view) {
    uint32_t weights[kFactionSlots];
    const uint32_t total = FactionPieWeights(weights);
    HeapBuffer picture;
    HeapBuffer mask;
    picture.Alloc(kPieBytes);
    mask.Alloc(kPieBytes);
    if (picture.Data() == nullptr || mask.Data() == nullptr) return;
    const int first = PlayerIsDaimyo() ? kFirstDaimyoPie : kFirstPie;
    for (uint32_t s = 0; s < uint32_t(kFactionSlots); ++s) {
        // Empty slots must be skipped here: an empty slot 0 also has rays (0, -128) and (0, -181),
        // which BuildWedgeMask would fill completely.
        if (weights[s] == 0) continue;
        const int id = first + int(s);
        const uint8_t* pixels = thePictureStore.GetResidentPixels(id);
        // The copy below moves a fixed 65536 bytes, so a picture of any other size must not reach
        // it.
        if (pixels == nullptr || thePictureStore.GetResidentWidth(id) != kPieSide ||
            thePictureStore.GetResidentHeight(id) != kPieSide)
            continue;
        // Copied anew for each slot, because the mask zeroes the bytes outside the wedge and the
        // store's own pixels must stay whole for the next paint.
        std::memcpy(picture.Data(), pixels, kPieBytes);
        BuildWedgeMask(s, weights, total, mask.Data());
        for (uint32_t i = 0; i < kPieBytes; ++i) picture.Data()[i] &= mask.Data()[i];
        PictureStore::DrawPixels(picture.Data(), kPieAt.x, kPieAt.y, kPieSide, kPieSide, 4, view);
    }
}

FactionChartWindow::~FactionChartWindow() { Close(); }

void FactionChartWindow::Open(int x, int y) {
    Close();
    uint16_t heads[OFFICER_COUNT + 1];
    const uint32_t n = QueryOfficersOfClan(0, OfficerGetClan(0), IsFactionHead, heads);
    const uint32_t v = FactionVariant();
    for (int i = 0; i < kFactionSlots; ++i) {
        const uint32_t c = FactionSlotLeaders[v][i];
        // The slot keeps this value unless the table's leader is among the heads found now; SlotAt
        // and ShowSlot then pass it by.
        slotLeaders_[i] = kNoSlotLeader;
        for (uint32_t k = 0; k < n; ++k)
            if (heads[k] == c) slotLeaders_[i] = c;
    }
    hovered_ = kNoFactionSlot;
    Create(platform::GetMainWindow(), 0, x, y, 640, 480, 1);
    cancel_ = new (std::nothrow)
        TextBarButton(uint16_t(kCancelButtonId), 288, 440, kButtonWidth, kButtonHeight, "取消", kAccentedStyle);
    AddChild(cancel_);
    Show();
}

void FactionChartWindow::Close() {
    Hide();
    DeleteChild(*this, cancel_);
}

void FactionChartWindow::OnEvent(EngineEvent& event) { CloseOnCancelButton(event); }

int FactionChartWindow::OnRightButton(EngineEvent& event) { return RightClickCancels(*this, event); }

uint32_t FactionChartWindow::SlotAt(Point p) const {
    uint32_t found = kNoFactionSlot;
    WalkSlots([&](int i, Point at) {
        if (!IsOfficer(slotLeaders_[i])) return false;
        // Boxes are half open: one at (16, 16) holds x 16 to 175 and y 16 to 159, and the 8 pixels
        // below it belong to no slot.
        if (found == kNoFactionSlot && p.x >= at.x && p.x < at.x + kBoxWidth && p.y >= at.y && p.y < at.y + kBoxHeight)
            found = uint32_t(i);
        return true;
    });
    return found;
}

int FactionChartWindow::OnMouseMove(EngineEvent& event) {
    if (!WidgetWindow::OnMouseMove(event)) return 0;
    const uint32_t slot = SlotAt(event.point);
    if (slot != hovered_) {
        hovered_ = slot;
        RepaintWindow(*this);
    }
    return 1;
}

int FactionChartWindow::OnLeftButton(EngineEvent& event) {
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    // Takes the slot of the last mouse move, not the click's own point. Outside the boxes that is
    // 6, which ShowSlot ignores.
    ShowSlot(hovered_);
    return 1;
}

void FactionChartWindow::ShowSlot(uint32_t slot) {
    if (slot < uint32_t(kFactionSlots) && IsOfficer(slotLeaders_[slot])) ShowFactionMembers(slotLeaders_[slot]);
}

void FactionChartWindow::DrawBody() {
    thePictureStore.Draw(681, 0, 0, 0, *this);
    SetStyle(4, 10, 17);
    if (!GameStateHasFactions()) return;
    DrawPortraits(FactionVariant());
    thePictureStore.Draw(PlayerIsDaimyo() ? 672 : 671, 192, 16, 4, *this);
    DrawFactionPie(*this);
}

void FactionChartWindow::DrawPortraits(uint32_t v) {
    const uint32_t clan = OfficerGetClan(0);
    WalkSlots([&](int i, Point at) {
        const uint32_t c = FactionSlotLeaders[v][i];
        // The bound is tested first because the lookups after it take c as an index.
        if (c >= PERSON_COUNT || !PersonHasAppeared(c) || PersonIsDead(c) || IsOfficer(OfficerGetFactionLeader(c)) ||
            OfficerGetClan(c) != clan)
            return false;
        if (!GameStateIsFreeMode() && GameStateGetChapter() == 0 && PersonGetRank(c) <= 1) return false;
        // Above rank 5 the player changes to portrait 670 and plate 674, the pair that row 2 of
        // the tables holds for its first slot.
        const bool risen = c == 0 && PersonGetRank(c) > 5;
        thePictureStore.Draw(risen ? 670 : FactionPortraits[v][i], at.x, at.y, 0, *this);
        thePictureStore.Draw(risen ? 674 : FactionPlates[v][i], at.x + (i < 3 ? 4 : 132), at.y + 4, 4, *this);
        if (uint32_t(i) == hovered_) {
            // Three nested frames lie 1, 2 and 3 pixels outside the 160 × 144 box, so each is two
            // pixels wider and higher than the last.
            DrawRect(at.x - 1, at.y - 1, 162, 146, 1, 0, 17);
            DrawRect(at.x - 2, at.y - 2, 164, 148, 1, 0, 17);
            DrawRect(at.x - 3, at.y - 3, 166, 150, 1, 0, 10);
        }
        return true;
    });
}

void FactionMemberWindow::Open(int x, int y, uint32_t count, uint16_t* ids) {
    OpenFrame(x, y, count, ids, kMemberList);
    Show();
}

void FactionMemberWindow::DrawBody() {
    DrawFrame();
    PrintText(*this, 16, 8, "属下武将名");
    PrintText(*this, 128, 8, "身份");
    for (int i = 0, n = VisibleRows(); i < n; ++i) {
        const int y = BeginRow(i);
        const uint32_t p = IdAt(i);
        PrintText(*this, 8, y, PersonGetFullName(p));
        const uint32_t rank = PersonGetRank(p);
        PrintText(*this, 112, y, rank < RANK_COUNT ? RankNames[rank] : "");
    }
    SetStyle(4, 10, 17);
}

int FactionMemberWindow::OnLeftButton(EngineEvent& event) {
    if (!WidgetWindow::OnLeftButton(event)) return 0;
    // Opens the detail from inside the modal loop instead of setting a modal result as ListWindow
    // does, so the list stays open. The second test rejects blank rows below a short list.
    if (hover_ < uint32_t(Rows()) && top_ + hover_ < count_) RunPersonDetail(ids_[top_ + hover_]);
    return 1;
}

void ShowFactionMembers(uint32_t leader) {
    // The list window keeps this pointer and not a copy, so the entries must stay in place until
    // it closes.
    uint16_t* ids = HoldingListArea();
    if (ids == nullptr) return;
    FactionMemberWindow members;
    ids[0] = uint16_t(leader);
    listedLeader = leader;
    const uint32_t followers = QueryOfficersOfClan(0, OfficerGetClan(0), IsFactionFollower, ids + 1);
    // Sorting starts at the second entry, which keeps the leader first whatever the ranks are.
    SortByRank(followers, ids + 1);
    const uint32_t count = followers + 1;
    members.Open(216, 112, count, ids);
    // A click on a row opens its detail over the list; a scripted pick of a
    // row stands for that click.
    for (;;) {
        const int r = RunModal(platform::GetMainWindow());
        if (r < 0 || uint32_t(r) >= count) break;
        RunPersonDetail(ids[r]);
    }
    members.ClosePickList();
}

void ShowFactionInfo() {
    SetHelpSubContext(5032);
    if (GameStateHasFactions()) {
        theFactionChartWindow.Open(0, 0);
        for (;;) {
            const int r = RunModal(platform::GetMainWindow());
            // Results 0 to 5 open that display slot's members and the chart runs on; anything else
            // ends it.
            if (r < 0 || r >= kFactionSlots) break;
            theFactionChartWindow.ShowSlot(uint32_t(r));
        }
        theFactionChartWindow.Close();
    } else {
        ShowMessage(kNoSpeaker, kNoFactions);
    }
    SetHelpSubContext(5001);
}
