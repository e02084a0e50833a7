// The castle picker: one holding out of a caller's list, with the castle
// detail window beside it showing the last row clicked. The hideout and the
// lord's target choices use it.
#pragma once

#include <cstdint>

#include "info/list_window.h"

class CastlePickerWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* ids);
    void Close() override { CastlePickerWindowClose(*this); }
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
};

extern CastlePickerWindow theCastlePickerWindow;

inline constexpr int kPickerConfirm = 3841;

// The holding chosen out of the `count` ids (read, not changed), or -1 when
// cancelled. "确定" without a click takes the first; an empty list (a lone
// terminator) gives it back unchanged, without a preview.
int32_t CastlePicker(uint32_t count, const uint16_t* ids);
