// The event file reader and the script walker over what it reads. The first
// input byte picks the mode (bit 7) and the chapter and sub-chapter (low
// bits); the rest is the whole event file. Every trigger is raised once in
// the town, the map and the battle; the world is the generated one, put back
// before each input.
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "simulation/event_file.h"
#include "simulation/event_presentation.h"
#include "simulation/events.h"
#include "tools/datakit/data_set.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/data_files.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

std::span<uint8_t> (*const kTables[])() = {
    ClanTableBytes, HoldingTableBytes, PersonTableBytes, OfficerTableBytes, CourtTitleTableBytes,
    ItemTableBytes, ArmyTableBytes,    GameStateBytes,   PlayerStateBytes,
};
std::vector<std::vector<uint8_t>> pristine[2];

void NoDayEnd() {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    std::string error;
    fuzz::Check(datakit::WriteWorldFiles(".", &error), "cannot write the world files");
    fuzz::Check(LoadStaticWorldFiles().ok(), "cannot load the static world");
    for (uint32_t mode = 0; mode < 2; ++mode) {
        fuzz::Check(LoadScenarioWorldFiles(mode).ok(), "cannot load a scenario");
        for (auto table : kTables) pristine[mode].emplace_back(table().begin(), table().end());
    }
    EventRunDayEnd = NoDayEnd;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint32_t mode = data[0] >> 7;
    for (size_t t = 0; t < std::size(kTables); ++t)
        std::memcpy(kTables[t]().data(), pristine[mode][t].data(), kTables[t]().size());
    GameStateSetMode(mode);
    GameStateSetChapter((data[0] >> 2) % 7);
    GameStateSetSubChapter(data[0] & 3);
    GameStateClearEventStates();
    GameStateSetForcedEvent(255);
    fuzz::Check(fuzz::WriteFile(EventFileName(), data + 1, size - 1), "cannot write the event file");
    LoadEventFileHeader();
    EventSuppressFlag = 0;
    for (uint32_t scene : {SCENE_TOWN, SCENE_MAP, SCENE_BATTLE})
        for (uint32_t trigger = 1; trigger <= TRIGGER_DAY_ENDS; ++trigger) {
            GameStateSetScene(scene);
            RunEvents(trigger);
        }
    return 0;
}
