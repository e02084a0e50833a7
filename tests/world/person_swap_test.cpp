// Two generated persons changing places take every table entry that names
// them with them, and nothing else moves.
#include "tools/datakit/person_swap.h"

#include <gtest/gtest.h>

#include <vector>

#include "tools/datakit/layouts.h"

namespace {

using namespace datakit;

struct Ref {
    TableImage ScenarioWorld::*table;
    const Field* field;
};
const Ref kRefs[] = {
    {&ScenarioWorld::officers, &officer::kFaction},
    {&ScenarioWorld::officers, &officer::kSuperior},
    {&ScenarioWorld::clans, &clan::kHead},
    {&ScenarioWorld::holdings, &holding::kLord},
    {&ScenarioWorld::holdings, &holding::kDeputy},
    {&ScenarioWorld::items, &item::kOwner},
    {&ScenarioWorld::court_titles, &court_title::kHolder},
};

// The first record of a table whose field names an officer.
uint32_t FirstNamed(const TableImage& t, const Field& f) {
    for (uint32_t id = 0; id < t.kind().count; ++id)
        if (t.Get(id, f) > 0 && t.Get(id, f) < kWorldOfficers) return t.Get(id, f);
    return 0;
}

TEST(PersonSwap, EveryEntryNamingEitherPersonFollowsHim) {
    const ScenarioWorld before = GenerateScenario(0);
    // An owner of an item and a holder of a court title, so that every kind of entry is moved.
    const uint32_t a = FirstNamed(before.items, item::kOwner);
    const uint32_t b = FirstNamed(before.court_titles, court_title::kHolder);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    ASSERT_NE(a, b);
    ScenarioWorld after = before;
    SwapPersons(after, a, b);
    const auto swapped = [&](uint32_t v) { return v == a ? b : v == b ? a : v; };
    for (const Ref& r : kRefs) {
        const TableImage& was = before.*r.table;
        const TableImage& is = after.*r.table;
        for (uint32_t id = 0; id < was.kind().count; ++id) {
            const uint32_t record = (r.table == &ScenarioWorld::officers) ? swapped(id) : id;
            EXPECT_EQ(is.Get(record, *r.field), swapped(was.Get(id, *r.field))) << r.field->name << " of " << id;
        }
    }
    EXPECT_EQ(after.persons.GetText(a, person::kGivenName), before.persons.GetText(b, person::kGivenName));
    EXPECT_EQ(after.officers.Get(b, officer::kMerit), before.officers.Get(a, officer::kMerit));
}

}  // namespace
