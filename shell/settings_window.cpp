/*
 * Shows the game settings with their present values and a button beside each that changes it at
 * once, with no confirming step. OnEvent writes the game state or switches the window mode and
 * then repaints, and DrawBody gets the values afresh through ValueText, so no copy of them is kept
 * here. The closing button only raises the modal cancel flag; Close frees the buttons.
 */
#include "shell/settings_window.h"

#include <cstring>

#include "shell/cancel_handlers.h"
#include "shell/game_buttons.h"
#include "shell/main_window.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "shell/sound.h"
#include "world/game_state.h"

namespace {

constexpr int kPicture = 203;
constexpr int kLabelColour = 100;
constexpr int kValueColour = 10;
constexpr int kGround = 17;

struct SettingRow {
    int y;
    const char* label;
    const char* on;
    const char* off;
};
// The order matters: a row's index also picks its state in RowIsOn and its button in Open. Text
// sits at 12 + 32 * row, 4 pixels below the button's top: row 2 prints at 76 and its button starts
// at 72.
constexpr SettingRow kRowsShown[SettingsWindow::kRows] = {
    {12, "刷新", "ＯＮ", "ＯＦＦ"},  {44, "战斗动画", "普通", "快速"},  {76, "背景音乐", "ＯＮ", "ＯＦＦ"},
    {108, "音效", "ＯＮ", "ＯＦＦ"}, {140, "全屏幕", "ＯＮ", "ＯＦＦ"}, {172, "忍者报告", "详细", "简易"},
};

uint32_t RowIsOn(int row) {
    switch (row) {
    case 0:
        return GameStateIsRefreshOn();
    case 1:
        return GameStateIsBattleAnimNormal();
    case 2:
        return GameStateIsMusicOn();
    case 3:
        return GameStateIsSoundOn();
    case 4:
        return ReadFullScreenFlag() == 1 ? 1 : 0;
    default:
        return GameStateIsNinjaReportDetailed();
    }
}

// The switch is flipped first and then read back, so the sound follows the new state: ambience and
// the stored track start, or both stop.
void ToggleMusic() {
    GameStateSetMusicOn(!GameStateIsMusicOn());
    if (GameStateIsMusicOn()) {
        PlaySceneAmbience();
        PlayCdTrack(GameStateGetMusic(), 1);
    } else {
        StopAmbientEffects();
        HaltCdTrack();
    }
}

}  // namespace

SettingsWindow::~SettingsWindow() { Close(); }

const char* SettingsWindow::ValueText(int row) {
    if (row < 0 || row >= kRows) return "";
    return RowIsOn(row) ? kRowsShown[row].on : kRowsShown[row].off;
}

void SettingsWindow::Open(int x, int y) {
    Create(platform::GetMainWindow(), 0, x, y, 240, 232, 1);
    for (int row = 0; row < kRows; ++row)
        buttons_[row] = ConstructLabelButton(kRowButtons[row], 184, 8 + 32 * row, 48, 24, "改变");
    buttons_[kRows] = new TextBarButton(kCancelButtonId, 168, 200, 64, 24, "结束", 1);
    for (GameButton* b : buttons_) AddChild(b);
    Show();
}

// Each button leaves the child list before it is freed, and its slot is nulled so that a second
// call, as from the destructor, skips it.
void SettingsWindow::Close() {
    Hide();
    for (GameButton*& b : buttons_) {
        if (b == nullptr) continue;
        RemoveChild(b);
        delete b;
        b = nullptr;
    }
}

void SettingsWindow::DrawBody() {
    thePictureStore.Draw(kPicture, 0, 0, 0, *this);
    SetStyle(4, kLabelColour, kGround);
    for (const SettingRow& r : kRowsShown) PrintAt(8, r.y, r.label, int(std::strlen(r.label)));
    SetStyle(4, kValueColour, kGround);
    for (int row = 0; row < kRows; ++row) {
        const char* value = ValueText(row);
        PrintAt(128, kRowsShown[row].y, value, int(std::strlen(value)));
    }
}

void SettingsWindow::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    // The codes do not follow the row order: battle animation is row 1 but code 261. Cases that
    // change a setting break to the repaint below; closing and dragging return before it.
    switch (event.code) {
    case 256:
        GameStateSetRefreshOn(!GameStateIsRefreshOn());
        break;
    case 261:
        GameStateSetBattleAnimNormal(!GameStateIsBattleAnimNormal());
        break;
    case 257:
        ToggleMusic();
        break;
    case 258:
        GameStateSetSoundOn(!GameStateIsSoundOn());
        break;
    case 259:
        GameStateSetNinjaReportDetailed(!GameStateIsNinjaReportDetailed());
        break;
    case 260:
        if (ReadFullScreenFlag() == 1)
            RestoreWindowMode(1);
        else
            SwitchToFullScreen(1);
        break;
    case kCancelButtonId:
        theModalState.cancel = 1;
        return;
    default:
        if (event.code == GetId()) Drag();  // the body moves the window
        return;
    }
    BeginUpdate();
    Paint();
    EndUpdate();
}

int SettingsWindow::OnRightButton(EngineEvent& event) { return RightClickCancels(*this, event); }
