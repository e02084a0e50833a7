// The window that explains one of the eight formations while the player
// chooses one: the tactics skill it needs, what it is, and the formations it
// is favourable and unfavourable against. One static window, shown and
// hidden by its caller.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

// What the window shows of a formation (1-8).
struct FormationInfo {
    uint32_t tacticsIcons;  // the tactics skill level it needs
    bool special;           // 车悬: no skill opens it
    uint8_t favourable[3];  // formations, 0 ends the list
    uint8_t unfavourable[3];
};
const FormationInfo& FormationInfoOf(uint32_t formation);
extern const char* const FormationDescriptions[9];

class FormationInfoWindow : public PopupWindow {
public:
    // Shows the window for a formation, or draws it anew when it is shown.
    void Open(uint32_t formation);
    void DrawBody() override;
    void OnEvent(EngineEvent&) override {}

    uint32_t GetFormation() const { return formation_; }

private:
    void DrawList(int y, const uint8_t* formations);

    uint32_t formation_ = 0;
};

extern FormationInfoWindow theFormationInfoWindow;

// A formation outside 1-8 leaves the window blank.
void ShowFormationInfo(uint32_t formation);
void HideFormationInfo();
