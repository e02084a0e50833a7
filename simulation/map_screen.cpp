/*
 * Runs the strategic map as a modal scene: SceneMap fires the entry triggers, opens the screen and
 * loops until theModalState.cancel is set. Clicks and menus turn into orders for army 0, written
 * into its target and order kind and into theMapState, whose mode decides what input is accepted.
 * OnTick hands each tick to MapMachineTick and repaints when the machine asks for it. A change of
 * scene is passed on as MAP_LEAVE, which the handlers turn into the cancel. Every question is
 * asked before the order is stored, so a no leaves the standing order alone.
 */
#include "simulation/map_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/format.h"
#include "engine/helpers.h"
#include "engine/surface.h"
#include "info/castle_detail.h"
#include "info/info_services.h"
#include "platform/platform.h"
#include "shell/command_menus.h"
#include "shell/game_buttons.h"
#include "shell/main_window.h"
#include "shell/message_boxes.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/number_entry.h"
#include "shell/palette_bank.h"
#include "shell/picture_store.h"
#include "shell/place_redraw.h"
#include "shell/screen_effects.h"
#include "shell/scroll_bar.h"
#include "shell/selection_menu.h"
#include "shell/sound.h"
#include "shell/text_popup.h"
#include "simulation/map_holding_list.h"
#include "simulation/map_hooks.h"
#include "simulation/map_machine.h"
#include "simulation/map_tile_cache.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/map_grid.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/world_hooks.h"

MapScreen theMapScreen;

namespace {

constexpr uint32_t kNarration = 0xFFFF;
constexpr uint32_t kMapPalette = 53;
constexpr uint16_t kMapScreenId = 22;
constexpr uint32_t kMapMessageSection = 22;
constexpr uint32_t kHelpContext = 5004;

struct ControlPlace {
    uint16_t id;
    int x, y, w, h;
    const char* text;
    int released, pressed;
};
// Entries with a text become label buttons, the others picture buttons with a released and a
// pressed picture. OnEvent switches on these ids, so a new id must also pass its range test there.
constexpr ControlPlace kControls[7] = {
    {256, 0, 0, 120, 24, "指定目标", 0, 0},    {257, 0, 24, 120, 24, "在那里待命", 0, 0},
    {258, 0, 48, 120, 24, "返回居城", 0, 0},   {768, 288, 0, 24, 24, nullptr, 182, 183},
    {769, 312, 0, 24, 24, nullptr, 184, 185},  {770, 288, 24, 24, 24, nullptr, 186, 187},
    {771, 312, 24, 24, 24, nullptr, 188, 189},
};

constexpr uint32_t kTownMarker = 126, kHostileMarker = 125, kOwnMarker = 123, kOtherMarker = 124;
constexpr uint32_t kClashMarker = 164;
constexpr uint8_t kCornerColour = 123;
constexpr int kMarkerMode = 4;  // colour 0 transparent

bool gOpen = false;

uint32_t OnMap() { return GameStateGetScene() == SCENE_MAP; }

void Repaint() {
    // Commands may ask for a repaint when the screen is already gone, so this does nothing unless
    // it is open and shown.
    if (!gOpen || !theMapScreen.IsShown()) return;
    theMapScreen.BeginUpdate();
    theMapScreen.Paint();
    theMapScreen.EndUpdate();
}

uint32_t HoldingMarker(uint32_t h) {
    const uint32_t clan = OfficerGetClan(0);
    // The town test comes before any question of ownership, so a town keeps its own marker whoever
    // holds it. A player with no valid clan sees just the town marker and kOtherMarker.
    if (HoldingGetKind(h) == HOLDING_TOWN) return kTownMarker;
    const uint32_t owner = HoldingGetOwnerClan(h);
    if (ClanIdValid(clan) && owner == clan) return kOwnMarker;
    if (ClanIdValid(clan) && HoldingIsHostileTo(h, clan)) return kHostileMarker;
    return kOtherMarker;
}

// A yes to a march order: the order's trigger, the view on the player and the first march day.
void StartPlayerOrder() {
    // The trigger can move the game to another scene; the mode is then MAP_LEAVE and must not be
    // overwritten by the march below.
    if (!MapRunEventsStay(11)) return;
    const uint32_t x = ArmyGetX(0), y = ArmyGetY(0);
    MapState& s = theMapState;
    // The view moves only when the army stands near its edge or outside it. With viewX 0 and x 35,
    // past column 31, viewX becomes 15 and the army shows in column 20; x 120 would give 100 and
    // is held at 88. The test against 20 stops the unsigned subtraction from wrapping near the
    // left edge.
    if (x < s.viewX + 8 || x > s.viewX + 31) s.viewX = std::min(x > 20 ? x - 20 : 0u, kMapViewMaxX);
    if (y < s.viewY + 6 || y > s.viewY + 23) s.viewY = std::min(y > 15 ? y - 15 : 0u, kMapViewMaxY);
    s.mode = MAP_PLAYER_MARCH;
    s.returnMode = MAP_PLAYER_MARCH;
    // The first day's turn is taken at once, so target and order kind must already be set by the
    // caller. The travel days are refreshed after it.
    MapArmyTurn(0);
    MapTravelDays();
}

void WaitDaysCommand() {
    ShowMessage(kNarration, 72);
    const int days = AskNumber(-3, -3, "待命天数", "天", 1, 250, 1, platform::GetMainWindow());
    // The box accepts 1 to 250 days; a smaller result means no number was given, and the army
    // keeps its earlier order.
    if (days < 1) return;
    ArmySetOrderKind(0, ARMY_ORDER_WAIT);
    theMapState.waitDays = uint32_t(days);
    theMapState.mode = MAP_WAIT_DAYS;
    theMapState.returnMode = MAP_WAIT_DAYS;
}

// "指定目标": the four lists until a holding is chosen or the menu is cancelled.
void DesignateTarget() {
    static const char* const kRows[] = {"任务别", "国别", "大名家别", "所有的城"};
    uint32_t (*const kPickers[])() = {MapPickHoldingByOrder, MapPickHoldingByProvince, MapPickHoldingByClan,
                                      MapPickHoldingAll};
    const uint32_t kind = OfficerGetMissionKind(0);
    // The list by mission is offered only if the mission has a target, and, when that target is a
    // person, only if it names a valid officer.
    const bool byOrder =
        kind != 255 && MissionKindGetTargetKind(kind) != MISSION_TARGET_NONE &&
        !(MissionKindGetTargetKind(kind) == MISSION_TARGET_PERSON && !OfficerIdValid(OfficerGetMissionTarget(0)));
    const int first = byOrder ? 0 : 1;
    for (;;) {
        // Without a usable mission the first row is left out by starting one entry later, and row
        // + first undoes the shift: with first 1, row 0 reads "国别" and calls
        // MapPickHoldingByProvince.
        const int row =
            RunSelectionMenu(104, 64, 4 - first, kRows + first, nullptr, nullptr, 1, platform::GetMainWindow(), 0, 10);
        if (row < 0) return;
        const uint32_t h = kPickers[row + first]();
        // 255 means a list was left without a choice, which brings the menu back; only a negative
        // row ends the command.
        if (h != 255) {
            MapHoldingAction(h);
            return;
        }
    }
}

}  // namespace

