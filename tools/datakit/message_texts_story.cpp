// Messages of the generated stories: a line is shown in whatever place its
// event runs (a scene's own, or the one a day begins or ends in), so each
// scenario's lines are written into every section that scenario reads at a
// place.
#include <set>
#include <vector>

#include "tools/datakit/message_texts.h"
#include "world/game_state.h"

namespace datakit {
namespace {

// The places an event can run in: the council, the facilities, the castle,
// the town, the map and the battle.
constexpr uint32_t kLastEventPlace = SCENE_BATTLE;

void PlaceStory(uint32_t mode, std::span<const StoryLine> lines, std::vector<MessageText>* out) {
    std::set<uint16_t> sections;
    for (uint32_t kind = 0; kind <= kLastEventPlace; ++kind)
        for (uint16_t s : PlaceSections(kind, mode)) sections.insert(s);
    for (uint16_t s : sections)
        for (const StoryLine& l : lines) out->push_back({s, l.number, l.text});
}

}  // namespace

std::span<const MessageText> StoryMessageTexts() {
    static const std::vector<MessageText> texts = [] {
        std::vector<MessageText> out;
        PlaceStory(0, HistoricalStoryLines(), &out);
        PlaceStory(1, FreeStoryLines(), &out);
        return out;
    }();
    return texts;
}

}  // namespace datakit
