// The commoner house (scene 5): a masterless officer's lodging, the
// player's family home in the historical scenario, or a farmer's house; and
// the province-strength window a farmer's land information shows.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"
#include "town/facility_scene.h"

void SceneCommonerHouse();

// The person met in the house this visit.
uint32_t CommonerHousePerson();
// The lodger's words on a gift's intimacy gain.
uint32_t CommonerGiftReaction(uint32_t gain);

FacilityStep CommonerGreeting();
void CommonerMenu(uint32_t person);
void FarmerMenu();

void WinOverCommoner(uint32_t person);
void GiveGiftToCommoner(uint32_t person);
void TalkWithCommoner(uint32_t person);
void LandInformation();
void SpreadRumours();

// The strength of the last town visited: population, support, commerce,
// mine and rice yield, with its province and owner. A click closes it.
class ProvinceInfoWindow : public PopupWindow {
public:
    // At (224, 160), 184 x 160, shown.
    void OpenForLastTown();
    void Close() override;
    void DrawBody() override;
    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
};

extern ProvinceInfoWindow theProvinceInfoWindow;
