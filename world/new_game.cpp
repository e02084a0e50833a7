/*
 * Builds the starting world of a new game in steps that depend on their order. LoadScenarioWorld
 * copies the tables, reads the static and then the scenario files, and on failure puts the copies
 * back; on success it stores the mode and names and calls ResetWorldState. ApplyCharacterType and
 * SetStartDateAndPlace then work on what was loaded, reading the mode back from the game state.
 * SetStartDateAndPlace has to follow the reset, which would otherwise wipe the host, the story
 * flags and army 0 it sets up.
 */
#include "world/new_game.h"

#include <cstring>
#include <span>
#include <vector>

#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/map_grid.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/town_layout.h"
#include "world/world_hooks.h"

// Optional callbacks into other parts of the program. Each use here tests the entry for null
// first, so a hook left null only drops its own step.
WorldHooks theWorldHooks;

// Indexed by the same row as kCharacterTypes, so the two lists must keep the same order: row 0
// pairs "智将型" with {9, 8}.
const char* const CharacterTypeNames[CHARACTER_TYPE_COUNT] = {"智将型", "英雄型", "迷糊型"};

namespace {

constexpr uint32_t NONE8 = 255;
constexpr uint32_t START_MONEY_UNITS = 10;  // 1,000 文
constexpr uint32_t START_LORD_TRUST = 10;
constexpr uint32_t START_HEALTH = 200;
constexpr uint32_t START_PRICE_INTEL = 3;
constexpr uint32_t SKILL_PROGRESS_BYTES = 12;
constexpr uint32_t RESERVED_COUNTERS = 3;

// Abilities of each character type: domestic and diplomacy, military and charm.
struct CharacterType {
    uint8_t civil;
    uint8_t martial;
};
constexpr CharacterType kCharacterTypes[CHARACTER_TYPE_COUNT] = {{9, 8}, {8, 9}, {5, 5}};

// Lets ResetWorldState run its hooks in a fixed order even when some of them are not set.
void Call(void (*hook)()) {
    if (hook != nullptr) hook();
}

// Every table a new game writes, saved whole so a failed load can put it back.
class WorldSnapshot {
public:
    // Copies the tables as they are at this moment, so the object has to be built before the first
    // file is read.
    WorldSnapshot() {
        for (auto table : kTables) {
            std::span<uint8_t> bytes = table();
            images_.emplace_back(bytes.begin(), bytes.end());
        }
    }
    // Writes the images back in place. Image i belongs to kTables[i], and the copy length is that
    // of the image, so a table must not shrink between the constructor and this call.
    void Restore() const {
        for (size_t i = 0; i < std::size(kTables); ++i)
            std::memcpy(kTables[i]().data(), images_[i].data(), images_[i].size());
    }

private:
    // Both loops walk this list, which keeps tables and images paired. A table that loading writes
    // but that is absent here would stay half changed after a failed load.
    static constexpr std::span<uint8_t> (*kTables[])() = {
        GameStateBytes,        PlayerStateBytes,  ProvinceTableBytes,   TownLayoutTableBytes,
        MissionKindTableBytes, MapGridBytes,      ClanTableBytes,       HoldingTableBytes,
        PersonTableBytes,      OfficerTableBytes, CourtTitleTableBytes, ItemTableBytes,
    };
    std::vector<std::vector<uint8_t>> images_;
};

void ResetGameStateCounters() {
    GameStateSetPlayMinutes(0);
    GameStateClearPresentSlots();
    for (uint32_t p = 0; p < GAME_STATE_PLACES; ++p) GameStateSetPlaceClosed(p, 0);
    // Flags 107 to 109 are cleared here too, so SetStartDateAndPlace can only set them after the
    // reset.
    for (uint32_t n = 0; n < GAME_STATE_STORY_FLAGS; ++n) GameStateSetStoryFlag(n, 0);
    for (uint32_t n = 0; n < GAME_STATE_STORY_VALUES; ++n) GameStateSetStoryValue(n, 0);
    GameStateClearEventStates();
    GameStateSetChapter(0);
    GameStateSetSubChapter(0);
    GameStateSetWeather(0);
}

// Work phase and switch bits 3-11 and 13; bits 12, 14 and 15 keep their values.
void ResetSwitchWord() {
    GameStateSetWorkPhase(WORK_PHASE_NONE);
    GameStateSetGreetingOff(0);
    GameStateSetLongStayBlocked(0);
    GameStateSetPromotionNewsPending(0);
    GameStateSetKeeperMenuOff(0);
    GameStateSetArmyEncounterOff(0);
    GameStateSetDefeatFatal(0);
    GameStateSetSpareFlag(0);
    GameStateSetEventMusic(0);
    GameStateSetEventAmbient(0);
    GameStateSetNoExpeditionOrders(0);
}

void ResetPlayerState() {
    PlayerStateSetMoney(START_MONEY_UNITS);
    PlayerStateSetTreasury(0);
    for (uint32_t s = 0; s < SKILL_PROGRESS_BYTES; ++s) PlayerStateSetSkillProgress(s, 0);
    for (uint32_t i = 0; i < RESERVED_COUNTERS; ++i) PlayerStateSetCounter(i, 0);
    PlayerStateSetResidenceGrade(0);
    PlayerStateSetLordTrust(START_LORD_TRUST);
    PlayerStateSetAide(NONE8);
    PlayerStateSetHealth(START_HEALTH);
    PlayerStateSetLessonFee(0);
}

// Mode 1 writes just the first pair of names; the second pair keeps its contents.
void SetScenarioNames(uint32_t mode) {
    if (mode == 0) {
        PlayerStateSetFamilyName("");
        PlayerStateSetGivenName("苇之助");
        PlayerStateSetSecondFamilyName("");
        PlayerStateSetSecondGivenName("小梅");
    } else {
        PlayerStateSetFamilyName("雁部");
        PlayerStateSetGivenName("昌武");
    }
}

}  // namespace

