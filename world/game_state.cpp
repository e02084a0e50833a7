/*
 * Stores the calendar, position, counters, flags and settings as one flat 207-byte block and gives
 * access to it by byte offset. Getters decode straight from the bytes, and setters apply their
 * range rule before writing. Single bytes go through Get8 and Set8, wider fields through
 * little-endian helpers, and packed flags through mask helpers. Day, month and year do not carry
 * into each other, so a caller that moves the calendar on has to advance each one itself.
 */
#include "world/game_state.h"

#include "world/holding.h"
#include "world/person.h"
#include "world/record.h"

// All zeros is not an empty state: a present slot of 0 means person 0, and a countdown of 0 is not
// switched off. Load a block or call the setters and GameStateClearPresentSlots before relying on
// these fields.
GameState theGameState{};

namespace {

// Byte offsets of the block.
constexpr uint32_t OFF_YEAR = 0;
constexpr uint32_t OFF_MONTH = 1;
constexpr uint32_t OFF_DAY = 2;
constexpr uint32_t OFF_WEATHER = 3;
constexpr uint32_t OFF_FORCED_EVENT = 4;
constexpr uint32_t OFF_HOST = 5;
constexpr uint32_t OFF_CURRENT_TOWN = 6;
constexpr uint32_t OFF_PLACE = 7;
constexpr uint32_t OFF_CHAPTER = 8;
constexpr uint32_t OFF_SUB_CHAPTER = 9;
constexpr uint32_t OFF_LAST_TOWN = 10;
constexpr uint32_t OFF_SCENE = 11;
constexpr uint32_t OFF_DUTY = 12;
constexpr uint32_t OFF_WORK_DAYS = 13;
constexpr uint32_t OFF_EVENT_DAYS = 14;
constexpr uint32_t OFF_MODE = 15;
constexpr uint32_t OFF_EVENT_HOLDING = 16;
constexpr uint32_t OFF_MUSIC = 17;
constexpr uint32_t OFF_DEST_KIND = 18;
constexpr uint32_t OFF_DEST_PERSON = 19;
constexpr uint32_t OFF_SETTINGS = 20;
// 100 one-byte states fill offsets 21 to 120, so the next field starts at 121.
constexpr uint32_t OFF_EVENT_STATES = 21;
constexpr uint32_t OFF_PLAY_MINUTES = 121;
// Nine 16-bit slots take 18 bytes, which ends just before the switch word at 141.
constexpr uint32_t OFF_PRESENT = 123;
constexpr uint32_t OFF_SWITCHES = 141;
constexpr uint32_t OFF_PLACES_CLOSED = 143;
// 160 flags at 32 to a word take five words, or 20 bytes.
constexpr uint32_t OFF_STORY_FLAGS = 147;
constexpr uint32_t OFF_STORY_VALUES = 167;
// 160 story values of two bits each need ten 32-bit words, so 167 + 40 = 207. The check fails to
// compile if the last offset or the block size moves without the other.
static_assert(OFF_STORY_VALUES + 10 * 4 == GAME_STATE_SIZE);

constexpr uint32_t COUNTER_OFF = 255;  // duty countdown and work days: off
constexpr uint32_t COUNTER_MAX = 250;
// 999 hours and 59 minutes, which still fits the 16-bit field.
constexpr uint32_t PLAY_MINUTES_MAX = 59999;
constexpr uint32_t EMPTY_SLOT = 0xFFFF;

// Settings bits.
constexpr uint32_t SET_REFRESH = 0x01;
constexpr uint32_t SET_MUSIC = 0x02;
constexpr uint32_t SET_SOUND = 0x04;
constexpr uint32_t SET_NINJA_DETAILED = 0x08;
constexpr uint32_t SET_BATTLE_ANIM_NORMAL = 0x10;

// Switch word.
constexpr uint32_t SW_WORK_PHASE = 0x0007;
// The flags in bits 3 to 15 and the three-bit phase below them use up the whole 16-bit word.
constexpr uint32_t SW_GREETING_OFF = 1u << 3;
constexpr uint32_t SW_LONG_STAY_BLOCKED = 1u << 4;
constexpr uint32_t SW_PROMOTION_NEWS = 1u << 5;
constexpr uint32_t SW_KEEPER_MENU_OFF = 1u << 6;
constexpr uint32_t SW_ENCOUNTER_OFF = 1u << 7;
constexpr uint32_t SW_DEFEAT_FATAL = 1u << 8;
constexpr uint32_t SW_SPARE = 1u << 9;
constexpr uint32_t SW_EVENT_MUSIC = 1u << 10;
constexpr uint32_t SW_EVENT_AMBIENT = 1u << 11;
constexpr uint32_t SW_SICK_HOST_TALK = 1u << 12;
constexpr uint32_t SW_NO_EXPEDITION = 1u << 13;
constexpr uint32_t SW_DUTY_REMINDED = 1u << 14;
constexpr uint32_t SW_MISSION_REMINDED = 1u << 15;

uint8_t* Bytes() { return theGameState.bytes; }
uint32_t Get8(uint32_t offset) { return Bytes()[offset]; }
// Keeps only the low byte, so 256 would be stored as 0; range checks belong in the callers.
void Set8(uint32_t offset, uint32_t value) { Bytes()[offset] = static_cast<uint8_t>(value); }

uint32_t GetSetting(uint32_t bit) { return GetBits8(Get8(OFF_SETTINGS), bit); }
void SetSetting(uint32_t bit, uint32_t on) { SetBits8(&Bytes()[OFF_SETTINGS], on != 0, bit); }

uint32_t GetSwitch(uint32_t mask) { return GetFieldBits16(&Bytes()[OFF_SWITCHES], mask); }
// The value is given unshifted beside its mask: a flag is passed as 0 or 1 whatever bit it
// occupies.
void SetSwitch(uint32_t mask, uint32_t value) { SetFieldBits16(&Bytes()[OFF_SWITCHES], value, mask); }
void SetSwitchFlag(uint32_t bit, uint32_t on) { SetSwitch(bit, on != 0); }

// Bit n of a little-endian array of 32-bit words.
uint32_t GetWordBit(uint32_t offset, uint32_t n) {
    // The division picks the word and the remainder the bit: n = 37 gives the word 4 bytes on and
    // bit 5 in it.
    return GetFieldBits32(&Bytes()[offset + n / 32 * 4], 1u << (n % 32));
}
void SetWordBit(uint32_t offset, uint32_t n, uint32_t on) {
    SetFieldBits32(&Bytes()[offset + n / 32 * 4], on != 0, 1u << (n % 32));
}

// Countdowns that store 0 to 250 and the off value 255 (others ignored).
void SetCountdown(uint32_t offset, uint32_t v) {
    // A value from 251 to 254 leaves the old count standing; it is not cut down to 250.
    if (v <= COUNTER_MAX || v == COUNTER_OFF) Set8(offset, v);
}
uint32_t DecrementCountdown(uint32_t offset) {
    const uint32_t old = Get8(offset);
    // Both 0 and 255 stay put. Without the test for 255, a counter that is off would become 254
    // and start running; without the test for 0, it would wrap round to 255 and read as off.
    if (old != COUNTER_OFF && old > 0) Set8(offset, old - 1);
    return Get8(offset);
}

// Days until day 5 of the next month of a quarter (months 0, 3, 6, 9).
uint32_t DaysToQuarterDay() {
    const uint32_t d = GameStateGetDay();
    const uint32_t m = GameStateGetMonth();
    // Before day 5 the goal may lie in this same month: month 3, day 2 gives 3, while month 1, day
    // 3 gives 2 + 60 = 62.
    if (d < 5) return 5 - d + (12 - m) % 3 * 30;
    // From day 5 on, this month no longer counts: month 2, day 20 gives 15, and month 0, day 5
    // gives 30 + 60 = 90. The result is thus 1 to 90, never 0. The month must be 0 to 11, since
    // the subtraction is unsigned.
    return 35 - d + (11 - m) % 3 * 30;
}

}  // namespace

