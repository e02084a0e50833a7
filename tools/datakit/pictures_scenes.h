// The large scene pictures a player meets first, drawn from code: the title
// (769), the game menu (770) and the closing picture (835). Each uses the
// scenery ramp of the palette it is shown with and the shared interface
// colours.
#pragma once

#include "tools/datakit/pictures.h"

namespace datakit {

Picture TitlePicture();
Picture GameMenuPicture();
Picture ClosingPicture();

}  // namespace datakit
