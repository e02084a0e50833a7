/*
 * Runs the castle screen from arrival to departure. CastleAudienceEnter records the holding, its
 * clan and its lord in theAudience, and the greeting, the menus and the commands then work from
 * that record, so it has to run first. The loop turns a click on a face into events and then into
 * one of two command menus, and other input into frame buttons. Events and commands can move the
 * game to another scene, so the loop checks the scene after them and gives up the castle when it
 * has changed.
 */
#include "lord/castle_scene.h"

#include "engine/format.h"
#include "lord/audience_commands.h"
#include "lord/mission_report.h"
#include "lord/retainer_reports.h"
#include "platform/platform.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/selection_menu.h"
#include "shell/sound.h"
#include "simulation/events.h"
#include "town/facility_scene.h"
#include "town/scene_frame.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

// Shared by the whole audience: the visit's facts are set on entry, while ended is cleared by
// SceneCastle and set in the loop when the frame's menu ends the scene.
AudienceState theAudience;

// Indexed by the same command numbers as AudienceCommandLabels, so both tables must keep one
// order. GiveGift fills three places: gift, tribute and reward differ in label but run the same
// function.
const AudienceOperation AudienceCommands[AUDIENCE_COMMAND_COUNT] = {
    GiveGift,    NegotiateDiplomacy, RecruitLord, GiveGift,     AskForAide, AskClanStrategy,
    AskForLeave, RestAtCastle,       UseTreasury, TalkWithWife, GiveGift,
};

// The menu shows the first rows of this table and uses the row as the index, so changing the order
// also changes which rank may give which command.
const AudienceOperation LordCommands[LORD_COMMAND_COUNT] = {
    HoldCouncil, RunPersonnel, RenameHolding, RunTransport, MoveBase, IssuePolicyOrder,
};

const char* const AudienceCommandLabels[AUDIENCE_COMMAND_COUNT] = {
    "礼物", "外交", "拉拢", "进贡", "请求助手", "打听战略", "请求休假", "休息", "金库", "与%s交谈", "奖赏",
};

const char* const LordCommandLabels[LORD_COMMAND_COUNT] = {
    "会议", "人事", "改变城名", "输送", "移动据点", "指示方针",
};

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kWife = 230;
constexpr uint32_t kAttendant = 275;
constexpr uint32_t kTownScene = 21;
constexpr uint32_t kMenuX = 16;
constexpr uint32_t kMenuY = 128;
constexpr int kMenuRows = 10;
constexpr uint32_t kFaceCells = 9;
constexpr uint32_t kNoMessage = 0;

uint32_t Lord() { return theAudience.lord; }
uint32_t Visited() { return theAudience.holding; }
uint32_t PlayerClanOf() { return OfficerGetClan(kPlayer); }
uint32_t Rank(uint32_t p) { return PersonGetRank(p); }

// Opens and closes the dialogue itself, so it serves single lines spoken while no command holds
// the window open.
void Say(uint32_t id) {
    theMessageWindow.OpenDialogue();
    theMessageWindow.Say(id);
    theMessageWindow.Close();
}

// The player's own castle: he lives in it and is its lord.
bool AtOwnCastle() { return HoldingIsPlayerCastle(Visited()) != 0; }

bool InList(uint32_t o) {
    for (uint32_t i = 0; i < theAudience.retainerCount; ++i)
        if (theAudience.retainers[i] == o) return true;
    return false;
}