// The span is writable and covers the live block, so bytes written through it bypass the range
// rules of the setters.
std::span<uint8_t> GameStateBytes() { return {theGameState.bytes, GAME_STATE_SIZE}; }

uint32_t GameStateGetYearIndex() { return Get8(OFF_YEAR); }
// With the index held to 0 to 38, the calendar runs from 1560 to 1598 and then stays at its last
// year.
uint32_t GameStateGetYear() { return 1560 + GameStateGetYearIndex(); }
void GameStateSetYearIndex(uint32_t v) { Set8(OFF_YEAR, ClampTo(v, 38)); }
uint32_t GameStateAddYear() {
    GameStateSetYearIndex(AddClamped(GameStateGetYearIndex(), 1, 38));
    return GameStateGetYearIndex();
}

uint32_t GameStateGetMonth() { return Get8(OFF_MONTH); }
// Wraps instead of clamping, so month 11 plus one becomes 0. The year is left alone.
void GameStateSetMonth(uint32_t v) { Set8(OFF_MONTH, v % 12); }
uint32_t GameStateAddMonth() {
    GameStateSetMonth(GameStateGetMonth() + 1);
    return GameStateGetMonth();
}

uint32_t GameStateGetDay() { return Get8(OFF_DAY); }
void GameStateSetDay(uint32_t v) { Set8(OFF_DAY, ClampTo(v, 29)); }
uint32_t GameStateAddDay() {
    // The wrap has to happen before the setter, which clamps: passing it 30 would hold the day at
    // 29 for good. Day 29 becomes 0 and the month does not change.
    GameStateSetDay((GameStateGetDay() + 1) % 30);
    return GameStateGetDay();
}

