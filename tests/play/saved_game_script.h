// Script pieces of the sessions that start from a generated save set: the
// set written into the session's slots, a slot loaded from the title, the
// program closed where it stands, the captures read back.
#pragma once

#include <cstdlib>
#include <string>

#include "tests/play/capture_png.h"
#include "tests/play/free_game_script.h"
#include "tests/play/play_session.h"

namespace saved_game {

// `savekit` of the set into the session's folder; false when it failed.
inline bool WriteSaves(const PlaySession& session, const char* set) {
    const std::string command = std::string(SAVEKIT_PROGRAM) + " '" + session.Dir().string() + "' " + set;
    return std::system((command + " >/dev/null").c_str()) == 0;
}

// From the title: the game menu, "读取进度", the slot's row (by its place
// in the list: a set's rows are not named by the script), yes.
inline std::string LoadSlot(int slot) {
    using namespace free_game;
    return kToGameMenu + ClickOn("读取进度") + Click(160, 140 + 20 * slot) + YesTo("要读取这个存档吗？", 3000);
}

// The historical story's first chapter from its save: out of the host's
// house into the town, past the chapter's opening; none when no saves were written.
inline std::string HistoricalFirstTown(PlaySession& session) {
    using namespace free_game;
    if (!WriteSaves(session, "story")) return "";
    return LoadSlot(0) + PagesUntil("原来如此，以后同为一家，请多关照。") + BackToTown(88, 20) +
           AwaitText("第一章", kMessageWindow) + PastPage("把本阵从银川城移到花原城");
}

// The window's close button and yes to the question: the program ends where it stands.
inline const std::string kClose = "wait 500\nclose\nanswer yes\nwait 2000\n";

inline Rgb Shot(const PlaySession& session, const std::string& name) {
    return ReadPng(session.Dir() / (name + ".png"));
}

}  // namespace saved_game
