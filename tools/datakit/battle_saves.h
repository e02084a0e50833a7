// Games saved as a battle begins, for a look at every battle screen: the
// player's army before a castle of another clan, laying siege to it or
// meeting that clan's army in the field, commanding or serving under his
// clan's general; and his own castle besieged by another clan's army, its
// garrison commanded by him or by the castle's lord.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/datakit/world_gen.h"

namespace datakit {

enum class BattleSave : uint32_t {
    kSiege = 0,      // the player's army of 3,000 besieges the nearest castle of another clan
    kField = 1,      // the same army meets 2,500 of that clan beside the castle
    kSiegeFree = 2,  // the siege in the free scenario
    // The clan's second castle, its lord the player, besieged by the army of
    // the nearest other clan: he chooses its generals and commands.
    kDefend = 3,
    // The clan head's seat besieged: the player, a general living there, serves under the head.
    kDefendServe = 4,
    // The player serves under his clan's general in the field against the
    // brave officer 118 leading no general of his army's clan; the player's
    // aide, of tactics 3 and ninjutsu, leads a unit.
    kFieldServe = 5,
    // The free scenario's field battle, the player commanding, the wheel
    // formation unlocked (story value 32), the same enemy and aide.
    kFieldWheel = 6,
    // The nearest floodable castle of another clan besieged, a flood general,
    // an envoy and a ninja in the army, the player's aide leading a unit
    // (tactics 3, musketry 3) and two cannons.
    kSiegeFlood = 7,
    // A castle held by a commander no demand to surrender moves, short of rice and funds.
    kSiegeStubborn = 8,
    // The free scenario's siege of the castle of person 14, who never surrenders there.
    kSiegeStubbornFree = 9,
};
inline constexpr uint32_t kBattleSaveCount = 10;
inline constexpr uint32_t kBattleSaveTroops = 3000;
inline constexpr uint32_t kBattleSaveEnemyArmy = 6;
inline constexpr uint32_t kBattleSaveEnemyTroops = 2500;
// The garrison short of supplies (kSiegeStubborn).
inline constexpr uint32_t kBattleSaveShortSoldiers = 1200;
inline constexpr uint32_t kBattleSaveShortRice = 120;
inline constexpr uint32_t kBattleSaveShortFunds = 60;
// The war funds of the flood siege's army, enough for the works, and its cannons.
inline constexpr uint32_t kBattleSaveFloodFunds = 8000;
inline constexpr uint32_t kBattleSaveFloodCannons = 2;
// The field enemy's commander in kFieldServe and kFieldWheel.
inline constexpr uint32_t kBattleSaveTacticianGeneral = 118;

std::vector<uint8_t> BattleSaveImage(BattleSave which, uint32_t seed = kDefaultSeed);

// The flood siege's save (kSiegeFlood) with its world, armies and player
// block changed by `vary` before they are written.
using BattleSaveVariation = std::function<void(ScenarioWorld& w, TableImage& armies, TableImage& player)>;
std::vector<uint8_t> FloodSiegeSaveImage(const BattleSaveVariation& vary, uint32_t seed = kDefaultSeed);
// The start the battle saves share, for saves of other sets: the player's
// army of kBattleSaveTroops beside holding `target` in the historical
// scenario; `edit` changes the world, the game state and the armies before
// the image is made (the country's map at hand).
using BattleSaveEdit = std::function<void(const StaticWorld&, ScenarioWorld&, TableImage& game, TableImage& armies)>;
std::vector<uint8_t> BattleSaveBefore(uint32_t target, uint32_t seed, const BattleSaveEdit& edit);
// A skill of an officer (its number in the skill word) raised to at least `level`.
void RaiseOfficerSkill(ScenarioWorld& w, uint32_t officer, uint32_t skill, uint32_t level);

}  // namespace datakit