uint32_t MapCellAt(int px, int py, uint32_t* x, uint32_t* y) {
    // The limits leave out the 16 pixel strips of the scroll bars, so a pixel there is no cell.
    // With the view at 10, 5 the pixel 100, 50 is cell 16, 8. Outside the limits x and y are not
    // written, so callers must test the result before using them.
    if (px < 0 || py < 0 || px >= 624 || py >= 464) return 0;
    *x = theMapState.viewX + uint32_t(px / 16);
    *y = theMapState.viewY + uint32_t(py / 16);
    return MapGridCellValid(*x, *y);
}

uint32_t MapHoverHolding(uint32_t x, uint32_t y) {
    // A plain scan over the holdings; if two shared a cell, the lower index would be returned.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetMapX(h) == x && HoldingGetMapY(h) == y) return h;
    return HOLDING_NONE;
}

void MapMarchToCell(uint32_t x, uint32_t y) {
    // The path is looked for first, so an unreachable cell gets a message and no question about a
    // march.
    if (!MapFindPath(ArmyGetX(0), ArmyGetY(0), x, y, 0)) {
        ShowMessage(kNarration, 57);
        return;
    }
    theMessageWindow.SetNumberSlot(0, int32_t(MapTravelDaysToCell(x, y)));
    uint32_t a = ArmyGridGet(x, y);
    // An inactive army still found in the grid counts as an empty cell.
    if (!ArmyIdValid(a) || !ArmyIsActive(a)) a = kMapNone;
    // The id picks the wording alone: 59 for an empty cell, 58 for a party heading to an occupied
    // one, 60 to 67 by the stance of the army there, its phase and the player's rank. Whatever the
    // wording, a yes gives the same plain march order.
    uint32_t id = 59;
    if (!ArmyHasTroops(0)) {
        if (a != kMapNone) id = 58;
    } else if (a != kMapNone) {
        const uint32_t idle = ArmyGetPhase(a) == 0;
        switch (ArmyGetStanceToPlayer(a)) {
        case STANCE_SAME_CLAN:
            id = 60;
            break;
        case STANCE_RELATED:
            id = 61;
            break;
        case STANCE_NON_HOSTILE:
            id = PersonGetRank(0) != RANK_DAIMYO ? 63 : idle ? 65 : 62;
            break;
        default:
            id = idle ? 67 : 64;
            break;
        }
    }
    if (!AskMessage(kNarration, id)) return;
    ArmySetTargetX(0, x);
    ArmySetTargetY(0, y);
    ArmySetOrderKind(0, ARMY_ORDER_MARCH);
    StartPlayerOrder();
}

