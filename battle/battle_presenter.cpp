/*
 * Keeps the presenter that battle code currently talks to and supplies the base class's working
 * defaults. Each animation default packs its arguments into a BattleAnimTrace and passes it to the
 * virtual Animated, so one override there receives every animation that is not overridden itself.
 * Sound and clock defaults go straight to the shell and platform, even with the quiet presenter.
 * The two speech helpers at the end wrap a single message in its open and close calls.
 */
#include "battle/battle_presenter.h"

#include <initializer_list>

#include "platform/platform.h"
#include "shell/sound.h"

namespace {

BattlePresenter gQuiet;
// Points at gQuiet rather than null when nothing is set, so callers need no check. A presenter set
// here is not owned: it must outlive its use and be replaced before it is destroyed.
BattlePresenter* gCurrent = &gQuiet;

// Numbers and cells can mix in one list because Arg converts from both. The name is kept as a
// pointer, so pass a literal, and give at most four arguments, the size of args.
BattleAnimTrace Trace(const char* name, std::initializer_list<BattleAnimTrace::Arg> args) {
    BattleAnimTrace t;
    t.name = name;
    for (const BattleAnimTrace::Arg& a : args) t.args[t.argCount++] = a;
    return t;
}

// The list is borrowed, not copied. An Animated override that wants to keep the units after the
// call must copy them itself.
BattleAnimTrace UnitsTrace(const char* name, uint32_t count, const uint32_t* units) {
    BattleAnimTrace t = Trace(name, {});
    t.count = count;
    t.units = units;
    return t;
}

}  // namespace

void BattlePresenter::AnimPause(uint32_t frames) { Animated(Trace("pause", {frames})); }
void BattlePresenter::AnimBlinkUnit(uint32_t unit, uint32_t ms, uint32_t times) {
    Animated(Trace("blink", {unit, ms, times}));
}
void BattlePresenter::AnimRemoveUnit(uint32_t unit) { Animated(Trace("remove", {unit})); }
// The three arrays run in parallel: entry i of each describes one pop-up number, and each must
// hold count entries.
void BattlePresenter::AnimPopNumbers(uint32_t count, const uint32_t* values, const uint32_t* styles,
                                     const BattleCell* cells) {
    BattleAnimTrace t = Trace("numbers", {});
    t.count = count;
    t.values = values;
    t.styles = styles;
    t.cells = cells;
    Animated(t);
}
void BattlePresenter::AnimStep(uint32_t unit, BattleCell from, BattleCell to, uint32_t frames) {
    Animated(Trace("step", {unit, from, to, frames}));
}
// Frames travel as the single argument, while the moves stay in the caller's array for the length
// of the call.
void BattlePresenter::AnimGroupMove(const BattleMove* moves, uint32_t count, uint32_t frames) {
    BattleAnimTrace t = Trace("group", {frames});
    t.count = count;
    t.moves = moves;
    Animated(t);
}
void BattlePresenter::AnimMelee(uint32_t attacker, uint32_t defender, uint32_t decisive) {
    Animated(Trace("melee", {attacker, defender, decisive}));
}
void BattlePresenter::AnimFenceAttack(uint32_t unit, BattleCell cell) { Animated(Trace("fence", {unit, cell})); }
void BattlePresenter::AnimGunfire(uint32_t shooter, uint32_t target, uint32_t heavy) {
    Animated(Trace("gunfire", {shooter, target, heavy}));
}
void BattlePresenter::AnimMorale(uint32_t unit, uint32_t success) { Animated(Trace("morale", {unit, success})); }
void BattlePresenter::AnimTaunt(uint32_t unit, uint32_t target, uint32_t success) {
    Animated(Trace("taunt", {unit, target, success}));
}
void BattlePresenter::AnimWithdraw(uint32_t unit, uint32_t facing) { Animated(Trace("withdraw", {unit, facing})); }
void BattlePresenter::AnimCampBanquet(BattleCell cell, uint32_t times) {
    Animated(Trace("camp banquet", {cell, times}));
}
void BattlePresenter::AnimCampAsleep(BattleCell cell, uint32_t times) { Animated(Trace("camp asleep", {cell, times})); }
void BattlePresenter::AnimRaidStrike(BattleCell from, BattleCell to) { Animated(Trace("raid", {from, to})); }
void BattlePresenter::AnimRumour(BattleCell cell, uint32_t pattern) { Animated(Trace("rumour", {cell, pattern})); }
void BattlePresenter::AnimRockfall(uint32_t unit) { Animated(Trace("rockfall", {unit})); }
void BattlePresenter::AnimTrap(uint32_t unit) { Animated(Trace("trap", {unit})); }
void BattlePresenter::AnimCastleWorks() { Animated(Trace("castle works", {})); }
void BattlePresenter::AnimFireStart() { Animated(Trace("fire start", {})); }
void BattlePresenter::AnimFireBurn() { Animated(Trace("fire burn", {})); }
void BattlePresenter::AnimFireOut() { Animated(Trace("fire out", {})); }
void BattlePresenter::AnimNightMarch(BattleCell from, BattleCell to, uint32_t remove) {
    Animated(Trace("night march", {from, to, remove}));
}
void BattlePresenter::AnimNightClash(BattleCell from, BattleCell to) { Animated(Trace("night clash", {from, to})); }
void BattlePresenter::AnimGuards(uint32_t side, uint32_t times, uint32_t remove) {
    Animated(Trace("guards", {side, times, remove}));
}
void BattlePresenter::AnimFloodWorks(uint32_t unit, uint32_t facing) { Animated(Trace("flood works", {unit, facing})); }
void BattlePresenter::AnimNinja(uint32_t unit, uint32_t kind) { Animated(Trace("ninja", {unit, kind})); }
void BattlePresenter::AnimAssaultKeep(uint32_t unit, BattleCell wall) { Animated(Trace("assault", {unit, wall})); }
void BattlePresenter::AnimGroupMorale(uint32_t count, const uint32_t* units) {
    Animated(UnitsTrace("group morale", count, units));
}
void BattlePresenter::AnimGroupBanquet(uint32_t count, const uint32_t* units) {
    Animated(UnitsTrace("group banquet", count, units));
}
void BattlePresenter::AnimNightRaidLunge(uint32_t count, const uint32_t* units) {
    Animated(UnitsTrace("night raid", count, units));
}
void BattlePresenter::AnimBombard(uint32_t unit, BattleCell keep) { Animated(Trace("bombard", {unit, keep})); }
void BattlePresenter::AnimCannonFire(uint32_t unit) { Animated(Trace("cannon", {unit})); }
void BattlePresenter::AnimVolleyAtKeep(uint32_t unit, BattleCell keep) { Animated(Trace("volley", {unit, keep})); }
void BattlePresenter::AnimWatchtower(uint32_t unit) { Animated(Trace("watchtower", {unit})); }

