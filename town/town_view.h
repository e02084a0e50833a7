// The castle town seen from above: the town picture of its layout, a
// button for each facility with a label under the pointer, "出城", the
// four system buttons, the status bar and the vignettes of a work period.
#pragma once

#include <cstdint>

#include "engine/heap_buffer.h"
#include "shell/popup_window.h"
#include "town/work_vignette.h"
#include "world/town_layout.h"

class GameButton;
class PictureButton;

// What RunModal gives while the view is the open window, besides the
// layout slots 0-9 and -1 (a right click).
enum TownViewResult : int {
    TOWN_VIEW_LEAVE_BUTTON = 10,
    TOWN_VIEW_SYSTEM_BUTTON = 20,
    TOWN_VIEW_CASTLE_INFO_BUTTON = 23,
};

// The hub's commands: a facility kind (its scene number) 0-17, and these.
enum TownCommand : uint32_t {
    TOWN_COMMAND_LEAVE = 18,
    TOWN_COMMAND_RIGHT_CLICK = 19,
    TOWN_COMMAND_SYSTEM = 20,
    TOWN_COMMAND_WORLD_INFO = 21,
    TOWN_COMMAND_PEOPLE_INFO = 22,
    TOWN_COMMAND_CASTLE_INFO = 23,
};

inline constexpr uint32_t TOWN_VIEW_PICTURE_BASE = 771;
inline constexpr uint32_t TOWN_VIEW_PALETTE_BASE = 32;
inline constexpr int TOWN_VIEW_BUTTON_WIDTH = 88;
inline constexpr int TOWN_VIEW_BUTTON_HEIGHT = 24;
inline constexpr uint8_t TOWN_VIEW_NO_SLOT = 255;

class TownView : public PopupWindow {
public:
    // Builds the window of `holding` with its buttons and opens it.
    void Show(uint32_t holding);
    void Close() override;
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;

    void ShowLabel(uint32_t slot);
    void HideLabel();

    uint32_t Holding() const { return holding_; }
    uint32_t Layout() const { return layout_; }
    uint8_t HoveredSlot() const { return hovered_; }
    // The button column: 88 wide, 24 × (facility buttons + 1) high.
    Rect ButtonColumn() const { return column_; }
    WorkVignette& Vignette() { return vignette_; }

private:
    uint32_t holding_ = 255;
    uint32_t layout_ = 0;
    uint8_t hovered_ = TOWN_VIEW_NO_SLOT;
    Rect column_{};
    HeapBuffer labelSave_;
    GameButton* facilityButtons_[TOWN_LAYOUT_SLOTS] = {};
    GameButton* leaveButton_ = nullptr;
    PictureButton* systemButtons_[4] = {};
    WorkVignette vignette_;
};

extern TownView theTownView;

// The first layout slot with a facility whose button rectangle holds the
// point; TOWN_VIEW_NO_SLOT when none.
uint32_t TownLayoutSlotAt(uint32_t layout, int32_t x, int32_t y);
// A modal result of the view as the hub's command, by the layout of
// `holding`: slot -> facility kind, 10 -> 18, 20-23 kept, else 19.
uint32_t TownCommandOfResult(int32_t result, uint32_t holding);

// Opens the view of `holding`; nothing when it is already shown.
void TownViewOpen(uint32_t holding);
// Opens the view anew over what another scene left on the screen (a
// battle fought while it stayed open): drawn whole with its transition.
void TownViewReopen(uint32_t holding);
// Returns x; closes the view with its transition when it is open.
uint32_t TownViewClose(uint32_t x);
void TownViewRedraw();
// The command the player chose: a facility's scene number, 18 leave the
// town, 19 a right click, 20-23 the system buttons.
uint32_t TownViewRunCommand();
// Vignette 0-7 of a work period, 255 none.
void TownViewSetWorkAnimation(uint32_t kind);
uint32_t TownViewStepWorkAnimation();