namespace {

uint32_t PlayerRank() { return PersonGetRank(0); }
uint32_t PlayerClan() { return OfficerGetClan(0); }
uint32_t InPhase(uint32_t a) { return ArmyGetPhase(a) != 0; }

void MapPlayerAttackArmy(uint32_t a) {
    // The target holding field carries an army id here; the order kind and the phase tell readers
    // which of the two it is, as DrawBody does by phase.
    ArmySetTargetHolding(0, a);
    if (!MapRunEventsStay(14)) return;
    ArmySetTargetX(0, ArmyGetX(a));
    ArmySetTargetY(0, ArmyGetY(a));
    ArmySetOrderKind(0, ARMY_ORDER_PURSUE);
    // Fills the encounter fields so the machine can go straight to the clash with no march before
    // it. The marker needs the direction to the enemy, and the mode is set last, once everything
    // it relies on is in place.
    theMapState.current = 0;
    theMapState.other = a;
    theMapState.candidates[0] = a;
    theMapState.candidateCount = 1;
    MapStartMarker(0, MapDirectionToArmy(0, a));
    theMapState.mode = MAP_CLASH_START;
}

void MapPlayerAttackHolding(uint32_t h) {
    ArmySetTargetHolding(0, h);
    // Works as MapPlayerAttackArmy does, with its own trigger, a holding id in the encounter
    // fields and the siege mode at the end. If the trigger leaves the map, no siege is set up.
    if (!MapRunEventsStay(16)) return;
    ArmySetTargetX(0, HoldingGetMapX(h));
    ArmySetTargetY(0, HoldingGetMapY(h));
    ArmySetOrderKind(0, ARMY_ORDER_ATTACK_HOLDING);
    theMapState.current = 0;
    theMapState.other = h;
    theMapState.candidates[0] = h;
    theMapState.candidateCount = 1;
    MapStartMarker(0, MapDirectionToHolding(0, h));
    theMapState.mode = MAP_SIEGE_START;
}

// The castle detail window beside a question about h, closed when it is answered.
class DetailShown {
public:
    explicit DetailShown(uint32_t h) { theCastleDetailWindow.Open(136, 0, h); }
    ~DetailShown() { theCastleDetailWindow.Close(); }
    DetailShown(const DetailShown&) = delete;
    DetailShown& operator=(const DetailShown&) = delete;
};

// The question before a march to h (text 0 the label, number 0 the days); 1 for yes.
int MapHoldingQuestion(uint32_t h) {
    // The first case that fits decides: a battle at the holding, a town, the player's own clan, a
    // related clan, then the rank. A daimyo is asked by hostility, while a lower rank is asked by
    // whether a war order names the holding.
    const uint32_t clan = PlayerClan(), owner = HoldingGetOwnerClan(h);
    uint32_t id;
    if (HoldingIsInBattle(h)) {
        if (HoldingIsFriendlyTo(h, clan))
            id = 34;
        else if (PlayerRank() == RANK_DAIMYO)
            id = HoldingIsHostileTo(h, clan) ? 36 : 35;
        else
            id = WarOrderNamesHolding(0, h) ? 37 : 38;
    } else if (HoldingGetKind(h) == HOLDING_TOWN) {
        id = 39;
    } else if (ClanIdValid(clan) && owner == clan) {
        theMessageWindow.SetTextSlot(1, PlayerStateGetFullName());
        const uint32_t lord = HoldingGetLord(h);
        // Id 0 is the player, so this asks whether he is lord or deputy there, the same condition
        // under which MapEnterHolding lets his army in.
        id = lord == 0 || HoldingGetDeputy(h) == 0 ? 40 : 41;
    } else if (ClanIdValid(owner) && ClanIdValid(clan) && ClanGetRelation(owner, clan) != CLAN_RELATION_NONE) {
        id = 42;
    } else if (PlayerRank() == RANK_DAIMYO) {
        id = HoldingIsHostileTo(h, clan) ? 44 : 43;
    } else {
        id = WarOrderNamesHolding(0, h) ? 45 : 46;
    }
    return AskMessage(kNarration, id);
}

void MarchToward(uint32_t h, uint32_t order) {
    // Target and order go in before StartPlayerOrder, since that already plays the first day of
    // the march.
    ArmySetTargetHolding(0, h);
    ArmySetTargetX(0, HoldingGetMapX(h));
    ArmySetTargetY(0, HoldingGetMapY(h));
    ArmySetOrderKind(0, order);
    StartPlayerOrder();
}

// The army's commanders go free, the player stays alone with his party.
void MapDissolvePlayerArmy() {
    for (uint32_t i = 0; i < ARMY_COMMANDER_SLOTS; ++i) {
        const uint32_t p = ArmyGetCommander(0, i);
        // The player, person 0, is skipped and so stays marked as in an army, because he goes on
        // travelling as its leader.
        if (p != kMapNone && p != 0) PersonSetInArmy(p, 0);
        ArmySetCommander(0, i, kMapNone);
    }
    ArmySetTroops(0, 0);
    // The loop emptied all slots, the first included, so the player has to be put back after it.
    ArmySetCommander(0, 0, 0);
    ArmySetOrderKind(0, ARMY_ORDER_WAIT);
    // Without troops the residence counts as home, in line with the choice MapGoToHolding makes
    // for a party.
    ArmySetHomeHolding(0, OfficerGetResidence(0));
    MapTravelDays();
}

void MapReturnHome(uint32_t h) {
    const uint32_t hx = HoldingGetMapX(h), hy = HoldingGetMapY(h);
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(h, 1));
    if (MapFindPath(ArmyGetX(0), ArmyGetY(0), hx, hy, 0)) {
        theMessageWindow.SetNumberSlot(0, int32_t(MapTravelDaysToCell(hx, hy)));
        int yes;
        {
            // The inner block closes the detail window as soon as the question is answered, before
            // the march starts and moves the view.
            DetailShown detail(h);
            yes = AskMessage(kNarration, HoldingIsInBattle(h) ? 71 : 70);
        }
        if (yes) MarchToward(h, ARMY_ORDER_RETURN_HOME);
        return;
    }
    theMessageWindow.SetTextSlot(1, HoldingGetLabel(h, 1));
    // With no way home the army can only be given up, which takes two yeses in a row; a no to
    // either leaves it as it is.
    if (AskMessage(kNarration, 68) && AskMessage(kNarration, 69)) MapDissolvePlayerArmy();
}

void MapAdjacentFriendlyHolding(uint32_t h, uint32_t a) {
    // The caller passes kMapNone for an empty or inactive cell, so a valid id means an active army
    // stands on the holding. With none there the visit is an ordinary march.
    if (!ArmyIdValid(a)) {
        MapGoToHolding(h);
        return;
    }
    switch (ArmyGetStanceToPlayer(a)) {
    case STANCE_SAME_CLAN:
        ShowMessage(kNarration, 12);
        return;
    case STANCE_RELATED:
        ShowMessage(kNarration, 13);
        return;
    case STANCE_NON_HOSTILE:
        // A non-hostile army can be attacked only by a daimyo and only while it is in phase 0;
        // otherwise a message explains the refusal. A hostile one, in the default case, needs no
        // rank, just phase 0.
        if (InPhase(a))
            ShowMessage(kNarration, PlayerRank() == RANK_DAIMYO ? 14 : 15);
        else if (PlayerRank() == RANK_DAIMYO) {
            if (AskMessage(kNarration, 17))
                MapPlayerAttackArmy(a);
            else
                ShowMessage(kNarration, 18);
        }
        return;
    default:
        if (InPhase(a))
            ShowMessage(kNarration, 16);
        else if (AskMessage(kNarration, 19))
            MapPlayerAttackArmy(a);
        return;
    }
}

// An enemy holding with no army before it, told beside its detail window;
// 1 when the player chose to attack it.
int MapAskAttackHolding(uint32_t h, uint32_t rank8) {
    DetailShown detail(h);
    // Below daimyo rank the player may attack only what his war order names, and this is settled
    // before the battle test.
    if (!rank8 && !WarOrderNamesHolding(0, h)) {
        ShowMessage(kNarration, 20);
        return 0;
    }
    if (HoldingIsInBattle(h)) {
        ShowMessage(kNarration, 27);
        return 0;
    }
    uint32_t question = 30;
    if (rank8) {
        // A daimyo is asked with one wording for a hostile holding and another for a non-hostile
        // one; a holding that is neither ends here with no question.
        if (HoldingIsHostileTo(h, PlayerClan()))
            question = 29;
        else if (HoldingIsNonHostileTo(h, PlayerClan()))
            question = 28;
        else
            return 0;
    }
    return AskMessage(kNarration, question);
}

void MapAdjacentEnemyHolding(uint32_t h, uint32_t a) {
    const uint32_t rank8 = PlayerRank() == RANK_DAIMYO;
    // An army on the holding is dealt with first: the player can fight it or turn away, and the
    // holding itself can be attacked only when no army stands there.
    if (ArmyIdValid(a)) {
        uint32_t question = 0;
        switch (ArmyGetStanceToPlayer(a)) {
        case STANCE_SAME_CLAN:
            ShowMessage(kNarration, 21);
            return;
        case STANCE_RELATED:
            ShowMessage(kNarration, 22);
            return;
        case STANCE_NON_HOSTILE:
            // A busy non-hostile army and a player below daimyo get the same refusal, so question
            // 24 is reached only by a daimyo facing an idle army.
            if (InPhase(a) || !rank8) {
                ShowMessage(kNarration, 23);
                return;
            }
            question = 24;
            break;
        default:
            if (InPhase(a)) {
                ShowMessage(kNarration, 25);
                return;
            }
            question = 26;
            break;
        }
        if (AskMessage(kNarration, question)) MapPlayerAttackArmy(a);
        return;
    }
    if (MapAskAttackHolding(h, rank8)) MapPlayerAttackHolding(h);
}

