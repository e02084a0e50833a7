/*
 * Shows battle speech in the one shared message window, either as a general's dialogue or as
 * narration. Each form keeps its own open flag, which makes a repeated open or close return early
 * and lets a dialogue message be dropped while no dialogue is open. Opening a dialogue first
 * closes a narration.
 */
#include "battle/battle_speaker.h"

#include "battle/battle_records.h"
#include "battle/battle_transitions.h"
#include "shell/message_window.h"
#include "shell/screen_window.h"

BattleSpeaker theBattleSpeaker;

namespace {

bool gNarrationOpen = false;

}  // namespace

void BattleSpeaker::Open(uint32_t person, uint32_t markUnit) {
    BattleNarrationClose();
    if (open_) return;
    open_ = true;
    if (markUnit) {
        const uint32_t unit = BattleUnitOfGeneral(person);
        // A unit number at or past the count skips the zoom; the dialogue opens all the same.
        if (unit < BATTLE_UNIT_COUNT) BattleZoomSpeakerToMessage(unit);
    }
    theScreenWindow.BeginUpdate();
    BattleCopyScreenSave(1);
    BattleCopyScreenSave(0);
    theScreenWindow.EndUpdate();
    theMessageWindow.OpenDialogue();
    theMessageWindow.ShowFace(person);
    theMessageWindow.SetPersonSlot(0, person);
}

void BattleSpeaker::Say(uint32_t message) {
    if (!open_) return;
    theMessageWindow.Reframe();
    // Slot 0 holds the current speaker: Open and SayAs fill it, and this only reads it.
    theMessageWindow.DrawSpeakerPlate(theMessageWindow.GetPersonSlot(0));
    theMessageWindow.Say(message);
}

void BattleSpeaker::SayAs(uint32_t person, uint32_t message) {
    if (!open_) return;
    theMessageWindow.SetPersonSlot(0, person);
    theMessageWindow.ShowFace(person);
    Say(message);
}

void BattleSpeaker::Close() {
    if (!open_) return;
    theScreenWindow.BeginUpdate();
    theMessageWindow.Close();
    BattleCopyScreenSave(0);
    open_ = false;
    theScreenWindow.EndUpdate();
}

void BattleSpeak(uint32_t person, uint32_t message, uint32_t markUnit) {
    theBattleSpeaker.Open(person, markUnit);
    theBattleSpeaker.Say(message);
    theBattleSpeaker.Close();
}

void BattleSpeakerReset() { theBattleSpeaker.Reset(); }

bool BattleNarrationIsOpen() { return gNarrationOpen; }

void BattleNarrationOpen() {
    if (gNarrationOpen) return;
    BattleCopyScreenSave(1);
    theMessageWindow.OpenNarration();
    gNarrationOpen = true;
}

void BattleNarrationClose() {
    if (!gNarrationOpen) return;
    theMessageWindow.Close();
    BattleCopyScreenSave(0);
    gNarrationOpen = false;
}

void BattleSay(uint32_t message) { theMessageWindow.Say(message); }

// Closes the narration even if it was open before the call, so several messages in one window need
// BattleNarrationOpen, BattleSay and BattleNarrationClose instead.
void BattleNarrate(uint32_t message) {
    BattleNarrationOpen();
    BattleSay(message);
    BattleNarrationClose();
}
