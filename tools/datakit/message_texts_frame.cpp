// Messages of the facility frame: what the keeper of a place without an
// engineer of its own says while his menu is off (the hideout, the noble's
// residence, the palace and the own residence).
#include "tools/datakit/message_texts.h"

namespace datakit {
namespace {

const MessageText kTexts[] = {
    {13, 157, "……今天没有什么可以告诉你的。\n改日再来吧。{g}"},
    {16, 13, "大人正在歇息，今日不见客。\n请改日再来。{g}"},
    {17, 3, "御所之内，不得喧哗。\n今日并无召见。{g}"},
    {19, 172, "家中一切安好，请放心。{g}"},
};

}  // namespace

std::span<const MessageText> FrameMessageTexts() { return kTexts; }

}  // namespace datakit
