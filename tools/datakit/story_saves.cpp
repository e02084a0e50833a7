/*
 * Builds a complete save for one story slot. StorySaveImage generates the world and scenario from
 * one seed, fills in the game state and player block, lets the slot's shape function alter them
 * through StoryStart's setters, and assembles the result.
 */
#include "tools/datakit/story_saves.h"

#include "tools/datakit/layouts.h"
#include "tools/datakit/save_image.h"

namespace datakit {
namespace {

constexpr uint32_t kRankMask = 0x1F;
constexpr uint32_t kTownScene = 21;
constexpr uint32_t kDutyDays = 30;
constexpr uint32_t kCompanionMode0 = 1;  // the historical player's second name pair is hers

}  // namespace

// For v = 71 this is byte 17, shift 6; the byte's three other values are kept.
void StoryStart::SetStoryValue(uint32_t v, uint32_t value) {
    // Two bits a value, sixteen values a 32-bit word, low bits first.
    const uint32_t byte = v / 16 * 4 + v % 16 / 4, shift = 2 * (v % 4);
    const uint32_t old = game.GetByte(0, game_state::kStoryValues, byte);
    game.PutByte(0, game_state::kStoryValues, byte, uint8_t((old & ~(3u << shift)) | (value & 3) << shift));
}

void StoryStart::SetDate(uint32_t year, uint32_t month, uint32_t day) {
    game.Put(0, game_state::kYear, year);
    game.Put(0, game_state::kMonth, month);
    game.Put(0, game_state::kDay, day);
}

// Only the low five bits of the status change, so flags such as illness survive. The rank is not
// masked and must stay below 32.
void StoryStart::SetRank(uint32_t p, uint32_t rank) {
    static const uint32_t kStipend[9] = {0, 1, 5, 10, 20, 40, 0, 0, 0};
    w.persons.Put(p, person::kStatus, (w.persons.Get(p, person::kStatus) & ~kRankMask) | rank);
    if (p < kWorldOfficers && rank <= 8) w.officers.Put(p, officer::kStipend, kStipend[rank]);
}

// Takes a mask, not a bit number; the five lowest bits belong to the rank.
void StoryStart::SetPersonBit(uint32_t p, uint32_t bit, bool on) {
    const uint32_t status = w.persons.Get(p, person::kStatus);
    w.persons.Put(p, person::kStatus, on ? status | bit : status & ~bit);
}

// Sets a's view of b only; a mutual change takes a second call with the two swapped. Nothing is
// masked: relation must fit two bits, the others three each.
void StoryStart::SetRelation(uint32_t a, uint32_t b, uint32_t relation, uint32_t sentiment, uint32_t nonHostility) {
    w.clans.PutByte(a, clan::kRelations, b, uint8_t(relation | sentiment << 2 | nonHostility << 5));
}

std::vector<uint8_t> StorySaveImage(uint32_t mode, const StorySlot& slot, uint32_t seed) {
    const StaticWorld world = GenerateStaticWorld(seed);
    StoryStart s;
    s.w = GenerateScenario(mode, seed);
    s.player = SavePlayer();
    const uint32_t home = s.w.officers.Get(0, officer::kResidence);
    s.game = SaveGameState(mode, home, kTownScene, kDutyDays);
    s.game.Put(0, game_state::kPlace, kTownScene);
    s.game.Put(0, game_state::kChapter, slot.chapter);
    s.game.Put(0, game_state::kSubChapter, slot.sub);
    s.player.PutText(0, player::kFamilyName, s.w.persons.GetText(0, person::kFamilyName).c_str());
    s.player.PutText(0, player::kGivenName, s.w.persons.GetText(0, person::kGivenName).c_str());
    if (mode == 0) {
        s.player.PutText(0, player::kSecondFamilyName,
                         s.w.persons.GetText(kCompanionMode0, person::kFamilyName).c_str());
        s.player.PutText(0, player::kSecondGivenName, s.w.persons.GetText(kCompanionMode0, person::kGivenName).c_str());
    }
    // Runs after the defaults so that its changes win, but the names are already copied: renaming
    // a person here would not reach the player block.
    slot.shape(s);
    return AssembleSave(s.game, s.player, world, s.w, QuietArmies());
}

}  // namespace datakit
