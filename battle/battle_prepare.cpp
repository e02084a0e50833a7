/*
 * Turns two armies, or an army and a castle, into ten placed battle units. The castle's generals
 * are chosen first, because unit types and morale depend on them; then each side's stock is loaded
 * into theSideMuster, split into five slots and copied to its units. The muster is shared, so side
 * 1 overwrites side 0 and it describes just the side being prepared. Equipment leaves the army or
 * castle here, and gTaken remembers how much until BattleGiveBackEquipment returns it.
 */
#include "battle/battle_prepare.h"

#include <algorithm>

#include "battle/battle_map.h"
#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "battle/unit_formation.h"
#include "engine/random.h"
#include "shell/main_window.h"
#include "world/army.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/person.h"
#include "world/queries.h"

SideMuster theSideMuster;
uint16_t theSortieCandidates[OFFICER_COUNT + 1];

namespace {

constexpr uint32_t kHelpPreparing = 5028, kHelpField = 5029, kHelpSiege = 5030;
constexpr uint32_t kMinimumSoldiers = 20;
constexpr uint32_t kMsgGarrisonLow = 40, kMsgGarrisonRefilled = 41;
constexpr uint32_t kMsgFenceProposal = 802, kMsgFenceQuestion = 803, kMsgFenceDeclined = 804, kMsgFenceBuilt = 805;
constexpr int kFenceRow = 5, kFenceCells = 5;
constexpr uint32_t kFenceObject = 2, kFenceCost = 300;
constexpr uint32_t kDefenderPost = 4;

// What the preparation took out of each side's army or castle.
struct Taken {
    uint32_t horses = 0, guns = 0, cannons = 0;
};
// Amounts really removed, which can be less than the units carry. Cleared when a preparation
// starts and again when they are given back.
Taken gTaken[BATTLE_SIDE_COUNT];

BattlePresenter& P() { return BattleGetPresenter(); }

uint32_t FirstUnit(uint32_t side) { return side * BATTLE_SIDE_UNITS; }
bool IsOfficer(uint32_t o) { return OfficerIdValid(o) != 0; }

void Speak(uint32_t person, std::initializer_list<uint32_t> messages) {
    P().SpeakerOpen(person, 0);
    for (uint32_t m : messages) P().SpeakerSay(m);
    P().SpeakerClose();
}

// Soldiers of the side's units of the given types, and how many units.
struct TypeSums {
    uint32_t soldiers = 0, units = 0;
};
// Selects by type alone, over all five slots of the side; whether a unit is active is not asked.
TypeSums SumOfTypes(uint32_t side, std::initializer_list<uint32_t> types) {
    TypeSums sums;
    for (uint32_t u = FirstUnit(side); u < FirstUnit(side) + BATTLE_SIDE_UNITS; ++u) {
        if (std::find(types.begin(), types.end(), BattleUnitGetType(u)) == types.end()) continue;
        sums.soldiers += BattleUnitGetSoldiers(u);
        ++sums.units;
    }
    return sums;
}
uint32_t UnitsOfType(uint32_t side, uint32_t type) { return SumOfTypes(side, {type}).units; }

// The amount a subtraction really took (the stores do not go below 0).
uint32_t Took(uint32_t before, uint32_t after) { return before - std::min(before, after); }

// Returns a row of AutoDistributionPatterns. Random is drawn only after the condition before it
// holds, so reordering the tests would change the sequence of draws.
uint32_t ChooseAutoPattern(uint32_t side) {
    const uint32_t total = theSideMuster.total;
    if (BattleIsSiege() && side == 0) return BattleIsPlayerSide(0) && Random(3) != 0 ? 4 : 3;
    const uint32_t g = BattleSideCommander(side);
    if (IsOfficer(g)) {
        // A commander this strong gets row 1, which puts the largest share, 25 percent, in his own
        // slot 0.
        if (OfficerGetMilitary(g) >= 7) return 1;
        uint32_t n = 0, military = 0;
        for (uint32_t u = FirstUnit(side); u < FirstUnit(side) + BATTLE_SIDE_UNITS; ++u) {
            const uint32_t general = BattleUnitGetGeneral(u);
            if (!IsOfficer(general)) continue;
            ++n;
            military += OfficerGetMilitary(general);
        }
        // The average is a whole-number division: military values 4, 5 and 5 give 14 / 3 = 4,
        // below 5, so the even split is chosen unless the draw is 0.
        if (n >= 3) return military / n < 5 && Random(3) != 0 ? 2 : 0;
        return total >= 5000 && Random(3) != 0 ? 2 : 1;
    }
    if (total >= 5000 && Random(4) != 0) return 2;
    return Random(4) != 0 ? 1 : 0;
}

// Takes h of the stock when it is there.
bool TakeFrom(uint32_t& stock, uint32_t h) {
    // A slot is equipped whole or not at all: with 150 in stock, a slot of 200 takes nothing and
    // leaves the 150 for a later, smaller slot.
    if (stock < h) return false;
    stock -= h;
    return true;
}

// The first pass's type of slot s under its general.
uint32_t FirstPassType(uint32_t general, uint32_t h, uint32_t& guns, uint32_t& horses) {
    // Without a general there is no skill to follow, so guns are tried before horses.
    if (!IsOfficer(general)) {
        if (TakeFrom(guns, h)) return UNIT_MUSKET;
        return TakeFrom(horses, h) ? UNIT_CAVALRY : UNIT_FOOT;
    }
    const uint32_t t = OfficerGetHorsemanshipSkill(general), m = OfficerGetMusketrySkill(general);
    // Foot for now; the later passes of AutoOrganizeSide may still arm this slot from what is
    // left.
    if (t == 0 && m == 0) return UNIT_FOOT;
    // Equal skills favour muskets. The second choice needs some skill of its own, so a general
    // with musketry 2 and horsemanship 0 stays on foot when the guns run short.
    if (m >= t) {
        if (TakeFrom(guns, h)) return UNIT_MUSKET;
        return t > 0 && TakeFrom(horses, h) ? UNIT_CAVALRY : UNIT_FOOT;
    }
    if (TakeFrom(horses, h)) return UNIT_CAVALRY;
    return m > 0 && TakeFrom(guns, h) ? UNIT_MUSKET : UNIT_FOOT;
}

// Reads the skills of c unchecked, so the caller must have made sure that c is an officer.
bool FenceLinePossible(uint32_t a, uint32_t b, uint32_t c) {
    if (GameStateGetWeather() > 1) return false;
    if (OfficerGetMusketrySkill(c) < 2 || OfficerGetFortificationSkill(c) < 1 || OfficerGetTacticsSkill(c) < 2)
        return false;
    const uint32_t soldiersA = BattleSumActiveUnits(a, BattleUnitGetSoldiers);
    // The enemy must be strictly stronger: 3000 against 3000 is refused, 3000 against 3001 passes.
    if (soldiersA < 3000 || BattleSumActiveUnits(b, BattleUnitGetSoldiers) <= soldiersA) return false;
    const uint32_t musketsA = UnitsOfType(a, UNIT_MUSKET);
    if (musketsA < 2 || musketsA < UnitsOfType(b, UNIT_MUSKET)) return false;
    return UnitsOfType(b, UNIT_CAVALRY) >= 1 && BattleSideGetFunds(a) >= kFenceCost;
}

}  // namespace

