// The title scene (scene 24).
#pragma once

// Three two-byte blanks and "请按任意键", at (224, 384).
inline constexpr const char* kTitlePrompt =
    "\xA1\x40\xA1\x40\xA1\x40"
    "请按任意键";
inline constexpr int kTitlePromptX = 224;
inline constexpr int kTitlePromptY = 384;
// 400 steps of 3 frames; the prompt shows for 20 steps, then hides for 20.
inline constexpr int kTitleSteps = 400;
inline constexpr int kTitleBlinkPeriod = 40;
inline constexpr int kTitleStepFrames = 3;

void SceneTitle();