// The leading :: picks the shell's function. Without it the name would find this method again and
// call itself without end; PlayEffect and StopSoundEffects below need it for the same reason.
void BattlePresenter::PlaySceneMusic() { ::PlaySceneMusic(); }
void BattlePresenter::PlayMusic(uint32_t music) { ::PlayCdTrack(music, 1); }
void BattlePresenter::StopMusic() { ::StopCdTrack(); }
void BattlePresenter::PlayEffect(uint32_t effect) { ::PlayEffect(int(effect)); }
void BattlePresenter::StopSoundEffects() { ::StopSoundEffects(); }
uint32_t BattlePresenter::Ticks() { return platform::GetTickCount(); }

BattlePresenter& BattleGetPresenter() { return *gCurrent; }

// Reports the quiet presenter as null, and null selects it again, so passing the returned value
// back later restores the earlier state in both cases.
BattlePresenter* BattleSetPresenter(BattlePresenter* presenter) {
    BattlePresenter* previous = gCurrent == &gQuiet ? nullptr : gCurrent;
    gCurrent = presenter != nullptr ? presenter : &gQuiet;
    return previous;
}

// Fetches the presenter once, so the open, the message and the close all reach the same one even
// if the current presenter changes in between.
void BattlePresentSpeech(uint32_t person, uint32_t message, uint32_t markUnit) {
    BattlePresenter& p = BattleGetPresenter();
    p.SpeakerOpen(person, markUnit);
    p.SpeakerSay(message);
    p.SpeakerClose();
}

// Opens and closes the window itself; for several messages in one window, call the presenter's
// narration methods directly, as OfferFenceLine does.
void BattlePresentNarration(uint32_t message) {
    BattlePresenter& p = BattleGetPresenter();
    p.NarrationOpen();
    p.NarrationSay(message);
    p.NarrationClose();
}
