/*
 * Builds save images around a fort or castle by handing BattleSaveBefore a callback that edits the
 * world, game and army tables. The flood image has its own callback; the other variants share one,
 * which places the army, gives the player a mission and then either stops at the map or opens the
 * siege. Record 0 is the player's among the officers and persons, and the army edited is army 0.
 */
#include "tools/datakit/keep_saves.h"

#include "tools/datakit/battle_saves.h"
#include "tools/datakit/layouts.h"

namespace datakit {
namespace {

constexpr uint32_t kSceneMap = 22;
constexpr uint32_t kOrderTakeHolding = 29;
constexpr uint32_t kOrderDays = 60;
constexpr uint32_t kPhaseSiege = 2;
constexpr uint32_t kInBattle = 1u << 4;    // holding flag word
constexpr uint32_t kOnMission = 1u << 13;  // person status word
constexpr uint32_t kMapWidth = 128, kMapHeight = 64;
constexpr uint32_t kLandProvinces = 64;
enum Skill : uint32_t { kFortification = 1, kDevelopment = 2, kScheming = 10 };

// Army 0 on a land cell beside holding h with a way into it, so that the
// map lets it attack from there; where it stood when there is none.
void StandBefore(const StaticWorld& world, const ScenarioWorld& w, TableImage& armies, uint32_t h) {
    // The sides are tried in the order of the table and the first that fits wins, so the same
    // world gives the same place. With no fit the army's position is left untouched.
    const int hx = int(w.holdings.Get(h, holding::kMapX)), hy = int(w.holdings.Get(h, holding::kMapY));
    // The side of the fort, and the cell word's exit bit from there toward it.
    static constexpr struct {
        // The exit bit belongs to the neighbouring cell, not the fort's: the cell below the fort
        // (dy 1) needs the bit that leads back up.
        int dx, dy;
        uint32_t exit;
    } kSides[] = {{0, 1, 0x1000}, {0, -1, 0x2000}, {1, 0, 0x4000}, {-1, 0, 0x8000}};
    for (const auto& s : kSides) {
        const int x = hx + s.dx, y = hy + s.dy;
        if (x < 0 || y < 0 || x >= int(kMapWidth) || y >= int(kMapHeight)) continue;
        const size_t at = 2 * (size_t(y) * kMapWidth + size_t(x));
        // Cells are 16-bit words, low byte first. The low seven bits hold the province, where
        // values from kLandProvinces up are not land, and the top four bits hold the exits.
        const uint32_t cell = world.map[at] | world.map[at + 1] << 8;
        if ((cell & 0x7F) >= kLandProvinces || !(cell & s.exit)) continue;
        bool taken = false;
        // A cell that carries a holding is no place for the army, even when the way into the fort
        // is open.
        for (uint32_t o = 0; o < kWorldHoldings; ++o)
            taken |= int(w.holdings.Get(o, holding::kMapX)) == x && int(w.holdings.Get(o, holding::kMapY)) == y;
        if (taken) continue;
        armies.Put(0, army::kMapX, uint32_t(x));
        armies.Put(0, army::kMapY, uint32_t(y));
        return;
    }
}

// The floodable castle besieged; the player fit for the works (scheming 2,
// fortification 1, development 1).
std::vector<uint8_t> FloodSave(uint32_t seed) {
    return BattleSaveBefore(kKeepSaveFloodCastle, seed,
                            [](const StaticWorld&, ScenarioWorld& w, TableImage&, TableImage& armies) {
                                const uint32_t h = kKeepSaveFloodCastle;
                                w.holdings.Put(h, holding::kSoldiers, kKeepSaveFloodGarrison);
                                w.holdings.Put(h, holding::kArmyRice, kKeepSaveFloodRice);
                                // The flag is added to the word, since the same word also holds
                                // the holding's other bits, such as its kind.
                                w.holdings.Put(h, holding::kFlags, w.holdings.Get(h, holding::kFlags) | kInBattle);
                                armies.Put(0, army::kState, kPhaseSiege);
                                armies.Put(0, army::kFunds, kKeepSaveFloodFunds);
                                RaiseOfficerSkill(w, 0, kScheming, 2);
                                RaiseOfficerSkill(w, 0, kFortification, 1);
                                RaiseOfficerSkill(w, 0, kDevelopment, 1);
                            });
}

}  // namespace

std::vector<uint8_t> KeepSaveImage(KeepSave which, uint32_t seed) {
    if (which == KeepSave::kFlood) return FloodSave(seed);
    return BattleSaveBefore(kKeepSaveFort, seed,
                            [which](const StaticWorld& world, ScenarioWorld& w, TableImage& game, TableImage& armies) {
                                const uint32_t h = kKeepSaveFort;
                                // This must see the map before the army is placed, but it does not
                                // depend on the garrison or mission set below.
                                StandBefore(world, w, armies, h);
                                w.holdings.Put(h, holding::kSoldiers, kKeepSaveGarrison);
                                w.holdings.Put(h, holding::kArmyRice, kKeepSaveGarrisonRice);
                                // His clan's order: take the fort.
                                w.officers.Put(0, officer::kMissionKind, kOrderTakeHolding);
                                w.officers.Put(0, officer::kMissionTarget, h);
                                w.officers.Put(0, officer::kMissionDays, kOrderDays);
                                // The mission fields and this status bit are set together, so that
                                // the officer's order and the person's status agree.
                                w.persons.Put(0, person::kStatus, w.persons.Get(0, person::kStatus) | kOnMission);
                                // The map variant ends here with the army beside the fort and the
                                // order given, but without the siege phase or the battle flag; the
                                // other variants get both below and keep the scene they came with.
                                if (which == KeepSave::kMap) {
                                    game.Put(0, game_state::kScene, kSceneMap);
                                    return;
                                }
                                armies.Put(0, army::kState, kPhaseSiege);
                                w.holdings.Put(h, holding::kFlags, w.holdings.Get(h, holding::kFlags) | kInBattle);
                            });
}

std::vector<std::vector<uint8_t>> KeepSet(uint32_t seed) {
    std::vector<std::vector<uint8_t>> images;
    // Image n belongs to KeepSave(n), so the enum's values must run from 0 to kKeepSaveCount - 1
    // without gaps. All images share one seed.
    for (uint32_t n = 0; n < kKeepSaveCount; ++n) images.push_back(KeepSaveImage(KeepSave(n), seed));
    return images;
}

}  // namespace datakit
