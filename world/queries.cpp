/*
 * Each query scans one world table from id 0 upward through the shared Walk template, which gets a
 * lambda joining the argument filters with that table's flag predicate. Records that pass may be
 * scored by a callback, then compete for the lowest and highest pick, and are listed and counted.
 * The picks go to the table's own cell in QueryPicks, so a caller reads them after the query and
 * before the next one on that table that asks for the same pick. The shorter forms at the end only
 * fill in out-of-range filter values or a null callback.
 */
#include "world/queries.h"

#include "engine/random.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"

// Both picks of each cell start at the table size, the same answer as a query that matched
// nothing, so a read before the first query does not look like record 0.
QueryPickSet QueryPicks = {
    {PERSON_COUNT, PERSON_COUNT},           {OFFICER_COUNT, OFFICER_COUNT},
    {HOLDING_COUNT, HOLDING_COUNT},         {ARMY_COUNT, ARMY_COUNT},
    {PROVINCE_COUNT, PROVINCE_COUNT},       {CLAN_COUNT, CLAN_COUNT},
    {COURT_TITLE_COUNT, COURT_TITLE_COUNT}, {ITEM_COUNT, ITEM_COUNT},
};

namespace {

// A holding query with none of these bits set accepts holdings of every kind.
constexpr uint32_t kHoldingKindFlags = HQ_CASTLE | HQ_TEMPLE | HQ_TOWN | HQ_MANOR;
constexpr uint32_t kArmyPhaseFlags = AQ_PHASE1 | AQ_PHASE2 | AQ_PHASE0;
// Indexed by the army's phase, which must be 0 to 3. A table is needed because the bits do not
// follow the phase order: phase 0 is 0x20000000 while phase 1 is 0x80000000.
constexpr uint32_t kArmyPhaseFlag[4] = {AQ_PHASE0, AQ_PHASE1, AQ_PHASE2, AQ_PHASE3};
// The lowest of the eight region bits, bit 24. Flags below this value carry no region bit at all.
constexpr uint32_t kProvinceRegionFlags = 0x01000000;
// From this worth upward an item counts as in use by its owner; below it, by its count.
constexpr uint32_t kItemFirstTreasureWorth = 5;

// A filter value outside its range means any.
bool Matches(uint32_t filter, uint32_t range, uint32_t value) { return filter >= range || filter == value; }

// The filters of the queries.
bool OfficerMatchesClanHolding(uint32_t o, uint32_t clan, uint32_t holding) {
    // Both filters must match; a value at or above the table size switches that one off.
    return Matches(clan, CLAN_COUNT, OfficerGetClan(o)) && Matches(holding, HOLDING_COUNT, OfficerGetResidence(o));
}
bool HoldingMatchesArea(uint32_t h, uint32_t clan, uint32_t province, uint32_t region) {
    // A holding's region is not read from the holding itself but from the province it lies in.
    return Matches(clan, CLAN_COUNT, HoldingGetOwnerClan(h)) &&
           Matches(province, PROVINCE_COUNT, HoldingGetProvince(h)) &&
           Matches(region, REGION_COUNT, ProvinceGetRegion(HoldingGetProvince(h)));
}
bool ArmyMatchesClanHolding(uint32_t a, uint32_t clan, uint32_t holding) {
    return Matches(clan, CLAN_COUNT, ArmyGetClan(a)) && Matches(holding, HOLDING_COUNT, ArmyGetHomeHolding(a));
}
bool ProvinceInRegion(uint32_t p, uint32_t region) { return Matches(region, REGION_COUNT, ProvinceGetRegion(p)); }
bool CourtTitleHeldBy(uint32_t n, uint32_t holder) { return Matches(holder, PERSON_COUNT, CourtTitleGetHolder(n)); }
// Owner 255 or 0 means any; else the owner's items and every item with a count.
bool ItemMatchesOwner(uint32_t i, uint32_t owner) {
    // Because 0 means any, this filter cannot single out the items of person 0. Items with a
    // nonzero count pass for whichever owner is asked.
    return owner == 255 || owner == 0 || ItemGetOwner(i) == owner || ItemGetCount(i) != 0;
}

// The walk shared by every query: filters and predicate, then the callback's
// score, then the picks with the 50 % tie-break, then the list.
template <typename Passes>
uint32_t Walk(QueryPickCell& picks, uint32_t size, uint32_t flags, Passes passes, QueryCallback callback,
              uint16_t* list) {
    // These starting scores do not decide the first pick: while lowest or highest still equals
    // size, the first candidate is taken whatever its score. A first score of 0x12345 therefore
    // still becomes the lowest, although it is above 0xFFFF.
    uint32_t lowestScore = 0xFFFF;
    uint32_t highestScore = 0;
    uint32_t lowest = size;
    uint32_t highest = size;
    uint32_t count = 0;
    for (uint32_t id = 0; id < size; ++id) {
        // The filters run before the callback, so a callback is called only with ids that already
        // passed them.
        if (!passes(id)) continue;
        // Without a callback all scores stay 0, so every record after the first is a tie and the
        // picks become random draws.
        uint32_t score = 0;
        if (callback) {
            score = callback(id);
            // A score of 0 removes the record altogether: it is neither picked, listed nor
            // counted.
            if (score == 0) continue;
        }
        if (flags & QUERY_PICK_LOWEST) {
            // The draw is made only on an exact tie, so the number of random draws depends on the
            // scores. Each tie is drawn against the current holder, which favours later ids: with
            // three equal records the odds are 25, 25 and 50 %.
            if (lowest == size || score < lowestScore || (score == lowestScore && RandomChance(50))) {
                lowest = id;
                lowestScore = score;
            }
        }
        // Tested apart from the lowest pick and with its own draw, so one record may win both, and
        // equal scores may give two different ids.
        if (flags & QUERY_PICK_HIGHEST) {
            if (highest == size || score > highestScore || (score == highestScore && RandomChance(50))) {
                highest = id;
                highestScore = score;
            }
        }
        // The count doubles as the write position, so the list holds the ids without gaps in
        // rising order.
        if (list) list[count] = static_cast<uint16_t>(id);
        ++count;
    }
    // The end mark is written even when nothing passed. If every record passes it lands at index
    // size, which is why the list needs size + 1 entries.
    if (list) list[count] = static_cast<uint16_t>(size);
    // The picks are kept in locals and stored only here, so a callback that runs a query on the
    // same table cannot upset this walk. A pick that was not asked for keeps its value from an
    // earlier query.
    if (flags & QUERY_PICK_HIGHEST) picks.highest = highest;
    if (flags & QUERY_PICK_LOWEST) picks.lowest = lowest;
    return count;
}

// "Only" flag: the record must have the property; "skip" flag: it must not.
bool Only(uint32_t flags, uint32_t flag, uint32_t has) { return !(flags & flag) || has; }
// The property is worked out by the caller before the flag is looked at, so the getter runs even
// when the flag is clear and must be valid for that record. Setting the "only" and "skip" flags of
// one property together lets nothing through.
bool Skip(uint32_t flags, uint32_t flag, uint32_t has) { return !(flags & flag) || !has; }

}  // namespace

