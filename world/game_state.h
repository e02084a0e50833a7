// The game-state block: calendar, place, scene, story position, day
// counters, people present, settings and story switches (save block 1).
#pragma once

#include <cstdint>
#include <span>

constexpr uint32_t GAME_STATE_SIZE = 207;

// The block's byte image, byte-packed and little-endian.
struct GameState {
    uint8_t bytes[GAME_STATE_SIZE];
};
static_assert(sizeof(GameState) == GAME_STATE_SIZE);

extern GameState theGameState;

// The whole block as stored in saves.
std::span<uint8_t> GameStateBytes();

enum SceneId : uint32_t {
    SCENE_COUNCIL = 0,
    SCENE_RICE_SHOP = 1,
    SCENE_HORSE_MARKET = 2,
    SCENE_TAVERN = 3,
    SCENE_INN = 4,
    SCENE_COMMONER_HOUSE = 5,
    SCENE_SAMURAI_RESIDENCE = 6,
    SCENE_MERCHANT = 7,
    SCENE_PHYSICIAN = 8,
    SCENE_TEA_HOUSE = 9,
    SCENE_TEMPLE = 10,
    SCENE_MARTIAL_HALL = 11,
    SCENE_SMITHY = 12,
    SCENE_HIDEOUT = 13,
    SCENE_MISSION_CHURCH = 14,
    SCENE_TRADING_HOUSE = 15,
    SCENE_NOBLE_RESIDENCE = 16,
    SCENE_PALACE = 17,
    SCENE_GAMBLING = 18,
    SCENE_OWN_RESIDENCE = 19,
    SCENE_CASTLE = 20,
    SCENE_TOWN = 21,
    SCENE_MAP = 22,
    SCENE_BATTLE = 23,
    SCENE_TITLE = 24,
    SCENE_GAME_MENU = 25,
    SCENE_WORLD_STEP = 26,
    SCENE_DAY_BEGIN = 27,
    SCENE_DAY_END = 28,
};
constexpr uint32_t SCENE_COUNT = 29;

// Work phase of a stay or work period (switch word bits 0-2).
enum WorkPhase : uint32_t {
    WORK_PHASE_NONE = 0,
    WORK_PHASE_RUNNING = 1,
    WORK_PHASE_ENDED = 2,
    WORK_PHASE_LEVEL_LEARNT = 3,
    WORK_PHASE_STOPPED = 4,
    WORK_PHASE_NO_MONEY = 5,
    WORK_PHASE_HOSTILE_ARMY = 6,
};

constexpr uint32_t GAME_STATE_EVENT_STATES = 100;
constexpr uint32_t GAME_STATE_PRESENT_SLOTS = 9;
constexpr uint32_t GAME_STATE_STORY_FLAGS = 160;
constexpr uint32_t GAME_STATE_STORY_VALUES = 160;
constexpr uint32_t GAME_STATE_PLACES = 24;

// Date.
uint32_t GameStateGetYearIndex();
uint32_t GameStateGetYear();
void GameStateSetYearIndex(uint32_t v);
uint32_t GameStateAddYear();
uint32_t GameStateGetMonth();
void GameStateSetMonth(uint32_t v);
uint32_t GameStateAddMonth();
uint32_t GameStateGetDay();
void GameStateSetDay(uint32_t v);
uint32_t GameStateAddDay();
uint32_t GameStateGetWeather();
void GameStateSetWeather(uint32_t v);

// Forced event: returns the stored value.
uint32_t GameStateGetForcedEvent();
uint32_t GameStateSetForcedEvent(uint32_t v);

// Host, current town: return whether the id was valid.
uint32_t GameStateGetHost();
uint32_t GameStateSetHost(uint32_t p);
uint32_t GameStateGetCurrentTown();
uint32_t GameStateSetCurrentTown(uint32_t h);

// Place: returns the argument.
uint32_t GameStateGetPlace();
uint32_t GameStateSetPlace(uint32_t s);

uint32_t GameStateGetChapter();
void GameStateSetChapter(uint32_t v);
uint32_t GameStateGetSubChapter();
void GameStateSetSubChapter(uint32_t v);

// Last town: stored unchecked; returns whether it is a valid holding.
uint32_t GameStateGetLastTown();
uint32_t GameStateSetLastTown(uint32_t h);

// Scene: returns the scene that was current before the call.
uint32_t GameStateGetScene();
uint32_t GameStateSetScene(uint32_t s);

// Duty countdown (255 off).
uint32_t GameStateGetDutyCountdown();
uint32_t GameStateIsDutySoon();
void GameStateSetDutyCountdown(uint32_t v);
uint32_t GameStateAddDutyCountdown(uint32_t n);
uint32_t GameStateSubDutyCountdown();
uint32_t GameStateSetDutyToQuarterDay();
uint32_t GameStateSetDutyToNextQuarter();

