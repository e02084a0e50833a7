#include "tools/datakit/info_fixture.h"

#include "world/clan.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/queries.h"
#include "world/town_layout.h"

namespace datakit {
namespace {

// The castles of a clan, in id order.
uint32_t CastlesOf(uint32_t clan, uint32_t* out, uint32_t room) {
    uint32_t n = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT && n < room; ++h)
        if (HoldingGetOwnerClan(h) == clan && HoldingGetKind(h) == HOLDING_CASTLE) out[n++] = h;
    return n;
}

// A living clan other than the ones given with at least `need` castles.
uint32_t ClanWithCastles(uint32_t need, uint32_t notA, uint32_t notB) {
    uint32_t castles[HOLDING_COUNT];
    for (uint32_t c = 0; c < CLAN_COUNT; ++c)
        if (c != notA && c != notB && !ClanIsDestroyed(c) && CastlesOf(c, castles, HOLDING_COUNT) >= need) return c;
    return CLAN_NONE;
}

}  // namespace

InfoFixture ApplyInfoFixture(uint32_t startTown) {
    InfoFixture f{};
    const uint32_t playerClan = OfficerGetClan(0);
    uint32_t castles[HOLDING_COUNT];

    // A clan head who lives in his second castle and holds the first himself.
    const uint32_t headClan = ClanWithCastles(2, playerClan, CLAN_NONE);
    CastlesOf(headClan, castles, HOLDING_COUNT);
    const uint32_t head = ClanGetHead(headClan);
    f.directCastle = castles[0];
    f.mainCastle = castles[1];
    HoldingSetLord(f.directCastle, head);
    HoldingSetLord(f.mainCastle, head);
    OfficerSetResidence(head, f.mainCastle);

    // A clan whose head is gone, and a castle nobody owns.
    f.orphanClan = ClanWithCastles(2, playerClan, headClan);
    CastlesOf(f.orphanClan, castles, HOLDING_COUNT);
    f.orphanHolding = castles[0];
    f.emptyCastle = castles[1];
    HoldingSetOwnerClan(f.emptyCastle, CLAN_NONE);
    ClanClearHead(f.orphanClan);

    // The head's clan takes towns and temples until it owns twelve holdings.
    f.bigClan = headClan;
    uint32_t owned = ListHoldingsOfClan(0, headClan, nullptr);
    for (uint32_t h = 0; h < HOLDING_COUNT && owned < 12; ++h)
        if (HoldingGetKind(h) != HOLDING_CASTLE && HoldingGetOwnerClan(h) != headClan && h != startTown) {
            HoldingSetOwnerClan(h, headClan);
            ++owned;
        }

    // What the player knows of three castles, either side of the word limits.
    f.roughLow = f.directCastle;
    f.roughHigh = f.mainCastle;
    f.exact = f.orphanHolding;
    struct Garrison {
        uint32_t h, soldiers, morale, training;
    };
    for (const Garrison& g : {Garrison{f.roughLow, 3999, 38, 79}, Garrison{f.roughHigh, 4000, 39, 80}}) {
        HoldingSetIntelTown(g.h, 1);
        HoldingSetIntelGarrison(g.h, 1);
        HoldingSetIntelStores(g.h, 1);
        HoldingSetSoldiers(g.h, g.soldiers);
        HoldingSetMorale(g.h, g.morale);
        HoldingSetTraining(g.h, g.training);
    }
    HoldingSetIntelTown(f.exact, 2);
    HoldingSetIntelGarrison(f.exact, 2);
    HoldingSetIntelStores(f.exact, 2);
    HoldingSetSurveyed(f.exact, 1);
    HoldingSetSurveyed(f.emptyCastle, 1);
    f.inBattle = f.emptyCastle;
    HoldingSetInBattle(f.inBattle, 1);

    // The start town, visited, with a facility in every slot.
    f.visitedTown = startTown;
    HoldingSetVisited(startTown, 1);
    uint8_t* layout = TownLayoutRecord(HoldingGetTownLayout(startTown));
    for (uint32_t i = 0; i < TOWN_LAYOUT_SLOTS; ++i)
        if (layout[TOWN_LAYOUT_OFF_FACILITIES + i] >= FACILITY_NONE)
            layout[TOWN_LAYOUT_OFF_FACILITIES + i] = uint8_t(i + 1);

    // Carried: a medicine first, a sake, a tea bowl and an unappraised treasure.
    f.medicine = 165;
    ItemSetCount(f.medicine, 2);
    ItemSetCount(130, 1);
    ItemSetCount(30, 3);
    ItemSetOwner(13, 0);
    ItemSetAppraised(13, 0);

    // The story persons and the player's clan known, two factions in the clan.
    for (uint32_t p = 1; p < PERSON_COUNT; ++p)
        if (p >= 230 || OfficerGetClan(p) == playerClan) PersonSetAcquainted(p, 1);
    uint32_t leader = OFFICER_COUNT;
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o) {
        if (OfficerGetClan(o) != playerClan || PersonGetRank(o) == 0 || PersonGetRank(o) >= 8) continue;
        if (leader == OFFICER_COUNT)
            leader = o;
        else
            OfficerSetFactionLeader(o, o % 2 == 0 ? leader : OFFICER_NONE);
    }
    return f;
}

}  // namespace datakit