// The order matters: the generals must stand before the units are prepared, the fence test counts
// the prepared units, and the deployment looks at the fence flag.
void BattlePrepare() {
    SetHelpContext(kHelpPreparing);
    gTaken[0] = gTaken[1] = Taken{};
    if (BattleSideIsHolding(1)) PrepareSiegeDefenders();
    PrepareSideUnits(0);
    PrepareSideUnits(1);
    SetHelpContext(BattleIsField() ? kHelpField : kHelpSiege);
    if (BattleIsField()) OfferFenceLine();
    DeployUnits();
}

void PrepareSiegeDefenders() {
    const uint32_t h = uint32_t(BattleGetSideArmy(1));
    const uint32_t count =
        QueryOfficers(QUERY_PICK_HIGHEST, HoldingGetOwnerClan(h), h, SortieCandidateScore, theSortieCandidates);
    SortSortieCandidates(count, theSortieCandidates);
    uint32_t out[BATTLE_SIDE_UNITS];
    std::fill(std::begin(out), std::end(out), BATTLE_NO_ID);
    if (count != 0) ChooseSortieCommanders(h, count, theSortieCandidates, out);
    // Writes all five slots, empty ones as BATTLE_NO_ID, so no earlier general stays on a
    // defending unit.
    for (uint32_t i = 0; i < BATTLE_SIDE_UNITS; ++i) BattleUnitSetGeneral(BATTLE_SIDE_UNITS + i, out[i]);
}

