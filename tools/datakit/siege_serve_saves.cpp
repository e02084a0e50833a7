/*
 * Makes two variants of the flood siege save by handing FloodSiegeSaveImage a function that edits
 * its tables. Whatever the edit leaves alone stays as in the flood save.
 */
#include "tools/datakit/siege_serve_saves.h"

#include "tools/datakit/battle_saves.h"
#include "tools/datakit/layouts.h"

namespace datakit {
namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kArmy = 0;
// The flood save's unit of the envoy, who takes the command.
constexpr uint32_t kEnvoySlot = 3;
// Skill numbers of the skill word.
constexpr uint32_t kFortification = 1, kDevelopment = 2, kNinjutsu = 9, kScheming = 10;

}  // namespace

std::vector<uint8_t> SiegeServeSaveImage(SiegeServeSave which, uint32_t seed) {
    return FloodSiegeSaveImage(
        [which](ScenarioWorld& w, TableImage& armies, TableImage&) {
            // The castle is found through the army's target, so no holding number is fixed here.
            w.holdings.Put(armies.Get(kArmy, army::kTarget), holding::kSoldiers, kSiegeServeGarrison);
            if (which == SiegeServeSave::kServe) {
                // Swaps the envoy with the player, who commands from slot 0 in the flood save. The
                // envoy's number must be read before his slot is overwritten.
                const uint8_t envoy = armies.GetByte(kArmy, army::kCommanders, kEnvoySlot);
                armies.PutByte(kArmy, army::kCommanders, 0, envoy);
                armies.PutByte(kArmy, army::kCommanders, kEnvoySlot, kPlayer);
                RaiseOfficerSkill(w, kPlayer, kNinjutsu, 1);
                RaiseOfficerSkill(w, kPlayer, kScheming, 1);
                // Leaves before the commander's skills below, which belong to kCommand only.
                return;
            }
            RaiseOfficerSkill(w, kPlayer, kNinjutsu, 3);
            RaiseOfficerSkill(w, kPlayer, kScheming, 3);
            RaiseOfficerSkill(w, kPlayer, kFortification, 1);
            RaiseOfficerSkill(w, kPlayer, kDevelopment, 1);
        },
        seed);
}

std::vector<std::vector<uint8_t>> SiegeServeSet(uint32_t seed) {
    std::vector<std::vector<uint8_t>> images;
    for (uint32_t n = 0; n < kSiegeServeSaveCount; ++n) images.push_back(SiegeServeSaveImage(SiegeServeSave(n), seed));
    return images;
}

}  // namespace datakit
