// The battle harness: armies raised from the clans of the generated world
// the way the clans raise them, handed to the battle records the way the
// map leaves them, and the phase machine run to its end AI against AI.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_map.h"
#include "battle/battle_records.h"
#include "battle/battle_scene.h"
#include "simulation/clan_turn.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/map_grid.h"
#include "world/officer.h"
#include "world/person.h"

namespace battle_harness {

// The seat of a clan: its head's residence when the clan owns it; else 200.
inline uint32_t SeatOf(uint32_t clan) {
    const uint32_t head = ClanGetHead(clan);
    if (!OfficerIdValid(head)) return HOLDING_COUNT;
    const uint32_t seat = OfficerGetResidence(head);
    return HoldingIdValid(seat) && HoldingGetOwnerClan(seat) == clan ? seat : HOLDING_COUNT;
}

// The clans that can raise an army now: a seat with soldiers and no army on
// it, and a head who is not the player and leads no army.
inline std::vector<uint32_t> ArmedClans() {
    std::vector<uint32_t> clans;
    for (uint32_t c = 0; c < CLAN_COUNT; ++c) {
        const uint32_t seat = SeatOf(c), head = ClanGetHead(c);
        if (!HoldingIdValid(seat) || head == 0 || OfficerGetClan(0) == c || HoldingGetSoldiers(seat) < 300) continue;
        if (PersonIsInArmy(head) || PersonIsEventHeld(head)) continue;
        if (ArmyIdValid(ArmyGridGet(HoldingGetMapX(seat), HoldingGetMapY(seat)))) continue;
        clans.push_back(c);
    }
    return clans;
}

// Raises army record a of the clan from its seat against the holding, as
// the clan's own war order does; false when the clan cannot.
inline bool Raise(uint32_t a, uint32_t clan, uint32_t target) {
    const uint32_t seat = SeatOf(clan);
    if (!HoldingIdValid(seat) || ArmyIsActive(a)) return false;
    RaiseArmyFrom(ClanGetHead(clan), seat, a, target, false);
    return ArmyIsActive(a) && ArmyHasTroops(a);
}

// Raises army 0, the player's, from his residence against the holding as
// its commander, its other four generals from his clan wherever they live,
// with the troops given in full spirit; false when he cannot.
inline bool RaisePlayers(uint32_t target, uint32_t troops) {
    const uint32_t home = OfficerGetResidence(0);
    if (!HoldingIdValid(home) || HoldingGetOwnerClan(home) != OfficerGetClan(0) || ArmyIsActive(0) || PersonIsInArmy(0))
        return false;
    RaiseArmyFrom(0, home, 0, target, false);
    uint32_t slot = 1;
    while (slot < ARMY_COMMANDER_SLOTS && OfficerIdValid(ArmyGetCommander(0, slot))) ++slot;
    for (uint32_t o = 1; o < OFFICER_COUNT && slot < ARMY_COMMANDER_SLOTS; ++o) {
        if (OfficerGetClan(o) != OfficerGetClan(0) || o == ClanGetHead(OfficerGetClan(0)) ||
            PersonGetRank(o) > RANK_PROVINCE_LORD || PersonIsInArmy(o) || PersonIsOnMission(o) ||
            PersonIsEventHeld(o) || PersonIsDead(o) || !PersonHasAppeared(o))
            continue;
        ArmySetCommander(0, slot++, o);
        PersonSetInArmy(o, 1);
    }
    ArmySetTroops(0, troops);
    ArmySetMorale(0, 95);
    ArmySetTraining(0, 80);
    ArmySetFatigue(0, 0);
    ArmySetRice(0, troops);
    ArmySetFunds(0, 5000);
    return ArmyIsActive(0) && ArmyHasTroops(0);
}

// Moves an army to a land cell of the field kind that no army holds.
inline bool MoveToFieldKind(uint32_t a, uint32_t kind) {
    for (uint32_t y = 0; y < MAP_HEIGHT; ++y)
        for (uint32_t x = 0; x < MAP_WIDTH; ++x) {
            if (MapGridGetProvince(x, y) >= 64 || MapGridGetFieldKind(x, y) != kind) continue;
            if (ArmyGridGet(x, y) != 255) continue;
            ArmySetX(a, x);
            ArmySetY(a, y);
            return true;
        }
    return false;
}

// The two armies in a clash as the map leaves them: a attacks, d is attacked.
inline void Clash(uint32_t a, uint32_t d) {
    ArmySetPhase(a, 1);
    ArmySetTargetHolding(a, d);
    ArmySetChasingArmy(a, 0);
    ArmySetPhase(d, 1);
    ArmySetTargetHolding(d, a);
    ArmySetChasingArmy(d, 1);
}

inline void Besiege(uint32_t a, uint32_t h) {
    ArmySetPhase(a, 2);
    ArmySetTargetHolding(a, h);
    ArmySetChasingArmy(a, 0);
    HoldingSetInBattle(h, 1);
}

// Fills the records and runs the phase machine to phase 0 in the battle
// scene; returns the number of phase steps.
inline uint32_t Run(uint32_t mode, uint32_t a, uint32_t d) {
    GameStateSetPlace(SCENE_BATTLE);
    GameStateSetScene(SCENE_BATTLE);
    BattleFillSides(mode, a, d);
    uint32_t steps = 0;
    do {
        BattleRunPhase();
        ++steps;
    } while (!BattlePhaseIs(BATTLE_PHASE_NONE) && steps < 200);
    return steps;
}

// A line of what a battle became, for the transcripts.
inline std::string Summary(uint32_t a, uint32_t d) {
    return "battle mode " + std::to_string(BattleIsSiege()) + " set " + std::to_string(BattleMapGetSet()) + " day " +
           std::to_string(BattleGetDay()) + " result " + std::to_string(BattleGetResult()) + " marks " +
           std::to_string(ArmyGetEngagement(a)) + "/" + std::to_string(BattleIsSiege() ? 0 : ArmyGetEngagement(d)) +
           " date " + std::to_string(GameStateGetYearIndex()) + "." + std::to_string(GameStateGetMonth()) + "." +
           std::to_string(GameStateGetDay());
}

}  // namespace battle_harness