// Serves both as the filter of the officer query and as the sort key. The player is exempt from
// the mission test, and a rank beyond RANK_DAIMYO scores 0.
uint32_t SortieCandidateScore(uint32_t officer) {
    if (!IsOfficer(officer) || PersonIsDead(officer) || PersonIsEventHeld(officer) || !PersonHasAppeared(officer) ||
        PersonIsInArmy(officer))
        return 0;
    if (!IsPlayerIndex(officer) && PersonIsOnMission(officer)) return 0;
    const uint32_t rank = PersonGetRank(officer);
    return rank <= RANK_DAIMYO ? rank : 0;
}

// Equal scores may change places: A, B and C with 5, 5 and 8 end as C, B, A. With more than five
// candidates, this order helps decide who goes out.
void SortSortieCandidates(uint32_t count, uint16_t* list) {
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t j = i + 1; j < count; ++j)
            if (SortieCandidateScore(list[i]) < SortieCandidateScore(list[j])) std::swap(list[i], list[j]);
}

// The commander is the first match of daimyo, lord of the castle and deputy among the candidates,
// else the head of the list, which must therefore be sorted already.
void ChooseSortieCommanders(uint32_t holding, uint32_t count, const uint16_t* list, uint32_t* out) {
    std::fill(out, out + BATTLE_SIDE_UNITS, BATTLE_NO_ID);
    if (count == 0) return;
    const uint16_t* end = list + count;
    const uint16_t* pick = std::find_if(list, end, [](uint16_t o) { return PersonGetRank(o) == RANK_DAIMYO; });
    if (pick == end) pick = std::find(list, end, HoldingGetLord(holding));
    if (pick == end) pick = std::find(list, end, HoldingGetDeputy(holding));
    const uint32_t commander = pick == end ? list[0] : *pick;
    out[0] = commander;
    if (IsPlayerIndex(commander)) {
        P().ShowSortieBackdrop();
        EnsureGarrisonMinimum(commander, holding);
        uint32_t candidates[OFFICER_COUNT];
        // The presenter takes 32-bit ids, so the 16-bit list is widened; it must not exceed
        // OFFICER_COUNT entries.
        std::copy(list, end, candidates);
        uint32_t* sortie = theSideMuster.sortie;
        std::fill(sortie, sortie + BATTLE_SIDE_UNITS, BATTLE_NO_ID);
        sortie[0] = commander;
        // The slots are preset with the commander alone, which is the sortie that stands if the
        // presenter leaves them untouched.
        P().ChooseSortie(count, candidates, sortie);
        for (uint32_t i = 0; i < BATTLE_SIDE_UNITS; ++i) out[i] = IsOfficer(sortie[i]) ? sortie[i] : BATTLE_NO_ID;
    } else {
        EnsureGarrisonMinimum(commander, holding);
        // True while the player, officer 0, is a candidate whom the loop below has not yet placed.
        bool playerLeft = std::find(list, end, 0) != end;
        uint32_t next = 1;
        for (const uint16_t* o = list; o != end && next < BATTLE_SIDE_UNITS; ++o) {
            if (*o == commander) continue;
            if (IsPlayerIndex(*o)) playerLeft = false;
            out[next++] = *o;
        }
        // The player is still unplaced only if the loop stopped with five slots filled. Then next
        // is 5, the index becomes 4, and he replaces the last general picked.
        if (playerLeft) out[std::min(next, BATTLE_SIDE_UNITS - 1)] = 0;
    }
    // Marked only once the list is final, so a general displaced by the player is not left marked
    // as in an army.
    for (uint32_t i = 0; i < BATTLE_SIDE_UNITS; ++i)
        if (IsOfficer(out[i])) PersonSetInArmy(out[i], 1);
}

void EnsureGarrisonMinimum(uint32_t commander, uint32_t holding) {
    // A large enough garrison returns before the message and before the random draw.
    if (HoldingGetSoldiers(holding) >= kMinimumSoldiers) return;
    if (IsPlayerIndex(commander)) Speak(commander, {kMsgGarrisonLow, kMsgGarrisonRefilled});
    HoldingSetSoldiers(holding, kMinimumSoldiers + Random(11));
}

