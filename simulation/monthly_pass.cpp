/*
 * Applies one month to the world. MonthlyWorldPass runs its steps in a fixed order: intelligence
 * ages, province markets move, the listed seats settle their money and recruit, the player is
 * paid, and deaths and successions are settled. Harvest follows in month 8, population rolls and
 * comings of age in month 0. The steps work on shared holding, officer, clan and province records,
 * so a later one sees what an earlier one changed.
 */
#include "simulation/monthly_pass.h"

#include "engine/helpers.h"
#include "engine/random.h"
#include "simulation/world_reports.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/queries.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kHarvestMonth = 8;
constexpr uint32_t kMaxSoldiers = 60000;
constexpr uint32_t kStoresMax = 10000000;
constexpr uint32_t kComingOfAge = 15;
// Person 16 of the historical story, whose death the player mourns.
constexpr uint32_t kMourned = 16;

constexpr uint32_t kMsgOwnClanDeath = 12;
constexpr uint32_t kMsgOtherDeath = 13;
constexpr uint32_t kMsgHeir = 14;
constexpr uint32_t kMsgClanEnds = 16;
constexpr uint32_t kMsgOwnComesOfAge = 17;
constexpr uint32_t kMsgOtherComesOfAge = 18;
constexpr uint32_t kMsgMournMentor = 71;
constexpr uint32_t kMsgMournFriend = 73;

constexpr uint32_t kSeatKinds = HQ_CASTLE | HQ_TEMPLE | HQ_MANOR;

uint32_t PlayerClan() { return OfficerGetClan(kPlayer); }

uint32_t HorseRestockLimit(uint32_t p) { return p == 0 ? 8 : p <= 6 ? 6 : 4; }

// The dead officer's holdings and men pass to his clan's head.
void HandLordshipToHead(uint32_t o, uint32_t clan) {
    const uint32_t head = ClanGetHead(clan);
    if (!OfficerIdValid(head)) return;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetOwnerClan(h) == clan && HoldingGetLord(h) == o) HoldingSetLord(h, head);
    for (uint32_t m = 0; m < OFFICER_COUNT; ++m) {
        if (m == o || OfficerGetClan(m) != clan || OfficerGetSuperior(m) != o) continue;
        OfficerSetSuperior(m, head);
        OfficerSetResidence(m, OfficerGetResidence(head));
    }
}

// All conditions must hold in the same month. The year is tested with >=, so an officer spared by
// an army, a mission or being the current host is tested again on later passes and can still die
// after his death year.
bool DiesThisMonth(uint32_t o) {
    return PersonIsIll(o) && GameStateGetYearIndex() >= OfficerGetDeathYear(o) && PersonIsInWorld(o) &&
           !PersonIsOnMission(o) && !PersonIsInArmy(o) && !PersonIsStoryProtected(o) && GameStateGetHost() != o;
}

// Marks o dead; returns whether his death is announced.
bool Die(uint32_t o) {
    const uint32_t rank = PersonGetRank(o);
    const uint32_t clan = OfficerGetClan(o);
    PersonSetDead(o, 1);
    const uint32_t title = CourtTitleFindHighestOf(o);
    if (CourtTitleIdValid(title)) CourtTitleSetHolder(title, PERSON_NONE);
    const uint32_t home = OfficerGetResidence(o);
    if (HoldingIdValid(home) && HoldingGetDeputy(home) == o) HoldingSetDeputy(home, PERSON_NONE);
    // A daimyo is left out here: his holdings go to the heir in PassClanToHeir, once one is
    // chosen.
    if ((rank == RANK_CASTLE_LORD || rank == RANK_PROVINCE_LORD) && ClanIdValid(clan)) HandLordshipToHead(o, clan);
    const bool announced = (PersonIsAcquainted(o) || rank == RANK_DAIMYO) && rank != RANK_RONIN;
    // An announced officer keeps his clan for now, because AnnounceDeath needs it for the message
    // and the succession and clears it at the end.
    if (!announced) OfficerSetClan(o, CLAN_NONE);
    return announced;
}

