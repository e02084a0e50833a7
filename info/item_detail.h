// The items the player carries: the carried-items list with the detail of
// the item picked last beside it, and medicine drunk from the list.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

inline constexpr uint32_t kMedicineClass = 6;

// An item's picture, name, class and worth, and its description once
// appraised; 336 × 184.
class ItemDetailWindow : public PopupWindow {
public:
    // Stores the item; at (x, y) on the main window, draggable, shown.
    void Open(int x, int y, uint32_t item);
    void Close() override;
    void DrawBody() override;
    // Another item, repainted.
    void ShowItem(uint32_t item);
    uint32_t GetItem() const { return item_; }

private:
    uint32_t item_ = 0;
};

extern ItemDetailWindow theItemDetailWindow;

// The health a drink of worth grade w gives before the roll of 0-4.
uint32_t MedicineHealthBase(uint32_t worth);
// Asks whether to drink the item, then heals and may cure by its worth and
// marks the player treated. 1 when he drank it, 0 when he declined.
uint32_t UseCarriedItem(uint32_t item);
// Takes the entry at `at` out of the list of `count`; the position the list
// shows next.
uint32_t RemoveListEntry(uint16_t* ids, uint32_t count, uint32_t at);
