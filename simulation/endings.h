// How a game ends outside the story's closing movies: the time limit, the
// fall of the player's house, or a fatal battle. Closing words over a black
// full-screen window, then the closing picture and the game menu.
#pragma once

#include "shell/popup_window.h"

// The black full-screen window of the endings.
class EndingWindow : public PopupWindow {
public:
    ~EndingWindow() override;
    // Opens at (0, 0), 640 × 480, and shows.
    void Show() override;
    void DrawBody() override;
};

extern EndingWindow theEndingWindow;

// The year index reached 38 (the day end calls it outside the battle).
void TimeLimitEnding();
// The player's last holding (or the one he keeps as deputy) has fallen.
void FallEnding();
// The closing picture, then the game menu (also after a fatal battle).
void EndGameToMenu();