void ResetWorldState(uint32_t withOptions) {
    ArmyGridClear();
    Call(theWorldHooks.mapClearSavedMode);
    Call(theWorldHooks.mapTileCacheReset);
    Call(theWorldHooks.resolvePendingArmy);

    ResetGameStateCounters();
    // With withOptions 0 the settings are left as they are, not switched off, so loading a
    // scenario does not override the player's choices.
    if (withOptions != 0) {
        GameStateSetRefreshOn(1);
        GameStateSetMusicOn(1);
        GameStateSetSoundOn(1);
        GameStateSetBattleAnimNormal(1);
        GameStateSetNinjaReportDetailed(1);
    }
    ResetSwitchWord();

    GameStateSetForcedEvent(NONE8);
    GameStateSetDutyCountdown(NONE8);
    GameStateSetWorkDaysLeft(0);
    GameStateSetEventDays(NONE8);
    GameStateSetDestinationKind(NONE8);
    GameStateSetDestinationPerson(NONE8);
    GameStateSetHost(NONE8);
    GameStateSetEventHolding(NONE8);

    ResetPlayerState();

    // Disbands just the armies in use. In mode 1 SetStartDateAndPlace fills army 0 afterwards; run
    // the other way round, the player's new party could be disbanded again.
    for (uint32_t a = 0; a < ARMY_COUNT; ++a)
        if (ArmyIsActive(a)) ArmyDisband(a);
}

WorldFileResult LoadScenarioWorld(uint32_t mode) {
    // Any mode but 0 and 1 is turned away before a table is copied or a file read; the result then
    // carries a null pointer in place of a file name.
    if (mode > 1) return WorldFileResult{WorldFileStatus::kMissing, nullptr};
    WorldSnapshot before;
    WorldFileResult result = LoadStaticWorldFiles();
    // Replaces the first result, so the caller sees the outcome of the step that failed or, if
    // none did, of the last one.
    if (result.ok()) result = LoadScenarioWorldFiles(mode);
    if (!result.ok()) {
        before.Restore();
        return result;
    }
    GameStateSetMode(mode);
    SetScenarioNames(mode);
    if (theWorldHooks.loadEventFileHeader != nullptr) theWorldHooks.loadEventFileHeader();
    // Runs last so that run-time values which came in with the files are cleared. The mode and
    // names just stored survive, as the reset does not touch them.
    ResetWorldState(0);
    return result;
}

