#include "tools/datakit/world_town.h"

#include "tools/datakit/layouts.h"

namespace datakit {

namespace {

enum Facility : uint8_t {
    F_CASTLE = 0,
    F_RICE = 1,
    F_HORSE = 2,
    F_TAVERN = 3,
    F_INN = 4,
    F_COMMONER = 5,
    F_SAMURAI = 6,
    F_MERCHANT = 7,
    F_PHYSICIAN = 8,
    F_TEA = 9,
    F_TEMPLE = 10,
    F_HALL = 11,
    F_SMITHY = 12,
    F_HIDEOUT = 13,
    F_CHURCH = 14,
    F_TRADING = 15,
    F_NOBLE = 16,
    F_PALACE = 17,
    F_NONE = kNoFacility,
};

// Layouts 0-11 belong to castle towns, 12-16 to market towns, 17-18 to
// temples, 19 to manors and 20 to the capital.
void Facilities(uint32_t w, uint8_t* out) {
    static const uint8_t kCastleExtra[12] = {F_TEA,     F_TEMPLE, F_HALL, F_SMITHY, F_HIDEOUT, F_CHURCH,
                                             F_TRADING, F_TEA,    F_HALL, F_SMITHY, F_TEMPLE,  F_HIDEOUT};
    static const uint8_t kMarketExtra[5] = {F_CHURCH, F_TRADING, F_HIDEOUT, F_HALL, F_TEA};
    const uint8_t castle[10] = {F_CASTLE,   F_RICE,    F_HORSE,    F_TAVERN,    F_INN,
                                F_COMMONER, F_SAMURAI, F_MERCHANT, F_PHYSICIAN, kCastleExtra[w % 12]};
    const uint8_t market[10] = {
        F_RICE, F_TAVERN, F_INN, F_COMMONER, F_MERCHANT, F_PHYSICIAN, F_SMITHY, F_TEA, kMarketExtra[(w + 3) % 5],
        F_NONE};
    const uint8_t temple[10] = {F_TEMPLE, F_TEA, F_INN, F_COMMONER, F_TAVERN, F_NONE, F_NONE, F_NONE, F_NONE, F_NONE};
    const uint8_t temple7[10] = {F_TEMPLE, F_TEA,       F_INN,  F_COMMONER, F_TAVERN,
                                 F_RICE,   F_PHYSICIAN, F_NONE, F_NONE,     F_NONE};
    const uint8_t manor[10] = {F_SAMURAI, F_COMMONER, F_RICE, F_INN, F_NONE, F_NONE, F_NONE, F_NONE, F_NONE, F_NONE};
    const uint8_t capital[10] = {F_PALACE,   F_NOBLE, F_RICE,   F_TAVERN, F_INN,
                                 F_MERCHANT, F_TEA,   F_TEMPLE, F_SMITHY, F_SAMURAI};
    const uint8_t* from = w < 12                      ? castle
                          : w < 17                    ? market
                          : w == kSevenFacilityLayout ? temple7
                          : w < 19                    ? temple
                          : w == 19                   ? manor
                                                      : capital;
    for (uint32_t i = 0; i < kTownLayoutSlots; ++i) out[i] = from[i];
}

// Building sites on the town picture (8-pixel units), clear of the button
// column (x below 96), the system buttons, the status bar and the mission
// box (the top 104 rows right of x 544).
struct Site {
    uint8_t x, y;
};
constexpr Site kSites[13] = {{14, 8},  {62, 15}, {14, 20}, {28, 20}, {44, 20}, {62, 28}, {14, 34},
                             {28, 36}, {46, 34}, {14, 48}, {30, 50}, {46, 48}, {62, 44}};
constexpr Site kKeepSite = {30, 7};  // the castle, the palace: the big site at the top
constexpr uint8_t kBuildingW = 10, kBuildingH = 6, kKeepW = 14, kKeepH = 10;

}  // namespace

TownLayoutPlan PlanOfTownLayout(uint32_t w) {
    TownLayoutPlan plan;
    uint8_t kinds[kTownLayoutSlots];
    Facilities(w, kinds);
    uint32_t next = w;
    for (uint32_t i = 0; i < kTownLayoutSlots; ++i) {
        TownSlot& s = plan.slots[i];
        s.facility = kinds[i];
        if (kinds[i] == F_NONE) continue;
        if (kinds[i] == F_CASTLE || kinds[i] == F_PALACE) {
            s.x = kKeepSite.x, s.y = kKeepSite.y, s.w = kKeepW, s.h = kKeepH;
            continue;
        }
        const Site site = kSites[next++ % std::size(kSites)];
        s.x = site.x, s.y = site.y, s.w = kBuildingW, s.h = kBuildingH;
    }
    if (w == kOverlapLayout) {
        // Two houses built into each other: the lower slot's hot area wins.
        plan.slots[2].x = uint8_t(plan.slots[1].x + 4);
        plan.slots[2].y = uint8_t(plan.slots[1].y + 2);
    }
    return plan;
}

void FillTownLayouts(TableImage& t) {
    for (uint32_t w = 0; w < kTownLayoutPlans; ++w) {
        const TownLayoutPlan plan = PlanOfTownLayout(w);
        for (uint32_t i = 0; i < kTownLayoutSlots; ++i) {
            const TownSlot& s = plan.slots[i];
            t.PutByte(w, town_layout::kFacilities, i, s.facility);
            t.PutByte(w, town_layout::kPositions, 2 * i, s.x);
            t.PutByte(w, town_layout::kPositions, 2 * i + 1, s.y);
            t.PutByte(w, town_layout::kSizes, 2 * i, s.w);
            t.PutByte(w, town_layout::kSizes, 2 * i + 1, s.h);
        }
    }
}

}  // namespace datakit