// Dead persons and persons who have not appeared are left out unless their "allow" flag is set;
// the other flags each narrow the result further. The result is 1 or 0.
uint32_t PersonPassesQuery(uint32_t p, uint32_t flags) {
    // Person 0 is the player.
    if ((flags & PQ_NOT_PLAYER) && p == 0) return 0;
    if (!(flags & PQ_ALLOW_DEAD) && PersonIsDead(p)) return 0;
    if (!Skip(flags, PQ_NOT_ILL, PersonIsIll(p))) return 0;
    if (!Only(flags, PQ_PREFERRED_HEIR, PersonIsPreferredHeir(p))) return 0;
    if (!(flags & PQ_ALLOW_UNAPPEARED) && !PersonHasAppeared(p)) return 0;
    return Only(flags, PQ_ACQUAINTED, PersonIsAcquainted(p)) && Only(flags, PQ_IN_ARMY, PersonIsInArmy(p)) &&
           Only(flags, PQ_ON_MISSION, PersonIsOnMission(p)) && Only(flags, PQ_EVENT_HELD, PersonIsEventHeld(p)) &&
           Only(flags, PQ_STORY_PROTECTED, PersonIsStoryProtected(p)) && Only(flags, PQ_ILL, PersonIsIll(p)) &&
           Skip(flags, PQ_NOT_ACQUAINTED, PersonIsAcquainted(p)) && Skip(flags, PQ_NOT_IN_ARMY, PersonIsInArmy(p)) &&
           Skip(flags, PQ_NOT_ON_MISSION, PersonIsOnMission(p)) &&
           Skip(flags, PQ_NOT_EVENT_HELD, PersonIsEventHeld(p)) &&
           Skip(flags, PQ_NOT_STORY_PROTECTED, PersonIsStoryProtected(p));
}

uint32_t OfficerPassesQuery(uint32_t o, uint32_t flags) {
    // Officer ids are used directly as person ids, here and in the person test that follows. Ronin
    // are dropped first, then all the person flags apply as well.
    if ((flags & OQ_HAS_RANK) && PersonGetRank(o) == RANK_RONIN) return 0;
    return PersonPassesQuery(o, flags);
}