// Loads the side's stock into the muster, lets OrganizeSide fill soldiers and types, then copies
// the result to the units and charges the equipment to the army or castle.
void PrepareSideUnits(uint32_t side) {
    SideMuster& m = theSideMuster;
    const bool holding = BattleSideIsHolding(side) != 0;
    const uint32_t id = uint32_t(BattleGetSideArmy(side));
    const uint32_t soldiers = holding ? HoldingGetSoldiers(id) : ArmyGetTroops(id);
    m.horses = holding ? HoldingGetHorses(id) : ArmyGetHorses(id);
    m.guns = holding ? HoldingGetGuns(id) : ArmyGetGuns(id);
    m.morale = holding ? HoldingGetMoraleValue(id) : ArmyGetMorale(id);
    m.fatigue = holding ? HoldingGetFatigue(id) : ArmyGetFatigue(id);
    // An army of 12 fights as 20 here; the army's own count is not changed.
    m.total = std::max(kMinimumSoldiers, soldiers);
    std::fill(std::begin(m.soldiers), std::end(m.soldiers), 0);
    std::fill(std::begin(m.types), std::end(m.types), uint32_t(UNIT_FOOT));
    m.cannons = 0;

    OrganizeSide(side);

    for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s) {
        const uint32_t u = FirstUnit(side) + s;
        BattleUnitSetStartSoldiers(u, m.soldiers[s]);
        BattleUnitSetSoldiers(u, m.soldiers[s]);
        BattleUnitSetType(u, m.types[s]);
        const uint32_t g = BattleUnitGetGeneral(u);
        uint32_t bonus = 0;
        // Military plus charm below 10 adds 0 or 1 to morale, otherwise 1 to 3; a slot without an
        // officer adds nothing and draws nothing.
        if (IsOfficer(g)) bonus = OfficerGetMilitary(g) + OfficerGetCharm(g) < 10 ? Random(2) : Random(3) + 1;
        // Morale 98 with a bonus of 3 stops at 99.
        BattleUnitSetMorale(u, std::min(99u, m.morale + bonus));
        BattleUnitSetFatigue(u, m.fatigue);
        BattleUnitSetStatus(u, UNIT_READY);
        BattleUnitSetMerit(u, 0);
    }

    // The survivors bring the equipment back at the write-back.
    const uint32_t horses = SumOfTypes(side, {UNIT_CAVALRY}).soldiers;
    // Cannon crews are charged one gun per soldier, like musket units; the cannons themselves are
    // counted per unit further down.
    const uint32_t guns = SumOfTypes(side, {UNIT_MUSKET, UNIT_CANNON}).soldiers;
    Taken& taken = gTaken[side];
    if (holding) {
        const uint32_t h0 = HoldingGetHorses(id), g0 = HoldingGetGuns(id);
        // The stock was read before the subtraction: with 100 horses there and 150 asked for, 100
        // is recorded, so giving back cannot create horses.
        taken.horses = Took(h0, HoldingSubHorses(id, horses));
        taken.guns = Took(g0, HoldingSubGuns(id, guns));
    } else {
        const uint32_t h0 = ArmyGetHorses(id), g0 = ArmyGetGuns(id), c0 = ArmyGetCannons(id);
        taken.horses = Took(h0, ArmySubHorses(id, horses));
        taken.guns = Took(g0, ArmySubGuns(id, guns));
        taken.cannons = Took(c0, ArmySubCannons(id, UnitsOfType(side, UNIT_CANNON)));
    }
}

void OrganizeSide(uint32_t side) {
    // Role 0 arranges the side by hand. Any other role gets the automatic split, and role 1 is
    // then shown the result.
    if (BattlePlayerRole(side) == 0)
        RunPlayerOrganizeScreen(side);
    else
        AutoOrganizeSide(side, AUTO_PATTERN_CHOOSE);
}