void MournIfClose(uint32_t o) {
    if (GameStateIsHistoricalMode() && o == kMourned)
        ReportSay(kPlayer, kMsgMournMentor);
    else if (PersonGetIntimacy(o) >= 70)
        ReportSay(kPlayer, kMsgMournFriend);
}

void PassClanToHeir(uint32_t o, uint32_t clan) {
    const uint32_t heir = ChooseHeir(clan);
    if (heir == OFFICER_NONE) {
        ReportSetText(0, PersonGetFamilyName(o));
        ReportSay(SPEAKER_NINJA, kMsgClanEnds);
        ClanDestroy(clan);
        return;
    }
    ReportSetText(0, PersonGetFullName(heir));
    ReportSay(SPEAKER_NINJA, kMsgHeir);
    ClanSetHead(clan, heir);
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetOwnerClan(h) == clan && HoldingGetLord(h) == o) HoldingSetLord(h, heir);
    PersonSetRank(heir, RANK_DAIMYO);
}

void AnnounceDeath(uint32_t o) {
    const uint32_t clan = OfficerGetClan(o);
    const bool mourned = GameStateIsHistoricalMode() && o == kMourned;
    const bool head = PersonGetRank(o) == RANK_DAIMYO;
    if (ClanIdValid(clan) && clan == PlayerClan()) {
        ReportSetText(0, PersonGetFullName(o));
        ReportSay(SPEAKER_NINJA, kMsgOwnClanDeath);
        MournIfClose(o);
    } else if (mourned || head || GameStateIsNinjaReportDetailed()) {
        ReportSetText(0, ClanIdValid(clan) ? PersonGetFamilyName(ClanGetHead(clan)) : "");
        ReportSetText(1, PersonGetFullName(o));
        ReportSay(SPEAKER_NINJA, kMsgOtherDeath);
        if (mourned) ReportSay(kPlayer, kMsgMournMentor);
    }
    if (head && ClanIdValid(clan)) PassClanToHeir(o, clan);
    OfficerSetClan(o, CLAN_NONE);
}

void ComeOfAge(uint32_t p) {
    // Set before the clan check, so a person without a living clan still appears, only unreported;
    // the flag also keeps the yearly loop from picking the same person again.
    PersonSetAppeared(p, 1);
    const uint32_t clan = OfficerGetClan(p);
    if (!ClanIdValid(clan) || ClanIsDestroyed(clan)) return;
    if (clan == PlayerClan()) {
        ReportSetText(0, PersonGetFullName(p));
        ReportSay(SPEAKER_NINJA, kMsgOwnComesOfAge);
        if (OfficerGetSuperior(p) == kPlayer) PersonSetAcquainted(p, 1);
    } else if (GameStateIsNinjaReportDetailed()) {
        ReportSetText(0, PersonGetFamilyName(ClanGetHead(clan)));
        ReportSetText(1, PersonGetFullName(p));
        ReportSay(SPEAKER_NINJA, kMsgOtherComesOfAge);
    }
}

}  // namespace

void IntelDecayStep() {
    const uint32_t month = GameStateGetMonth();
    if (month % 4 != 0) return;
    for (uint32_t p = 0; p < PROVINCE_COUNT; ++p) {
        ProvinceSubRicePriceIntel(p);
        ProvinceSubHorsePriceIntel(p);
    }
    const uint32_t playerClan = PlayerClan();
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (HoldingSubIntelTimer(h) == 0) {
            HoldingSetIntelTown(h, INTEL_NONE);
            HoldingSetIntelGarrison(h, INTEL_NONE);
            HoldingSetIntelStores(h, INTEL_NONE);
        }
        // Must come after the wipe above, or the player's clan would lose sight of its own holding
        // when the timer runs out.
        if (ClanIdValid(playerClan) && HoldingGetOwnerClan(h) == playerClan) HoldingSetFullyKnown(h);
    }
}