uint32_t HoldingPassesQuery(uint32_t h, uint32_t flags) {
    uint32_t lord = HoldingGetLord(h);
    // Lord tests read the lord's records only for a lord that has them.
    bool lordIsOfficer = OfficerIdValid(lord);
    // Keeps only holdings whose deputy is person 0.
    if ((flags & HQ_SECOND_PERSON_IS_PLAYER) && HoldingGetDeputy(h) != 0) return 0;
    // Empty castles are left out by default, so a query that wants them must say so.
    if (!(flags & HQ_ALLOW_EMPTY_CASTLE) && HoldingIsEmptyCastle(h)) return 0;
    // The kind selects its flag by shifting down from HQ_CASTLE: kind 0 tests 0x40000000 and kind
    // 3 tests 0x08000000, which is HQ_MANOR. Several kind bits together accept a holding of any of
    // those kinds.
    if ((flags & kHoldingKindFlags) && !(flags & (HQ_CASTLE >> HoldingGetKind(h)))) return 0;
    if (!Only(flags, HQ_FLAG4, HoldingIsInBattle(h))) return 0;
    if (!Skip(flags, HQ_NOT_FLAG4, HoldingIsInBattle(h))) return 0;
    if (!Only(flags, HQ_PLAYER_LORD, lord == 0)) return 0;
    if (!Skip(flags, HQ_NOT_PLAYER_LORD, lord == 0)) return 0;
    // The player's home is the residence of officer 0.
    if (!Skip(flags, HQ_NOT_PLAYER_HOME, h == OfficerGetResidence(0))) return 0;
    // Only a valid lord of that rank is rejected; a holding without a valid lord passes. The id
    // check comes first so that the rank is not read for an invalid lord.
    if (!Skip(flags, HQ_LORD_NOT_RANK7, PersonIdValid(lord) && PersonGetRank(lord) == RANK_PROVINCE_LORD)) return 0;
    // A holding whose lord is not an officer fails this test and the superior test below when
    // their flags are set.
    if (!Only(flags, HQ_LORD_LIVES_HERE, lordIsOfficer && OfficerGetResidence(lord) == h)) return 0;
    // When the player is daimyo this holds for every holding; otherwise only for those where he is
    // the lord himself.
    if (!Only(flags, HQ_PLAYER_DAIMYO_OR_LORD, PersonGetRank(0) == RANK_DAIMYO || lord == 0)) return 0;
    // Looks one step up only: the lord's own superior must be person 0.
    if (!Only(flags, HQ_LORD_UNDER_PLAYER, lordIsOfficer && OfficerGetSuperior(lord) == 0)) return 0;
    return 1;
}

uint32_t ArmyPassesQuery(uint32_t a, uint32_t flags) {
    uint32_t active = ArmyIsActive(a);
    if ((flags & AQ_INACTIVE_ONLY) && active) return 0;
    // Inactive armies are dropped here by default, so AQ_INACTIVE_ONLY gives results only together
    // with AQ_ALLOW_INACTIVE.
    if (!(flags & AQ_ALLOW_INACTIVE) && !active) return 0;
    if ((flags & kArmyPhaseFlags) && !(flags & kArmyPhaseFlag[ArmyGetPhase(a)])) return 0;
    if ((flags & AQ_PLAYER_ONLY) && a != 0) return 0;
    if ((flags & AQ_NOT_PLAYER) && a == 0) return 0;
    // This and the next test go by the army's id, not by anything in its record.
    if ((flags & AQ_NOT_1_TO_5) && a >= 1 && a <= 5) return 0;
    if ((flags & AQ_NOT_6) && a == 6) return 0;
    return 1;
}

// The region bits widen each other, so a province passes if the bit of its region is among those
// set.
uint32_t ProvincePassesQuery(uint32_t p, uint32_t flags) {
    // The pick bits lie far below the region bits, so a query that only asks for a pick still gets
    // every province.
    if (flags < kProvinceRegionFlags) return 1;
    // Region 2 shifts by 29 and so tests 0x20000000.
    return (flags >> (31 - ProvinceGetRegion(p))) & 1;
}

uint32_t ClanPassesQuery(uint32_t c, uint32_t flags) { return (flags & CQ_ALLOW_DESTROYED) || !ClanIsDestroyed(c); }

uint32_t CourtTitlePassesQuery(uint32_t n, uint32_t flags) {
    // A title counts as unheld when its holder is not a valid person id.
    return !(flags & TQ_UNHELD_ONLY) || !PersonIdValid(CourtTitleGetHolder(n));
}

