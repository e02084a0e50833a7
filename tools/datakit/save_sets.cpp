/*
 * Maps a set's name to a function that makes its save images from a seed. FindSaveSet looks the
 * name up in kSets; the caller then calls the entry's images function, and an image's position in
 * the result is its slot number. Some entries point straight at a builder from another header,
 * others at a wrapper here that runs through the slots with Slots or StoryImages. No image is
 * built until an entry's function is called.
 */
#include "tools/datakit/save_sets.h"

#include <iterator>

#include "tools/datakit/audience_command_saves.h"
#include "tools/datakit/audience_saves.h"
#include "tools/datakit/battle_saves.h"
#include "tools/datakit/council_saves.h"
#include "tools/datakit/keep_saves.h"
#include "tools/datakit/lord_saves.h"
#include "tools/datakit/siege_serve_saves.h"
#include "tools/datakit/story_saves.h"
#include "tools/datakit/town_siege_saves.h"
#include "tools/datakit/victory_saves.h"
#include "tools/datakit/work_saves.h"

namespace datakit {
namespace {

using Images = std::vector<std::vector<uint8_t>>;

// The images of slots 0 to count - 1.
template <typename Image>
Images Slots(uint32_t count, Image image) {
    // Calls image with 0, 1, 2 and so on, so the order of the calls is the order of the slots.
    Images out;
    for (uint32_t n = 0; n < count; ++n) out.push_back(image(n));
    return out;
}

Images CouncilSet(uint32_t seed) {
    // The slot number is cast straight to the enum, so the values of CouncilSave are the slot
    // numbers, and renumbering them moves saves to other slots. The same holds for the service,
    // battle and command sets.
    return Slots(kCouncilSaveCount, [=](uint32_t n) { return CouncilSaveImage(CouncilSave(n), seed); });
}

// The historical scenario's cases first, then the free one's.
Images ReportSet(uint32_t seed) {
    return Slots(2 * kReportCaseCount, [=](uint32_t n) {
        // The quotient is the scenario, 0 historical or 1 free, and the remainder is the case.
        // With five cases, n = 7 gives scenario 1 and case 2.
        return ReportSaveImage(n / kReportCaseCount, ReportCase(n % kReportCaseCount), seed);
    });
}

Images ServiceSet(uint32_t seed) {
    return Slots(kServiceSaveCount, [=](uint32_t n) { return ServiceSaveImage(ServiceSave(n), seed); });
}

Images BattleSet(uint32_t seed) {
    return Slots(kBattleSaveCount, [=](uint32_t n) { return BattleSaveImage(BattleSave(n), seed); });
}

Images LordSet(uint32_t seed) {
    // LordSaveImage is asked for numbers from 6 on, so slot 0 holds its image 6 and slot 2 its
    // image 8.
    return Slots(kLordSaveCount, [=](uint32_t n) { return LordSaveImage(6 + n, seed); });
}

Images WorkSet(uint32_t seed) {
    return Slots(kWorkSaveCount, [=](uint32_t n) { return WorkSaveImage(n, seed); });
}

Images CommandSet(uint32_t seed) {
    return Slots(kCommandSaveCount, [=](uint32_t n) { return CommandSaveImage(CommandSave(n), seed); });
}

Images LimitSet(uint32_t seed) {
    return Slots(uint32_t(std::size(kLimitSaveStores)), [=](uint32_t n) {
        return CouncilSaveImage(CouncilSave::kHistoricalLordPlayer, kLimitSaveStores[n], seed);
    });
}

// A story's slots, one a chapter and sub-chapter. The historical story's ten
// fill the set "story"; the free story's go into a set of their own: a table
// like HistoricalStorySlots() in a file of their own and a set whose images
// are StoryImages(1, that table, seed).
Images StoryImages(uint32_t mode, std::span<const StorySlot> slots, uint32_t seed) {
    // Slot numbers follow the order of the table, so an entry put in the middle moves the later
    // chapters up one slot.
    Images out;
    for (const StorySlot& slot : slots) out.push_back(StorySaveImage(mode, slot, seed));
    return out;
}

Images StorySet(uint32_t seed) { return StoryImages(0, HistoricalStorySlots(), seed); }
Images FreeStorySet(uint32_t seed) { return StoryImages(1, FreeStorySlots(), seed); }

// The texts give slot numbers by hand, so they must change together with the set they describe.
constexpr SaveSet kSets[] = {
    {"council", "0-5: at the clan council with the duty due (see council_saves.h)", CouncilSet},
    {"victory", "0: a field battle his army of 3,000 wins against 1,600 (see victory_saves.h)", VictorySet},
    {"reports", "0-4 historical, 5-9 free: a mission finished, late, failed, unfinished, none", ReportSet},
    {"keep", "0: on the map before a weak fort, ordered to take it; 1: its siege; 2: a flood siege (see keep_saves.h)",
     KeepSet},
    {"service", "0: displeasure 99; 1-2: a castle lord with his retainers' missions due; 3: chapter 4, the lord away",
     ServiceSet},
    {"town_siege", "0: an enemy army before the castle town the player keeps (see town_siege_saves.h)", TownSiegeSet},
    {"commands", "0: gifts before the own lord; 1: a daimyo where a clan may submit; 2: at his own castle", CommandSet},
    {"siege", "0: serving under the envoy at a weak castle; 1: commanding there (flood, ninja)", SiegeServeSet},
    {"lords", "0-2: a castle lord, a province lord, a clan head at his castle (see lord_saves.h)", LordSet},
    {"work", "0-7: each work category in its town, 8: conscription, 9: an enemy army beside (see work_saves.h)",
     WorkSet},
    {"limits", "0-2: the player lord's own council, home soldiers / rice 499/300, 500/299, 500/300", LimitSet},
    {"battle",
     "0: the player's army besieges a castle; 1: meets its clan's army; 2: a siege, free; 3-4: his castle besieged, "
     "he commands, he serves; 5-6: a field battle against officer 118, serving, free; 7: a flood siege; 8-9: a "
     "castle that never surrenders (see battle_saves.h)",
     BattleSet},
    {"story", "0-9: the historical story at the start of each chapter and sub-chapter (see story_saves.h)", StorySet},
    {"free_story", "0-8: the free story at the start of each chapter and sub-chapter (see story_saves.h)",
     FreeStorySet},
};

}  // namespace

std::span<const SaveSet> SaveSets() { return kSets; }

// Compares the whole name, case included. The result points into kSets, which lives as long as the
// program, so the caller must not free it.
const SaveSet* FindSaveSet(const std::string& name) {
    for (const SaveSet& s : kSets)
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace datakit