void ProvinceMarketMonthly(uint32_t p) {
    if (GameStateGetMonth() == kHarvestMonth) {
        ProvinceSetRiceSupply(p, 150 + 5 * Random(20));
    } else {
        const uint32_t supply = ProvinceGetRiceSupply(p);
        ProvinceSetRiceSupply(p, supply * (92 + Random(6)) / 100);
    }
    ProvinceRollRicePrice(p);
    const uint32_t stock = ProvinceGetHorseStock(p);
    if (stock < HorseRestockLimit(p)) ProvinceSetHorseStock(p, stock + Random(5));
    if (GameStateGetMonth() % 3 == 0) ProvinceRollHorsePrice(p);
}

void HoldingFinanceMonthly(uint32_t h) {
    const uint32_t income = HoldingGetIncome(h);
    const uint32_t expense = HoldingGetExpense(h);
    if (income >= expense) {
        const uint32_t surplus = income - expense;
        // A hundredth of the surplus leaves the holding whoever its lord is, but only the player
        // is credited, times ten: a surplus of 1050 puts 1040 in the war funds and 100 in his
        // treasury.
        const uint32_t toLord = surplus / 100;
        HoldingAddWarFunds(h, surplus - toLord);
        if (HoldingGetLord(h) == kPlayer) PlayerStateAddTreasury(10 * toLord);
        return;
    }
    const uint32_t deficit = expense - income;
    if (HoldingGetWarFunds(h) >= deficit) {
        HoldingSubWarFunds(h, deficit);
        return;
    }
    HoldingSetWarFunds(h, 0);
    // Rice is charged at two and a half times the whole deficit, whatever the emptied funds held:
    // a deficit of 101 costs 50 + 202 = 252. If the rice falls short too, it is emptied and morale
    // and defence suffer.
    const uint32_t rice = deficit / 2 + 2 * deficit;
    if (HoldingGetArmyRice(h) >= rice) {
        HoldingSubArmyRice(h, rice);
        return;
    }
    HoldingSetArmyRice(h, 0);
    HoldingSubMorale(h, 20);
    HoldingSetDefence(h, SubFloored(HoldingGetDefence(h), 10, 20));
}

void HoldingRecruitMonthly(uint32_t h) {
    if (HoldingGetMorale(h) < 50) return;
    const uint32_t clan = HoldingGetOwnerClan(h);
    const uint32_t strategy = ClanIdValid(clan) ? ClanGetStrategy(clan) : CLAN_DEVELOP_TERRITORY;
    // A holding without a valid clan counts as calm. With scale 1, commerce 50 and population
    // 20000, calm recruiting stops at 2 * 50 * 25 = 2500 men and adds 1000 a month; any other
    // strategy stops at 5000 and adds 5000.
    const bool calm = strategy == CLAN_DEVELOP_TERRITORY || strategy == CLAN_GUARD_TERRITORY;
    const uint32_t divisor = calm ? 1000 : 200;
    const uint32_t factor = calm ? 25 : 50;
    const uint32_t soldiers = HoldingGetSoldiers(h);
    const uint32_t commerce = HoldingGetCommerce(h);
    // Only the men already there are tested, so the last intake can pass this limit; kMaxSoldiers
    // is the hard one.
    if (soldiers >= (HoldingGetScale(h) + 1) * commerce * factor) return;
    const uint32_t recruits = HoldingGetPopulation(h) * commerce / divisor;
    if (recruits + soldiers > 0) {
        const uint32_t quality = ProvinceGetSoldierQuality(HoldingGetProvince(h));
        HoldingSetTraining(h, WeightedMean(quality * 20 + 30, recruits, HoldingGetTraining(h), soldiers));
    }
    HoldingSetSoldiers(h, MinUint(soldiers + recruits, kMaxSoldiers));
}

void PlayerStipendMonthly() {
    if (PersonGetRank(kPlayer) <= RANK_ELDER) PlayerStateAddTreasury(10 * OfficerGetStipend(kPlayer));
}

