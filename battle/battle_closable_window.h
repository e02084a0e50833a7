// The base of the battle's reading windows: one showing, run modally, closed
// by its button (id 512) or by the right mouse button anywhere on it.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

class TextBarButton;

class BattleClosableWindow : public PopupWindow {
public:
    ~BattleClosableWindow() override;
    void Hide() override;
    void OnEvent(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;

    // Runs the window until it is closed, then hides it.
    void RunAndHide();

protected:
    // Created and shown on the main window with its button at (bx, by), 64 × 24.
    void OpenWithButton(int x, int y, int width, int height, int draggable, int bx, int by, const char* label);
    void PaintButton();

private:
    TextBarButton* closeButton_ = nullptr;
};

// The button's labels.
inline constexpr const char* kBattleCancelLabel = "取\xA1\x40消";
inline constexpr const char* kBattleStopLabel = "中  止";