// Work days left (255 off).
uint32_t GameStateGetWorkDaysLeft();
void GameStateSetWorkDaysLeft(uint32_t v);
uint32_t GameStateSubWorkDaysLeft();

// Event days (255 at reset).
uint32_t GameStateGetEventDays();
void GameStateSetEventDays(uint32_t v);
uint32_t GameStateAddEventDays(uint32_t n);

// Mode: 0 historical, 1 free.
uint32_t GameStateGetMode();
void GameStateSetMode(uint32_t v);
uint32_t GameStateIsHistoricalMode();
uint32_t GameStateIsFreeMode();

// Event holding: stored by a story command, read by nothing.
void GameStateSetEventHolding(uint32_t h);
uint32_t GameStateGetMusic();
void GameStateSetMusic(uint32_t v);
uint32_t GameStateGetDestinationKind();
void GameStateSetDestinationKind(uint32_t v);
uint32_t GameStateGetDestinationPerson();
void GameStateSetDestinationPerson(uint32_t p);

// Settings bits.
uint32_t GameStateIsRefreshOn();
void GameStateSetRefreshOn(uint32_t on);
uint32_t GameStateIsMusicOn();
void GameStateSetMusicOn(uint32_t on);
uint32_t GameStateIsSoundOn();
void GameStateSetSoundOn(uint32_t on);
uint32_t GameStateIsNinjaReportDetailed();
void GameStateSetNinjaReportDetailed(uint32_t on);
uint32_t GameStateIsBattleAnimNormal();
void GameStateSetBattleAnimNormal(uint32_t on);

// Event states of the current chapter.
uint32_t GameStateGetEventState(uint32_t n);
void GameStateSetEventState(uint32_t n, uint32_t v);
uint32_t GameStateAddEventState(uint32_t n);
void GameStateClearEventStates();

uint32_t GameStateGetPlayMinutes();
void GameStateSetPlayMinutes(uint32_t v);
uint32_t GameStateAddPlayMinutes(uint32_t n);

// People present (0xFFFF empty).
uint32_t GameStateGetPresentSlot(uint32_t i);
void GameStateSetPresentSlot(uint32_t i, uint32_t p);
uint32_t GameStateFindPresentPerson(uint32_t n);
void GameStateAddPresentPerson(uint32_t p);
void GameStateClearPresentPerson(uint32_t p);
void GameStateClearPresentSlots();

uint32_t GameStateIsPlaceClosed(uint32_t p);
void GameStateSetPlaceClosed(uint32_t p, uint32_t on);

uint32_t GameStateGetStoryFlag(uint32_t n);
void GameStateSetStoryFlag(uint32_t n, uint32_t on);
uint32_t GameStateGetStoryValue(uint32_t n);
void GameStateSetStoryValue(uint32_t n, uint32_t v);

// Switch word.
uint32_t GameStateGetWorkPhase();
void GameStateSetWorkPhase(uint32_t v);
uint32_t GameStateIsGreetingOff();
void GameStateSetGreetingOff(uint32_t on);
uint32_t GameStateIsLongStayBlocked();
void GameStateSetLongStayBlocked(uint32_t on);
uint32_t GameStateIsPromotionNewsPending();
void GameStateSetPromotionNewsPending(uint32_t on);
uint32_t GameStateIsKeeperMenuOff();
void GameStateSetKeeperMenuOff(uint32_t on);
uint32_t GameStateIsArmyEncounterOff();
void GameStateSetArmyEncounterOff(uint32_t on);
uint32_t GameStateIsDefeatFatal();
void GameStateSetDefeatFatal(uint32_t on);
void GameStateSetSpareFlag(uint32_t on);
uint32_t GameStateIsEventMusic();
void GameStateSetEventMusic(uint32_t on);
uint32_t GameStateIsEventAmbient();
void GameStateSetEventAmbient(uint32_t on);
uint32_t GameStateIsSickHostTalk();
uint32_t GameStateIsNoExpeditionOrders();
void GameStateSetNoExpeditionOrders(uint32_t on);
uint32_t GameStateIsDutyReminded();
void GameStateSetDutyReminded(uint32_t on);
uint32_t GameStateIsMissionReminded();
void GameStateSetMissionReminded(uint32_t on);

// Event-file chunk of the current chapter and sub-chapter.
uint32_t GameStateGetEventChunk();
// 1 unless mode 1 with person 3 a daimyo.
uint32_t GameStateHasFactions();
