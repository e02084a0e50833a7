/*
 * Plays the battle's full-screen effects by repeatedly drawing a saved picture and putting
 * something new on top. The save in the graphics block is shared: the opening and the speaker's
 * zoom both overwrite it, so a picture kept there does not survive them. A flag remembers whether
 * day or night was set last, and the palette functions choose their table by it. Animated steps
 * set a deadline before drawing and wait for it afterwards.
 */
#include "battle/battle_transitions.h"

#include "battle/battle_anim_clock.h"
#include "battle/battle_graphics.h"
#include "battle/battle_lerp.h"
#include "battle/battle_panel.h"
#include "battle/battle_records.h"
#include "battle/battle_sprites.h"
#include "engine/input.h"
#include "engine/palette.h"
#include "engine/surface.h"
#include "platform/platform.h"
#include "shell/palette_bank.h"
#include "shell/screen_window.h"
#include "world/game_state.h"

namespace {

const uint8_t* Save() { return BattleBlockAt(battle_block::kScreenSave); }

// Whether the night palette was the last one set.
bool theNightShown = false;

const uint8_t* ShownTable() {
    return BattleBlockAt(theNightShown ? battle_block::kNightPalette : battle_block::kDayPalette);
}

void DrawSave() { theScreenWindow.Blit(0, 0, 640, 480, RASTER_COPY, Save()); }

// Closes the update through the surface to get its result; without a surface the answer is 0.
int CloseBracket() {
    Surface* s = theScreenWindow.GetSurface();
    return s ? s->Update(1) : 0;
}

// An outline with a second one a pixel inside it.
void DoubleOutline(int x, int y, int w, int h) {
    theScreenWindow.DrawRect(x, y, w, h, BOX_OUTLINE, RASTER_COPY, 17);
    theScreenWindow.DrawRect(x + 1, y + 1, w - 2, h - 2, BOX_OUTLINE, RASTER_COPY, 17);
}

struct Point2 {
    int x, y;
};
// One side of the outline as two end points, at the start and at the end for a field or a siege
// map. Each side ends where the next begins, so the outline stays closed at every step.
struct Edge {
    Point2 from[2];   // at step 0
    Point2 field[2];  // at step 32
    Point2 siege[2];
};
// The battle map's outline, growing from a small diamond at the screen's
// centre.
constexpr Edge kOutline[4] = {
    {{{312, 232}, {328, 232}}, {{440, 56}, {640, 176}}, {{320, 48}, {600, 216}}},
    {{{328, 232}, {328, 248}}, {{640, 176}, {200, 440}}, {{600, 216}, {320, 384}}},
    {{{328, 248}, {312, 248}}, {{200, 440}, {0, 320}}, {{320, 384}, {40, 216}}},
    {{{312, 248}, {312, 232}}, {{0, 320}, {440, 56}}, {{40, 216}, {320, 48}}},
};

}  // namespace

int BattleCopyScreenSave(uint32_t direction) {
    uint8_t* save = BattleBlockMutable(battle_block::kScreenSave);
    if (save == nullptr) return 0;
    // Opened only after the null test, so the early return leaves no bracket open. A direction
    // other than 1 draws the save back.
    theScreenWindow.BeginUpdate();
    if (direction == 1)
        theScreenWindow.CopyOut(0, 0, 640, 480, save);
    else
        DrawSave();
    return CloseBracket();
}

void BattleSetNightPalette(uint32_t night) {
    // Recorded before the table is looked up, so the choice is kept even when there is no table
    // yet.
    theNightShown = night != 0;
    const uint8_t* table = ShownTable();
    if (table == nullptr) return;
    const platform::WindowHandle window = platform::GetMainWindow();
    // The fade is an extra for normal animation; the palette is set and shown below with or
    // without it.
    if (GameStateIsBattleAnimNormal())
        if (Surface* s = Surface::ForWindow(window)) s->FadeTo(0, 256, table, 32);
    PaletteSetSource(table, window);
    PaletteShow(window);
}

void BattleShowStagePalette() {
    const uint8_t* table = ShownTable();
    if (table == nullptr) return;
    const platform::WindowHandle window = platform::GetMainWindow();
    PaletteSetSource(table, window);
    PaletteShow(window);
}

