// The start-up of the program's rooms: every call a lower room declares in a
// function table is filled with the function of the room that supplies it.
#pragma once

// Fills every table: the world's, the shell's, the place repaints and the
// town's calls into the lord's service.
void InstallRoomCalls();