// Never more than the rows of kCharacterTypes, which is what keeps the index in ApplyCharacterType
// inside the table.
uint32_t CharacterTypeCount() { return GameStateGetMode() == 0 ? 3 : 2; }

// Row 1, for example, gives officer 0 domestic and diplomacy 8, military and charm 9. Row 2 is
// accepted in mode 0 and refused with 0 in mode 1.
uint32_t ApplyCharacterType(uint32_t row) {
    if (row >= CharacterTypeCount()) return 0;
    const CharacterType& type = kCharacterTypes[row];
    OfficerSetDomestic(0, type.civil);
    OfficerSetDiplomacy(0, type.civil);
    OfficerSetMilitary(0, type.martial);
    OfficerSetCharm(0, type.martial);
    // In mode 1 the skill levels stay as the loaded officer table has them.
    if (GameStateGetMode() == 0)
        for (uint32_t s = 0; s < SKILL_COUNT; ++s) OfficerSetSkill(0, s, 0);
    return 1;
}

GameDate ScenarioStartDate(uint32_t mode) { return mode == 0 ? GameDate{0, 7, 0} : GameDate{16, 11, 19}; }

// Needs the mode, the officer table and the holding table in place, since the province, home and
// clan are derived from officer 0's residence.
void SetStartDateAndPlace() {
    const GameDate start = ScenarioStartDate(GameStateGetMode());
    GameStateSetYearIndex(start.yearIndex);
    GameStateSetMonth(start.month);
    GameStateSetDay(start.day);
    if (GameStateGetMode() == 0) {
        // Replaces the NONE8 that ResetWorldState left as host.
        GameStateSetHost(START_HOST_MODE0);
        GameStateSetCurrentTown(START_TOWN_MODE0);
        GameStateSetLastTown(START_TOWN_MODE0);
        GameStateSetPlace(SCENE_SAMURAI_RESIDENCE);
        GameStateSetScene(SCENE_SAMURAI_RESIDENCE);
        const uint32_t province = OfficerGetResidenceProvince(0);
        ProvinceSetRicePriceIntel(province, START_PRICE_INTEL);
        ProvinceSetHorsePriceIntel(province, START_PRICE_INTEL);
        GameStateSetStoryFlag(107, 1);
        GameStateSetStoryFlag(108, 1);
        GameStateSetStoryFlag(109, 1);
    } else {
        // This start is on the map and not in a town, so both town fields are set to NONE8.
        GameStateSetCurrentTown(NONE8);
        GameStateSetLastTown(NONE8);
        GameStateSetPlace(SCENE_MAP);
        GameStateSetScene(SCENE_MAP);
        // From here army 0 is set up as the player's party: person 0 commands it and is also
        // flagged as being in an army, two records that have to agree.
        ArmySetTroops(0, 0);
        ArmySetCommander(0, 0, 0);
        PersonSetInArmy(0, 1);
        // Not the clan of the last game's party: the player's, or for a
        // masterless player that of the holding his party calls home.
        const uint32_t clan = OfficerGetClan(0);
        ArmySetClan(0, ClanIdValid(clan) ? clan : HoldingGetOwnerClan(OfficerGetResidence(0)));
        ArmySetX(0, START_ARMY_X_MODE1);
        ArmySetY(0, START_ARMY_Y_MODE1);
        ArmySetOrderKind(0, ARMY_ORDER_WAIT);
        ArmySetHomeHolding(0, OfficerGetResidence(0));
        GameStateSetStoryFlag(107, 1);
    }
}
