/*
 * Draws holdings as small coloured squares on a map picture and lets the player change whose point
 * of view the colours show. ShowPowerMap fills the side list area with clan ids, opens the clan
 * list and the map, and turns each picked row back into a clan id. SetClan merely stores that id,
 * so a Repaint has to follow before the colours change.
 */
#include "info/power_map.h"

#include "info/info_services.h"
#include "info/list_window.h"
#include "info/pick_lists.h"
#include "info/work_lists.h"
#include "shell/main_window.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/queries.h"

const uint8_t StanceColours[4] = {11, 14, 16, 12};

PowerMapWindow thePowerMapWindow;

namespace {

constexpr int kMapPicture = 768;
constexpr int kWidth = 512;
constexpr int kHeight = 256;
// Map coordinates count cells of 4 pixels, so the window spans 128 × 64 cells and a holding at
// (30, 20) is drawn at (120, 80).
constexpr int kCell = 4;
constexpr int kOutline = 10;
constexpr uint32_t kSubContext = 5037;
constexpr uint32_t kMenuSubContext = 5001;

}  // namespace

void PowerMapWindow::Open(int x, int y, uint32_t clan) {
    // Set before Show, so that the first paint already uses the right clan.
    clan_ = clan;
    Create(platform::GetMainWindow(), 0, x, y, kWidth, kHeight, 0);
    Show();
}

void PowerMapWindow::Close() { ClosePlainWindow(*this); }

void PowerMapWindow::Repaint() { RepaintWindow(*this); }

void PowerMapWindow::DrawBody() {
    BeginUpdate();
    thePictureStore.Draw(kMapPicture, 0, 0, 0, *this);
    // Stops at the first invalid id, which relies on holding ids running from 0 without gaps.
    for (uint32_t h = 0; HoldingIdValid(h); ++h) {
        if (HoldingIsEmptyCastle(h) || HoldingGetKind(h) == HOLDING_TOWN) continue;
        const uint32_t stance = ClanGetStance(clan_, HoldingGetOwnerClan(h));
        const int x = kCell * int(HoldingGetMapX(h));
        const int y = kCell * int(HoldingGetMapY(h));
        // A stance of 4 or more would read past the table, so it takes the hostile colour. The
        // outline is drawn second, over the filled square.
        DrawRect(x, y, kCell, kCell, 0, 0, StanceColours[stance < 4 ? stance : STANCE_HOSTILE]);
        DrawRect(x, y, kCell, kCell, 1, 0, kOutline);
    }
    EndUpdate();
}

void ShowPowerMap() {
    uint16_t* clans = SideListArea();
    if (clans == nullptr) return;
    const uint32_t n = ListAllClans(0, clans);
    if (n == 0) return;
    SetHelpSubContext(kSubContext);
    theClanPickWindow.Open(8, 8, n, clans);
    thePowerMapWindow.Open(64, 208, OfficerGetClan(0));
    thePowerMapWindow.Repaint();
    for (;;) {
        theClanPickWindow.Raise();
        const int r = RunModal(platform::GetMainWindow());
        // Rows are 0 to n − 1; other results end the loop, which keeps clans[r] inside the filled
        // part of the list. The side list area must stay unchanged until then.
        if (r < 0 || uint32_t(r) >= n) break;
        const uint32_t c = clans[r];
        if (c == thePowerMapWindow.GetClan()) continue;
        thePowerMapWindow.SetClan(c);
        thePowerMapWindow.Repaint();
    }
    thePowerMapWindow.Close();
    theClanPickWindow.ClosePickList();
    SetHelpSubContext(kMenuSubContext);
}