void MapAdjacentHoldingAction(uint32_t h, uint32_t a) {
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(h, 1));
    // A battle at the holding turns away troops and party alike, before any friend or enemy is
    // told apart.
    if (HoldingIsInBattle(h)) {
        DetailShown detail(h);
        ShowMessage(kNarration, 10);
        return;
    }
    if (ArmyHasTroops(0)) {
        if (HoldingIsFriendlyTo(h, PlayerClan()))
            MapAdjacentFriendlyHolding(h, a);
        else
            MapAdjacentEnemyHolding(h, a);
        return;
    }
    // A party cannot fight, so an army on the cell stops it whatever its stance; an empty holding
    // is entered by a one-step march.
    if (ArmyIdValid(a))
        ShowMessage(kNarration, 9);
    else
        MapGoToHolding(h);
}

}  // namespace

void MapGoToHolding(uint32_t h) {
    const uint32_t hx = HoldingGetMapX(h), hy = HoldingGetMapY(h);
    // An army goes home to its home holding, a party to the player's residence. Reaching home has
    // its own dialogue in MapReturnHome, which can also dissolve an army that finds no path.
    const uint32_t home = ArmyHasTroops(0) ? ArmyGetHomeHolding(0) : OfficerGetResidence(0);
    if (h == home) {
        MapReturnHome(h);
        return;
    }
    if (!MapFindPath(ArmyGetX(0), ArmyGetY(0), hx, hy, 0)) {
        if (ArmyHasTroops(0)) {
            theMessageWindow.SetTextSlot(0, PlayerStateGetFullName());
            ShowMessage(kNarration, 31);
        }
        return;
    }
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(h, 1));
    theMessageWindow.SetNumberSlot(0, int32_t(MapTravelDaysToCell(hx, hy)));
    int yes;
    {
        DetailShown detail(h);
        // Troops get the question that weighs clans and war orders; a party is asked only whether
        // to go, worded by whether a battle is on.
        yes = ArmyHasTroops(0) ? MapHoldingQuestion(h) : AskMessage(kNarration, HoldingIsInBattle(h) ? 32 : 33);
    }
    if (yes) MarchToward(h, ARMY_ORDER_ENTER_HOLDING);
}

void MapHoldingAction(uint32_t h) {
    if (!HoldingIdValid(h)) return;
    const uint32_t hx = HoldingGetMapX(h), hy = HoldingGetMapY(h), ax = ArmyGetX(0), ay = ArmyGetY(0);
    // Three distances, three actions: on the holding it is entered, one step away whoever stands
    // there is met first, and farther off a march is offered.
    if (hx == ax && hy == ay) {
        MapEnterHolding(h);
    } else if (!MapGridCanStep(ax, ay, hx, hy)) {
        MapGoToHolding(h);
    } else {
        const uint32_t a = ArmyGridGet(hx, hy);
        MapAdjacentHoldingAction(h, ArmyIdValid(a) && ArmyIsActive(a) ? a : kMapNone);
    }
}

void MapEnterHolding(uint32_t h) {
    if (!HoldingIdValid(h)) return;
    theMessageWindow.SetTextSlot(0, HoldingGetLabel(h, 1));
    // Closed town and battle are checked before anything is asked or disbanded, so a refusal
    // leaves army and party untouched.
    if (GameStateIsPlaceClosed(SCENE_TOWN)) {
        ShowMessage(0, 4);
        return;
    }
    if (HoldingIsInBattle(h)) {
        ShowMessage(kNarration, 88);
        return;
    }
    if (ArmyHasTroops(0)) {
        if (HoldingGetKind(h) == HOLDING_TOWN) {
            ShowMessage(kNarration, 6);
            return;
        }
        // Troops may enter only where the player is lord or deputy, and then they are absorbed
        // into the holding. Elsewhere the text depends on whether his own clan owns it.
        if (HoldingGetLord(h) == 0 || HoldingGetDeputy(h) == 0) {
            if (!AskMessage(kNarration, 5)) return;
            ShowCommonMessage(ArmyGetCommander(0, 0), 53);
            ArmyAbsorbIntoHolding(0, h);
        } else {
            const uint32_t own = HoldingGetOwnerClan(h) == OfficerGetClan(0);
            if (own) theMessageWindow.SetTextSlot(1, ClanGetName(OfficerGetClan(0)));
            ShowMessage(kNarration, own ? 7 : 8);
            return;
        }
    } else {
        if (!AskMessage(kNarration, 3)) return;
        // A party has no troops to hand over, so the player is taken out of the army and army 0 is
        // disbanded.
        PersonSetInArmy(0, 0);
        ArmyDisband(0);
    }
    GameStateSetPlace(SCENE_TOWN);
    GameStateSetScene(SCENE_TOWN);
    GameStateSetCurrentTown(h);
    GameStateSetLastTown(h);
    // The scene is already the town at this point; the mode tells the click handlers and OnTick to
    // cancel the modal loop.
    theMapState.mode = MAP_LEAVE;
}

uint32_t MapTravelDaysToCell(uint32_t x, uint32_t y) {
    const uint16_t* days = TravelDaysGrid();
    if (!MapGridCellValid(x, y)) return 0xFFFF;
    if (days[MapCellIndex(x, y)] != 0xFFFF) return days[MapCellIndex(x, y)];
    // A cell with no count of its own, such as one that can't be entered, takes the lowest count
    // among the neighbours it has an exit to: 7, 5 and 0xFFFF give 5. With no reachable neighbour
    // the result stays 0xFFFF.
    uint32_t best = 0xFFFF;
    for (uint32_t d = 0; d < 4; ++d) {
        if (!MapGridCanExit(x, y, d)) continue;
        uint32_t nx = x, ny = y;
        MapStepDirection(&nx, &ny, d);
        // A step that leaves the coordinates unchanged or ends outside the grid is passed over, so
        // the array is never read out of bounds.
        if ((nx != x || ny != y) && MapGridCellValid(nx, ny) && days[MapCellIndex(nx, ny)] < best)
            best = days[MapCellIndex(nx, ny)];
    }
    return best;
}

// "战斗中" in colour 2, then the plain colour again.
constexpr const char* kInBattleText = "\033C2战斗中\033C0";