uint32_t GameStateGetWeather() { return Get8(OFF_WEATHER); }
void GameStateSetWeather(uint32_t v) { Set8(OFF_WEATHER, v > 3 ? 0 : v); }

uint32_t GameStateGetForcedEvent() { return Get8(OFF_FORCED_EVENT); }
uint32_t GameStateSetForcedEvent(uint32_t v) {
    Set8(OFF_FORCED_EVENT, v < 160 ? v : NONE_ID8);
    return GameStateGetForcedEvent();
}

uint32_t GameStateGetHost() { return Get8(OFF_HOST); }
uint32_t GameStateSetHost(uint32_t p) {
    const uint32_t valid = PersonIdValid(p);
    // An invalid id clears the host rather than keeping the previous one, so a return of 0 also
    // means that the old host is gone.
    Set8(OFF_HOST, valid ? p : NONE_ID8);
    return valid;
}

uint32_t GameStateGetCurrentTown() { return Get8(OFF_CURRENT_TOWN); }
uint32_t GameStateSetCurrentTown(uint32_t h) {
    const uint32_t valid = HoldingIdValid(h);
    Set8(OFF_CURRENT_TOWN, valid ? h : NONE_ID8);
    return valid;
}

uint32_t GameStateGetPlace() { return Get8(OFF_PLACE); }
uint32_t GameStateSetPlace(uint32_t s) {
    // A place of 24 or more keeps the old one stored, although the argument is still returned.
    if (s < GAME_STATE_PLACES) Set8(OFF_PLACE, s);
    return s;
}

uint32_t GameStateGetChapter() { return Get8(OFF_CHAPTER); }
void GameStateSetChapter(uint32_t v) {
    if (v < 7) Set8(OFF_CHAPTER, v);
}
uint32_t GameStateGetSubChapter() { return Get8(OFF_SUB_CHAPTER); }
void GameStateSetSubChapter(uint32_t v) {
    if (v < 4) Set8(OFF_SUB_CHAPTER, v);
}

