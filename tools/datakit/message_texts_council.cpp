// Messages of the council and the lord's orders (section kind 0: section 0
// in the historical scenario, 46 in the free-character one).
#include <iterator>

#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

constexpr uint16_t kCouncil = 0;
constexpr uint16_t kFreeCouncil = 46;

// Before the acquainted ronin are counted for a talent search.
constexpr const char* kTalentSearch = "寻访人才，先从认识的浪人查起吧。\n把他们的才能一一记下来。{g}";

const MessageText kTexts[] = {
    {kCouncil, 201, kTalentSearch},
    {kFreeCouncil, 201, kTalentSearch},
};

}  // namespace

std::span<const MessageText> CouncilMessageTexts() { return kTexts; }

}  // namespace datakit