void AutoOrganizeSide(uint32_t side, uint32_t pattern) {
    SideMuster& m = theSideMuster;
    if (pattern == AUTO_PATTERN_CHOOSE) pattern = ChooseAutoPattern(side);
    // Any row number past the table falls back to row 2, the even split.
    if (pattern >= AUTO_PATTERN_CHOOSE) pattern = 2;

    uint32_t given = 0;
    for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s) {
        m.soldiers[s] = std::max(1u, m.total * AutoDistributionPatterns[pattern][s] / 100);
        given += m.soldiers[s];
    }
    // Rounding leftovers go to slot 0: 1003 soldiers in row 0 give 220, 220, 200, 180 and 180, and
    // the missing 3 make slot 0 223. The minimum stops the unsigned difference from wrapping if
    // the slots exceed the total.
    m.soldiers[0] += m.total - std::min(m.total, given);

    // Working copies, so the muster keeps the full stock while the slots use it up.
    uint32_t guns = m.guns, horses = m.horses;
    for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s)
        m.types[s] = FirstPassType(BattleUnitGetGeneral(FirstUnit(side) + s), m.soldiers[s], guns, horses);
    // From here on skill no longer counts: remaining guns, then remaining horses, go to any foot
    // slot they can equip whole.
    for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s)
        if (m.types[s] == UNIT_FOOT && TakeFrom(guns, m.soldiers[s])) m.types[s] = UNIT_MUSKET;
    for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s)
        if (m.types[s] == UNIT_FOOT && TakeFrom(horses, m.soldiers[s])) m.types[s] = UNIT_CAVALRY;

    if (BattlePlayerRole(side) == 1) RunViewOrganizeScreen(side);
}

void OfferFenceLine() {
    const uint32_t a = BattlePlayerSide(), b = BattleEnemySide(), c = BattleSideCommander(a);
    if (!IsOfficer(c)) return;
    const bool fatal = GameStateIsDefeatFatal() != 0;
    // Comes before the test below, so weather cannot rule the fence out in a battle whose defeat
    // is fatal; the change stays even if no fence is built.
    if (fatal) GameStateSetWeather(0);
    if (!FenceLinePossible(a, b, c)) return;
    if (IsPlayerIndex(c)) {
        Speak(c, {kMsgFenceProposal});
        P().NarrationOpen();
        P().NarrationSay(kMsgFenceQuestion);
        const bool yes = P().AskYesNo(1) != 0;
        if (!yes) P().NarrationSay(kMsgFenceDeclined);
        P().NarrationClose();
        if (!yes) return;
    } else {
        // A commander other than the player decides alone: certain when defeat is fatal, otherwise
        // only on a draw of 0.
        if (!fatal && Random(3) != 0) return;
        Speak(c, {kMsgFenceBuilt});
    }
    // DeployUnits reads this flag to pick the start rows on either side of the fence.
    BattleSetFlagBits(BATTLE_FLAG_FENCE, 1);
    for (int x = 0; x < kFenceCells; ++x) BattleCellSetObject(BattleCellAt(x, kFenceRow), kFenceObject);
    BattleSideSpendFunds(a, kFenceCost);
}

void DeployUnits() {
    if (BattleIsField()) {
        const uint32_t fence = BattleHasFlags(BATTLE_FLAG_FENCE) ? 2 : 0;
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) {
            const bool mine = BattleUnitOnPlayerSide(u) != 0;
            // Groups 0 and 1 are the open field, 2 and 3 the fence. Unit 7 on the other side
            // behind a fence uses group 3, slot 2: cell (1, 4).
            BattleUnitSetCell(u, FieldDeployCells[fence + (mine ? 0 : 1)][u % BATTLE_SIDE_UNITS]);
            BattleUnitSetFacing(u, mine ? 0 : 2);
        }
        return;
    }
    // Attackers each get their own point, while all five defenders start together on one post with
    // one facing.
    for (uint32_t u = 0; u < BATTLE_SIDE_UNITS; ++u) {
        BattleUnitSetCell(u, BattleMapAttackerPoint(u));
        BattleUnitSetFacing(u, BattleMapAttackerFacing(u));
        BattleUnitSetCell(BATTLE_SIDE_UNITS + u, BattleMapDefenderPoint(kDefenderPost));
        BattleUnitSetFacing(BATTLE_SIDE_UNITS + u, BattleMapDefenderFacing(kDefenderPost));
    }
}

void BattleGiveBackEquipment() {
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) {
        const uint32_t id = uint32_t(BattleGetSideArmy(side));
        const Taken taken = gTaken[side];
        // Cleared before the amounts are added, so a second call gives back zero. The sides must
        // still name the same armies or castle as during the preparation.
        gTaken[side] = Taken{};
        if (BattleSideIsHolding(side)) {
            HoldingAddHorses(id, taken.horses);
            HoldingAddGuns(id, taken.guns);
        } else {
            ArmyAddHorses(id, taken.horses);
            ArmyAddGuns(id, taken.guns);
            ArmyAddCannons(id, taken.cannons);
        }
    }
}