uint32_t GameStateGetLastTown() { return Get8(OFF_LAST_TOWN); }
uint32_t GameStateSetLastTown(uint32_t h) {
    Set8(OFF_LAST_TOWN, h);
    return HoldingIdValid(h);
}

uint32_t GameStateGetScene() { return Get8(OFF_SCENE); }
uint32_t GameStateSetScene(uint32_t s) {
    const uint32_t previous = GameStateGetScene();
    if (s != previous) Set8(OFF_SCENE, s);
    return previous;
}

uint32_t GameStateGetDutyCountdown() { return Get8(OFF_DUTY); }
uint32_t GameStateIsDutySoon() {
    const uint32_t d = GameStateGetDutyCountdown();
    // Neither 0, a countdown that has run out, nor 255, one that is off, counts as soon.
    return d >= 1 && d <= 5;
}
void GameStateSetDutyCountdown(uint32_t v) { SetCountdown(OFF_DUTY, v); }
uint32_t GameStateAddDutyCountdown(uint32_t n) {
    const uint32_t old = GameStateGetDutyCountdown();
    // A countdown that is off must stay off; adding days does not start it. A running one stops at
    // 250, so 245 plus 10 gives 250 and cannot reach the off value.
    if (old != COUNTER_OFF) GameStateSetDutyCountdown(AddClamped(old, n, COUNTER_MAX));
    return GameStateGetDutyCountdown();
}
uint32_t GameStateSubDutyCountdown() { return DecrementCountdown(OFF_DUTY); }
uint32_t GameStateSetDutyToQuarterDay() {
    GameStateSetDutyCountdown(DaysToQuarterDay());
    return GameStateGetDutyCountdown();
}
uint32_t GameStateSetDutyToNextQuarter() {
    uint32_t days = DaysToQuarterDay();
    // Five days or fewer occur only on days 0 to 4 of a quarter month, when the quarter day is
    // just ahead. Skipping to the following one adds three 30-day months: month 3, day 2 gives 3 +
    // 90 = 93.
    if (days <= 5) days += 90;
    GameStateSetDutyCountdown(days);
    return GameStateGetDutyCountdown();
}

uint32_t GameStateGetWorkDaysLeft() { return Get8(OFF_WORK_DAYS); }
void GameStateSetWorkDaysLeft(uint32_t v) { SetCountdown(OFF_WORK_DAYS, v); }
uint32_t GameStateSubWorkDaysLeft() { return DecrementCountdown(OFF_WORK_DAYS); }

uint32_t GameStateGetEventDays() { return Get8(OFF_EVENT_DAYS); }
// Unlike the two countdowns, a value between 251 and 254 is not ignored but lowered to 250; 255 is
// kept as it is.
void GameStateSetEventDays(uint32_t v) { Set8(OFF_EVENT_DAYS, v == COUNTER_OFF ? v : ClampTo(v, COUNTER_MAX)); }
uint32_t GameStateAddEventDays(uint32_t n) {
    GameStateSetEventDays(AddClamped(GameStateGetEventDays(), n, COUNTER_MAX));
    return GameStateGetEventDays();
}

uint32_t GameStateGetMode() { return Get8(OFF_MODE); }
// Anything other than 0 or 1 falls back to historical mode.
void GameStateSetMode(uint32_t v) { Set8(OFF_MODE, v < 2 ? v : 0); }
uint32_t GameStateIsHistoricalMode() { return GameStateGetMode() == 0; }
uint32_t GameStateIsFreeMode() { return GameStateGetMode() == 1; }

