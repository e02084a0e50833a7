/*
 * Handles three things the player asks of the lord receiving him: an aide, word of the clan's
 * strategy, and leave. The handlers speak into the dialogue window that RunAudienceCommands has
 * already opened, and their result steers its loop: zero brings the menu back, non-zero ends it.
 * Granting an aide changes the officer's superior and residence, the two values CountPlayerAides
 * later counts by.
 */
#include "lord/audience_requests.h"

#include "info/lord_lists.h"
#include "lord/audience_commands.h"
#include "lord/audience_speech.h"
#include "lord/council_debate.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/work_buffers.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/queries.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr int kListX = 32;
constexpr int kListY = 80;
constexpr uint32_t kLeaveDays = 90;
constexpr uint32_t kLeaveRefusedCountdown = 96;

// Officers the lord may give as aide: at his residence, free, under the
// clan's head, of the player's faction and below the player.
uint32_t AideCandidates(uint16_t* list) {
    constexpr uint32_t kFree = PQ_NOT_PLAYER | PQ_NOT_ILL | PQ_NOT_IN_ARMY | PQ_NOT_ON_MISSION | PQ_NOT_EVENT_HELD |
                               PQ_NOT_STORY_PROTECTED | OQ_HAS_RANK;
    const uint32_t found =
        QueryOfficersOfHolding(kFree, OfficerGetResidence(OfficerGetSuperior(kPlayer)), nullptr, list);
    const uint32_t head = AudiencePlayerClanHead(), rank = PersonGetRank(kPlayer);
    uint32_t n = 0;
    // Compacts the list in place: n never passes i, so no entry is overwritten before it has been
    // read.
    for (uint32_t i = 0; i < found; ++i) {
        const uint32_t o = list[i];
        if (OfficerGetSuperior(o) == head && OfficerGetFactionLeader(o) == kPlayer && PersonGetRank(o) < rank)
            list[n++] = uint16_t(o);
    }
    // OFFICER_COUNT is one past the last officer id and closes the list, so the buffer needs room
    // for one entry more than the count returned.
    list[n] = OFFICER_COUNT;
    return n;
}

// The officer picked from the list, or kAudienceNone.
uint32_t PickFromList(uint32_t count, uint16_t* list) {
    theOfficerListWindow.Open(kListX, kListY, count, list);
    const int k = RunModal(platform::GetMainWindow());
    theOfficerListWindow.Close();
    // The modal result is taken as a row. A negative one or one past the end becomes
    // kAudienceNone, so the list is read only inside its count.
    return k >= 0 && uint32_t(k) < count ? list[k] : kAudienceNone;
}

}  // namespace

uint32_t CountPlayerAides() {
    // The list comes from ScratchIdBuffer, as AskForAide's does, so count first and build the
    // candidates afterwards.
    uint16_t* list = ScratchIdBuffer();
    const uint32_t found = ListOfficersOfClan(0, AudienceClan(), list);
    const uint32_t home = OfficerGetResidence(kPlayer);
    uint32_t n = 0;
    for (uint32_t i = 0; i < found; ++i)
        if (OfficerGetSuperior(list[i]) == kPlayer && OfficerGetResidence(list[i]) == home) ++n;
    return n;
}

int AskForAide() {
    // The limit is two aides per rank number: at rank 3 the sixth can still be granted, and with
    // six the request is refused. This is the one answer here that returns 1 and so ends the
    // command menu.
    if (CountPlayerAides() >= 2 * PersonGetRank(kPlayer)) {
        AudienceSay(274);
        return 1;
    }
    uint16_t* list = ScratchIdBuffer();
    const uint32_t count = AideCandidates(list);
    if (count == 0) {
        AudienceSay(275);
        return 0;
    }
    AudienceSlot(0, PersonGetGivenName(AudienceLord()));
    uint32_t line = 277;
    // The candidates are not gathered again between rounds; only the opening line changes: 277 at
    // first, 282 after the player cancels but does not give up, 286 after he turns down the
    // officer he picked.
    for (;;) {
        AudienceSay(line);
        const uint32_t o = PickFromList(count, list);
        if (o == kAudienceNone) {
            AudienceSay(279);
            if (AudienceAsk()) {
                AudienceSay(280);
                return 0;
            }
            line = 282;
            continue;
        }
        AudienceSlot(0, PersonGetFullName(o));
        AudienceSay(284);
        if (!AudienceAsk()) {
            line = 286;
            continue;
        }
        AudienceSay(285);
        // Both values must change together, since an officer counts as an aide only with the
        // player as superior and the player's residence as home.
        OfficerSetSuperior(o, kPlayer);
        OfficerSetResidence(o, OfficerGetResidence(kPlayer));
        return 0;
    }
}

int AskClanStrategy() {
    // The refresh comes first so that the text read next belongs to the current strategy.
    RefreshClanStrategy(AudienceClan());
    AudienceSlot(0, ClanGetStrategyText(AudienceClan()));
    AudienceSay(75);
    return 0;
}

int AskForLeave() {
    if (PersonIsOnMission(kPlayer)) {
        AudienceSay(264);
        return 0;
    }
    // The test stands before the grant, so 90 days are added only to a countdown of 95 or less.
    if (GameStateGetDutyCountdown() >= kLeaveRefusedCountdown) {
        AudienceSay(265);
        return 0;
    }
    AudienceSay(266);
    if (!AudienceAsk()) {
        AudienceSay(1455);
        return 0;
    }
    AudienceSlot(0, PersonGetGivenName(AudienceLord()));
    AudienceSay(267);
    if (AudienceAsk()) {
        AudienceSay(269);
        GameStateAddDutyCountdown(kLeaveDays);
    } else {
        AudienceSay(271);
    }
    return 0;
}
