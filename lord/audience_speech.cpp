/*
 * Answers who takes part in the audience and passes lines, questions and names to the shell's
 * windows. The lord and the visited clan come from theAudience, which CastleAudienceEnter must
 * have filled; the player's own ties are looked up at each call.
 */
#include "lord/audience_speech.h"

#include "engine/helpers.h"
#include "lord/castle_scene.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/yes_no_box.h"
#include "world/clan.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr int kAtCursor = -3;
constexpr int kSlots = 5;
constexpr uint32_t kSlotBytes = 64;

// Each slot has its own static buffer, so the text outlives the call and filling one slot leaves
// the others alone.
char slotTexts[kSlots][kSlotBytes];

}  // namespace

uint32_t AudienceLord() { return theAudience.lord; }
uint32_t AudienceClan() { return theAudience.clan; }
uint32_t AudiencePlayerClan() { return OfficerGetClan(kPlayer); }
uint32_t AudiencePlayerClanHead() { return OfficerGetClanHead(kPlayer); }
bool PlayerIsDaimyo() { return PersonGetRank(kPlayer) == RANK_DAIMYO; }
bool LordIsPlayersRetainer() { return OfficerGetSuperior(AudienceLord()) == kPlayer; }

void AudienceSay(uint32_t n) { theMessageWindow.Say(n); }

bool AudienceAsk() { return AskYesNo(kAtCursor, kAtCursor, platform::GetMainWindow()) != 0; }

void AudienceSlot(int i, const char* text) {
    if (i < 0 || i >= kSlots) return;
    // A null text becomes an empty one, which also clears what the slot held before.
    StrCopy(slotTexts[i], kSlotBytes, text != nullptr ? text : "");
    theMessageWindow.SetTextSlot(i, slotTexts[i]);
}
