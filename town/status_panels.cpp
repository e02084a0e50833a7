#include "town/status_panels.h"

#include <iterator>
#include <span>

#include "info/info_text.h"
#include "platform/platform.h"
#include "shell/picture_store.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/province.h"
#include "world/record.h"

CastleStatusPanel theCastleStatusPanel;
CastleInfoWindow theCastleInfoWindow;

namespace {

constexpr uint16_t kPanelId = 1;
constexpr int kText = 10;
constexpr int kCaption = 100;
constexpr int kGround = 17;
constexpr int kStatusPicture = 207;
constexpr int kStoresPicture = 208;

struct Caption {
    int x;
    int y;
    const char* text;
};

void PrintCaptions(TextView& view, std::span<const Caption> captions) {
    view.SetStyle(4, kCaption, kGround);
    for (const Caption& c : captions) PrintText(view, c.x, c.y, c.text);
    view.SetStyle(4, kText, kGround);
}

// The head both windows share: province and holding, and the owner clan
// with the mark of a holding whose lord heads that clan.
struct OwnerLine {
    const char* clanFormat;
    int markX;
    const char* directMark;
};

void DrawHead(TextView& view, uint32_t h, const OwnerLine& line) {
    view.SetStyle(4, kText, kGround);
    PrintFormat(view, 8, 8, "%s国", ProvinceGetName(HoldingGetProvince(h)));
    PrintText(view, 96, 8, HoldingGetLabel(h, 1));
    const uint32_t clan = HoldingGetOwnerClan(h);
    if (!ClanIdValid(clan)) return;
    const Caption owner{8, 28, "所属"};
    PrintCaptions(view, {&owner, 1});
    PrintFormat(view, 48, 28, line.clanFormat, ClanGetName(clan));
    const uint32_t head = ClanGetHead(clan);
    if (HoldingGetLord(h) != head) return;
    PrintText(view, line.markX, 28, OfficerGetResidence(head) == h ? "本城" : line.directMark);
}

constexpr Caption kStatusCaptions[] = {
    {20, 48, "士兵数"}, {32, 68, "士气"}, {20, 88, "训练度"}, {20, 108, "疲劳度"}, {20, 128, "防御度"},
};
constexpr Caption kStoresCaptions[] = {
    {16, 52, "军马"}, {16, 72, "洋枪"}, {16, 92, "大炮"}, {16, 112, "军粮"}, {16, 132, "军费"}, {16, 152, "维持费"},
};

}  // namespace

void CastleStatusPanel::Show() {
    Create(platform::GetMainWindow(), kPanelId, 228, 160, 184, 160, 0);
    PopupWindow::Show();
}

void CastleStatusPanel::DrawBody() {
    const uint32_t h = GameStateGetLastTown();
    thePictureStore.Draw(kStatusPicture, 0, 0, 0, *this);
    DrawHead(*this, h, {"%4s", 120, "直辖城市"});
    PrintCaptions(*this, kStatusCaptions);
    const uint32_t values[] = {HoldingGetSoldiers(h), HoldingGetMorale(h) + 1, HoldingGetTraining(h) + 1,
                               HoldingGetFatigue(h), HoldingGetDefence(h)};
    for (size_t i = 0; i < std::size(values); ++i) PrintFormat(*this, 104, kStatusCaptions[i].y, "%8d", int(values[i]));
}

void ShowCastleStatusPanel() {
    theCastleStatusPanel.Show();
    WaitKey();
    ClosePlainWindow(theCastleStatusPanel);
}

void CastleInfoWindow::Open(int x, int y, uint32_t holding) {
    theCastleInfoWindow.holding_ = holding;
    theCastleInfoWindow.Create(platform::GetMainWindow(), kPanelId, x, y, 184, 176, 0);
    theCastleInfoWindow.Show();
}

void CastleInfoWindow::DrawBody() {
    const uint32_t h = holding_;
    thePictureStore.Draw(kStoresPicture, 0, 0, 0, *this);
    DrawHead(*this, h, {"%s", 128, "直辖城"});
    PrintCaptions(*this, kStoresCaptions);
    PrintFormat(*this, 128, 52, "%5u", HoldingGetHorses(h));
    PrintFormat(*this, 128, 72, "%5u", HoldingGetGuns(h));
    PrintFormat(*this, 144, 92, "%3u", HoldingGetCannons(h));
    PrintFormat(*this, 104, 112, "%8u", HoldingGetArmyRice(h));
    PrintFormat(*this, 104, 132, "%8u", HoldingGetWarFunds(h));
    PrintFormat(*this, 104, 152, "%8u", HoldingGetUpkeep(h));
}

void ShowCastleStores(uint32_t holding) {
    CastleInfoWindow::Open(228, 160, holding);
    WaitKey();
    ClosePlainWindow(theCastleInfoWindow);
}
