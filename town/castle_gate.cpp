#include "town/castle_gate.h"

#include <algorithm>

#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/number_entry.h"
#include "shell/selection_menu.h"
#include "town/town_hub.h"
#include "town/town_view.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kGatekeeper = 250;
constexpr uint32_t kNone = 255;
constexpr uint32_t kFailed = 0xFFFF;
constexpr uint32_t kPlaceCastle = 0;

constexpr int kMenuX = 160;
constexpr int kMenuY = 48;
constexpr int kAtPointer = -3;
constexpr int kMenuRows = 10;

constexpr uint32_t kUnitsPerKan = 10;
constexpr uint32_t kMostBribe = 10;

// Lines of the town section.
enum : uint32_t {
    MSG_PLAYER_IS_DEPUTY = 7,
    MSG_PLACE_CLOSED = 8,
    MSG_RANK_TOO_LOW = 12,
    MSG_LORD_BUSY = 13,
    MSG_LORD_ELSEWHERE = 14,
    MSG_OTHER_LORDSHIP = 17,
    MSG_TURNED_AWAY = 18,
    MSG_NO_MERIT = 23,
    MSG_MERIT = 24,
    MSG_ABANDON_KEEPS_MERIT = 25,
    MSG_ABANDON_LOSES_MERIT = 26,
    MSG_ENVOY_ASKED = 27,
    MSG_ENVOY_ANSWER = 30,
    MSG_ENVOY_ADMITTED = 31,
    MSG_FRIEND_ADMITTED = 34,
    MSG_GATEKEEPER_STOPS = 35,
    MSG_GATEKEEPER_ASKS = 36,
    MSG_BRIBE_NO_MONEY = 37,
    MSG_BRIBE_HOW_MUCH = 38,
    MSG_BRIBE_OFFERED = 39,
    MSG_BRIBE_FAILS = 40,
    MSG_BRIBE_PAID = 41,
    MSG_BRIBE_ADMITTED = 42,
    MSG_DISGUISE = 43,
    MSG_DISGUISE_FAILS = 44,
    MSG_DISGUISE_ADMITTED = 45,
    MSG_DISTRACTION = 46,
    MSG_DISTRACTION_FAILS = 47,
    MSG_DISTRACTION_ADMITTED = 48,
    MSG_DISTRACTION_SLIPS_IN = 49,
    MSG_DEPUTY_LORD_AWAY = 50,
    MSG_DEPUTY_LORD_AT_WAR = 51,
    MSG_DEPUTY_COUNCIL_SET = 52,
    MSG_DEPUTY_COUNCIL_KNOWN = 53,
    MSG_DEPUTY_RESULT_WAITS = 54,
    MSG_DEPUTY_NO_RESULT = 58,
};
// Failed missions by target kind: the player's line; the deputy answers 5.
constexpr uint32_t kFailureLines[] = {0, 1, 2, 3, 0, 4};
constexpr uint32_t kDeputyOnFailure = 5;

const char* const kGateChoices[] = {"贿赂", "伪装身份", "转移注意力"};
const char* const kReportChoices[] = {"报告成果", "先不报告"};
const char* const kAbandonChoices[] = {"中止任务", "继续任务"};
const char* const kReallyChoices[] = {"真的中止", "不中止"};

enum GateChoice : int { GATE_BRIBE = 0, GATE_DISGUISE = 1, GATE_DISTRACTION = 2 };

platform::WindowHandle Window() { return platform::GetMainWindow(); }

void Say(uint32_t n) { theMessageWindow.Say(n); }

// A refusal at the gate, in a dialogue of its own.
uint32_t Refuse(uint32_t line) {
    ShowMessage(kGatekeeper, line);
    return 0;
}

int Menu(const char* const (&rows)[2]) {
    return RunSelectionMenu(kMenuX, kMenuY, 2, rows, nullptr, nullptr, 0, Window(), 0, kMenuRows);
}

bool IsBusy(uint32_t person) {
    return PersonIsInArmy(person) || PersonIsEventHeld(person) || PersonIsOnMission(person);
}

bool IsEnvoyTo(uint32_t holding) {
    if (OfficerGetMissionKind(kPlayer) != MISSION_DIPLOMACY) return false;
    const uint32_t clan = OfficerGetMissionTarget(kPlayer);
    return ClanIdValid(clan) && OfficerGetResidence(ClanGetHead(clan)) == holding;
}

