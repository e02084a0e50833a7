// The power map: a dot for every owned castle, temple and manor on the map
// of Japan, coloured by how the clan picked beside it stands toward the
// holding's owner.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

// The dot colours by ClanStance: the clan itself, its allies, vassals and
// overlords, clans at peace with it (and holdings of no clan), the rest.
extern const uint8_t StanceColours[4];

class PowerMapWindow : public PopupWindow {
public:
    // 512 × 256 at (x, y) on the main window, shown.
    void Open(int x, int y, uint32_t clan);
    void Close() override;
    void DrawBody() override;
    uint32_t GetClan() const { return clan_; }
    void SetClan(uint32_t clan) { clan_ = clan; }
    // Paint inside an update bracket.
    void Repaint();

private:
    uint32_t clan_ = 0;
};

extern PowerMapWindow thePowerMapWindow;
