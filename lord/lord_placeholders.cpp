// The lord's service and command, until they are built: the services do the
// least and report failure or nothing found; the commands of the castle
// audience say "此处尚未开放。" (a command keeps its menu open).
#include "lord/audience_commands.h"
#include "lord/lord_services.h"
#include "shell/scene_table.h"
#include "shell/yes_no_box.h"

namespace {

// A command of the audience not open yet: the menu stays.
int CommandNotOpen() {
    ShowNoticeBox("此处尚未开放。", -1, platform::GetMainWindow());
    return 0;
}

}  // namespace

int GiveGift() { return CommandNotOpen(); }
int NegotiateDiplomacy() { return CommandNotOpen(); }
int RecruitLord() { return CommandNotOpen(); }
int AskForAide() { return CommandNotOpen(); }
int AskClanStrategy() { return CommandNotOpen(); }
int AskForLeave() { return CommandNotOpen(); }
int RestAtCastle() { return CommandNotOpen(); }
int UseTreasury() { return CommandNotOpen(); }
int TalkWithWife() { return CommandNotOpen(); }
