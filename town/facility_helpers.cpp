/*
 * Answers questions the town scenes share: how politely to address the player, how to write a sum
 * of money, which help page, keeper line or background belongs to a place, and where portrait
 * cells lie. Nearly all of it is worked out afresh from the current game state on each call.
 * PlaceBackground and SetMoneyTextSlot pass results on to the screen and message window, while
 * JoinPlayerClan writes to a person's records.
 */
#include "town/facility_helpers.h"

#include "engine/format.h"
#include "shell/message_window.h"
#include "shell/palette_bank.h"
#include "shell/picture_store.h"
#include "shell/screen_window.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kMissionNone = 255;
constexpr uint32_t kRetainerLoyalty = 49;

uint32_t PlayerRank() { return PersonGetRank(kPlayer); }

// Keeper lines of scenes 0-19 (0: not a facility; 18, the dice table, has its own screen).
constexpr uint16_t kKeeperOffLines[SCENE_OWN_RESIDENCE_FACILITY + 1] = {0,   49,  48, 109, 39, 12, 64, 282, 97, 90,
                                                                        109, 209, 16, 157, 2,  3,  13, 3,   0,  172};

// Shared by every SetMoneyTextSlot call, whichever slot is filled, so each call overwrites the
// text of the one before.
char moneySlotText[24];

}  // namespace

uint32_t PolitenessLevel() {
    const uint32_t clan = OfficerGetClan(kPlayer);
    const uint32_t owner = HoldingGetOwnerClan(GameStateGetCurrentTown());
    // A town without an owner clan counts as sentiment 2, which leaves the rank alone to decide.
    const uint32_t sentiment = owner == CLAN_NONE ? 2 : ClanGetSentiment(owner, clan);
    const uint32_t rank = PlayerRank();
    // Sentiment matters only in another clan's town: there a value below 2 gives level 0 even to a
    // high rank.
    if ((clan != owner && sentiment < 2) || rank <= RANK_FOOT_CAPTAIN) return 0;
    if (rank <= RANK_SAMURAI_GENERAL) return 1;
    if (rank <= RANK_PROVINCE_LORD) return 2;
    return 3;
}

uint32_t PoliteMessage(uint32_t a, uint32_t b) {
    const uint32_t level = PolitenessLevel();
    // Level 0 uses message a; levels 1 to 3 use b, b + 1 and b + 2, so those three must stand in a
    // row in the message section.
    return level == 0 ? a : b + level - 1;
}

// Looks at rank alone, with no regard to the town's owner, and its first step ends at a different
// rank from PolitenessLevel's.
uint32_t RankTier() {
    const uint32_t rank = PlayerRank();
    if (rank <= RANK_FOOT_GENERAL) return 0;
    if (rank <= RANK_PROVINCE_LORD) return 1;
    return 2;
}

// One unit is 100文 and ten make a 贯: 7 gives "700文", 25 gives "2贯500文" and 30 gives "3贯".
size_t FormatMoney(uint32_t units, char* buffer, size_t capacity) {
    if (units <= 9) return FormatText(buffer, capacity, "%d00文", units);
    if (units % 10 != 0) return FormatText(buffer, capacity, "%d贯%d00文", units / 10, units % 10);
    return FormatText(buffer, capacity, "%d贯", units / 10);
}

void SetMoneyTextSlot(uint32_t units, int slot) {
    FormatMoney(units, moneySlotText);
    theMessageWindow.SetTextSlot(slot, moneySlotText);
}

bool IsFacilityScene(uint32_t scene) { return (scene >= 1 && scene <= 17) || scene == SCENE_OWN_RESIDENCE_FACILITY; }

uint32_t FacilityHelpContext(uint32_t scene) {
    if (!IsFacilityScene(scene)) return 0;
    // Scenes 1-17 map to 5007-5023. The residence takes 5024 by itself because the skipped scene
    // 18 would otherwise leave a gap.
    return scene == SCENE_OWN_RESIDENCE_FACILITY ? 5024 : 5006 + scene;
}

// The scene test also guards the table index, so an unknown scene gives 0 instead of reading past
// the end.
uint32_t FacilityKeeperOffLine(uint32_t scene) { return IsFacilityScene(scene) ? kKeeperOffLines[scene] : 0; }

