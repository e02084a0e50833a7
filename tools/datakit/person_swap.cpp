/*
 * Makes two persons trade ids: their records change places, then the fields that refer to persons
 * in the other tables are rewritten to match.
 */
#include "tools/datakit/person_swap.h"

#include <algorithm>

#include "tools/datakit/layouts.h"

namespace datakit {
namespace {

void SwapRecords(TableImage& t, uint32_t a, uint32_t b) {
    const uint32_t n = t.kind().size;
    std::swap_ranges(t.bytes().begin() + a * n, t.bytes().begin() + (a + 1) * n, t.bytes().begin() + b * n);
}

void SwapIds(TableImage& t, const Field& f, uint32_t a, uint32_t b) {
    for (uint32_t id = 0; id < t.kind().count; ++id) {
        // Both ids are handled in one pass: with 3 and 7, the values 7, 3, 9 become 3, 7, 9.
        // Replacing one id after the other would merge them.
        const uint32_t v = t.Get(id, f);
        if (v == a || v == b) t.Put(id, f, v == a ? b : a);
    }
}

}  // namespace

void SwapPersons(ScenarioWorld& w, uint32_t a, uint32_t b) {
    if (a == b) return;
    SwapRecords(w.persons, a, b);
    // Officer records go by person id, so with either id at or past kWorldOfficers neither record
    // moves.
    if (a < kWorldOfficers && b < kWorldOfficers) SwapRecords(w.officers, a, b);
    SwapIds(w.officers, officer::kFaction, a, b);
    SwapIds(w.officers, officer::kSuperior, a, b);
    SwapIds(w.clans, clan::kHead, a, b);
    SwapIds(w.holdings, holding::kLord, a, b);
    SwapIds(w.holdings, holding::kDeputy, a, b);
    SwapIds(w.items, item::kOwner, a, b);
    SwapIds(w.court_titles, court_title::kHolder, a, b);
}

}  // namespace datakit