// The approach of another clan's castle: as an envoy, as a friend, or past
// the gatekeeper.
uint32_t ApproachForeignCastle(uint32_t holding) {
    const uint32_t clan = OfficerGetClan(kPlayer);
    if (IsEnvoyTo(holding)) {
        theMessageWindow.OpenDialogue();
        Say(MSG_ENVOY_ASKED);
        theMessageWindow.SetTextSlot(0, ClanGetName(clan));
        theMessageWindow.ShowFace(kPlayer);
        Say(MSG_ENVOY_ANSWER);
        theMessageWindow.ShowFace(kGatekeeper);
        Say(MSG_ENVOY_ADMITTED);
        theMessageWindow.Close();
        return 1;
    }
    if (HoldingIsFriendlyTo(holding, clan)) {
        theMessageWindow.SetTextSlot(0, ClanGetName(clan));
        ShowMessage(kGatekeeper, MSG_FRIEND_ADMITTED);
        return 1;
    }
    return GatekeeperTest(holding);
}

uint32_t Admitted(uint32_t line) {
    theMessageWindow.ShowFace(kGatekeeper);
    Say(line);
    return 1;
}

}  // namespace

uint32_t EnterCastleGate() {
    const uint32_t town = GameStateGetCurrentTown();
    if (GameStateIsPlaceClosed(kPlaceCastle)) return Refuse(MSG_PLACE_CLOSED);
    const uint32_t lord = HoldingGetLord(town);
    const uint32_t rank = PersonGetRank(kPlayer);
    const uint32_t owner = HoldingGetOwnerClan(town);
    const bool ownClan = ClanIdValid(owner) && owner == OfficerGetClan(kPlayer);
    if (ownClan) {
        if (rank == RANK_FOOT_SOLDIER) return Refuse(MSG_RANK_TOO_LOW);
        if (HoldingGetDeputy(town) == kPlayer) {
            theMessageWindow.SetPersonSlot(0, kPlayer);
            return Refuse(MSG_PLAYER_IS_DEPUTY);
        }
        if (lord == kPlayer) {
            if (OfficerGetResidence(kPlayer) == town) {
                GameStateSetHost(kPlayer);
                return 1;
            }
            theMessageWindow.SetPersonSlot(0, kPlayer);
            return Refuse(MSG_OTHER_LORDSHIP);
        }
    } else if (rank <= RANK_FOOT_CAPTAIN) {
        return Refuse(MSG_RANK_TOO_LOW);
    }
    // A castle without a lord has nobody to receive the player.
    if (lord == kNone || !PersonIdValid(lord)) return Refuse(MSG_TURNED_AWAY);
    const uint32_t residence = OfficerGetResidence(lord);
    if (residence != town) {
        theMessageWindow.SetTextSlot(0, PersonGetFullName(lord));
        theMessageWindow.SetTextSlot(1, HoldingGetLabel(residence, 1));
        return Refuse(MSG_LORD_ELSEWHERE);
    }
    if (IsBusy(lord)) {
        if (OfficerGetSuperior(kPlayer) == lord) {
            DeputyAudience(lord);
            return 0;
        }
        theMessageWindow.SetTextSlot(0, PersonGetFullName(lord));
        return Refuse(MSG_LORD_BUSY);
    }
    if (!ownClan && !ApproachForeignCastle(town)) return 0;
    GameStateSetHost(lord);
    return 1;
}

uint32_t GatekeeperTest(uint32_t holding) {
    theMessageWindow.OpenDialogue();
    Say(MSG_GATEKEEPER_STOPS);
    theMessageWindow.ShowFace(kPlayer);
    int choice = -1;
    uint32_t bribe = 0;
    for (;;) {
        Say(MSG_GATEKEEPER_ASKS);
        choice = RunSelectionMenu(kMenuX, kMenuY, 3, kGateChoices, nullptr, nullptr, 1, Window(), 0, kMenuRows);
        if (choice != GATE_BRIBE) break;
        Say(MSG_BRIBE_HOW_MUCH);
        const uint32_t kan = PlayerStateGetMoney() / kUnitsPerKan;
        if (kan == 0) {
            Say(MSG_BRIBE_NO_MONEY);
            continue;
        }
        const int asked =
            AskNumber(kAtPointer, kAtPointer, "贿赂", "贯", 1, int32_t(std::min(kMostBribe, kan)), 1, Window());
        if (asked > 0) {
            bribe = uint32_t(asked);
            break;
        }
    }
    uint32_t failure = 0;
    switch (choice) {
    case GATE_BRIBE:
        Say(MSG_BRIBE_OFFERED);
        if (BribeSucceeds(bribe, OfficerGetArithmeticSkill(kPlayer))) {
            theMessageWindow.OpenNarration();
            theMessageWindow.SetNumberSlot(0, int32_t(bribe));
            Say(MSG_BRIBE_PAID);
            theMessageWindow.OpenDialogue();
            Admitted(MSG_BRIBE_ADMITTED);
            PlayerStateSubMoney(bribe * kUnitsPerKan);
            theMessageWindow.Close();
            return 1;
        }
        failure = MSG_BRIBE_FAILS;
        break;
    case GATE_DISGUISE:
        theMessageWindow.SetTextSlot(0, ProvinceGetName(OfficerGetResidenceProvince(kPlayer)));
        theMessageWindow.SetTextSlot(1, PersonGetFullName(HoldingGetLord(holding)));
        Say(MSG_DISGUISE);
        if (OfficerGetEloquenceSkill(kPlayer) > 1) {
            Admitted(MSG_DISGUISE_ADMITTED);
            theMessageWindow.Close();
            return 1;
        }
        failure = MSG_DISGUISE_FAILS;
        break;
    case GATE_DISTRACTION:
        Say(MSG_DISTRACTION);
        if (OfficerGetNinjutsuSkill(kPlayer) > 1) {
            Admitted(MSG_DISTRACTION_ADMITTED);
            Say(MSG_DISTRACTION_SLIPS_IN);
            theMessageWindow.Close();
            return 1;
        }
        failure = MSG_DISTRACTION_FAILS;
        break;
    default:
        Say(MSG_TURNED_AWAY);
        theMessageWindow.Close();
        return 0;
    }
    theMessageWindow.ShowFace(kGatekeeper);
    Say(failure);
    theMessageWindow.Close();
    return 0;
}