void MapHoverText(uint32_t x, uint32_t y, uint32_t h, uint32_t a, int withDays, char* out, size_t size) {
    std::string text = std::string(ProvinceGetName(MapGridGetProvince(x, y))) + "国";
    if (h != HOLDING_NONE) {
        const uint32_t owner = HoldingGetOwnerClan(h);
        text += "n";
        // A holding with no owner is called empty land unless it is a town, which keeps its name
        // without one.
        text += ClanIdValid(owner) || HoldingGetKind(h) == HOLDING_TOWN ? HoldingGetLabel(h, 1) : "空地";
        if (ClanIdValid(owner)) text += std::string("（") + ClanGetName(owner) + "）";
        if (HoldingIsInBattle(h)) text += kInBattleText;
    }
    if (ArmyIdValid(a)) {
        text += "n";
        const uint32_t leader = ArmyGetCommander(a, 0);
        // Troops are named after the family of their clan's head with the leader in brackets; a
        // party shows just its leader's name, and nothing if it has none.
        if (ArmyHasTroops(a)) {
            text += std::string(PersonGetFamilyName(ClanGetHead(ArmyGetClan(a)))) + "军队";
            if (leader != kMapNone) text += std::string("（") + PersonGetFullName(leader) + "）";
            if (ArmyGetPhase(a) != 0) text += kInBattleText;
        } else if (leader != kMapNone) {
            text += PersonGetFullName(leader);
        }
    }
    if (withDays) {
        // Troops read the count through the neighbour fallback, so an occupied or closed cell can
        // still show the days to reach its edge; a party sees the cell's own count.
        const uint32_t days = ArmyHasTroops(0) ? MapTravelDaysToCell(x, y) : TravelDaysGrid()[MapCellIndex(x, y)];
        char line[32];
        if (days == 0xFFFF)
            FormatText(line, "%s", "不可能到达");
        else
            FormatText(line, days < 10 || days >= 100 ? "所需天数 %u天 " : "所需天数 %u天", days);
        text += "n";
        text += line;
    }
    std::snprintf(out, size, "%s", text.c_str());
}

// Null until a painter is set, and DrawBody then leaves the status bar out.
void (*MapStatusBarPainter)(TextView& view) = nullptr;

void MapScreenRedraw() { Repaint(); }
void InstallMapHooks() {
    theWorldHooks.mapClearSavedMode = MapClearSavedMode;
    theWorldHooks.mapTileCacheReset = MapTileCacheReset;
    // The current table is read, changed in one entry and written back, so the redraw hooks of
    // other places stay in force.
    PlaceRedrawHooks hooks = GetPlaceRedrawHooks();
    hooks.mapScreen = MapScreenRedraw;
    SetPlaceRedrawHooks(hooks);
}

int MapScreen::Open() {
    if (gOpen) return 1;
    RunScreenOutEffect(2);
    MapState& s = theMapState;
    const uint32_t x = ArmyGetX(0), y = ArmyGetY(0);
    const uint32_t mode = s.mode;
    s = MapState{};
    s.mode = mode;
    // The reset above put the view back to 0, 0, so the centring has to follow it.
    MapCentreViewOn(x, y);
    // No saved mode means a fresh entry. The player gets control in MAP_IDLE only if army
    // encounters are on and he leads army 0 himself; otherwise the map runs by itself in MAP_AUTO
    // and his army takes its turn at once. With a saved mode the state kept over the battle scene
    // is put back.
    if (SavedMapMode == kMapNone) {
        s.current = 0;
        if (GameStateIsArmyEncounterOff() || !ArmyIsLedByPlayer(0)) {
            s.mode = s.returnMode = MAP_AUTO;
            ArmySetDayAction(0, 1);
            MapArmyTurn(0);
        } else {
            s.mode = s.returnMode = MAP_IDLE;
        }
    } else {
        MapRestoreSavedMode();
    }
    // After a return from battle the army in turn need not be the player's, so its day action is
    // set by s.current and not by 0.
    if (ArmyIdValid(s.current)) ArmySetDayAction(s.current, 1);
    MapTravelDays();
    Create(platform::GetMainWindow(), kMapScreenId, 0, 0, 640, 480, 0);
    for (int i = 0; i < 7; ++i) {
        const ControlPlace& c = kControls[i];
        if (c.text != nullptr)
            buttons_[i] = ConstructLabelButton(c.id, c.x, c.y, c.w, c.h, c.text);
        else
            buttons_[i] = new PictureButton(c.id, c.x, c.y, c.w, c.h, c.released, c.pressed, false);
        AddChild(buttons_[i]);
    }
    vertical_ = new ScrollBar;
    vertical_->InitVertical();
    AddChild(vertical_);
    vertical_->minimum = 0;
    // The bars span the whole map in cells, with the visible part as the page, so a position is
    // directly a viewX or viewY.
    vertical_->maximum = int32_t(MAP_HEIGHT);
    vertical_->page = int32_t(kMapViewRows);
    vertical_->SetRect(Rect{{624, 0}, {16, 464}});
    vertical_->BackArrow().SetPictures(31, 32);
    vertical_->ForwardArrow().SetPictures(33, 34);
    horizontal_ = new ScrollBar;
    horizontal_->InitHorizontal();
    AddChild(horizontal_);
    horizontal_->minimum = 0;
    horizontal_->maximum = int32_t(MAP_WIDTH);
    horizontal_->page = int32_t(kMapViewColumns);
    horizontal_->SetRect(Rect{{0, 464}, {624, 16}});
    horizontal_->BackArrow().SetPictures(27, 28);
    horizontal_->ForwardArrow().SetPictures(29, 30);
    SyncScrollBars();
    // The screen still opens when this fails; OnMouseMove sees the missing buffer and shows no
    // hover text.
    if (!popupSave_.Alloc(kMapPopupSaveBytes)) ReportOutOfMemory();
    // Repaint and OnTick do nothing until this is set, so it has to come before the screen is
    // shown.
    gOpen = true;
    thePaletteBank.Apply(kMapPalette);
    Show();
    RunScreenInEffect(2);
    return 1;
}

void MapScreen::Close() {
    if (!gOpen) return;
    // Hide does all the tearing down and clears gOpen, which makes a second Close do nothing.
    Hide();
}

