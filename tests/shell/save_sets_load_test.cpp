// Every generated save set, written into the slots and loaded the way the
// game loads a save: each slot a whole world the game could have reached.
#include <cstring>
#include <string>

#include "shell/save_game.h"
#include "tests/shell/shell_fixture.h"
#include "tests/world/datakit_fixture.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/fixtures/save_image.h"
#include "tools/datakit/fixtures/save_sets.h"
#include "world/data_files.h"
#include "world/game_state.h"
#include "world/invariants.h"

namespace {

class SaveSetsLoadTest : public ShellTest {
protected:
    void SetUp() override {
        for (std::span<uint8_t> t : datakit_test::AllTables()) saved_.emplace_back(t.begin(), t.end());
        ShellTest::SetUp();
        // The map, provinces and layouts a save is played on.
        for (const char* name : {"CODATA.DAT", "TODATA.DAT", "JODATA.DAT", "MAP.DAT"})
            WriteFile(name, datakit::BuildDataFile(name));
        ASSERT_TRUE(LoadStaticWorldFiles().ok());
    }
    void TearDown() override {
        ShellTest::TearDown();
        std::vector<std::span<uint8_t>> tables = datakit_test::AllTables();
        for (size_t i = 0; i < tables.size(); ++i) std::memcpy(tables[i].data(), saved_[i].data(), tables[i].size());
    }

private:
    std::vector<std::vector<uint8_t>> saved_;
};

TEST_F(SaveSetsLoadTest, EverySlotOfEverySetLoadsAWholeWorld) {
    for (const datakit::SaveSet& set : datakit::SaveSets()) {
        std::string error;
        const std::vector<std::vector<uint8_t>> images = set.images(datakit::kDefaultSeed);
        ASSERT_TRUE(datakit::WriteSaveSlots(".", images, &error)) << set.name << ": " << error;
        for (uint32_t slot = 0; slot < images.size(); ++slot) {
            ASSERT_EQ(LoadGameFromSlot(slot), 1u) << set.name << " slot " << slot;
            // No errand's destination, as in a new game, unless the story gives one.
            EXPECT_EQ(GameStateGetDestinationKind(), 255u) << set.name << " slot " << slot;
            EXPECT_EQ(GameStateGetDestinationPerson(), 255u) << set.name << " slot " << slot;
            const std::vector<std::string> broken = CheckWorldInvariants();
            if (!broken.empty())
                ADD_FAILURE() << set.name << " slot " << slot << ": " << broken.front() << " (" << broken.size()
                              << " broken)";
        }
    }
}

}  // namespace
