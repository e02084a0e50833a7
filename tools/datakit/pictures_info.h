// Pictures of the information screens for the picture archive.
#pragma once

#include "tools/datakit/pictures.h"

namespace datakit {

// Picture 206: the castle page background, 360 × 360.
Picture CastlePagePicture();

// The information screens' cached pictures: the pages of the person
// detail, the markets, the item detail, the rumours, the mission and the
// special work; the faction screen's portraits, heading, plates and
// background; the power map's map of Japan. False for other ids.
bool InfoPicture(int id, Picture* out);

// Resident 190-201: the faction leaders' pictures the pie's wedges are cut
// from, 256 × 256 (196-201 when the player is a daimyo).
Picture FactionPiePicture(int id);
// Resident 128-163: the level marks of the twelve skills, three a skill,
// 16 × 16.
Picture SkillMarkPicture(int id);

}  // namespace datakit
