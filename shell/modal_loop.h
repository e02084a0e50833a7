// The modal loop every dialog runs: it pumps messages and dispatches engine
// events until a control writes a result into ModalResult or sets the cancel
// flag. Loops nest, and each level keeps its own result and cancel flag on
// a stack of ten saved pairs.
#pragma once

#include <cstdint>

#include "platform/platform.h"

inline constexpr int kModalStackDepth = 10;

struct ModalState {
    int32_t active = 0;  // 1 once a modal loop has run
    int32_t cancel = 0;  // a control sets it to end the loop with no result
    int32_t savedCancel[kModalStackDepth] = {};
    int32_t savedResult[kModalStackDepth] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t depth = 0;    // saved pairs
    int32_t unsaved = 0;  // levels past the tenth, which saved nothing
};

extern ModalState theModalState;
// The value a control writes to end the current loop; -1 while none.
extern int32_t ModalResult;

void InitModalState();
// Saves (cancel flag, ModalResult); past ten levels only counts the level.
void PushModalState();
// Puts back the pair of the level that ends; a level that saved nothing
// puts nothing back.
void PopModalState();

// Runs the loop over the host window's panels; the final ModalResult, or -1
// when a control cancelled. The key or click that ended it is used up here:
// Enter or Esc still held afterwards is dropped, auto-repeats included,
// until it is released.
int RunModalLoop(platform::WindowHandle host);
// The same, after cancel flag := 0 and ModalResult := -1.
int RunModal(platform::WindowHandle host);
