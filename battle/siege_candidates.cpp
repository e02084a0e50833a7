// The conditions under which the siege commands are offered, and the units
// each command may send.
#include "battle/battle_formulas.h"
#include "battle/battle_grid.h"
#include "battle/battle_map.h"
#include "battle/battle_records.h"
#include "battle/siege_commands.h"
#include "battle/unit_lists.h"
#include "world/officer.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kRepairFunds = 300, kDeviceFunds = 100, kWatchtowerFundsPerUnit = 100;
// The watchtower can first be started at this map stage.
constexpr uint32_t kFloodStage = 3;

// The active units of side that keep holds for, into out (may be null).
template <typename Keep>
uint32_t SideUnits(uint32_t side, uint32_t* out, Keep keep) {
    // A null out asks for the count alone, but the filter still needs somewhere to write, hence
    // scratch. A caller's out needs room for BATTLE_UNIT_COUNT entries.
    uint32_t active[BATTLE_UNIT_COUNT], scratch[BATTLE_UNIT_COUNT];
    const uint32_t n = BattleListActiveUnits(side, active);
    return SelectUnits(n, active, out != nullptr ? out : scratch, keep);
}

// The active units of side whose general is a valid officer passing skills.
template <typename Skills>
uint32_t LedUnits(uint32_t side, uint32_t* out, Skills skills) {
    return SideUnits(side, out, [&](uint32_t unit) {
        // The id is tested first, so skills never receives BATTLE_NO_ID.
        const uint32_t g = BattleUnitOfficer(unit);
        return g != BATTLE_NO_ID && skills(g);
    });
}

// The garrison's units at the keep whose general has fortification of at least 1 and the scheming
// asked for. It filters twice, by general into active and then by position into out. The wrappers
// below pass scheming 0 for repairs, 1 for devices and 2 for traps, so a unit fit for a trap is
// fit for the others too.
uint32_t OnKeep(uint32_t* out, uint32_t scheming) {
    uint32_t active[BATTLE_UNIT_COUNT], scratch[BATTLE_UNIT_COUNT];
    const uint32_t n = LedUnits(1, active, [&](uint32_t g) {
        return OfficerGetFortificationSkill(g) >= 1 && OfficerGetSchemingSkill(g) >= scheming;
    });
    return SelectUnits(n, active, out != nullptr ? out : scratch, BattleUnitAtKeep);
}

bool OnEncirclementPoint(uint32_t unit) {
    const BattleCell cell = BattleUnitGetCell(unit);
    for (uint32_t i = 0; i < BATTLE_POINTS; ++i) {
        const BattleCell point = BattleMapEnclosePoint(i);
        // An invalid point is ruled out first, so that a unit without a valid cell cannot match
        // it.
        if (BattleCellValid(point) && point == cell) return true;
    }
    return false;
}

bool DevicesClear(uint32_t bits) { return (BattleGetFlags() & bits) == 0; }

// The besiegers' commander in chief, or the player's aide when the player
// commands without scheming and the aide leads a unit of his own.
uint32_t RaidLeader() {
    const uint32_t commander = BattleSideCommander(0);
    if (commander != kPlayer || OfficerGetSchemingSkill(kPlayer) >= 1) return commander;
    const uint32_t aide = PlayerStateGetAide();
    if (!OfficerIdValid(aide)) return commander;
    // An aide without an active unit cannot stand in. The index is range-checked before
    // BattleUnitIsActive uses it.
    const uint32_t unit = BattleUnitOfGeneral(aide);
    return unit < BATTLE_UNIT_COUNT && BattleUnitIsActive(unit) ? aide : commander;
}

}  // namespace

uint32_t SiegeRepairUnits(uint32_t* out) { return OnKeep(out, 0); }
uint32_t SiegeDeviceUnits(uint32_t* out) { return OnKeep(out, 1); }
uint32_t SiegeTrapUnits(uint32_t* out) { return OnKeep(out, 2); }

uint32_t SiegeEnvoyUnits(uint32_t* out) {
    return LedUnits(0, out,
                    [](uint32_t g) { return OfficerGetEtiquetteSkill(g) >= 1 || OfficerGetEloquenceSkill(g) >= 1; });
}

uint32_t SiegeRaidUnits(uint32_t* out) {
    // Flooding does not count here, although it does for a demand for surrender.
    if (SiegeEncirclementState() != SIEGE_ENCIRCLED) return 0;
    return SideUnits(0, out, OnEncirclementPoint);
}

uint32_t SiegeNinjaUnits(uint32_t* out) {
    return LedUnits(0, out, [](uint32_t g) { return OfficerGetNinjutsuSkill(g) >= 1; });
}

uint32_t SiegeArsonUnits(uint32_t* out) {
    return LedUnits(0, out,
                    [](uint32_t g) { return OfficerGetNinjutsuSkill(g) >= 1 && OfficerGetSchemingSkill(g) >= 1; });
}

uint32_t SiegeCanDemandSurrender() {
    const uint32_t state = SiegeEncirclementState();
    return !BattleIsNight() && (state == SIEGE_ENCIRCLED || state == SIEGE_FLOODED) && SiegeEnvoyUnits(nullptr) != 0;
}

uint32_t SiegeCanSurpriseAttack() {
    if (!BattleIsNight() || !BattleDefendersAllAtKeep()) return 0;
    // RaidLeader may return an invalid commander, or one without scheming when nobody can replace
    // him, so both are tested here.
    const uint32_t leader = RaidLeader();
    return OfficerIdValid(leader) && OfficerGetSchemingSkill(leader) >= 1;
}

uint32_t SiegeAiCanRepair() {
    return BattleSideGetFunds(1) >= kRepairFunds && BattleGetCastleDefence() < BattleCastleDefenceCap() &&
           SiegeRepairUnits(nullptr) != 0;
}

uint32_t SiegeAiCanSetDevice() {
    return BattleSideGetFunds(1) >= kDeviceFunds && (SiegeCanDropRocks() || SiegeCanSneakBack() || SiegeCanSetTrap());
}

uint32_t SiegeCanDropRocks() {
    // Rockfall and trap exclude each other, since either flag blocks both. Sneaking back tests
    // only its own flag and can accompany either.
    return DevicesClear(BATTLE_FLAG_ROCKFALL | BATTLE_FLAG_TRAP) && SiegeDeviceUnits(nullptr) != 0;
}
uint32_t SiegeCanSneakBack() { return DevicesClear(BATTLE_FLAG_SNEAK_BACK) && SiegeDeviceUnits(nullptr) != 0; }
uint32_t SiegeCanSetTrap() {
    return DevicesClear(BATTLE_FLAG_ROCKFALL | BATTLE_FLAG_TRAP) && SiegeTrapUnits(nullptr) != 0;
}

uint32_t SiegeCanBuildWatchtower() {
    // Once the flag is set, neither stage nor funds matter. Before that, 4 active besieging units
    // need 400 funds.
    if (BattleHasFlags(BATTLE_FLAG_WATCHTOWER)) return 1;
    const uint32_t units = BattleListActiveUnits(0, nullptr);
    return BattleMapGetStage() >= kFloodStage && BattleSideGetFunds(0) >= kWatchtowerFundsPerUnit * units;
}