namespace {

// A click in the pick modes: a candidate the player confirms is attacked.
void PickCandidate(uint32_t x, uint32_t y) {
    MapState& s = theMapState;
    const bool armies = s.mode == MAP_PICK_ARMY;
    uint32_t id = armies ? ArmyGridGet(x, y) : MapHoverHolding(x, y);
    bool listed = false;
    // Only the first candidateCount entries are compared, so the kMapNone in the unused slots
    // can't match a cell with no army or holding.
    for (uint32_t i = 0; i < s.candidateCount; ++i) listed = listed || s.candidates[i] == id;
    if (!listed) return;
    if (!(armies ? ConfirmArmyEncounter(id, 0) : ConfirmHoldingEncounter(id, 0))) return;
    ArmySetTargetHolding(s.current, id);
    // The march ends where the army stands: remaining cells and pixel offsets are cleared before
    // the marker is started and the mode changes.
    s.cellsLeft = 0;
    s.offsetX = s.offsetY = s.scrollX = s.scrollY = 0;
    s.other = id;
    MapStartMarker(s.current, armies ? MapDirectionToArmy(s.current, id) : MapDirectionToHolding(s.current, id));
    s.mode = armies ? MAP_CLASH_START : MAP_SIEGE_START;
}

}  // namespace

void MapAdjacentCellAction(uint32_t x, uint32_t y) {
    const uint32_t a = ArmyGridGet(x, y);
    // An empty cell, an inactive army or army 0 itself makes this a plain march of one step.
    if (!ArmyIdValid(a) || !ArmyIsActive(a) || a == 0) {
        MapMarchToCell(x, y);
        return;
    }
    if (!ArmyHasTroops(0)) {
        ShowMessage(kNarration, 48);
        return;
    }
    const uint32_t idle = ArmyGetPhase(a) == 0;
    uint32_t question = 0;
    // Same clan and related armies are refused outright. A non-hostile one needs a daimyo and
    // phase 0, a hostile one only phase 0, and just these two cases go on to a question.
    switch (ArmyGetStanceToPlayer(a)) {
    case STANCE_SAME_CLAN:
        ShowMessage(kNarration, 49);
        return;
    case STANCE_RELATED:
        ShowMessage(kNarration, 50);
        return;
    case STANCE_NON_HOSTILE:
        if (PersonGetRank(0) != RANK_DAIMYO) {
            ShowMessage(kNarration, 52);
            return;
        }
        if (!idle) {
            ShowMessage(kNarration, 51);
            return;
        }
        question = 54;
        break;
    default:
        if (!idle) {
            ShowMessage(kNarration, 53);
            return;
        }
        question = 56;
        break;
    }
    if (!AskMessage(kNarration, question)) return;
    // Here the attack is a pursuit order carried out by the march, while MapPlayerAttackArmy sets
    // up the clash directly.
    ArmySetTargetHolding(0, a);
    ArmySetTargetX(0, x);
    ArmySetTargetY(0, y);
    ArmySetOrderKind(0, ARMY_ORDER_PURSUE);
    StartPlayerOrder();
}

void MapScreen::Hide() {
    // The hover text was given popupSave_ to work with, so it must let go before that buffer is
    // freed below.
    if (theTextPopup.IsShown()) theTextPopup.Forget();
    PopupWindow::Hide();
    popupSave_.Free();
    for (GameButton*& b : buttons_) {
        // Entries are cleared after deletion and null ones skipped, so a second Hide finds nothing
        // left to delete. Each control leaves the child list before it is destroyed.
        if (b == nullptr) continue;
        RemoveChild(b);
        delete b;
        b = nullptr;
    }
    for (ScrollBar** bar : {&vertical_, &horizontal_}) {
        if (*bar == nullptr) continue;
        RemoveChild(*bar);
        delete *bar;
        *bar = nullptr;
    }
    gOpen = false;
}

void MapScreen::SyncScrollBars() {
    // The view in theMapState is the truth and the bars follow it. They are null before Open
    // builds them and after Hide.
    if (vertical_ != nullptr) vertical_->position = int32_t(theMapState.viewY);
    if (horizontal_ != nullptr) horizontal_->position = int32_t(theMapState.viewX);
}

void MapScreen::DrawBody() {
    if (!OnMap()) return;
    Surface* surface = GetSurface();
    if (surface == nullptr) return;
    const MapState& s = theMapState;
    MapDrawTiles(*surface, s.viewX, s.viewY, s.scrollX, s.scrollY);
    const uint32_t clan = OfficerGetClan(0);
    // Holdings.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        const uint32_t hx = HoldingGetMapX(h), hy = HoldingGetMapY(h);
        // Cells outside the view are skipped before the subtractions below, which would wrap on
        // unsigned values.
        if (hx < s.viewX || hy < s.viewY || hx >= s.viewX + kMapViewColumns || hy >= s.viewY + kMapViewRows) continue;
        // For a player with a valid clan, holdings of others that count as non-hostile to it get
        // no marker.
        if (ClanIdValid(clan) && HoldingIsNonHostileTo(h, clan) && HoldingGetOwnerClan(h) != clan) continue;
        // A cell is 16 pixels and the marker sits 4 inside it: column 30 in a view starting at 20
        // is drawn at 164, plus the scroll offset.
        thePictureStore.Draw(int(HoldingMarker(h)), int(hx - s.viewX) * 16 + 4 + s.scrollX,
                             int(hy - s.viewY) * 16 + 4 + s.scrollY, kMarkerMode, *this);
    }
    // Armies.
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) {
        if (!ArmyIsActive(a)) continue;
        const uint32_t ax = ArmyGetX(a), ay = ArmyGetY(a);
        if (ax < s.viewX || ay < s.viewY || ax >= s.viewX + kMapViewColumns || ay >= s.viewY + kMapViewRows) continue;
        // The ending army blinks by being left out of the picture in the off half of the blink.
        if (a == s.endingArmy && s.blinkKind != kMapBlinkNone && !s.blinkOn) continue;
        // The party walks through 0, 1, 2 and back over 1, so its steps swing to and fro without a
        // jump; troops use their frame as it is.
        static constexpr uint32_t kPartyFrames[4] = {0, 1, 2, 1};
        const uint32_t frame = ArmyHasTroops(a) ? s.armyFrame : kPartyFrames[s.partyFrame];
        int px = int(ax - s.viewX) * 16 - 4 + s.scrollX, py = int(ay - s.viewY) * 16 - 4 + s.scrollY;
        // Only the army in turn is between cells, so it alone gets the animation offset.
        if (a == s.current) {
            px += s.offsetX;
            py += s.offsetY;
        }
        thePictureStore.Draw(int(ArmyGetMarkerPicture(a) + frame), px, py, kMarkerMode, *this);
        // In phase 1 the target is read as an army, in phase 2 as a holding. The clash marker is
        // moved 8 pixels, half a cell, towards it, so it lies over the border between the two.
        if ((ArmyGetPhase(a) == 1 || ArmyGetPhase(a) == 2) && !ArmyIsChasingArmy(a)) {
            const uint32_t d = ArmyGetPhase(a) == 1 ? MapDirectionToArmy(a, ArmyGetTargetHolding(a))
                                                    : MapDirectionToHolding(a, ArmyGetTargetHolding(a));
            const int dx = d == DIR_EAST   ? 8
                           : d == DIR_WEST ? -8
                                           : 0,
                      dy = d == DIR_SOUTH   ? 8
                           : d == DIR_NORTH ? -8
                                            : 0;
            thePictureStore.Draw(int(kClashMarker), px + 4 + dx, py + 4 + dy, kMarkerMode, *this);
        }
    }
    if (s.blinkKind == 0 && s.blinkOn)
        thePictureStore.Draw(int(kClashMarker), s.markerX, s.markerY, kMarkerMode, *this);
    // The corner between the scroll bars' places.
    SetStyle(4, kCornerColour, kCornerColour);
    surface->Box(624, 464, 639, 479, kCornerColour, 1);
    if (MapStatusBarPainter != nullptr) MapStatusBarPainter(*this);
    // The hover text stays on the fresh picture, over what it now covers,
    // while the pointer is still on its cell; a window closed over the map
    // may have left the pointer elsewhere, where the next move labels anew.
    if (theTextPopup.IsShown() && s.hoverProvince != kMapNone) {
        theTextPopup.Forget();
        int px = -1, py = -1;
        uint32_t x = 0, y = 0;
        // The start values of -1 are no cell for MapCellAt, so if no pointer position is delivered
        // the label is dropped.
        platform::GetCursorClientPos(platform::GetMainWindow(), &px, &py);
        if (MapCellAt(px, py, &x, &y) && x == s.cursorX && y == s.cursorY) {
            ShowHoverPopup();
        } else {
            // Clearing the remembered cell as well lets the next mouse move build a label even if
            // it comes back to the same cell.
            theMapState.hoverProvince = theMapState.hoverHolding = theMapState.hoverArmy = kMapNone;
            theMapState.cursorX = theMapState.cursorY = kMapNoCell;
        }
    }
}