uint32_t ItemPassesQuery(uint32_t i, uint32_t flags) {
    uint32_t worth = ItemGetWorth(i);
    if (flags & IQ_IN_USE) {
        // An item of worth 5 or more is in use when person 0 owns it; a cheaper one when its count
        // is not zero.
        bool inUse = worth >= kItemFirstTreasureWorth ? ItemGetOwner(i) == 0 : ItemGetCount(i) != 0;
        if (!inUse) return 0;
    }
    if ((flags & IQ_NOT_KIND6) && ItemGetClass(i) == ITEM_MEDICINE) return 0;
    if ((flags & IQ_WORTH_ABOVE_3) && worth <= 3) return 0;
    // With both worth flags set the stricter one decides, since each test can only reject.
    if ((flags & IQ_WORTH_ABOVE_2) && worth <= 2) return 0;
    if ((flags & IQ_APPRAISED) && !ItemIsAppraised(i)) return 0;
    return 1;
}

uint32_t QueryPersons(uint32_t flags, QueryCallback callback, uint16_t* list) {
    return Walk(
        QueryPicks.persons, PERSON_COUNT, flags, [flags](uint32_t p) { return PersonPassesQuery(p, flags) != 0; },
        callback, list);
}

// The clan and holding filters are tested first, so the flag tests run only for officers that
// match both. The same flags word serves the predicate and the picks.
uint32_t QueryOfficers(uint32_t flags, uint32_t clan, uint32_t holding, QueryCallback callback, uint16_t* list) {
    return Walk(
        QueryPicks.officers, OFFICER_COUNT, flags,
        [=](uint32_t o) { return OfficerMatchesClanHolding(o, clan, holding) && OfficerPassesQuery(o, flags); },
        callback, list);
}

// Clan, province and region all have to match; a province outside the given region therefore
// yields an empty list.
uint32_t QueryHoldings(uint32_t flags, uint32_t clan, uint32_t province, uint32_t region, QueryCallback callback,
                       uint16_t* list) {
    return Walk(
        QueryPicks.holdings, HOLDING_COUNT, flags,
        [=](uint32_t h) { return HoldingMatchesArea(h, clan, province, region) && HoldingPassesQuery(h, flags); },
        callback, list);
}

uint32_t QueryArmies(uint32_t flags, uint32_t clan, uint32_t holding, QueryCallback callback, uint16_t* list) {
    return Walk(
        QueryPicks.armies, ARMY_COUNT, flags,
        [=](uint32_t a) { return ArmyMatchesClanHolding(a, clan, holding) && ArmyPassesQuery(a, flags); }, callback,
        list);
}

uint32_t QueryProvinces(uint32_t flags, uint32_t region, QueryCallback callback, uint16_t* list) {
    return Walk(
        QueryPicks.provinces, PROVINCE_COUNT, flags,
        [=](uint32_t p) { return ProvinceInRegion(p, region) && ProvincePassesQuery(p, flags); }, callback, list);
}

uint32_t QueryClans(uint32_t flags, QueryCallback callback, uint16_t* list) {
    return Walk(
        QueryPicks.clans, CLAN_COUNT, flags, [flags](uint32_t c) { return ClanPassesQuery(c, flags) != 0; }, callback,
        list);
}

uint32_t QueryCourtTitles(uint32_t flags, uint32_t holder, QueryCallback callback, uint16_t* list) {
    return Walk(
        QueryPicks.courtTitles, COURT_TITLE_COUNT, flags,
        [=](uint32_t n) { return CourtTitleHeldBy(n, holder) && CourtTitlePassesQuery(n, flags); }, callback, list);
}

uint32_t QueryItems(uint32_t flags, uint32_t owner, QueryCallback callback, uint16_t* list) {
    return Walk(
        QueryPicks.items, ITEM_COUNT, flags,
        [=](uint32_t i) { return ItemMatchesOwner(i, owner) && ItemPassesQuery(i, flags); }, callback, list);
}

// Same as QueryPersons; the callback is not checked and may be null here too.
uint32_t QueryPersonsScored(uint32_t flags, QueryCallback callback, uint16_t* list) {
    return QueryPersons(flags, callback, list);
}
uint32_t ListPersons(uint32_t flags, uint16_t* list) { return QueryPersons(flags, nullptr, list); }