// One rank equals 39 steps of birth offset (8970 = 39 * 230) and the preferred mark equals eight
// ranks. With all of those level, the lower officer number wins. The arithmetic is unsigned, so
// the total must not fall below zero, or it would wrap to a huge score.
uint32_t HeirScore(uint32_t o) {
    uint32_t score = 8970 * PersonGetRank(o) - 230 * PersonGetBirthYearOffset(o) - o + 9200;
    if (PersonIsPreferredHeir(o)) score += 71760;
    return score;
}

uint32_t ChooseHeir(uint32_t c) {
    uint32_t best = OFFICER_NONE;
    uint32_t bestScore = 0;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        // The dead head is still in the clan when this runs; the rank test keeps him from being
        // his own heir.
        if (OfficerGetClan(o) != c || !PersonIsInWorld(o) || PersonGetRank(o) == RANK_DAIMYO) continue;
        const uint32_t score = HeirScore(o);
        if (best == OFFICER_NONE || score > bestScore) {
            best = o;
            bestScore = score;
        }
    }
    return best;
}

// Works in two passes, so that the month's deaths are all marked, and unannounced officers have
// left their clans, before an heir is chosen. Holdings handed to a daimyo who died in the same
// month move on from him to the heir. In the two scenes tested first nothing happens, and the
// deaths wait for a later month.
void DeathsMonthlyStep() {
    const uint32_t place = GameStateGetPlace();
    if (place == SCENE_OWN_RESIDENCE || place == SCENE_CASTLE) return;
    bool announced[OFFICER_COUNT] = {};
    for (uint32_t o = kPlayer + 1; o < OFFICER_COUNT; ++o)
        if (DiesThisMonth(o)) announced[o] = Die(o);
    for (uint32_t o = kPlayer + 1; o < OFFICER_COUNT; ++o)
        if (announced[o]) AnnounceDeath(o);
}

void HarvestMonthly() {
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (!HoldingIsHeld(h) || HoldingIsInBattle(h)) continue;
        const uint32_t support = HoldingGetSupport(h);
        // Uses the support from before the drop below: a yield of 40 at support 60 brings 40 * 62
        // * 5 = 12400. The + 2 leaves some harvest even at support 0.
        HoldingSetArmyRice(h, AddCapped(HoldingGetArmyRice(h), HoldingGetRiceYield(h) * (support + 2) * 5, kStoresMax));
        if (support > 60) HoldingSubSupport(h, Random(10));
    }
}

void YearlyHoldingRolls() {
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (!HoldingIsHeld(h)) continue;
        const uint32_t population = HoldingGetPopulation(h);
        if (RandomChance(90)) {
            // Growth follows the land: yield 60 and commerce 40 give 100 / 10000, so 20000 people
            // gain 200. A bad roll costs a tenth, here 2000.
            HoldingAddPopulation(h, (HoldingGetRiceYield(h) + HoldingGetCommerce(h)) * population / 10000);
            HoldingSetPopulationFell(h, 0);
        } else {
            HoldingSubPopulation(h, population / 10);
            HoldingSetPopulationFell(h, 1);
        }
    }
    for (uint32_t p = 0; p < OFFICER_COUNT; ++p)
        if (!PersonHasAppeared(p) && PersonGetAge(p) >= kComingOfAge && !PersonIsStoryProtected(p)) ComeOfAge(p);
}

void MonthlyWorldPass() {
    IntelDecayStep();
    for (uint32_t p = 0; p < PROVINCE_COUNT; ++p) ProvinceMarketMonthly(p);
    uint16_t list[HOLDING_COUNT + 1];
    const uint32_t count = ListAllHoldings(kSeatKinds, list);
    for (uint32_t i = 0; i < count; ++i) {
        // Finance comes first: an unpaid deficit lowers morale, which can then fall below the 50
        // that recruiting needs in the same month.
        HoldingFinanceMonthly(list[i]);
        HoldingRecruitMonthly(list[i]);
    }
    PlayerStipendMonthly();
    DeathsMonthlyStep();
    if (GameStateGetMonth() == kHarvestMonth) HarvestMonthly();
    if (GameStateGetMonth() == 0) YearlyHoldingRolls();
}