// The greeting of a lord already acquainted with the player; 1 refused.
uint32_t AcquaintedGreeting() {
    const uint32_t lord = Lord();
    const uint32_t mode = GameStateGetMode();
    const uint32_t intimacy = PersonGetIntimacy(lord);
    // The steps lie at 30 and 70: 29 gives the low line, 30 and 69 the middle one, 70 the high
    // one.
    auto byIntimacy = [intimacy](uint32_t low, uint32_t middle, uint32_t high) {
        return intimacy < 30 ? low : intimacy >= 70 ? high : middle;
    };
    // The player's own retainer is settled first, by loyalty alone; neither rank nor clan
    // relations play a part for him.
    if (OfficerGetSuperior(lord) == kPlayer) {
        const uint32_t loyalty = OfficerGetLoyalty(lord);
        Say(loyalty < 30 ? 10 : loyalty >= 70 ? 12 : 11);
        return 0;
    }
    const uint32_t ours = PlayerClanOf();
    if (ours == theAudience.clan) {
        if (Rank(lord) < Rank(kPlayer)) {
            Say(mode == 0 && lord == 3 ? 17 : 18);
            return 0;
        }
        // One of two refusals in this function. The 1 travels through GreetLord and ends
        // CastleAudienceLoop before any face can be clicked.
        if (mode == 0 && lord == 3 && intimacy < 50) {
            Say(13);
            return 1;
        }
        Say(byIntimacy(14, 15, 16));
        return 0;
    }
    theMessageWindow.SetTextSlot(0, PersonGetFamilyName(OfficerGetClanHead(kPlayer)));
    const uint32_t relation = ClanGetRelation(theAudience.clan, ours);
    const uint32_t sentiment = ClanGetSentiment(theAudience.clan, ours);
    // A daimyo of another clan answers by the relation between the clans; sentiment matters only
    // when that relation is 0.
    if (Rank(lord) == RANK_DAIMYO) {
        if (relation == 0) {
            if (sentiment > 2) {
                Say(20);
                return 0;
            }
            if (mode == 0 && lord == 2) {
                Say(244);
                return 1;
            }
            Say(19);
            return 0;
        }
        Say(relation == 1 ? 21 : relation == 2 ? 22 : 23);
        return 0;
    }
    // Other lords of a foreign clan go by sentiment first. Above 1 all three intimacy steps count;
    // otherwise only intimacy of 70 or more earns the better line.
    if (sentiment > 1)
        Say(byIntimacy(26, 27, 28));
    else
        Say(intimacy >= 70 ? 25 : 24);
    return 0;
}

void FirstMeeting() {
    const uint32_t lord = Lord();
    const uint32_t ours = PlayerClanOf();
    theMessageWindow.OpenDialogue();
    if (ours == theAudience.clan) {
        theMessageWindow.Say(Rank(lord) < Rank(kPlayer) ? 1052 : 0);
    } else {
        theMessageWindow.SetTextSlot(0, PersonGetFamilyName(OfficerGetClanHead(kPlayer)));
        theMessageWindow.Say(3);
        const uint32_t relation = ClanGetRelation(theAudience.clan, ours);
        const uint32_t sentiment = ClanGetSentiment(theAudience.clan, ours);
        theMessageWindow.Say(relation == 0 ? (sentiment > 2 ? 6 : 5) : relation == 1 ? 7 : relation == 2 ? 8 : 9);
    }
    theMessageWindow.Close();
    // From now on GreetLord takes the other path, so this single point of intimacy is gained once
    // per lord as long as the mark stays.
    PersonSetAcquainted(lord, 1);
    PersonAddIntimacy(lord, 1);
}

// A menu at the audience's place with a cancel row; -1 cancelled.
int AudienceMenu(uint32_t count, const char* const* rows) {
    return RunSelectionMenu(kMenuX, kMenuY, int(count), rows, nullptr, nullptr, 1, platform::GetMainWindow(), 0,
                            kMenuRows);
}

// The own lord in the audience menu's sense: in mode 0 the visited clan's
// head lives here and is not the player; in mode 1 the lord is the player's
// superior.
bool BeforeOwnLord() {
    if (GameStateGetMode() == 0) {
        const uint32_t head = ClanGetHead(theAudience.clan);
        // The id is checked before it is used to look up a residence, so a clan without a valid
        // head simply fails the test.
        return OfficerIdValid(head) && head != kPlayer && OfficerGetResidence(head) == Visited();
    }
    return OfficerGetSuperior(kPlayer) == Lord();
}

}  // namespace

// Compares the lord received with the player's own head in mode 0 or superior otherwise. The
// result decides on arrival whether a mission is reported or a greeting given.
uint32_t IsOwnLordAudience() {
    const uint32_t own = GameStateGetMode() == 0 ? OfficerGetClanHead(kPlayer) : OfficerGetSuperior(kPlayer);
    return own == Lord() ? 1 : 0;
}

