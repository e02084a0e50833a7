// The siege commands' ways of asking: a framed menu at the centre of the
// screen of the entries a situation offers, a narrated confirmation, the
// speech of one person, and a narration that a command opened.
#pragma once

#include <cstdint>

// The menu of the offered entries of labels; the chosen entry's number in
// the full list. A cancel (Esc, the right button, a scripted −1) gives the
// last offered entry; a menu that cannot be cancelled answers its first
// when nobody picks. −1 when nothing is offered.
int SiegeChoose(uint32_t count, const char* const* labels, const bool* offered, bool cancellable);
// Narrates message and asks yes/no at the cursor: true on yes.
bool SiegeConfirm(uint32_t message);
// Narrates one message into the narration window, opening it when shut.
void SiegeNarrate(uint32_t message);
// person says message in the dialogue window.
void SiegeSpeak(uint32_t person, uint32_t message);
// A unit of the list after the prompt, confirmed with own (the player's
// unit) or other (text slot 0 the unit's full name); ownAtOnce takes the
// player's unit without asking. −1 when the roster was cancelled.
struct SiegeUnitPick {
    uint32_t prompt, own, other, columns;
    bool ownAtOnce;
};
int SiegePickUnit(uint32_t count, const uint32_t* units, const SiegeUnitPick& pick);

// Closes, at its end, the narration it found shut.
class SiegeNarrationScope {
public:
    SiegeNarrationScope();
    ~SiegeNarrationScope();
    SiegeNarrationScope(const SiegeNarrationScope&) = delete;
    SiegeNarrationScope& operator=(const SiegeNarrationScope&) = delete;

private:
    bool wasOpen_;
};

// The garrison's commander in chief; person 268, the soldiers' voice, when
// he is not a valid officer.
uint32_t SiegeGarrisonCommander();
// 1 for the commanders whom no demand for surrender moves.
uint32_t SiegeSteadfast(uint32_t person);
