// The music room: every CD music track, ambient loop and sound effect of the
// game, each row with previous, next, play and stop.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

class GameButton;

class MusicRoomWindow : public PopupWindow {
public:
    static constexpr uint32_t kNone = 255;
    static constexpr uint32_t kMusicCount = 20;
    static constexpr uint32_t kAmbienceCount = 8;
    static constexpr uint32_t kEffectCount = 40;
    static constexpr uint32_t kFirstEffectEntry = 8;  // WAVE.DAT entry of effect 0

    void Open(int x, int y);
    void Close();
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;

    // Music, ambience, effect (rows 0-2).
    uint32_t Playing(int row) const { return playing_[row]; }
    uint32_t Selected(int row) const { return selected_[row]; }

private:
    uint32_t playing_[3] = {kNone, kNone, kNone};
    uint32_t selected_[3] = {};
    GameButton* buttons_[13] = {};
};

extern MusicRoomWindow theMusicRoomWindow;

extern const char* const MusicTitles[MusicRoomWindow::kMusicCount];
extern const char* const AmbienceTitles[MusicRoomWindow::kAmbienceCount];
extern const char* const EffectTitles[MusicRoomWindow::kEffectCount];

// Opens the room at (128, 120) from the game menu, runs it, closes it and
// brings the scene's music back.
uint32_t OpenMusicRoom();
