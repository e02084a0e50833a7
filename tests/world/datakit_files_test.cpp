#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/datakit/data_set.h"
#include "tools/datakit/layouts.h"

namespace {

using datakit::Field;
using datakit::RecordKind;

// The fields of each layout tile its record: in order, no gap, no overlap,
// ending at the record size. A mistyped offset or width breaks this.
TEST(DatakitLayouts, FieldsTileEveryRecord) {
    for (const RecordKind* kind : datakit::AllRecordKinds()) {
        std::vector<Field> fields(kind->fields.begin(), kind->fields.end());
        std::sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.offset < b.offset; });
        uint32_t next = 0;
        for (const Field& f : fields) {
            EXPECT_EQ(f.offset, next) << kind->name << ": " << f.name;
            next = f.offset + f.size;
        }
        EXPECT_EQ(next, kind->size) << kind->name;
    }
}

TEST(DatakitFiles, EveryFileHasItsExactSize) {
    struct Case {
        const char* name;
        size_t bytes;
    };
    const Case cases[] = {
        {"CODATA.DAT", 704},   {"TODATA.DAT", 1050},   {"JODATA.DAT", 520},   {"MAP.DAT", 16384},
        {"QLODATA.DAT", 2700}, {"QCADATA.DAT", 11400}, {"QPEDATA.DAT", 5500}, {"QBUDATA.DAT", 5750},
        {"QRADATA.DAT", 1300}, {"QITDATA.DAT", 3800},  {"FLODATA.DAT", 2700}, {"FCADATA.DAT", 11400},
        {"FPEDATA.DAT", 5500}, {"FBUDATA.DAT", 5750},  {"FRADATA.DAT", 1300}, {"FITDATA.DAT", 3800},
        {"R8SYS.DAT", 2},      {"JAPAN.DAT", 2097152}, {"WATR.DAT", 8140},
    };
    for (const Case& c : cases) EXPECT_EQ(datakit::BuildDataFile(c.name).size(), c.bytes) << c.name;
    // The event files' sizes follow their story; the header alone is 160 bytes.
    for (const char* name : {"MEVENT.DAT", "FEVENT.DAT"}) EXPECT_GE(datakit::BuildDataFile(name).size(), 160u) << name;
    EXPECT_EQ(datakit::DataFiles().size(), std::size(cases) + 2);
    EXPECT_EQ(datakit::BuildDataFile("R8SYS.DAT"), (std::vector<uint8_t>{0, 0}));  // windowed
    EXPECT_TRUE(datakit::BuildDataFile("NOSUCH.DAT").empty());
}

TEST(DatakitFiles, TheTwoModesDifferButShareNothingByAccident) {
    // Each scenario file of mode 1 is its own world, not a copy of mode 0's.
    for (const char* name : {"LODATA.DAT", "CADATA.DAT", "PEDATA.DAT", "BUDATA.DAT"}) {
        EXPECT_NE(datakit::BuildDataFile(std::string("Q") + name), datakit::BuildDataFile(std::string("F") + name))
            << name;
    }
}

}  // namespace
