/*
 * Paints the bar with date, health, place, money and mission, and sets up the system buttons that
 * go with it. DrawStatusBar picks the left edge by scene, and its helpers place everything
 * relative to that edge. All values are read from the world state at each call, so a change shows
 * only after the next drawing.
 */
#include "town/status_bar.h"

#include "shell/game_buttons.h"

#include "engine/surface.h"
#include "engine/text_view.h"
#include "info/info_text.h"
#include "shell/picture_store.h"
#include "shell/screen_window.h"
#include "world/army.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/map_grid.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

namespace {

constexpr uint32_t kMapScene = 22;
constexpr int kBarPicture = 181;
constexpr int kMissionBoxPicture = 180;
constexpr uint32_t kNoDeadline = 13680;

// Row colours of the health bar, top to bottom.
constexpr uint8_t kHealthyRows[16] = {43, 39, 40, 41, 40, 40, 40, 40, 40, 40, 40, 40, 41, 40, 39, 43};
constexpr uint8_t kIllRows[16] = {74, 29, 124, 120, 126, 126, 126, 126, 126, 126, 126, 126, 120, 124, 29, 74};

// Draws one line per row from y 6 to 21, each in its own shade. Full health of 200 gives 104
// pixels, from x0 + 176 to x0 + 279. Length 0 has to return early, because the right end would
// then lie left of the start.
void DrawHealthBar(TextView& view, int x0) {
    const int length = int(HealthBarLength(PlayerStateGetHealth()));
    if (length == 0) return;
    const uint8_t* rows = PersonIsIll(0) ? kIllRows : kHealthyRows;
    for (int i = 0; i < 16; ++i) view.DrawLine(x0 + 176, 6 + i, x0 + 175 + length, 6 + i, 0xFFFF, RASTER_COPY, rows[i]);
}

void DrawMission(TextView& view, int x0) {
    const uint32_t kind = OfficerGetMissionKind(0);
    if (kind >= MISSION_KIND_COUNT) return;
    // Outside the map x0 is 352, which puts the box at x 544, the left edge that InMissionBox
    // tests. Move both together.
    thePictureStore.Draw(kMissionBoxPicture, x0 + 192, 48, 4, view);
    PrintText(view, x0 + 200, 56, MissionKindGetName(kind));
    // The count includes the current day: 1 is the last day and 0 means overdue, so a count of 5
    // is shown as 4 days left.
    const uint32_t days = OfficerGetMissionDaysLeft(0);
    if (days == 0)
        PrintText(view, x0 + 208, 80, "过期");
    else if (days == 1)
        PrintText(view, x0 + 200, 80, "期限截止日");
    else if (days >= kNoDeadline)
        PrintText(view, x0 + 216, 80, "无期限");
    else
        PrintFormat(view, x0 + 200, 80, "剩余%4u天", days - 1);
}

}  // namespace

void DrawStatusBar(TextView& view, uint32_t holding) {
    const bool onMap = GameStateGetScene() == kMapScene;
    const int x0 = onMap ? 336 : 352;
    view.BeginUpdate();
    thePictureStore.Draw(kBarPicture, x0, 0, 0, theScreenWindow);
    view.SetStyle(4, 21, 17);
    // Month and day are stored from 0, hence the added 1.
    PrintFormat(view, x0 + 8, 6, "%u\xA1\x40%2u\xA1\x40%2u\xA1\x40", GameStateGetYear(), GameStateGetMonth() + 1,
                GameStateGetDay() + 1);
    DrawHealthBar(view, x0);
    if (onMap) {
        // Nothing for a party not standing on a province's land.
        const uint32_t province = MapGridGetProvince(ArmyGetX(0), ArmyGetY(0));
        if (ProvinceIdValid(province)) PrintFormat(view, x0 + 40, 26, "%s国", ProvinceGetName(province));
    } else if (HoldingIdValid(holding))
        PrintFormat(view, x0 + 40, 26, "%10s", HoldingGetLabel(holding, 1));
    const uint32_t mon = PlayerStateGetMoneyInMon();
    // Money is split into thousands and rest: 12345 appears as 12 and 345.
    PrintFormat(view, x0 + 176, 26, "%6u\xA1\x40%3u", mon / 1000, mon % 1000);
    DrawMission(view, x0);
    view.EndUpdate();
}

bool InMissionBox(int32_t x, int32_t y) { return x >= 544 && x <= 639 && y >= 48 && y <= 103; }

void AddSystemButtons(WidgetWindow& window, uint16_t firstId, PictureButton* buttons[4]) {
    for (int i = 0; i < 4; ++i) {
        // Fills a two-by-two grid row by row, with two consecutive pictures per button. Button 3
        // lands at x 328, y 24 with pictures 188 and 189.
        buttons[i] = new PictureButton(uint16_t(firstId + i), 304 + 24 * (i % 2), 24 * (i / 2), 24, 24, 182 + 2 * i,
                                       183 + 2 * i, false);
        window.AddChild(buttons[i]);
    }
}
