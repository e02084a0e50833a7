/*
 * Plays out a bargaining session as a series of menus and rolls. RunPleas allows one plea per
 * arithmetic level, reports each success through the granted callback before the next menu opens,
 * and stops at a deal, a cancel or a failed plea.
 */
#include "town/haggling.h"

#include "town/place_menu.h"
#include "town/trade_rules.h"
#include "world/officer.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kMostHeld = 99;
constexpr uint32_t kMaxPleas = 3;
// Success chances by plea (rows) and level (columns).
constexpr uint32_t kPleaChances[kMaxPleas][4] = {{0, 70, 80, 90}, {0, 0, 70, 80}, {70, 70, 70, 70}};

const char* const kHaggleRows[] = {"杀价", "成交"};
const char* const kLastOfferRows[] = {"成交"};

bool PleaSucceeds(uint32_t plea, bool selling) {
    if (selling && plea == kMaxPleas) return true;
    const uint32_t* c = kPleaChances[plea - 1];
    return ArithmeticLevelChance(c[0], c[1], c[2], c[3]);
}

}  // namespace

uint32_t PleaSuccessChance(uint32_t plea, uint32_t level, bool selling) {
    if (plea < 1 || plea > kMaxPleas) return 0;
    if (selling && plea == kMaxPleas) return 100;
    return kPleaChances[plea - 1][level > 3 ? 3 : level];
}

PleaOutcome RunPleas(const PleaTerms& terms) {
    uint32_t level = OfficerGetArithmeticSkillEffective(kPlayer);
    if (level > kMaxPleas) level = kMaxPleas;
    for (uint32_t plea = 1;; ++plea) {
        // At level 0 this is reached with plea 1, so the player sees only the last offer. With the
        // level capped at 3, it also keeps the plea within the chance table.
        if (plea > level) return RunPlaceMenu(kLastOfferRows, 1) == 0 ? PLEA_DEAL : PLEA_CANCELLED;
        const int row = RunPlaceMenu(kHaggleRows, 2);
        if (row == 1) return PLEA_DEAL;
        if (row != 0) return PLEA_CANCELLED;
        if (!PleaSucceeds(plea, terms.selling)) return PLEA_OFFENDED;
        terms.granted(plea, terms.context);
    }
}

uint32_t PurchaseCountLimit(uint32_t purse, uint32_t unit, uint32_t held) {
    const uint32_t room = held < kMostHeld ? kMostHeld - held : 0;
    if (unit == 0) return room;
    // With 50 in the purse, a unit price of 8 and 95 held, the purse covers 6 but there is room
    // for 4, so the limit is 4.
    return purse / unit < room ? purse / unit : room;
}