// The table sizes are passed as filters because a filter at or above its range matches every
// record.
uint32_t QueryAllOfficers(uint32_t flags, QueryCallback callback, uint16_t* list) {
    return QueryOfficers(flags, CLAN_COUNT, HOLDING_COUNT, callback, list);
}
uint32_t QueryOfficersOfClan(uint32_t flags, uint32_t clan, QueryCallback callback, uint16_t* list) {
    return QueryOfficers(flags, clan, HOLDING_COUNT, callback, list);
}
uint32_t ListOfficersOfClan(uint32_t flags, uint32_t clan, uint16_t* list) {
    return QueryOfficersOfClan(flags, clan, nullptr, list);
}
uint32_t QueryOfficersOfHolding(uint32_t flags, uint32_t holding, QueryCallback callback, uint16_t* list) {
    return QueryOfficers(flags, CLAN_COUNT, holding, callback, list);
}

uint32_t QueryAllHoldings(uint32_t flags, QueryCallback callback, uint16_t* list) {
    return QueryHoldings(flags, CLAN_COUNT, PROVINCE_COUNT, REGION_COUNT, callback, list);
}
uint32_t ListAllHoldings(uint32_t flags, uint16_t* list) { return QueryAllHoldings(flags, nullptr, list); }
uint32_t QueryHoldingsOfClan(uint32_t flags, uint32_t clan, QueryCallback callback, uint16_t* list) {
    return QueryHoldings(flags, clan, PROVINCE_COUNT, REGION_COUNT, callback, list);
}
uint32_t ListHoldingsOfClan(uint32_t flags, uint32_t clan, uint16_t* list) {
    return QueryHoldingsOfClan(flags, clan, nullptr, list);
}
uint32_t QueryHoldingsInProvince(uint32_t flags, uint32_t province, QueryCallback callback, uint16_t* list) {
    return QueryHoldings(flags, CLAN_COUNT, province, REGION_COUNT, callback, list);
}
uint32_t ListHoldingsInProvince(uint32_t flags, uint32_t province, uint16_t* list) {
    return QueryHoldingsInProvince(flags, province, nullptr, list);
}
uint32_t QueryHoldingsInRegion(uint32_t flags, uint32_t region, QueryCallback callback, uint16_t* list) {
    return QueryHoldings(flags, CLAN_COUNT, PROVINCE_COUNT, region, callback, list);
}
uint32_t ListHoldingsInRegion(uint32_t flags, uint32_t region, uint16_t* list) {
    return QueryHoldingsInRegion(flags, region, nullptr, list);
}

uint32_t QueryAllArmies(uint32_t flags, QueryCallback callback, uint16_t* list) {
    return QueryArmies(flags, CLAN_COUNT, HOLDING_COUNT, callback, list);
}
uint32_t ListAllArmies(uint32_t flags, uint16_t* list) { return QueryAllArmies(flags, nullptr, list); }
uint32_t QueryArmiesOfClan(uint32_t flags, uint32_t clan, QueryCallback callback, uint16_t* list) {
    return QueryArmies(flags, clan, HOLDING_COUNT, callback, list);
}
uint32_t QueryArmiesOfHolding(uint32_t flags, uint32_t holding, QueryCallback callback, uint16_t* list) {
    return QueryArmies(flags, CLAN_COUNT, holding, callback, list);
}

uint32_t QueryAllProvinces(uint32_t flags, QueryCallback callback, uint16_t* list) {
    // REGION_COUNT switches the region argument off, but region bits in the flags still apply.
    return QueryProvinces(flags, REGION_COUNT, callback, list);
}
uint32_t ListAllProvinces(uint32_t flags, uint16_t* list) { return QueryAllProvinces(flags, nullptr, list); }

uint32_t QueryAllClans(uint32_t flags, QueryCallback callback, uint16_t* list) {
    return QueryClans(flags, callback, list);
}
uint32_t ListAllClans(uint32_t flags, uint16_t* list) { return QueryClans(flags, nullptr, list); }

uint32_t QueryAllCourtTitles(uint32_t flags, QueryCallback callback, uint16_t* list) {
    return QueryCourtTitles(flags, 255, callback, list);
}
uint32_t ListCourtTitlesOfHolder(uint32_t flags, uint32_t holder, uint16_t* list) {
    return QueryCourtTitles(flags, holder, nullptr, list);
}

uint32_t QueryAllItems(uint32_t flags, QueryCallback callback, uint16_t* list) {
    // Owner 255 is one of the two values that ItemMatchesOwner takes as any.
    return QueryItems(flags, 255, callback, list);
}
uint32_t ListAllItems(uint32_t flags, uint16_t* list) { return QueryAllItems(flags, nullptr, list); }
// Owner 0 gives the same list as ListAllItems. For any other real owner the list also holds the
// items that have a count.
uint32_t ListItemsOfOwner(uint32_t flags, uint32_t owner, uint16_t* list) {
    return QueryItems(flags, owner, nullptr, list);
}
