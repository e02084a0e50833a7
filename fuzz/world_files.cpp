// The world data-file readers, and the invariant checker over what they
// load. The first input byte picks one of the sixteen world files (low four
// bits) and how the input makes it: bit 4 set, the rest of the input is the
// whole file; clear, the next three bytes are an offset (little-endian)
// where the rest of the input overwrites the generated file. The other
// files are the generated ones.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tools/datakit/data_set.h"
#include "world/data_files.h"
#include "world/game_state.h"
#include "world/invariants.h"

namespace {

constexpr size_t kWorldFiles = 16;  // the static tables, then six a mode
std::vector<std::vector<uint8_t>> pristine;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    std::span<const datakit::DataFile> files = datakit::DataFiles();
    fuzz::Check(files.size() >= kWorldFiles, "the data kit lacks world files");
    fuzz::Check(std::strcmp(files[3].name, "MAP.DAT") == 0 && std::strcmp(files[15].name, "FITDATA.DAT") == 0,
                "the data kit's world files are out of order");
    for (size_t i = 0; i < kWorldFiles; ++i) {
        pristine.push_back(files[i].build());
        fuzz::Check(fuzz::WriteFile(files[i].name, pristine.back()), "cannot write a world file");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t index = data[0] & 15;
    const bool whole = data[0] & 16;
    const char* name = datakit::DataFiles()[index].name;
    std::vector<uint8_t> file = pristine[index];
    if (whole) {
        file.assign(data + 1, data + size);
    } else {
        if (size < 4) return 0;
        size_t offset = (data[1] | data[2] << 8 | data[3] << 16) % file.size();
        size_t count = std::min(size - 4, file.size() - offset);
        std::memcpy(file.data() + offset, data + 4, count);
    }
    fuzz::Check(fuzz::WriteFile(name, file), "cannot write the file under test");

    const uint32_t mode = index >= 10 ? 1 : 0;
    GameStateSetMode(mode);
    WorldFileResult statics = LoadStaticWorldFiles();
    WorldFileResult scenario = LoadScenarioWorldFiles(mode);
    const bool exact = file.size() == pristine[index].size();
    const WorldFileResult& mine = index < 4 ? statics : scenario;
    const WorldFileResult& other = index < 4 ? scenario : statics;
    fuzz::Check(other.ok(), "an untouched file set failed to load");
    fuzz::Check(mine.ok() == exact, "a file of the wrong size was taken, or a right one refused");
    if (!exact) fuzz::Check(mine.file && std::strcmp(mine.file, name) == 0, "the failure names another file");
    if (mine.ok()) (void)CheckWorldInvariants();

    fuzz::WriteFile(name, pristine[index]);
    return 0;
}