void CastleAudienceEnter() {
    // Must precede the additions below, or people from the last place would remain among those
    // present.
    GameStateClearPresentSlots();
    const uint32_t h = GameStateGetLastTown();
    theAudience.holding = uint8_t(h);
    theAudience.clan = uint8_t(HoldingGetOwnerClan(h));
    theAudience.lord = uint8_t(HoldingGetLord(h));
    GameStateSetHost(theAudience.lord);
    const bool own = AtOwnCastle();
    if (own)
        SetHelpContext(5026);
    else
        SetHelpContext(ClanGetHead(OfficerGetClan(kPlayer)) == theAudience.lord ? 5025 : 5027);
    theMessageWindow.SetPersonSlot(0, theAudience.lord);
    theAudience.retainerCount = 0;
    if (own) {
        // The wife is added before the companion. In the loop, face cell 0 opens the audience
        // commands and cell 1 the lord's commands.
        GameStateAddPresentPerson(kWife);
        theAudience.retainerCount = OfficerListPlayerSubordinates(theAudience.retainers);
        const uint32_t aide = PlayerStateGetAide();
        uint32_t companion = kAttendant;
        // The recorded aide is used only if he is still among the subordinates just listed.
        // Failing that the first subordinate stands in, and with none at all the attendant.
        if (PlayerStateHasAide() && InList(aide))
            companion = aide;
        else if (theAudience.retainerCount > 0)
            companion = theAudience.retainers[0];
        // Sixteen bits are needed because the attendant's id, 275, does not fit into eight.
        theAudience.companion = uint16_t(companion);
        GameStateAddPresentPerson(companion);
        theMessageWindow.SetPersonSlot(2, companion);
        theMessageWindow.SetPersonSlot(3, kPlayer);
    } else {
        GameStateAddPresentPerson(theAudience.lord);
    }
    const uint32_t r = RunEvents(TRIGGER_SCREEN_OPENED);
    // A set bit in the events' result holds back the castle's own ambience or music, each on its
    // own.
    if ((r & EVENT_RESULT_AMBIENCE) == 0) PlaySceneAmbience();
    if ((r & EVENT_RESULT_MUSIC) == 0) PlaySceneMusic();
    theMessageWindow.LoadSection(SCENE_CASTLE);
}

uint32_t CastleAudienceLoop() {
    RunEvents(TRIGGER_SCENE_ENTERED);
    // The opening events may already have led elsewhere; the castle is then neither painted nor
    // greeted in.
    if (GameStateGetScene() != SCENE_CASTLE) return GameStateGetScene();
    PaintSceneFrame();
    if (!GameStateIsGreetingOff()) {
        // Holds unless the player is lord here and also lives here. In that one case no one greets
        // him, and he hears of ill officers and his subordinates' missions instead.
        if (Lord() != kPlayer || OfficerGetResidence(kPlayer) != Visited()) {
            const uint32_t ended = IsOwnLordAudience() ? ReportMission() : GreetLord();
            // A non-zero result from the report or the greeting ends the visit at once.
            if (ended != 0) return ended;
        } else {
            theMessageWindow.OpenDialogue();
            theMessageWindow.Say(34);
            ReportIllRetainers();
            ReportSubordinateMissions();
            theMessageWindow.Close();
        }
    }
    for (;;) {
        const int32_t c = RunModal(platform::GetMainWindow());
        // Results 0 to 8 are face cells; everything else, negative values included, goes to the
        // frame's buttons.
        if (c >= 0 && uint32_t(c) < kFaceCells) {
            theSceneFrame.HideNameLabel();
            // The chosen person is set before the events run, so that they can tell whose face was
            // clicked.
            SetEventChoice(GameStateFindPresentPerson(uint32_t(c)));
            const uint32_t flags = RunEvents(TRIGGER_COMMAND_CHOSEN);
            if (GameStateGetScene() != SCENE_CASTLE) return GameStateGetScene();
            PaintSceneFrame();
            // Only the first two faces have a command menu; for the others the events are the
            // whole response.
            if (c > 1) continue;
            if (GameStateIsKeeperMenuOff()) {
                if ((flags & EVENT_RESULT_MESSAGE) == 0) Say(82);
                continue;
            }
            if (c == 0)
                RunAudienceCommands();
            else
                RunLordCommands();
            if (GameStateGetScene() != SCENE_CASTLE) return GameStateGetScene();
            continue;
        }
        uint32_t value = 0;
        switch (RunFrameButton(c, &value)) {
        case FRAME_ENDED_BY_MENU:
            // Tells SceneCastle that the menu ended the scene, so that it does not send the player
            // to the town. Plain leaving does not set the mark.
            theAudience.ended = 1;
            return value;
        case FRAME_LEFT:
            return value;
        case FRAME_GOES_ON:
            break;
        }
    }
}