void GameStateSetEventHolding(uint32_t h) { Set8(OFF_EVENT_HOLDING, HoldingIdValid(h) ? h : NONE_ID8); }
uint32_t GameStateGetMusic() { return Get8(OFF_MUSIC); }
void GameStateSetMusic(uint32_t v) { Set8(OFF_MUSIC, v <= 20 ? v : NONE_ID8); }
uint32_t GameStateGetDestinationKind() { return Get8(OFF_DEST_KIND); }
void GameStateSetDestinationKind(uint32_t v) { Set8(OFF_DEST_KIND, v < 3 ? v : NONE_ID8); }
uint32_t GameStateGetDestinationPerson() { return Get8(OFF_DEST_PERSON); }
void GameStateSetDestinationPerson(uint32_t p) { Set8(OFF_DEST_PERSON, PersonIdValid(p) ? p : NONE_ID8); }

uint32_t GameStateIsRefreshOn() { return GetSetting(SET_REFRESH); }
void GameStateSetRefreshOn(uint32_t on) { SetSetting(SET_REFRESH, on); }
uint32_t GameStateIsMusicOn() { return GetSetting(SET_MUSIC); }
void GameStateSetMusicOn(uint32_t on) { SetSetting(SET_MUSIC, on); }
uint32_t GameStateIsSoundOn() { return GetSetting(SET_SOUND); }
void GameStateSetSoundOn(uint32_t on) { SetSetting(SET_SOUND, on); }
uint32_t GameStateIsNinjaReportDetailed() { return GetSetting(SET_NINJA_DETAILED); }
void GameStateSetNinjaReportDetailed(uint32_t on) { SetSetting(SET_NINJA_DETAILED, on); }
uint32_t GameStateIsBattleAnimNormal() { return GetSetting(SET_BATTLE_ANIM_NORMAL); }
void GameStateSetBattleAnimNormal(uint32_t on) { SetSetting(SET_BATTLE_ANIM_NORMAL, on); }

// An index of 100 or more reads state 0, and the setter below writes state 0 for it.
uint32_t GameStateGetEventState(uint32_t n) { return Get8(OFF_EVENT_STATES + (n < GAME_STATE_EVENT_STATES ? n : 0)); }
void GameStateSetEventState(uint32_t n, uint32_t v) {
    Set8(OFF_EVENT_STATES + (n < GAME_STATE_EVENT_STATES ? n : 0), v < 256 ? v : 255);
}
uint32_t GameStateAddEventState(uint32_t n) {
    // Here an index out of range changes nothing, unlike in the getter and setter.
    if (n >= GAME_STATE_EVENT_STATES) return 0;
    const uint32_t next = GameStateGetEventState(n) + 1;
    // The stored state stops at 255, yet the return value is the uncapped sum: a state already at
    // 255 returns 256 on every further call.
    if (next <= 255) GameStateSetEventState(n, next);
    return next;
}
void GameStateClearEventStates() {
    for (uint32_t n = 0; n < GAME_STATE_EVENT_STATES; ++n) Set8(OFF_EVENT_STATES + n, 0);
}

uint32_t GameStateGetPlayMinutes() { return ReadU16LE(&Bytes()[OFF_PLAY_MINUTES]); }
void GameStateSetPlayMinutes(uint32_t v) { WriteU16LE(&Bytes()[OFF_PLAY_MINUTES], ClampTo(v, PLAY_MINUTES_MAX)); }
uint32_t GameStateAddPlayMinutes(uint32_t n) {
    GameStateSetPlayMinutes(AddClamped(GameStateGetPlayMinutes(), n, PLAY_MINUTES_MAX));
    return GameStateGetPlayMinutes();
}

