// Messages of the information screens (section 24).
#include <iterator>

#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

constexpr uint16_t kInfo = 24;

const MessageText kTexts[] = {
    {kInfo, 501, "现在不在城里，无法查看所在的城。{g}"},
};

}  // namespace

std::span<const MessageText> InfoMessageTexts() { return kTexts; }

}  // namespace datakit
