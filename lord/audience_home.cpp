/*
 * Handles resting and moving money at the castle. A rest sets the number of days and the running
 * phase, lets the waiting loop pass them, then reports health. The treasury commands check that at
 * least one kan can move, ask for an amount, and change purse and treasury by the same sum.
 * Refused or cancelled requests leave days and money untouched.
 */
#include "lord/audience_home.h"

#include "engine/random.h"
#include "lord/audience_commands.h"
#include "lord/audience_rules.h"
#include "lord/audience_speech.h"
#include "lord/castle_scene.h"
#include "lord/retainer_reports.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/number_entry.h"
#include "shell/selection_menu.h"
#include "town/facility_scene.h"
#include "town/lessons.h"
#include "town/own_residence.h"
#include "world/game_state.h"
#include "world/officer.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kMenuRows = 10;
constexpr int kAtCursor = -3;
constexpr uint32_t kFullHealth = 200;
constexpr int32_t kMostRestDays = 250;
// Money is stored in tenths of a kan, while the player enters whole kan.
constexpr uint32_t kUnitsPerKan = 10;

// The values are the row numbers returned by the menu, so they must follow the order of the
// labels.
enum RestChoice : int { REST_ONE_NIGHT = 0, REST_RECOVER = 1, REST_DAYS = 2 };
enum TreasuryChoice : int { TREASURY_WITHDRAW = 0, TREASURY_DEPOSIT = 1 };

int Menu(int count, const char* const* rows) {
    return RunSelectionMenu(kMenuX, kMenuY, count, rows, nullptr, nullptr, 1, platform::GetMainWindow(), 0, kMenuRows);
}

// The division drops a part of a kan: a limit of 57 units lets the player enter 1 to 5.
int AskKan(uint32_t mostUnits) {
    return AskNumber(kAtCursor, kAtCursor, "多少贯？", "贯", 1, int32_t(mostUnits / kUnitsPerKan), 1,
                     platform::GetMainWindow());
}

// Days of rest pass; 1 when they ended the scene.
uint32_t Rest(uint32_t days) {
    GameStateSetWorkDaysLeft(days);
    GameStateSetWorkPhase(WORK_PHASE_RUNNING);
    theMessageWindow.Close();
    // When the wait ends the scene, the dialogue is not reopened and no health is reported.
    if (WaitDaysLoop() != 0) return 1;
    theMessageWindow.OpenDialogue();
    ReportRestHealth();
    return 0;
}

void Withdraw() {
    const uint32_t purse = PlayerStateGetMoney(), treasury = PlayerStateGetTreasury();
    AudienceSay(1010);
    // The purse must have room for a whole kan below the cap, or no amount could be entered.
    if (purse + kUnitsPerKan > kMostMoney) {
        AudienceSay(1011);
        return;
    }
    if (treasury < kUnitsPerKan) {
        AudienceSay(1012);
        return;
    }
    AudienceSay(1014);
    const int kan = AskKan(WithdrawLimit(purse, treasury));
    if (kan <= 0) {
        AudienceSay(1016);
        return;
    }
    // Both sides move by the same units: 3 kan adds 30 to the purse and takes 30 from the
    // treasury.
    PlayerStateAddMoney(kUnitsPerKan * uint32_t(kan));
    PlayerStateSubTreasury(kUnitsPerKan * uint32_t(kan));
    RedrawFacilityStatusBar();
    AudienceSay(1015);
}

void Deposit() {
    const uint32_t purse = PlayerStateGetMoney(), treasury = PlayerStateGetTreasury();
    AudienceSay(1017);
    if (purse < kUnitsPerKan || treasury + kUnitsPerKan > kMostMoney) {
        // When both conditions fail, the short purse is the reason given.
        AudienceSay(purse < kUnitsPerKan ? 1018 : 1019);
        return;
    }
    AudienceSay(1020);
    const int kan = AskKan(DepositLimit(purse, treasury));
    if (kan <= 0) {
        AudienceSay(1022);
        return;
    }
    PlayerStateSubMoney(kUnitsPerKan * uint32_t(kan));
    PlayerStateAddTreasury(kUnitsPerKan * uint32_t(kan));
    RedrawFacilityStatusBar();
    AudienceSay(1021);
}

}  // namespace

// One night starts at once, without confirmation; the other two choices set the days and share the
// question at the end.
int RestAtCastle() {
    if (GameStateIsLongStayBlocked()) {
        AudienceSay(287);
        return 0;
    }
    AudienceSay(288);
    const int choice = Menu(3, RestChoiceLabels);
    uint32_t days = 0;
    switch (choice) {
    case REST_ONE_NIGHT:
        AudienceSay(291);
        AudienceSay(292 + Random(3));
        Rest(1);
        // Closes the menu whatever the wait returned, unlike the longer rests, which close it only
        // if the scene ended.
        return 1;
    case REST_RECOVER:
        if (PlayerStateGetHealth() >= kFullHealth) {
            AudienceSay(295);
            return 0;
        }
        days = PlayerStateGetRestDaysNeeded();
        theMessageWindow.SetNumberSlot(0, int32_t(days));
        AudienceSay(296);
        AudienceSay(298);
        break;
    case REST_DAYS: {
        AudienceSay(1003);
        // The advice on days needed is left out when none are needed, but the player may still
        // rest.
        if (const uint32_t needed = PlayerStateGetRestDaysNeeded(); needed != 0) {
            theMessageWindow.SetNumberSlot(0, int32_t(needed));
            AudienceSay(1004);
        }
        AudienceSay(1005);
        const int n = AskNumber(kAtCursor, kAtCursor, "多少天？", "天", 1, kMostRestDays, 1, platform::GetMainWindow());
        if (n <= 0) {
            AudienceSay(1006);
            return 0;
        }
        days = uint32_t(n);
        theMessageWindow.SetNumberSlot(0, n);
        AudienceSay(1007);
        break;
    }
    default:
        AudienceSay(290);
        return 0;
    }
    if (!AudienceAsk()) {
        AudienceSay(1008);
        return 0;
    }
    AudienceSay(1000 + Random(3));
    return int(Rest(days));
}

void ReportRestHealth() {
    // Ends the running phase that Rest set, before anything is said.
    GameStateSetWorkPhase(WORK_PHASE_NONE);
    const uint32_t health = PlayerStateGetHealth();
    AudienceSay(health < 120 ? 154 : health < 180 ? 155 : 156);
    // Retainers report only where the player is himself the lord and also resides.
    if (AudienceLord() == kPlayer && OfficerGetResidence(kPlayer) == theAudience.holding) ReportSubordinateMissions();
}

int UseTreasury() {
    AudienceSay(1009);
    switch (Menu(2, TreasuryChoiceLabels)) {
    case TREASURY_WITHDRAW:
        Withdraw();
        break;
    case TREASURY_DEPOSIT:
        Deposit();
        break;
    default:
        AudienceSay(1455);
        break;
    }
    return 0;
}
