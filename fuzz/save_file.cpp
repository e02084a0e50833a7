// The save reader: the input is written as slot 0 and read back. A refused
// file must leave every table as it was; an accepted one must be the
// checker's answer for the same bytes, and its slot row must be readable.
#include <cstring>
#include <span>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tools/datakit/data_set.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/player_state.h"
#include "world/save_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    std::string error;
    fuzz::Check(datakit::WriteWorldFiles(".", &error), "cannot write the world files");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Check(fuzz::WriteFile("R8SAVE_0.DAT", data, size), "cannot write the save under test");
    const std::vector<uint8_t> state(GameStateBytes().begin(), GameStateBytes().end());
    const std::vector<uint8_t> holdings(HoldingTableBytes().begin(), HoldingTableBytes().end());
    const SaveStatus expected = CheckSaveImage(data, uint32_t(size));
    const SaveStatus status = ReadSaveFile(0);
    fuzz::Check(status == expected, "the read and the check disagree");
    if (status != SaveStatus::kOk) {
        fuzz::Check(std::memcmp(GameStateBytes().data(), state.data(), state.size()) == 0,
                    "a refused save changed the game state");
        fuzz::Check(std::memcmp(HoldingTableBytes().data(), holdings.data(), holdings.size()) == 0,
                    "a refused save changed the holdings");
    }
    SaveSlotSummary summary = ReadSlotHeader(0);
    fuzz::Check(std::strlen(summary.name) < sizeof(summary.name), "the slot name is not ended");
    if (summary.used && !summary.damaged)
        fuzz::Check(SubChapterTitle(summary.mode, summary.chapter, summary.subChapter) != nullptr,
                    "a sound slot has no title");
    return 0;
}