void MapScreen::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    MapState& s = theMapState;
    const uint32_t code = event.code;
    const bool scroll = code == SCROLL_LINE_UP || code == SCROLL_LINE_DOWN || code == SCROLL_LINE_LEFT ||
                        code == SCROLL_LINE_RIGHT || code == SCROLL_THUMB_VERTICAL || code == SCROLL_THUMB_HORIZONTAL ||
                        code == SCROLL_PAGE_UP || code == SCROLL_PAGE_DOWN || code == SCROLL_PAGE_LEFT ||
                        code == SCROLL_PAGE_RIGHT;
    if (scroll) {
        // While the map is busy the view belongs to the machine, so the bars are set back to it.
        // The swallowed click keeps the same press from counting as a request to stop the march.
        if (s.mode != MAP_IDLE) {
            s.swallowClick = 1;
            SyncScrollBars();
            return;
        }
        // A bar can run up to its maximum, which is more than the view allows, so the positions
        // are held at the last valid corner.
        if (vertical_ != nullptr) s.viewY = uint32_t(std::min<int32_t>(vertical_->position, kMapViewMaxY));
        if (horizontal_ != nullptr) s.viewX = uint32_t(std::min<int32_t>(horizontal_->position, kMapViewMaxX));
        HidePopup();
        Repaint();
        return;
    }
    // Lets through just the ids of kControls: 256 to 258 and 768 to 771.
    if (code < 256 || (code > 258 && (code < 768 || code > 771))) return;
    if (s.mode != MAP_IDLE) {
        s.swallowClick = 1;
        return;
    }
    switch (code) {
    case 256:
        DesignateTarget();
        break;
    case 257:
        WaitDaysCommand();
        break;
    case 258:
        MapHoldingAction(OfficerGetResidence(0));
        break;
    case 768:
        RunSystemMenu();
        // The system menu may have changed the scene; setting the mode here lets the shared test
        // below end the loop.
        if (!OnMap()) s.mode = MAP_LEAVE;
        break;
    case 769:
        RunWorldInfoMenu();
        break;
    case 770:
        RunPeopleInfoMenu();
        break;
    default:
        RunCastleInfoMenu();
        break;
    }
    if (s.mode == MAP_LEAVE) theModalState.cancel = 1;
    Repaint();
}

namespace {

// The order panel, live while the player has an order.
bool OnOrderPanel(Point p) {
    return OfficerGetMissionKind(0) != 255 && p.x >= 528 && p.x <= 623 && p.y >= 48 && p.y <= 103;
}

}  // namespace

int MapScreen::OnLeftButton(EngineEvent& event) {
    const int handled = PopupWindow::OnLeftButton(event);
    // A click whose code belongs to a child control has been handled already and must not also act
    // on the map cell beneath it.
    if (event.code != EVENT_CODE_NONE && event.code != GetId()) return handled;
    MapState& s = theMapState;
    // OnEvent sets this when a button or bar is pressed outside idle. It is used up before the
    // stop test below, which would otherwise halt the march.
    if (s.swallowClick) {
        s.swallowClick = 0;
        return 1;
    }
    uint32_t x, y;
    const Point p = event.point;
    if (s.mode == MAP_PLAYER_MARCH || s.mode == MAP_WAIT_DAYS) {
        // A march or wait is not cut off here; the request is only noted for the machine.
        s.stopRequest = 1;
        return 1;
    }
    if (s.mode == MAP_IDLE && OnOrderPanel(p)) {
        ShowMissionProgress();
        SetHelpSubContext(0xFFFF);
        HidePopup();
        return 1;
    }
    // Scroll bar strips, cells off the grid and cells without a province take the click and do
    // nothing.
    if (!MapCellAt(p.x, p.y, &x, &y) || MapGridGetProvince(x, y) >= PROVINCE_NONE) return 1;
    if (s.mode == MAP_PICK_ARMY || s.mode == MAP_PICK_HOLDING) {
        PickCandidate(x, y);
        return 1;
    }
    if (s.mode != MAP_IDLE) return 1;
    const uint32_t h = MapHoverHolding(x, y);
    const uint32_t ax = ArmyGetX(0), ay = ArmyGetY(0);
    // A holding takes precedence over the army on it, which MapHoldingAction looks at itself.
    // After that come the player's own cell, a cell one step away and, last, a march to a distant
    // one.
    if (h != HOLDING_NONE) {
        MapHoldingAction(h);
    } else if (x == ax && y == ay) {
        ShowMessage(kNarration, 47);
    } else if (MapGridCanStep(ax, ay, x, y)) {
        MapAdjacentCellAction(x, y);
    } else {
        MapMarchToCell(x, y);
    }
    if (s.mode == MAP_LEAVE) theModalState.cancel = 1;
    Repaint();
    return 1;
}

