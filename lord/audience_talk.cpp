/*
 * Plays one conversation with the wife at a time, its subject set by the day: a comrade, a piece
 * of lore or gossip. The comrade is drawn from officers near the player, and gossip steps in when
 * none qualifies. Lore leaves a lasting trace in the story flags, which tell new lore from old.
 */
#include "lord/audience_talk.h"

#include "engine/random.h"
#include "lord/audience_commands.h"
#include "lord/audience_speech.h"
#include "shell/message_window.h"
#include "shell/sound.h"
#include "shell/work_buffers.h"
#include "world/game_state.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kFamilyMember = 16;  // of the historical scenario's house
constexpr uint32_t kLoreCount = 12;
constexpr uint32_t kFirstLoreFlag = 8;
constexpr uint32_t kLoreEffect = 15;
constexpr uint32_t kGossipCount = 10;

bool AtHand(uint32_t o) {
    return !PersonIsIll(o) && !PersonIsDead(o) && !PersonIsEventHeld(o) && PersonHasAppeared(o) && !PersonIsInArmy(o) &&
           !PersonIsOnMission(o);
}

}  // namespace

int TalkWithWife() {
    // Day 2 leads to a comrade, day 3 to lore, day 4 to gossip, so talking again on the same day
    // keeps the subject.
    switch ((GameStateGetDay() + 1) % 3) {
    case 0:
        TalkAboutComrade();
        break;
    case 1:
        TalkLore();
        break;
    default:
        TalkGossip();
        break;
    }
    return 0;
}

void TalkAboutComrade() {
    const uint32_t o = PickComrade();
    if (o == kAudienceNone) {
        TalkGossip();
        return;
    }
    AudienceSlot(0, PersonGetFullName(o));
    AudienceSlot(1, ItemGetClassName(OfficerGetPreferredGift(o)));
    const uint32_t intimacy = PersonGetIntimacy(o);
    if (intimacy >= 90) {
        AudienceSay(1076);
        return;
    }
    // Below intimacy 10 his affinity is told first: affinity 1 says 1080 and 1082 and stops, while
    // affinity 2 says 1080 and 1083 and goes on to the line on gifts.
    if (intimacy < 10) {
        const uint32_t affinity = OfficerGetAffinity(o);
        AudienceSay(1080);
        AudienceSay(1081 + affinity);
        if (affinity < 2) return;
    }
    AudienceSay(OfficerGetGreed(o) == 2 ? 1079 : 1078);
}

void TalkLore() {
    const uint32_t i = Random(kLoreCount);
    // Flags 8-19 stand for the twelve pieces of lore. The sound plays only the first time one is
    // drawn; the line itself is said every time.
    if (!GameStateGetStoryFlag(kFirstLoreFlag + i)) {
        PlayEffect(int(kLoreEffect));
        GameStateSetStoryFlag(kFirstLoreFlag + i, 1);
    }
    AudienceSay(1085 + i);
}

void TalkGossip() { AudienceSay(1105 + Random(kGossipCount)); }

uint32_t PickComrade() {
    const uint32_t clan = OfficerGetClan(kPlayer), home = OfficerGetResidence(kPlayer);
    const uint32_t superior = OfficerGetSuperior(kPlayer), head = OfficerGetClanHead(kPlayer);
    const bool historical = GameStateGetMode() == 0;
    uint16_t* list = ScratchIdBuffer();
    uint32_t n = 0;
    // Starts at 1 because officer 0 is the player.
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o) {
        if (OfficerGetClan(o) != clan || OfficerGetResidence(o) != home || !AtHand(o) || !PersonIsAcquainted(o) ||
            OfficerGetSuperior(o) == kPlayer)
            continue;
        // Mode 0 leaves out officer 16 and the clan's head, other modes the player's superior.
        if (historical ? o == kFamilyMember || o == head : o == superior) continue;
        list[n++] = uint16_t(o);
    }
    // The empty list is caught before the draw, so Random is not asked for an index among none.
    return n == 0 ? kAudienceNone : list[Random(n)];
}
