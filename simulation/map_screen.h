// The strategic map scene (scene 22): the full-screen map window, its
// controls, the player's commands and the hand-over to the battle scene.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/popup_window.h"

class GameButton;
class ScrollBar;
class TextView;

// The status bar drawn over the map's top edge, supplied by the town at
// start-up; while null the map draws none.
extern void (*MapStatusBarPainter)(TextView& view);

class MapScreen : public PopupWindow {
public:
    // Unless open: builds the screen around army 0's cell.
    int Open() override;
    void Close() override;
    void Hide() override;
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    void OnTick(EngineEvent& event) override;
    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;

private:
    void HidePopup();
    void ShowHoverPopup();
    void SyncScrollBars();
    GameButton* buttons_[7] = {};
    ScrollBar* vertical_ = nullptr;
    ScrollBar* horizontal_ = nullptr;
    HeapBuffer popupSave_;
    char hoverText_[256] = {};
    int hoverLines_ = 1;
};

extern MapScreen theMapScreen;

void SceneMap();
// Repaints the map when it is open.
void MapScreenRedraw();
// The player's commands that the machine and the screen share.
void MapMarchToCell(uint32_t x, uint32_t y);
// A click on the cell next to army 0 without a holding.
void MapAdjacentCellAction(uint32_t x, uint32_t y);
void MapGoToHolding(uint32_t h);
// A holding chosen on the map or from a list, seen from army 0's cell.
void MapHoldingAction(uint32_t h);
// The map cell under a window point; 0 outside the map area.
uint32_t MapCellAt(int px, int py, uint32_t* x, uint32_t* y);
// The cell's lowest-numbered holding, empty castles included, without a draw (hover).
uint32_t MapHoverHolding(uint32_t x, uint32_t y);
// Days for the player's army to the cell; a cell never entered (an enemy
// castle) takes the least of the neighbours its exits reach; 0xFFFF none.
uint32_t MapTravelDaysToCell(uint32_t x, uint32_t y);
// The hover pop-up's text for a cell ('n' between lines); empty when nothing shows.
void MapHoverText(uint32_t x, uint32_t y, uint32_t holding, uint32_t army, int withDays, char* out, size_t size);
// The pop-up's save area: four lines of up to 42 bytes, (8 * 42 + 32) x 16 * (4 + 2).
inline constexpr uint32_t kMapPopupSaveBytes = (8 * 42 + 32) * 16 * 6;
