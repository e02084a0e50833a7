// The temple (scene 10): the priest appraises books and teaches etiquette;
// his lines follow how politely he addresses the player.
#pragma once

#include <cstdint>

#include "town/facility_scene.h"

constexpr uint32_t TEMPLE_PRIEST = 261;

FacilityStep TempleGreeting();
FacilityStep TempleMenu(uint32_t cell);
void AppraiseBooks();
void EtiquetteLesson();

void SceneTemple();
