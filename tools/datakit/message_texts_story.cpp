// Messages of the generated stories: each is shown in whatever place the
// event runs, so each is written into the section of every place.
#include <vector>

#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

// Sections of the facilities (1-19), the castle (20), the town (21) and the map (22).
constexpr uint16_t kFirstPlaceSection = 1;
constexpr uint16_t kLastPlaceSection = 22;
// The sections the free scenario reads instead: the castle by chapter (37-43),
// the residences, the town, the council and the map (43-47).
constexpr uint16_t kFirstFreeSection = 37;
constexpr uint16_t kLastFreeSection = 47;

}  // namespace

std::span<const MessageText> StoryMessageTexts() {
    static const std::vector<MessageText> texts = [] {
        std::vector<MessageText> out;
        for (uint16_t s = kFirstPlaceSection; s <= kLastPlaceSection; ++s)
            for (auto lines : {HistoricalStoryLines(), FreeStoryLines()})
                for (const StoryLine& l : lines) out.push_back({s, l.number, l.text});
        for (uint16_t s = kFirstFreeSection; s <= kLastFreeSection; ++s)
            for (const StoryLine& l : FreeStoryLines()) out.push_back({s, l.number, l.text});
        return out;
    }();
    return texts;
}

}  // namespace datakit