void DeputyAudience(uint32_t lord) {
    theMessageWindow.SetTextSlot(0, PersonGetFullName(lord));
    theMessageWindow.SetPersonSlot(0, kPlayer);
    theMessageWindow.OpenDialogue();
    Say(PersonIsInArmy(lord) ? MSG_DEPUTY_LORD_AT_WAR : MSG_DEPUTY_LORD_AWAY);
    if (PersonGetRank(kPlayer) <= RANK_ELDER) {
        if (GameStateGetDutyCountdown() > 5) {
            Say(MSG_DEPUTY_COUNCIL_KNOWN);
        } else {
            Say(MSG_DEPUTY_COUNCIL_SET);
            GameStateSetDutyCountdown(DeputyDutyCountdown(GameStateGetMonth(), GameStateGetDay()));
        }
    }
    const uint32_t kind = OfficerGetMissionKind(kPlayer);
    if (MissionKindIdValid(kind) && !MissionKindSkipsReportPrompt(kind)) DeputyMissionTalk(kind);
    theMessageWindow.Close();
}

void DeputyMissionTalk(uint32_t kind) {
    if (OfficerGetMissionResult(kPlayer) != 0) {
        Say(MSG_DEPUTY_RESULT_WAITS);
        if (Menu(kReportChoices) == 0) {
            ReportMissionToDeputy(kind);
        } else if (OfficerGetMissionDaysLeft(kPlayer) > 9) {
            Say(55);
        } else {
            Say(56);
            Say(57);
        }
        return;
    }
    Say(MSG_DEPUTY_NO_RESULT);
    if (Menu(kAbandonChoices) != 0) {
        Say(59);
        Say(60);
        return;
    }
    Say(61);
    Say(62);
    if (Menu(kReallyChoices) != 0) {
        Say(65);
        Say(66);
        return;
    }
    Say(63);
    Say(64);
    const uint32_t loss = AbandonMeritLoss(PersonGetRank(kPlayer), OfficerGetMerit(kPlayer));
    theMessageWindow.OpenNarration();
    if (loss > 0) {
        OfficerSetMerit(kPlayer, OfficerGetMerit(kPlayer) - loss);
        theMessageWindow.SetNumberSlot(0, int32_t(loss));
        Say(MSG_ABANDON_LOSES_MERIT);
    } else {
        Say(MSG_ABANDON_KEEPS_MERIT);
    }
    ClearPlayerMission();
    TownViewRedraw();
}

void ReportMissionToDeputy(uint32_t kind) {
    // Any failed mission earns nothing, whatever its target.
    if (OfficerGetMissionResult(kPlayer) == kFailed) {
        const uint32_t target = MissionKindGetTargetKind(kind);
        if (target < std::size(kFailureLines) && kFailureLines[target] != 0) Say(kFailureLines[target]);
        Say(kDeputyOnFailure);
        ClearPlayerMission();
        TownViewRedraw();
        return;
    }
    const uint32_t merit = ReportMerit(ReadMissionReport(kind), MissionKindGetMeritWeight(kind));
    theMessageWindow.Close();
    theMessageWindow.OpenNarration();
    if (merit > 0) {
        theMessageWindow.SetNumberSlot(0, int32_t(merit));
        Say(MSG_MERIT);
        OfficerAddMerit(kPlayer, merit);
    } else {
        Say(MSG_NO_MERIT);
    }
    ClearPlayerMission();
    TownViewRedraw();
}