uint32_t GameStateGetPresentSlot(uint32_t i) {
    // An index past the last slot gives 250, not the empty mark 0xFFFF, so a test for an empty
    // slot does not catch it.
    if (i >= GAME_STATE_PRESENT_SLOTS) return 250;
    return ReadU16LE(&Bytes()[OFF_PRESENT + 2 * i]);
}
void GameStateSetPresentSlot(uint32_t i, uint32_t p) {
    if (i < GAME_STATE_PRESENT_SLOTS) WriteU16LE(&Bytes()[OFF_PRESENT + 2 * i], p);
}
// Counts occupied slots only, so gaps do not matter: with slots holding 7, empty, 12, n = 1
// returns 12. Returns 0xFFFF when fewer than n + 1 people are present.
uint32_t GameStateFindPresentPerson(uint32_t n) {
    for (uint32_t i = 0; i < GAME_STATE_PRESENT_SLOTS; ++i) {
        const uint32_t p = GameStateGetPresentSlot(i);
        if (p == EMPTY_SLOT) continue;
        if (n == 0) return p;
        --n;
    }
    return EMPTY_SLOT;
}
// Takes the first gap. When all nine slots are occupied the person is dropped without notice, and
// there is no check for someone already present, who would then fill two slots.
void GameStateAddPresentPerson(uint32_t p) {
    for (uint32_t i = 0; i < GAME_STATE_PRESENT_SLOTS; ++i) {
        if (GameStateGetPresentSlot(i) == EMPTY_SLOT) {
            GameStateSetPresentSlot(i, p);
            return;
        }
    }
}
// Empties only the first match and does not close the gap, so the other people keep their slot
// numbers.
void GameStateClearPresentPerson(uint32_t p) {
    for (uint32_t i = 0; i < GAME_STATE_PRESENT_SLOTS; ++i) {
        if (GameStateGetPresentSlot(i) == p) {
            GameStateSetPresentSlot(i, EMPTY_SLOT);
            return;
        }
    }
}
void GameStateClearPresentSlots() {
    for (uint32_t i = 0; i < GAME_STATE_PRESENT_SLOTS; ++i) GameStateSetPresentSlot(i, EMPTY_SLOT);
}

// A place number out of range counts as closed, whereas an unknown story flag reads as 0.
uint32_t GameStateIsPlaceClosed(uint32_t p) { return p < GAME_STATE_PLACES ? GetWordBit(OFF_PLACES_CLOSED, p) : 1; }
void GameStateSetPlaceClosed(uint32_t p, uint32_t on) {
    if (p < GAME_STATE_PLACES) SetWordBit(OFF_PLACES_CLOSED, p, on);
}

uint32_t GameStateGetStoryFlag(uint32_t n) { return n < GAME_STATE_STORY_FLAGS ? GetWordBit(OFF_STORY_FLAGS, n) : 0; }
void GameStateSetStoryFlag(uint32_t n, uint32_t on) {
    if (n < GAME_STATE_STORY_FLAGS) SetWordBit(OFF_STORY_FLAGS, n, on);
}
uint32_t GameStateGetStoryValue(uint32_t n) {
    if (n >= GAME_STATE_STORY_VALUES) return 0;
    // Sixteen two-bit values share a word: n = 18 lies in the second word, 4 bytes on, under the
    // mask 3 << 4.
    return GetFieldBits32(&Bytes()[OFF_STORY_VALUES + n / 16 * 4], 3u << (2 * (n % 16)));
}
void GameStateSetStoryValue(uint32_t n, uint32_t v) {
    if (n >= GAME_STATE_STORY_VALUES) return;
    // The field has two bits, so meaningful values are 0 to 3.
    SetFieldBits32(&Bytes()[OFF_STORY_VALUES + n / 16 * 4], v, 3u << (2 * (n % 16)));
}

