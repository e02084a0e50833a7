// datakit: writes the generated stand-in data set.
//
//   datakit write DIR [SEED]     creates DIR and writes every data file into it
//   datakit map FILE.png [SEED]  draws the map grid of the generated country
//   datakit saves DIR [SET] [SEED]
//                                writes a set of generated saves into DIR's
//                                save slots (SET "council" unless given; the
//                                sets are listed by save_sets.cpp)
//
// The same seed always gives the same bytes; without one the default seed
// writes the data set the game is played on.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/datakit/country.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/map_picture.h"
#include "tools/datakit/save_image.h"
#include "tools/datakit/save_sets.h"

namespace {

bool ParseSeed(const char* text, uint32_t* seed) {
    if (text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 0);
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) return false;
    *seed = static_cast<uint32_t>(value);
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: datakit write DIR [SEED]\n       datakit map FILE.png [SEED]\n"
                 "       datakit saves DIR [SET] [SEED]\nsave sets:\n");
    int width = 0;
    for (const datakit::SaveSet& s : datakit::SaveSets()) width = std::max(width, int(std::strlen(s.name)));
    for (const datakit::SaveSet& s : datakit::SaveSets()) std::fprintf(stderr, "  %-*s %s\n", width, s.name, s.about);
    return 2;
}

// `datakit saves DIR [SET] [SEED]`.
int WriteSaves(int argc, char** argv) {
    const char* name = "council";
    int next = 3;
    if (argc > next && (argv[next][0] < '0' || argv[next][0] > '9')) name = argv[next++];
    uint32_t seed = datakit::kDefaultSeed;
    if (argc > next + 1 || (argc == next + 1 && !ParseSeed(argv[next], &seed))) return Usage();
    const datakit::SaveSet* set = datakit::FindSaveSet(name);
    if (set == nullptr) {
        std::fprintf(stderr, "datakit: no save set \"%s\"\n", name);
        return Usage();
    }
    std::string error;
    if (!datakit::WriteSaveSlots(argv[2], set->images(seed), &error)) {
        std::fprintf(stderr, "datakit: %s\n", error.c_str());
        return 1;
    }
    std::printf("datakit: wrote the %s saves of seed %u into %s\n", name, seed, argv[2]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "saves") == 0) return WriteSaves(argc, argv);
    if (argc < 3 || argc > 4) return Usage();
    uint32_t seed = datakit::kDefaultSeed;
    if (argc == 4 && !ParseSeed(argv[3], &seed)) {
        std::fprintf(stderr, "datakit: the seed must be a number from 0 to 4294967295, not \"%s\"\n", argv[3]);
        return 2;
    }
    std::string error;
    if (std::strcmp(argv[1], "write") == 0) {
        if (!datakit::WriteDataSet(argv[2], &error, seed)) {
            std::fprintf(stderr, "datakit: %s\n", error.c_str());
            return 1;
        }
        std::printf("datakit: wrote the data set of seed %u into %s\n", seed, argv[2]);
        return 0;
    }
    if (std::strcmp(argv[1], "map") == 0) {
        if (!datakit::WriteMapPicture(argv[2], seed, &error)) {
            std::fprintf(stderr, "datakit: %s\n", error.c_str());
            return 1;
        }
        std::printf("datakit: drew the map of seed %u into %s\n", seed, argv[2]);
        return 0;
    }
    return Usage();
}
