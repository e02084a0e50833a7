/*
 * Shows two read-only windows about a holding, one for its garrison and one for its stores. The
 * Show functions at the end are the complete sequence: create the window, paint it, wait for the
 * player, close it. Both windows share the heading and the caption style, but find their holding
 * differently: the status panel asks the game state while painting, the stores window keeps the
 * number given to Open.
 */
#include "town/status_panels.h"

#include "info/info_text.h"
#include "info/pick_lists.h"
#include "shell/picture_store.h"
#include "town/key_wait.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/province.h"

CastleStatusPanel theCastleStatusPanel;
CastleInfoWindow theCastleInfoWindow;

namespace {

constexpr int kPanelX = 228;
constexpr int kPanelY = 160;
constexpr int kWidth = 184;
constexpr int kStatusHeight = 160;
constexpr int kStoresHeight = 176;
constexpr uint16_t kWindowId = 1;
constexpr int kStatusFrame = 207;
constexpr int kStoresFrame = 208;
constexpr int kText = 10;
constexpr int kGround = 17;
constexpr int kCaption = 100;

// Leaves the style on the normal text colour, so that values printed after a caption do not take
// on the caption's colour.
void PrintCaption(TextView& view, int x, int y, const char* text) {
    view.SetStyle(4, kCaption, kGround);
    PrintText(view, x, y, text);
    view.SetStyle(4, kText, kGround);
}

// Province and label; the owner clan and, when the lord heads it, whether
// this is the head's own castle. `headMarkX` and `directText` differ
// between the two windows.
void DrawHeading(TextView& view, uint32_t h, bool paddedClan, int headMarkX, const char* directText) {
    view.SetStyle(4, kText, kGround);
    PrintFormat(view, 8, 8, "%s国", ProvinceGetName(HoldingGetProvince(h)));
    PrintText(view, 96, 8, HoldingGetLabel(h, 1));
    const uint32_t owner = HoldingGetOwnerClan(h);
    // Without an existing owner clan the heading ends after province and name, as there is no clan
    // head to look up.
    if (!ClanExists(owner)) return;
    PrintCaption(view, 8, 28, "所属");
    PrintFormat(view, 48, 28, paddedClan ? "%4s" : "%s", ClanGetName(owner));
    const uint32_t head = ClanGetHead(owner);
    // Only a holding whose lord is the clan head gets a mark: one text if he resides here,
    // directText if he resides elsewhere.
    if (HoldingGetLord(h) != head) return;
    PrintText(view, headMarkX, 28, OfficerGetResidence(head) == h ? "本城" : directText);
}

// Expects a window that has already been created. The update bracket is closed before the wait
// begins, and the window is closed here, so callers have nothing left to clean up.
void PaintAndWait(PopupWindow& window) {
    window.BeginUpdate();
    window.Paint();
    window.EndUpdate();
    WaitForPlayerKey();
    ClosePlainWindow(window);
}

}  // namespace

void CastleStatusPanel::Show() {
    Create(platform::GetMainWindow(), kWindowId, kPanelX, kPanelY, kWidth, kStatusHeight, 0);
    PopupWindow::Show();
}

void CastleStatusPanel::DrawBody() {
    const uint32_t h = GameStateGetLastTown();
    thePictureStore.Draw(kStatusFrame, 0, 0, 0, *this);
    DrawHeading(*this, h, true, 120, "直辖城市");
    static constexpr PlacedText kLabels[] = {
        {20, 48, "士兵数"}, {32, 68, "士气"}, {20, 88, "训练度"}, {20, 108, "疲劳度"}, {20, 128, "防御度"},
    };
    for (const PlacedText& l : kLabels) PrintCaption(*this, l.x, l.y, l.text);
    // The values must stay in the order of kLabels, since the loop pairs them by index. Morale and
    // training are shown one higher than stored, so a stored 99 reads 100.
    const uint32_t values[] = {HoldingGetSoldiers(h), HoldingGetMorale(h) + 1, HoldingGetTraining(h) + 1,
                               HoldingGetFatigue(h), HoldingGetDefence(h)};
    for (int i = 0; i < 5; ++i) PrintFormat(*this, 104, kLabels[i].y, "%8u", unsigned(values[i]));
}

void CastleInfoWindow::Open(int x, int y, uint32_t holding) {
    // Set before the window is created and shown, because DrawBody takes its holding from here.
    holding_ = holding;
    Create(platform::GetMainWindow(), kWindowId, x, y, kWidth, kStoresHeight, 0);
    Show();
}

void CastleInfoWindow::DrawBody() {
    const uint32_t h = holding_;
    thePictureStore.Draw(kStoresFrame, 0, 0, 0, *this);
    DrawHeading(*this, h, false, 128, "直辖城");
    static constexpr PlacedText kLabels[] = {
        {16, 52, "军马"}, {16, 72, "洋枪"}, {16, 92, "大炮"}, {16, 112, "军粮"}, {16, 132, "军费"}, {16, 152, "维持费"},
    };
    for (const PlacedText& l : kLabels) PrintCaption(*this, l.x, l.y, l.text);
    // Start and field width vary together: at 8 pixels a character, 128 with five digits, 144 with
    // three and 104 with eight all end at x 168. Changing a width means moving its start.
    PrintFormat(*this, 128, 52, "%5u", unsigned(HoldingGetHorses(h)));
    PrintFormat(*this, 128, 72, "%5u", unsigned(HoldingGetGuns(h)));
    PrintFormat(*this, 144, 92, "%3u", unsigned(HoldingGetCannons(h)));
    PrintFormat(*this, 104, 112, "%8u", unsigned(HoldingGetArmyRice(h)));
    PrintFormat(*this, 104, 132, "%8u", unsigned(HoldingGetWarFunds(h)));
    PrintFormat(*this, 104, 152, "%8u", unsigned(HoldingGetUpkeep(h)));
}

void ShowCastleStatusPanel() {
    theCastleStatusPanel.Show();
    PaintAndWait(theCastleStatusPanel);
}

void ShowCastleStores(uint32_t holding) {
    theCastleInfoWindow.Open(kPanelX, kPanelY, holding);
    PaintAndWait(theCastleInfoWindow);
}
