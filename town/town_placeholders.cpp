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
void SceneInn() { BareFacility<4>(); }
void SceneCommonerHouse() { BareFacility<5>(); }
void SceneSamuraiResidence() { BareFacility<6>(); }
void ScenePhysician() { BareFacility<8>(); }