void BattleOpening() {
    const uint8_t* overview = BattleBlockAt(battle_block::kOverview);
    if (overview == nullptr) return;
    BattleSetPanelLayout(PANEL_ALL, 0);
    BattleBuildScene();
    // A copy, because the loop overwrites the window's own rectangle and puts this one back.
    const Rect bounds = theScreenWindow.GetRect();
    BattleCopyScreenSave(1);
    // With refresh off both animations are skipped, but the overview, the day palette and the
    // final repaint still happen.
    const bool refresh = GameStateIsRefreshOn() != 0;
    for (int i = 0; refresh && i <= 32; ++i) {
        BattleAnimSetDeadline(20);
        // Runs from the whole 640 × 480 screen at step 0 to 2 × 2 at (320, 240) at step 32.
        const Rect r{{BattleLerp(0, 320, i, 32), BattleLerp(0, 240, i, 32)},
                     {BattleLerp(640, 2, i, 32), BattleLerp(480, 2, i, 32)}};
        theScreenWindow.BeginUpdate();
        theScreenWindow.Blit(0, 0, 640, 480, RASTER_COPY, overview);
        theScreenWindow.GetRect() = r;
        // The negative offset cancels the moved origin, so the saved picture keeps its place on
        // the screen while the rectangle closes over it.
        theScreenWindow.Blit(-r.origin.x, -r.origin.y, 640, 480, RASTER_COPY, Save());
        // Restored in each step, so that the next overview is drawn from the screen's corner
        // again.
        theScreenWindow.GetRect() = bounds;
        theScreenWindow.EndUpdate();
        BattleAnimWaitDeadline();
    }
    theScreenWindow.BeginUpdate();
    theScreenWindow.Blit(0, 0, 640, 480, RASTER_COPY, overview);
    thePaletteBank.Forget();
    // Must agree with the day palette set next, since BattleShowStagePalette picks its table by
    // this flag.
    theNightShown = false;
    const platform::WindowHandle window = platform::GetMainWindow();
    PaletteSetSource(BattleBlockAt(battle_block::kDayPalette), window);
    PaletteShow(window);
    theScreenWindow.EndUpdate();
    // The save now holds the overview, so each outline step starts from a picture without the
    // previous outline.
    BattleCopyScreenSave(1);
    const bool siege = BattleIsSiege() != 0;
    for (int i = 0; refresh && i <= 32; ++i) {
        BattleAnimSetDeadline(20);
        theScreenWindow.BeginUpdate();
        DrawSave();
        for (const Edge& e : kOutline) {
            const Point2* to = siege ? e.siege : e.field;
            theScreenWindow.DrawLine(BattleLerp(e.from[0].x, to[0].x, i, 32), BattleLerp(e.from[0].y, to[0].y, i, 32),
                                     BattleLerp(e.from[1].x, to[1].x, i, 32), BattleLerp(e.from[1].y, to[1].y, i, 32),
                                     0xFFFF, RASTER_COPY, 17);
        }
        theScreenWindow.EndUpdate();
        BattleAnimWaitDeadline();
    }
    // The last outline may still be on the screen, so the scene is marked dirty before it is
    // repainted.
    BattleMarkSceneDirty();
    BattleRepaintScene();
}

// Blinks an outline around the unit's sprite, then lets it glide and grow into a 512 × 96 box at
// (64, 368), and finally restores the screen. An invalid unit, a missing save or a missing sprite
// ends it before anything is drawn.
void BattleZoomSpeakerToMessage(uint32_t unit) {
    if (!BattleUnitValid(unit) || Save() == nullptr) return;
    const BattleSprite* sprite = BattleSpriteGet(int16_t(SPRITE_ID_UNIT + unit));
    if (sprite == nullptr) return;
    const int x = sprite->x, y = sprite->y;
    BattleCopyScreenSave(1);
    for (int k = 0; k < 8; ++k) {
        theScreenWindow.BeginUpdate();
        DrawSave();
        // The outline shows for k = 1, 3, 5 and 7, so the blinking ends with it visible and the
        // glide starts from there.
        if (k % 2) DoubleOutline(x, y, 80, 64);
        theScreenWindow.EndUpdate();
        if (GameStateIsBattleAnimNormal()) WaitFrames(1);
    }
    // Refresh is asked again at every step, so turning it off stops the glide midway.
    for (int i = 0; GameStateIsRefreshOn() && i <= 16; ++i) {
        BattleAnimSetDeadline(20);
        theScreenWindow.BeginUpdate();
        DrawSave();
        DoubleOutline(BattleLerp(x, 64, i, 16), BattleLerp(y, 368, i, 16), BattleLerp(80, 512, i, 16),
                      BattleLerp(64, 96, i, 16));
        theScreenWindow.EndUpdate();
        BattleAnimWaitDeadline();
    }
    // Removes the last outline.
    BattleCopyScreenSave(0);
}
