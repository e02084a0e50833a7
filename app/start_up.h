// The start-up of the program's rooms: every call a lower room declares in a
// function table is filled with the function of the room that supplies it.
#pragma once

#include <span>
#include <string>

using RoomInstaller = void (*)();

// The rooms' installers, in the order start-up calls them.
std::span<const RoomInstaller> RoomInstallers();

// Empties every table (the world's, the shell's, the place repaints, the
// town's calls into the lord's service, the map's status bar), calls the
// installers and checks the tables: the names of the tables left with an
// empty entry, blank-separated; empty when every entry is filled.
std::string InstallRoomCalls(std::span<const RoomInstaller> installers = RoomInstallers());