// Swaps a place's picture for the variant that fits the game state; numbers outside the place
// range come back unchanged. The choice is made once: an 811 returned for a host's rank is not
// looked up again as the player's residence.
uint32_t PlacePicture(uint32_t picture) {
    if (picture < PLACE_PICTURE_BASE || picture > PLACE_PICTURE_LAST) return picture;
    switch (picture) {
    case 793: {
        const uint32_t kind = OfficerGetMissionKind(kPlayer);
        if ((kind == MISSION_BUY_RICE || kind == MISSION_SELL_RICE) && PlayerStateGetMissionValue(0) == 0) return 822;
        return picture;
    }
    case 794:
        if (ProvinceGetHorseStock(HoldingGetProvince(GameStateGetCurrentTown())) == 0) return 823;
        return picture;
    case 798:
        switch (PersonGetRank(GameStateGetHost())) {
        case 1:
            return 811;
        case 3:
            return 816;
        case 4:
            return 817;
        case 5:
            return 818;
        default:
            return picture;
        }
    case 811: {
        // An event can set any grade; past the last residence picture the
        // grade counts as the highest, 3.
        const uint32_t grade = PlayerStateGetResidenceGrade() < 3 ? PlayerStateGetResidenceGrade() : 3;
        // Grade 0 keeps 811, grades 1-3 give 813-815, and a grade of 5 also gives 815.
        return grade != 0 ? 812 + grade : picture;
    }
    case 812: {
        const uint32_t host = GameStateGetHost();
        if (host == 2) return 821;
        if (host != kPlayer) return 820;
        return PlayerRank() == RANK_DAIMYO ? 819 : picture;
    }
    default:
        return picture;
    }
}

void PlaceBackground(uint32_t picture) {
    if (picture < PLACE_PICTURE_BASE || picture > PLACE_PICTURE_LAST) return;
    const uint32_t shown = PlacePicture(picture);
    // The palette must follow the substituted picture, not the requested one; palettes are
    // numbered from the first place picture.
    thePaletteBank.Apply(shown - PLACE_PICTURE_BASE);
    thePictureStore.Draw(int(shown), 0, 0, 0, theScreenWindow);
}

// A council has two columns at the screen's sides, so n = 3 lies at (584, 128). Other layouts run
// five to a row: n = 7 is the third cell of the second row.
CellPoint FrameCellPosition(uint32_t n, bool council) {
    if (council) return {n % 2 == 0 ? 0u : 584u, 64 * (n / 2 + 1)};
    return {16 + FRAME_CELL_SIZE * (n % 5), 4 + FRAME_CELL_SIZE * (n / 5)};
}

// Tests cells 0 to last inclusive, using FrameCellPosition so that clicks and drawing agree on the
// layout.
uint32_t FrameCellAt(int32_t x, int32_t y, uint32_t last, bool council) {
    for (uint32_t n = 0; n <= last; ++n) {
        const CellPoint at = FrameCellPosition(n, council);
        // Unsigned: a point left of or above the cell wraps far past it.
        if (static_cast<uint32_t>(x) - at.x < FRAME_CELL_SIZE && static_cast<uint32_t>(y) - at.y < FRAME_CELL_SIZE)
            return n;
    }
    return FRAME_CELL_NONE;
}

// Sets loyalty and faction leader and clears mission and army duty; no call here sets the clan
// itself.
void JoinPlayerClan(uint32_t person) {
    OfficerSetLoyalty(person, kRetainerLoyalty);
    // Free mode copies the player's own faction leader. Otherwise a daimyo player's recruit gets 1
    // or 33 by preferred gift, and for lower ranks it stays 0.
    uint32_t leader = 0;
    if (GameStateIsFreeMode())
        leader = OfficerGetFactionLeader(kPlayer);
    else if (PlayerRank() == RANK_DAIMYO)
        leader = OfficerGetPreferredGift(person) != 0 ? 1 : 33;
    OfficerSetFactionLeader(person, leader);
    PersonSetOnMission(person, 0);
    PersonSetInArmy(person, 0);
    OfficerSetMissionKind(person, kMissionNone);
}