int MapScreen::OnRightButton(EngineEvent& event) {
    MapState& s = theMapState;
    if (s.mode == MAP_IDLE) {
        // A nonzero result from the menu or a change of scene both end the map.
        if (RunGeneralMenu() != 0 || !OnMap()) {
            s.mode = MAP_LEAVE;
            theModalState.cancel = 1;
        }
        Repaint();
    } else if (s.mode == MAP_PICK_ARMY || s.mode == MAP_PICK_HOLDING) {
        // A right click in the pick modes turns down all candidates and lets the march go on.
        s.mode = MAP_PLAYER_MARCH;
    }
    (void)event;
    return 1;
}

void MapScreen::HidePopup() {
    if (theTextPopup.IsShown()) theTextPopup.Hide();
    MapState& s = theMapState;
    // DrawBody redraws the label only while hoverProvince is set, so clearing it keeps a hidden
    // label from coming back with the next repaint. The cursor cell is left for the callers to
    // handle.
    s.hoverProvince = s.hoverHolding = s.hoverArmy = kMapNone;
}

int MapScreen::OnMouseMove(EngineEvent& event) {
    PopupWindow::OnMouseMove(event);
    MapState& s = theMapState;
    if (s.mode == MAP_PLAYER_MARCH) return 1;
    const Point p = event.point;
    uint32_t x = 0, y = 0;
    // The label buttons at the top left, the strip at the top right and the live order panel cover
    // map cells, so the pointer over them counts as on no cell.
    if (!MapCellAt(p.x, p.y, &x, &y) || (p.x < 120 && p.y <= 71) || (p.x >= 288 && p.x <= 623 && p.y <= 51) ||
        OnOrderPanel(p)) {
        s.cursorX = s.cursorY = kMapNoCell;
        HidePopup();
        return 1;
    }
    // Moves within one cell end here, which spares rebuilding the text and keeps the label steady.
    if (x == s.cursorX && y == s.cursorY) return 1;
    const uint32_t province = MapGridGetProvince(x, y);
    const uint32_t h = MapHoverHolding(x, y);
    uint32_t a = ArmyGridGet(x, y);
    if (!ArmyIdValid(a) || !ArmyIsActive(a)) a = kMapNone;
    bool show = false;
    if (s.mode == MAP_IDLE) {
        // An idle map labels only cells with a holding or an active army. In the pick modes below,
        // just the listed candidates get a label, so the pointer shows what can be chosen.
        show = province < PROVINCE_NONE && (h != HOLDING_NONE || a != kMapNone);
    } else if (s.mode == MAP_PICK_ARMY || s.mode == MAP_PICK_HOLDING) {
        const uint32_t id = s.mode == MAP_PICK_ARMY ? a : h;
        for (uint32_t i = 0; i < s.candidateCount; ++i) show = show || (id != kMapNone && s.candidates[i] == id);
    } else {
        return 1;
    }
    s.cursorX = x;
    s.cursorY = y;
    HidePopup();
    if (!show || popupSave_.Data() == nullptr) return 1;
    s.hoverProvince = province;
    s.hoverHolding = h;
    s.hoverArmy = a;
    char text[256];
    const int pick = s.mode == MAP_PICK_ARMY || s.mode == MAP_PICK_HOLDING;
    // The travel days are left out in the pick modes, where the candidates are met from where the
    // army stands.
    MapHoverText(x, y, h, a, !pick, text, sizeof text);
    int lines = 1;
    for (const char* c = text; *c; ++c) lines += *c == 'n';
    // Province, holding, army and travel days fill at most four lines, and the popup is held to
    // that height.
    hoverLines_ = lines > 4 ? 4 : lines;
    StrCopyN(hoverText_, text, sizeof hoverText_ - 1);
    ShowHoverPopup();
    return 1;
}

void MapScreen::ShowHoverPopup() {
    const MapState& s = theMapState;
    // The added 8 puts the anchor in the middle of the cell: five columns into the view gives 5 *
    // 16 + 8 = 88.
    theTextPopup.Show(int(s.cursorX - s.viewX) * 16 + 8, int(s.cursorY - s.viewY) * 16 + 8, hoverLines_, hoverText_,
                      this, popupSave_.Data(), popupSave_.Size());
}

void MapScreen::OnTick(EngineEvent&) {
    // The map waits while a window is open on it: a menu, a number box, a
    // question or a list is answered before the day goes on, and nothing is
    // painted over it.
    if (!gOpen || GetAbove() != nullptr) return;
    MapMachineTick();
    MapState& s = theMapState;
    // The scene is tested as well as the mode, since an event run during the tick can leave the
    // map without setting MAP_LEAVE.
    if (s.mode == MAP_LEAVE || !OnMap()) {
        theModalState.cancel = 1;
        return;
    }
    if (s.repaint) {
        // The request is cleared before painting, and the bars are matched to the view first
        // because the machine may have scrolled it.
        s.repaint = 0;
        SyncScrollBars();
        Repaint();
    }
}

void SceneMap() {
    SetHelpContext(kHelpContext);
    GameStateSetPlace(SCENE_MAP);
    theMessageWindow.LoadSection(kMapMessageSection);
    // Trigger 9 belongs to a fresh entry; coming back from a battle with a saved mode skips it. If
    // it changes the scene, the screen is never opened.
    if (SavedMapMode == kMapNone) {
        MapRunEvents(9);
        if (!OnMap()) return;
    }
    // Opening can already play the turn of army 0, so the grid of armies has to be current before
    // it.
    ArmyGridRebuild();
    PlaySceneMusic();
    theMapScreen.Open();
    // Trigger 10 runs with the map on display, on a fresh entry and on a return alike. A change of
    // scene here must close the screen again, as the modal loop is never reached.
    MapRunEvents(10);
    if (!OnMap()) {
        theMapScreen.Close();
        return;
    }
    MapTravelDays();
    // Blocks until a handler or OnTick sets theModalState.cancel; ticks and clicks are served
    // inside it.
    RunModal(platform::GetMainWindow());
    theMapScreen.Close();
}
