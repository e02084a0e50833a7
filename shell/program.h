// The program's start-up, its scene loop and its shut-down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/application.h"

// The program's instance token, stored by InitInstance.
extern InstanceHandle ProgramInstance;

// 1 when the main window and the engine application are ready, 0 to end.
int InitInstance(InstanceHandle instance, InstanceHandle previousInstance);
// Brings the shell's services up in their fixed order. 0 when a data file
// is missing or damaged: it is named in an error box and the caller shuts
// the program down (with kExitFailure).
int StartUp();
// Process exit statuses: a quit the player asked for, and an end forced by an error.
inline constexpr int kExitQuit = 0;
inline constexpr int kExitFailure = 1;
// Ends the program: the services that started go down in order, the display
// mode comes back and the process ends with `status`.
void ShutDown(int status = kExitQuit);
void ShowClosingPicture();

// 1 while the main loop runs; the game menu's "结束游戏" clears it.
extern int32_t RunningFlag;
using SceneHandler = void (*)();
// Sets the title scene current and runs the current scene's handler from
// `table` until RunningFlag is 0.
void RunScenes(const SceneHandler* table, int count);

// Which steps of the start-up and shut-down ran, in order ("StartUp:..." and
// "ShutDown:..." names), for tests; ClearProgramSteps empties the record.
const std::vector<std::string>& ProgramSteps();
void ClearProgramSteps();
void NoteProgramStep(const char* step);

// Back to the state before start-up (tests): services marked down, flags cleared.
void ResetProgramForTests();