// The loop's return value is not used: the next step depends on the current scene and on ended. If
// the scene is still the castle and ended is 0, as after leaving or a refused greeting, the town
// scene is set. Effects are stopped and the frame closed on every way out.
void SceneCastle() {
    theAudience.ended = 0;
    GameStateSetPlace(SCENE_CASTLE);
    CastleAudienceEnter();
    theSceneFrame.Open();
    CastleAudienceLoop();
    StopAllEffects();
    theSceneFrame.Close();
    if (GameStateGetScene() != SCENE_CASTLE || theAudience.ended != 0) return;
    GameStateSetScene(kTownScene);
}

uint32_t GreetLord() {
    if (PersonIsAcquainted(Lord())) return AcquaintedGreeting();
    FirstMeeting();
    return 0;
}

void ReportIllRetainers() {
    const uint32_t clan = PlayerClanOf();
    const uint32_t home = OfficerGetResidence(kPlayer);
    const uint32_t superior = OfficerGetSuperior(kPlayer);
    // Looks through all officers but the player and says one line for each match. These are clan
    // members living with him, not only his own subordinates; his superior and anyone already
    // treated are passed over. The dialogue stays open for CastleAudienceLoop to close.
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o) {
        if (OfficerGetClan(o) != clan || OfficerGetResidence(o) != home || !PersonIsIll(o) || PersonIsDead(o) ||
            PersonIsEventHeld(o) || !PersonHasAppeared(o) || PersonIsInArmy(o) || PersonIsOnMission(o) ||
            PersonIsTreated(o) || o == superior)
            continue;
        theMessageWindow.OpenDialogue();
        if (GameStateGetMode() == 0 && o == 16) {
            theMessageWindow.Say(243);
        } else {
            theMessageWindow.SetTextSlot(0, PersonGetFullName(o));
            theMessageWindow.Say(242);
        }
    }
}

uint32_t CanWinOverHere() {
    // A daimyo may win over lords anywhere; everyone else needs an order that covers this castle.
    if (Rank(kPlayer) == RANK_DAIMYO) return 1;
    const uint32_t kind = OfficerGetMissionKind(kPlayer);
    const uint32_t t = OfficerGetMissionTarget(kPlayer);
    const uint32_t province = HoldingGetProvince(Visited());
    // The target is a bare number whose meaning depends on the kind of order: a province, a
    // region, a holding or a clan. It must be compared only with the matching id of the visited
    // place.
    switch (kind) {
    case ORDER_TAKE_PROVINCE:
        return t == province ? 1 : 0;
    case ORDER_TAKE_REGION:
        return t == ProvinceGetRegion(province) ? 1 : 0;
    case MISSION_WIN_LORD:
        return t == Visited() ? 1 : 0;
    case ORDER_DESTROY_CLAN:
        return t == theAudience.clan ? 1 : 0;
    default:
        return 0;
    }
}

