// The story's saves of both scenarios (on the default country, whose people
// the stories are written for): in each, every holding's lord serves the
// clan that owns it.
#include <gtest/gtest.h>

#include "tools/datakit/fixtures/save_image.h"
#include "tools/datakit/fixtures/story_saves.h"
#include "tools/datakit/layouts.h"
#include "world/holding.h"
#include "world/officer.h"

namespace {

TEST(StorySavesLords, EveryHoldingsLordBelongsToItsOwnerClan) {
    for (const uint32_t mode : {0u, 1u}) {
        const std::span<const datakit::StorySlot> slots =
            mode == 0 ? datakit::HistoricalStorySlots() : datakit::FreeStorySlots();
        for (size_t n = 0; n < slots.size(); ++n) {
            const datakit::SaveTables save = datakit::SplitSave(datakit::StorySaveImage(mode, slots[n]));
            for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
                const uint32_t lord = save.holdings.Get(h, datakit::holding::kLord);
                if (lord >= OFFICER_COUNT) continue;
                EXPECT_EQ(save.officers.Get(lord, datakit::officer::kClan),
                          save.holdings.Get(h, datakit::holding::kOwner))
                    << "mode " << mode << " slot " << n << ": holding " << h << ", lord " << lord;
            }
        }
    }
}

}  // namespace
