// The peddler the player's party may meet on the map, and the window that
// shows his unappraised ware.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

class UnappraisedItemWindow : public PopupWindow {
public:
    void Open(uint32_t item);
    void DrawBody() override;
    uint32_t Item() const { return item_; }

private:
    uint32_t item_ = 0;
};

extern UnappraisedItemWindow theUnappraisedItemWindow;

// The ware the peddler offers: an unowned, unappraised item of class 0-3
// that nobody holds, the one with the highest draw; 0xFFFF when none.
uint32_t PeddlerPickItem();