// Fills commands in menu order and returns their number; the first situation that fits decides the
// whole menu. Four entries is the most it adds, and message is set on every path, to kNoMessage
// when nothing is offered.
uint32_t AudienceMenuEntries(uint32_t* commands, uint32_t* message) {
    const uint32_t R = Rank(kPlayer);
    const uint32_t r = Rank(Lord());
    const uint32_t mode = GameStateGetMode();
    uint32_t n = 0;
    auto add = [&](uint32_t command) { commands[n++] = command; };
    *message = kNoMessage;
    if (PlayerClanOf() != theAudience.clan) {
        *message = 1133;
        add(AUDIENCE_GIFT);
        if (r == RANK_DAIMYO) {
            // An envoy may negotiate only with the clan his mission names, and only while that
            // mission's result is still 0.
            const bool envoy = OfficerGetMissionKind(kPlayer) == MISSION_DIPLOMACY &&
                               OfficerGetMissionTarget(kPlayer) == theAudience.clan &&
                               OfficerGetMissionResult(kPlayer) == 0;
            if (R == RANK_DAIMYO || envoy) add(AUDIENCE_DIPLOMACY);
        } else if (CanWinOverHere()) {
            add(AUDIENCE_WIN_OVER);
        }
        return n;
    }
    if (BeforeOwnLord()) {
        *message = r < R ? 1132 : 1133;
        add(AUDIENCE_TRIBUTE);
        // Above elder the player can offer tribute and ask for an aide. Up to elder, mode 0 gives
        // tribute, aide, strategy and leave, while other modes give tribute and leave.
        if (R > RANK_ELDER) {
            add(AUDIENCE_ASK_AIDE);
        } else if (mode == 0) {
            add(AUDIENCE_ASK_AIDE);
            add(AUDIENCE_ASK_STRATEGY);
            add(AUDIENCE_ASK_LEAVE);
        } else {
            add(AUDIENCE_ASK_LEAVE);
        }
        return n;
    }
    if (AtOwnCastle()) {
        *message = 1134;
        add(AUDIENCE_REST);
        add(AUDIENCE_TREASURY);
        add(AUDIENCE_TALK);
        return n;
    }
    // A lord of the player's clan who does not live here offers nothing: the count stays 0 and no
    // menu opens.
    if (OfficerGetResidence(Lord()) == Visited()) {
        *message = r < R ? 1132 : 1133;
        add(OfficerGetSuperior(Lord()) == kPlayer ? AUDIENCE_REWARD : AUDIENCE_GIFT);
        return n;
    }
    return 0;
}

uint32_t AudienceCommandMenu() {
    uint32_t commands[AUDIENCE_COMMAND_COUNT];
    uint32_t message = kNoMessage;
    const uint32_t n = AudienceMenuEntries(commands, &message);
    if (n == 0) return kAudienceMenuNone;
    static char talk[48];
    // The talk label contains a %s, so it is filled with the wife's name here and the row points
    // to the finished text instead of the table.
    FormatText(talk, AudienceCommandLabels[AUDIENCE_TALK], PersonGetFullName(kWife));
    const char* rows[AUDIENCE_COMMAND_COUNT];
    for (uint32_t i = 0; i < n; ++i) rows[i] = commands[i] == AUDIENCE_TALK ? talk : AudienceCommandLabels[commands[i]];
    if (message != kNoMessage) theMessageWindow.Say(message);
    const int row = AudienceMenu(n, rows);
    // The rows are a selection, so the row number has to be translated back through commands.
    return row < 0 ? kAudienceMenuNone : commands[row];
}

// Each round opens the dialogue before the menu, because both the menu's question and the
// command's lines are said in it. After a zero result the window is closed and the scene repainted
// for the next round. Cancelling or a non-zero result leaves the loop with the window still open,
// and the last line closes it.
void RunAudienceCommands() {
    for (;;) {
        theMessageWindow.OpenDialogue();
        const uint32_t command = AudienceCommandMenu();
        if (command == kAudienceMenuNone) break;
        if (AudienceCommands[command]() != 0) break;
        theMessageWindow.Close();
        PaintSceneFrame();
    }
    theMessageWindow.Close();
}

// The number of leading LordCommands rows the rank allows: three reach up to renaming the holding,
// four add transport, six add moving the base and policy orders. Other ranks get 0, which means no
// menu.
uint32_t LordMenuLength() {
    switch (Rank(kPlayer)) {
    case RANK_CASTLE_LORD:
        return 3;
    case RANK_PROVINCE_LORD:
        return 4;
    case RANK_DAIMYO:
        return 6;
    default:
        return 0;
    }
}

uint32_t LordCommandMenu() {
    const uint32_t n = LordMenuLength();
    if (n == 0) return kAudienceMenuNone;
    theMessageWindow.Say(1135);
    const int row = AudienceMenu(n, LordCommandLabels);
    // The rows always start at the table's first entry, so the row is the command number itself.
    return row < 0 ? kAudienceMenuNone : uint32_t(row);
}

// One dialogue serves the whole run of commands: it is opened before the loop and closed after it,
// so a command must leave it open for the next menu question.
void RunLordCommands() {
    theMessageWindow.OpenDialogue();
    for (;;) {
        const uint32_t command = LordCommandMenu();
        if (command == kAudienceMenuNone || LordCommands[command]() != 0) break;
    }
    theMessageWindow.Close();
}
