// datakit: writes the generated stand-in data set.
//
//   datakit write DIR [SEED]     creates DIR and writes every data file into it
//   datakit map FILE.png [SEED]  draws the map grid of the generated country
//
// The same seed always gives the same bytes; without one the default seed
// writes the data set the game is played on. A write reads the whole content
// first: a broken content prints every mistake and writes nothing. The
// tests' saves are written by savekit (tools/datakit/fixtures).
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/datakit/content_check.h"
#include "tools/datakit/country.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/map_picture.h"
#include "tools/datakit/seed_argument.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: datakit write DIR [SEED]\n       datakit map FILE.png [SEED]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) return Usage();
    uint32_t seed = datakit::kDefaultSeed;
    if (argc == 4 && !datakit::ParseSeed(argv[3], &seed)) {
        std::fprintf(stderr, "datakit: the seed must be a number from 0 to 4294967295, not \"%s\"\n", argv[3]);
        return 2;
    }
    std::string error;
    if (std::strcmp(argv[1], "write") == 0) {
        datakit::ContentErrors mistakes;
        if (!datakit::CheckContent(&mistakes)) {
            mistakes.Print(stderr);
            return 1;
        }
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
