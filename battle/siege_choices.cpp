/*
 * Puts the siege commands' questions to the player through the battle presenter. Menus shrink to
 * the offered entries and map the answer back to the full list, while confirmations and unit picks
 * narrate first, opening the window on demand. A SiegeNarrationScope held by the calling command
 * shuts that window again when the command ends.
 */
#include "battle/siege_choices.h"

#include <algorithm>
#include <iterator>

#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "world/officer.h"

namespace {

constexpr uint32_t kMaxEntries = 8;
constexpr int kCentre = -1;
constexpr uint32_t kSoldiersVoice = 268;
constexpr uint32_t kSteadfast[] = {2, 3, 5, 63, 139, 167};

BattlePresenter& P() { return BattleGetPresenter(); }

}  // namespace

int SiegeChoose(uint32_t count, const char* const* labels, const bool* offered, bool cancellable) {
    const char* shown[kMaxEntries];
    int number[kMaxEntries];
    uint32_t n = 0;
    // number keeps each shown row's index in the full list: with entries 0, 2 and 3 of four
    // offered, a cancel falls back to row 2 and returns 3.
    for (uint32_t i = 0; i < count && n < kMaxEntries; ++i)
        if (offered == nullptr || offered[i]) shown[n] = labels[i], number[n++] = int(i);
    if (n == 0) return -1;
    const int fallback = cancellable ? int(n) - 1 : 0;
    const int c = P().PopupMenu(kCentre, kCentre, n, shown, 1, cancellable ? 1 : 0, fallback);
    return number[c >= 0 && c < int(n) ? c : fallback];
}

bool SiegeConfirm(uint32_t message) {
    SiegeNarrate(message);
    return P().AskYesNo(1) == 1;
}

void SiegeNarrate(uint32_t message) {
    if (!P().NarrationIsOpen()) P().NarrationOpen();
    P().NarrationSay(message);
}

void SiegeSpeak(uint32_t person, uint32_t message) { BattlePresentSpeech(person, message, 0); }

int SiegePickUnit(uint32_t count, const uint32_t* units, const SiegeUnitPick& pick) {
    // Declining the confirmation brings back the prompt and the roster.
    for (;;) {
        SiegeNarrate(pick.prompt);
        const int unit = P().PickUnit(count, units, pick.columns, 1, -1);
        if (unit < 0 || uint32_t(unit) >= BATTLE_UNIT_COUNT) return -1;
        const bool own = BattleUnitIsPlayers(uint32_t(unit)) != 0;
        if (own && pick.ownAtOnce) return unit;
        P().SetTextSlot(0, BattleUnitName(uint32_t(unit), 3));
        if (SiegeConfirm(own ? pick.own : pick.other)) return unit;
    }
}

SiegeNarrationScope::SiegeNarrationScope() : wasOpen_(P().NarrationIsOpen()) {}
SiegeNarrationScope::~SiegeNarrationScope() {
    // The command may have closed the window itself already, so its state is tested again.
    if (!wasOpen_ && P().NarrationIsOpen()) P().NarrationClose();
}

uint32_t SiegeGarrisonCommander() {
    const uint32_t commander = BattleSideCommander(1);
    return OfficerIdValid(commander) ? commander : kSoldiersVoice;
}

uint32_t SiegeSteadfast(uint32_t person) {
    return std::find(std::begin(kSteadfast), std::end(kSteadfast), person) != std::end(kSteadfast);
}
