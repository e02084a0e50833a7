// The castle-town places whose own services are not built yet: each runs
// the facility skeleton with the keeper of the facility table, who says his
// fixed line when clicked. The dice table tells the player it is not
// open yet and goes back to the title.
#include "shell/placeholder_screens.h"
#include "shell/scene_table.h"
#include "town/facility_scene.h"

namespace {

// A facility with its keeper and nothing else.
template <uint32_t Scene>
void BareFacility() {
    static const FacilityDefinition facility{Scene, nullptr, &NoGreeting, nullptr};
    RunFacilityScene(facility);
}

}  // namespace

void SceneRiceShop() { BareFacility<1>(); }
void SceneHorseMarket() { BareFacility<2>(); }
void SceneInn() { BareFacility<4>(); }
void SceneCommonerHouse() { BareFacility<5>(); }
void SceneSamuraiResidence() { BareFacility<6>(); }
void SceneMerchant() { BareFacility<7>(); }
void ScenePhysician() { BareFacility<8>(); }
void SceneTeaHouse() { BareFacility<9>(); }
void SceneTemple() { BareFacility<10>(); }
void SceneMartialHall() { BareFacility<11>(); }
void SceneSmithy() { BareFacility<12>(); }
void SceneHideout() { BareFacility<13>(); }
void SceneMissionChurch() { BareFacility<14>(); }
void SceneTradingHouse() { BareFacility<15>(); }
void SceneNobleResidence() { BareFacility<16>(); }
void ScenePalace() { BareFacility<17>(); }
void SceneOwnResidence() { BareFacility<19>(); }