uint32_t GameStateGetWorkPhase() { return GetSwitch(SW_WORK_PHASE); }
void GameStateSetWorkPhase(uint32_t v) {
    // Three bits could hold 7, but phases end at 6; a larger value leaves the current phase in
    // place.
    if (v <= WORK_PHASE_HOSTILE_ARMY) SetSwitch(SW_WORK_PHASE, v);
}
uint32_t GameStateIsGreetingOff() { return GetSwitch(SW_GREETING_OFF); }
void GameStateSetGreetingOff(uint32_t on) { SetSwitchFlag(SW_GREETING_OFF, on); }
uint32_t GameStateIsLongStayBlocked() { return GetSwitch(SW_LONG_STAY_BLOCKED); }
void GameStateSetLongStayBlocked(uint32_t on) { SetSwitchFlag(SW_LONG_STAY_BLOCKED, on); }
uint32_t GameStateIsPromotionNewsPending() { return GetSwitch(SW_PROMOTION_NEWS); }
void GameStateSetPromotionNewsPending(uint32_t on) { SetSwitchFlag(SW_PROMOTION_NEWS, on); }
uint32_t GameStateIsKeeperMenuOff() { return GetSwitch(SW_KEEPER_MENU_OFF); }
void GameStateSetKeeperMenuOff(uint32_t on) { SetSwitchFlag(SW_KEEPER_MENU_OFF, on); }
uint32_t GameStateIsArmyEncounterOff() { return GetSwitch(SW_ENCOUNTER_OFF); }
void GameStateSetArmyEncounterOff(uint32_t on) { SetSwitchFlag(SW_ENCOUNTER_OFF, on); }
uint32_t GameStateIsDefeatFatal() { return GetSwitch(SW_DEFEAT_FATAL); }
void GameStateSetDefeatFatal(uint32_t on) { SetSwitchFlag(SW_DEFEAT_FATAL, on); }
void GameStateSetSpareFlag(uint32_t on) { SetSwitchFlag(SW_SPARE, on); }
uint32_t GameStateIsEventMusic() { return GetSwitch(SW_EVENT_MUSIC); }
void GameStateSetEventMusic(uint32_t on) { SetSwitchFlag(SW_EVENT_MUSIC, on); }
uint32_t GameStateIsEventAmbient() { return GetSwitch(SW_EVENT_AMBIENT); }
void GameStateSetEventAmbient(uint32_t on) { SetSwitchFlag(SW_EVENT_AMBIENT, on); }
uint32_t GameStateIsSickHostTalk() { return GetSwitch(SW_SICK_HOST_TALK); }
uint32_t GameStateIsNoExpeditionOrders() { return GetSwitch(SW_NO_EXPEDITION); }
void GameStateSetNoExpeditionOrders(uint32_t on) { SetSwitchFlag(SW_NO_EXPEDITION, on); }
uint32_t GameStateIsDutyReminded() { return GetSwitch(SW_DUTY_REMINDED); }
void GameStateSetDutyReminded(uint32_t on) { SetSwitchFlag(SW_DUTY_REMINDED, on); }
uint32_t GameStateIsMissionReminded() { return GetSwitch(SW_MISSION_REMINDED); }
void GameStateSetMissionReminded(uint32_t on) { SetSwitchFlag(SW_MISSION_REMINDED, on); }

uint32_t GameStateGetEventChunk() {
    const uint32_t c = GameStateGetChapter();
    const uint32_t s = GameStateGetSubChapter();
    // Chapters 0 to 5 use the plain sum, which reaches at most 5 + 3 = 8, so chapter 6 starts at
    // 9: sub-chapter 2 gives 11. The sum alone does not identify the chapter, as 2 + 1 and 3 + 0
    // both give 3.
    if (GameStateIsHistoricalMode()) return c == 6 ? s + 9 : c + s;
    // In free mode the last step comes one chapter earlier: chapter 5, sub-chapter 1 gives 7
    // rather than 6.
    return c == 5 ? 6 + s : c + s;
}

uint32_t GameStateHasFactions() {
    if (GameStateGetMode() == 0) return 1;
    // Person 3 is the one council_state.h names FREE_MODE_LORD. The rank is looked up on each
    // call, so the answer changes as soon as that rank does.
    return PersonGetRank(3) != RANK_DAIMYO;
}
