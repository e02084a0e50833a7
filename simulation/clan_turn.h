// The clan of the day: each day one clan checks its strategic goal, pools
// soldiers and stores at its seat and decides what to do (develop, spend on
// its holdings, buy court standing and send agents, or raise an army). The
// spending operations serve the lords' duties too.
#pragma once

#include <cstdint>

// Today's clan: day + 30 × (month mod 3); 50-89 is no clan.
uint32_t ClanOfTheDay();
// The clan of the day's turn, then the lords' duties.
void ClanDailyTurn();

void ClanCheckGoal(uint32_t clan);
void ClanPoolAtSeat(uint32_t clan);
void ClanPoolSoldiers(uint32_t clan);
void ClanPoolStores(uint32_t clan);
void ClanDecide(uint32_t clan);
// 0 domestic spending, 1 court and covert, 2 develop, 3 war (the free record
// and the target are kept for ClanRaiseArmy).
uint32_t ClanChooseAction(uint32_t clan);
uint32_t ClanChooseCalmAction();
// Score of holding h as the war target of the clan of the day, read from the
// clan's reach field of this turn (see ClanPrepareTargetField).
uint32_t ClanTargetScore(uint32_t h);
// Floods the clan's reach from its seat once for the turn's target scores.
void ClanPrepareTargetField(uint32_t clan);
void ClanRaiseArmy(uint32_t clan);
void ClanDevelop(uint32_t clan);
void ClanDomesticSpending(uint32_t clan);
void ClanCourtAndCovert(uint32_t clan);
void ClanBuyCourtTitle(uint32_t clan);
void ClanCovertAction(uint32_t clan);

// Spending on holding h paid from holding p.
void BuyRice(uint32_t h, uint32_t p);
void BuyHorses(uint32_t h, uint32_t p);
void BuyGuns(uint32_t h, uint32_t p);
void BuildDefence(uint32_t h, uint32_t p);
void TrainGarrison(uint32_t h, uint32_t p);
void BuildWorks(uint32_t h, uint32_t p);
void SellSurplusRice(uint32_t p);
// One of the five domestic purchases for h, by what it lacks most.
void DomesticSpendOn(uint32_t h, uint32_t p);

// A store of a holding (rice, war funds, guns, horses, cannons) and its ceiling.
struct HoldingStore {
    uint32_t (*get)(uint32_t h);
    uint32_t (*sub)(uint32_t h, uint32_t n);
    uint32_t (*add)(uint32_t h, uint32_t n);
    uint32_t ceiling;
};
extern const HoldingStore StoreRice, StoreFunds, StoreGuns, StoreHorses, StoreCannons;
void MoveStore(const HoldingStore& store, uint32_t from, uint32_t to, uint32_t n);
// What h can still take up to the ceiling.
uint32_t StoreRoom(const HoldingStore& store, uint32_t h);

// Shared by the clan and the lords' expeditions.
// A free army record among 7-31 (ties by the 50 % draw); ARMY_COUNT when none.
uint32_t FindFreeArmyRecord();
// Whether the residence `source` of `leader` can send an army today.
uint32_t CanMarchFrom(uint32_t leader, uint32_t source);
// Score of h for an attack from a source with `strength` soldiers to spare,
// 0 when h is too strong.
uint32_t TargetStrengthScore(uint32_t h, uint32_t strength);
// Fills army record `army` from `source` under `leader` toward holding
// `target`; sub-commanders whose superior is the player are skipped when
// `skipPlayerMen` is set.
void RaiseArmyFrom(uint32_t leader, uint32_t source, uint32_t army, uint32_t target, bool skipPlayerMen);
// The listed holdings that are not safe and hold fewer than 5,000 soldiers.
uint32_t ListExposedHoldings(const uint16_t* list, uint32_t n, uint16_t* out);
// Sends `share` soldiers from `from` to each listed holding, less to one that
// would pass 7,000.
void SpreadSoldiers(uint32_t from, const uint16_t* list, uint32_t count, uint32_t share);
// Where a war target is sought: the holdings of a clan, of a province, of a
// region or all of them.
enum TargetArea : uint32_t { AREA_CLAN, AREA_PROVINCE, AREA_REGION, AREA_ALL, AREA_NONE };
// The holding of the area (t: its clan, province or region) that the query
// with `flags` (QUERY_PICK_LOWEST or QUERY_PICK_HIGHEST) picks by `score`;
// HOLDING_COUNT when none scores.
uint32_t PickHoldingIn(TargetArea area, uint32_t t, uint32_t flags, uint32_t (*score)(uint32_t h));
// Holdings of the seat kinds not in battle whose lord is `lord`; ended by
// HOLDING_COUNT; the count.
uint32_t ListHoldingsOfLord(uint32_t lord, uint16_t* list);
