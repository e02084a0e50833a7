// The unit formation screen: the whole window on which one side's five
// units are organised before a battle, the muster's numbers and the five
// unit panels over a picture of WGRP.DAT. In edit mode the player gives
// each unit its type and soldiers or splits them by a pattern; in view mode
// he only reads the organisation. Either way "确定编组" ends the run.
#pragma once

#include <cstdint>

#include "battle/unit_formation.h"
#include "engine/heap_buffer.h"
#include "shell/popup_window.h"

class SkinTextButton;

class UnitFormationScreen : public PopupWindow {
public:
    // The picture's palette and pixels, then five small faces.
    static constexpr uint32_t kPaletteBytes = 768;
    static constexpr uint32_t kPictureAt = 0;
    static constexpr uint32_t kPixelsAt = kPictureAt + kPaletteBytes;
    static constexpr uint32_t kFacesAt = kPixelsAt + 640 * 480;
    static constexpr uint32_t kFaceBytes = 56 * 56;
    static constexpr uint32_t kBufferBytes = kFacesAt + BATTLE_SIDE_UNITS * kFaceBytes;

    ~UnitFormationScreen() override;

    // Loads the picture and the faces, builds the buttons and shows the
    // window in the picture's palette; nothing when it is open.
    void Open(uint32_t side, uint32_t editable);
    // Hides the window, puts the window's palette back, deletes the buttons,
    // frees the buffer.
    void Close();
    // Runs the screen until its formation is confirmed.
    void Run();
    void Draw();

    void Hide() override;
    void DrawBody() override;
    int OnMouseMove(EngineEvent& event) override;
    int OnLeftButton(EngineEvent& event) override;
    void OnEvent(EngineEvent& event) override;

    uint32_t Highlighted() const { return highlighted_; }
    const uint8_t* Picture() const { return buffer_.Data() ? buffer_.Data() + kPictureAt : nullptr; }

private:
    void DrawPanel(uint32_t slot);
    void SetHighlighted(uint32_t panel);
    void DeleteButtons();

    HeapBuffer buffer_;
    const uint8_t* savedSource_ = nullptr;  // the window's palette before the screen
    uint32_t drawing_ = 0;
    uint32_t side_ = 0;
    uint32_t editable_ = 0;
    uint32_t highlighted_ = kNoPanel;
    SkinTextButton* confirm_ = nullptr;
    SkinTextButton* auto_ = nullptr;
    SkinTextButton* types_[BATTLE_SIDE_UNITS] = {};
    SkinTextButton* soldiers_[BATTLE_SIDE_UNITS] = {};
};
