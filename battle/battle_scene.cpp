/*
 * Sets up a battle from the army records and runs it to its end. SceneBattle calls BattleSetUp,
 * which decides who attacks whom and fills the battle records, then repeats BattleRunPhase until
 * the phase is NONE. The battle's result is the state the steps share: morning, daytime, night and
 * end of day return early once it is decided, which is how a battle ended halfway through a day
 * reaches BattleFinish. Story events and the world's day pass can change the scene, so
 * LeftTheBattle is asked after them and turns a changed scene into a result.
 */
#include "battle/battle_scene.h"

#include "battle/battle_end_checks.h"
#include "battle/battle_formulas.h"
#include "battle/battle_map.h"
#include "battle/battle_prepare.h"
#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "battle/battle_services.h"
#include "battle/battle_settlement.h"
#include "battle/field_daytime.h"
#include "battle/field_morning.h"
#include "battle/field_night.h"
#include "battle/siege_day.h"
#include "shell/message_boxes.h"
#include "shell/message_window.h"
#include "shell/place_redraw.h"
#include "shell/shell_hooks.h"
#include "simulation/army_orders.h"
#include "simulation/day_pass.h"
#include "simulation/events.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/map_grid.h"

namespace {

constexpr uint32_t kBattleSection = 23;
constexpr uint32_t kTriggerBattleStart = 18, kTriggerBattleOpened = 19;
constexpr uint32_t kEngaged = 2;
constexpr uint32_t kEvenBalance = 100;
constexpr uint32_t kNoPolicy = 15;
constexpr uint32_t kRainEffect = 31, kSnowEffect = 43;
constexpr uint32_t kRain = 2, kSnow = 3;

BattlePresenter& P() { return BattleGetPresenter(); }

// A story event or a step of the day pass may leave the battle: it is then
// over (result 1 unless the day had decided it) and keeps the scene it
// chose. True when that happened.
bool LeftTheBattle() {
    if (GameStateGetScene() == SCENE_BATTLE) return false;
    // A result already decided is kept; otherwise the abort makes BattleIsDecided true, so the
    // phase machine goes on to its end.
    if (!BattleIsDecided()) BattleSetResult(BATTLE_ABORTED);
    return true;
}

bool RunBattleEvents(uint32_t trigger) {
    RunEvents(trigger);
    P().EventsRan(trigger);
    return LeftTheBattle();
}

// The lowest army other than 0 clashing with army 0; 255 when none.
uint32_t ArmyAttackingPlayer() {
    // In phase 1 the target is read as an army index, not a holding, hence the test against the
    // player's index.
    for (uint32_t a = 1; a < ARMY_COUNT; ++a)
        if (ArmyGetPhase(a) == 1 && IsPlayerIndex(ArmyGetTargetHolding(a))) return a;
    return BATTLE_NO_ID;
}

uint32_t FieldKindAt(uint32_t army) {
    int at[2] = {0, 0};
    ArmyGetPosition(army, at);
    return MapGridGetFieldKind(uint32_t(at[0]), uint32_t(at[1]));
}

void FillSideFromArmy(uint32_t side, uint32_t army) {
    const uint32_t clan = ArmyGetClan(army);
    BattleSideSetClan(side, clan);
    BattleSideSetHead(side, ClanGetHead(clan));
    BattleSideSetRice(side, ArmyRice(army));
    BattleSideSetFunds(side, ArmyFunds(army));
    BattleSideSetTraining(side, ArmyGetTraining(army));
    BattleSideSetCannons(side, ArmyGetCannons(army));
}

// Side 1 of a siege is a castle, so its stores and training come from the holding's record; the
// setters match FillSideFromArmy, leaving both kinds of side filled alike.
void FillSideFromHolding(uint32_t side, uint32_t holding) {
    const uint32_t clan = HoldingGetOwnerClan(holding);
    BattleSideSetClan(side, clan);
    BattleSideSetHead(side, ClanGetHead(clan));
    BattleSideSetRice(side, HoldingGetArmyRiceValue(holding));
    BattleSideSetFunds(side, HoldingGetWarFundsValue(holding));
    BattleSideSetTraining(side, HoldingGetTrainingValue(holding));
    BattleSideSetCannons(side, HoldingGetCannons(holding));
}

void MarkArmiesEngaged() {
    ArmySetEngagement(uint32_t(BattleGetSideArmy(0)), kEngaged);
    // In a siege side 1 holds a holding's index, which must not be used to mark an army.
    if (BattleIsField()) ArmySetEngagement(uint32_t(BattleGetSideArmy(1)), kEngaged);
}

}  // namespace

void SceneBattle() {
    // The place is saved before it is overwritten, since it serves both as the scene to return to
    // and as the place to restore.
    const uint32_t back = GameStateGetPlace();
    GameStateSetPlace(SCENE_BATTLE);
    theMessageWindow.LoadSection(kBattleSection);
    BattleSetUp();
    P().PlaySceneMusic();
    do {
        BattleRunPhase();
    } while (!BattlePhaseIs(BATTLE_PHASE_NONE));
    P().StopSoundEffects();
    // A scene chosen by an event, the day pass or the settlement is left as it is.
    if (GameStateGetScene() == SCENE_BATTLE) GameStateSetScene(back);
    GameStateSetPlace(back);
}

void BattleRestoreScreen() { P().RestoreScreen(); }

void BattleSetUp() {
    const uint32_t target = ArmyGetTargetHolding(0);
    // Without troops of its own, army 0 has its target read as another army, and that army's
    // target is the holding under siege.
    if (!ArmyHasTroops(0)) {
        BattleFillSiegeSides(target, ArmyGetTargetHolding(target));
        return;
    }
    switch (ArmyGetPhase(0)) {
    case 1:
        // Day action 1 makes army 0 the attacker; otherwise the army that targets it attacks and
        // army 0 defends.
        if (ArmyGetDayAction(0) == 1)
            BattleFillFieldSides(0, target);
        else
            BattleFillFieldSides(ArmyAttackingPlayer(), 0);
        break;
    case 2:
        // The chase bit means the target is an army, as in the case without troops: that army
        // besieges its own target. Without the bit, army 0 besieges the target itself.
        if (ArmyIsChasingArmy(0))
            BattleFillSiegeSides(target, ArmyGetTargetHolding(target));
        else
            BattleFillSiegeSides(0, target);
        break;
    default:
        break;
    }
}

void BattleFillFieldSides(uint32_t attacker, uint32_t defender) {
    BattleFillSides(BATTLE_MODE_FIELD, attacker, defender);
}

void BattleFillSiegeSides(uint32_t attacker, uint32_t holding) {
    BattleFillSides(BATTLE_MODE_SIEGE, attacker, holding);
}

void BattleFillSides(uint32_t mode, uint32_t a, uint32_t d) {
    const bool siege = mode == BATTLE_MODE_SIEGE;
    // The records are emptied first, so nothing set below may move above this call.
    BattleClearRecords();
    BattleSetPhase(BATTLE_PHASE_START);
    BattleSetMode(mode);
    BattleSetDay(0);
    BattleSetDayLimit(siege ? BATTLE_SIEGE_DAYS : BATTLE_FIELD_DAYS);
    BattleSetResult(BATTLE_RUNNING);
    BattleSetSideArmy(0, a);
    BattleSetSideArmy(1, d);
    BattleSetBalance(kEvenBalance);
    BattleSetDayBalance(kEvenBalance);
    if (siege) {
        // In a siege d indexes a holding, in the field an army; each use of d below depends on the
        // mode.
        BattleSetCastleDefence(HoldingGetDefence(d));
        BattleSetFlags(0);
        BattleSetSiegeProgress(0);
    }
    FillSideFromArmy(0, a);
    for (uint32_t side = 0; side < BATTLE_SIDE_COUNT; ++side) {
        BattleSideSetPolicy(side, kNoPolicy);
        BattleSideSetFormation(side, 0);
    }
    if (siege) {
        FillSideFromHolding(1, d);
        BattleSideSetTerrain(0, 2);
        BattleSideSetTerrain(1, 2);
    } else {
        BattleSideSetTerrain(0, FieldKindAt(a));
        FillSideFromArmy(1, d);
        BattleSideSetTerrain(1, FieldKindAt(d));
    }
    for (uint32_t i = 0; i < BATTLE_SIDE_UNITS; ++i) {
        BattleUnitSetGeneral(i, ArmyGetCommander(a, i));
        BattleUnitSetStatus(i, UNIT_NOT_DEPLOYED);
        // The second side's units follow the first side's, so its slot i is unit BATTLE_SIDE_UNITS
        // + i. A castle has no commander list to copy, so its slots start without a general.
        BattleUnitSetGeneral(BATTLE_SIDE_UNITS + i, siege ? BATTLE_NO_ID : ArmyGetCommander(d, i));
        BattleUnitSetStatus(BATTLE_SIDE_UNITS + i, UNIT_NOT_DEPLOYED);
    }
    BattleMapSetStage(0);
    if (siege) {
        BattleMapSetSet(BattleChooseSiegeMapSet(d));
        BattleMapSetWidth(7);
        BattleMapSetHeight(7);
    } else {
        BattleMapSetSet(BattleChooseFieldMapSet());
        BattleMapSetWidth(5);
        BattleMapSetHeight(11);
    }
    // Besieging a holding with army 0 also refreshes what the player knows about it; other
    // attackers leave this intelligence alone.
    if (siege && IsPlayerIndex(a)) {
        HoldingSetIntelTimer(d, 3);
        HoldingSetIntelTown(d, 2);
        HoldingSetIntelGarrison(d, 2);
        HoldingSetIntelStores(d, 2);
    }
    // The map record is loaded last, once the map set and size have been chosen.
    BattleLoadMapRecord();
}

// The tests are separate ifs, not a chain, so one call can pass through several phases: the first
// call runs the start and day 0, and a day that decides the battle also runs the finish. If the
// start itself aborts, the day's steps return at once and the finish follows in the same call.
void BattleRunPhase() {
    if (BattlePhaseIs(BATTLE_PHASE_START)) {
        BattleStart();
        BattleSetPhase(BATTLE_PHASE_DAY);
    }
    if (BattlePhaseIs(BATTLE_PHASE_DAY)) {
        BattleMorning();
        BattleDaytime();
        BattleNight();
        BattleEndOfDay();
        if (BattleIsDecided()) BattleSetPhase(BATTLE_PHASE_END);
    }
    if (BattlePhaseIs(BATTLE_PHASE_END)) {
        BattleFinish();
        BattleSetPhase(BATTLE_PHASE_NONE);
    }
}

void BattleAllocGraphics() {
    if (!P().AllocGraphics()) ReportOutOfMemory();
}

void BattleStart() {
    BattleAllocGraphics();
    P().LoadGraphics();
    BattlePrepare();
    P().CopyScreenSave(1);
    // An event that leaves the battle here skips the window and the opening.
    if (RunBattleEvents(kTriggerBattleStart)) return;
    P().OpenScreenWindow();
    P().Opening();
    P().CopyScreenSave(1);
    RunBattleEvents(kTriggerBattleOpened);
}

void BattleMorning() {
    BattleCheckEnd();
    if (BattleIsDecided()) return;
    P().StopSoundEffects();
    // Rice, morale and fatigue are settled from the second day on; day 0 starts with the values
    // the set-up and preparation gave.
    if (BattleGetDay() != 0) {
        BattleDailyRice();
        BattleDailyMorale();
        BattleDailyFatigue();
    }
    P().RefreshPanel();
    const uint32_t weather = GameStateGetWeather();
    if (weather == kRain) P().PlayEffect(kRainEffect);
    if (weather == kSnow) P().PlayEffect(kSnowEffect);
    if (BattleIsField()) {
        FieldMorning();
    } else {
        SiegeMorning();
        // Policies for the first day come after the siege's morning step and are not chosen again
        // on later days.
        if (BattleGetDay() == 0) SiegeFirstDayPolicies();
    }
}

void BattleDaytime() {
    if (BattleIsDecided()) return;
    BattleSetDayPart(DAY_PART_FIRST);
    BattleSetFightOn(0);
    if (BattleIsField())
        FieldDaytime();
    else
        SiegeDaytime();
}

void BattleNight() {
    if (BattleIsDecided()) return;
    BattleSetDayPart(DAY_PART_NIGHT);
    // The night palette stays on after this step; BattleEndOfDay switches it off once the day's
    // end has been passed.
    P().SetNightPalette(1);
    if (BattleIsField())
        FieldNight();
    else
        SiegeNight();
}

void BattleEndOfDay() {
    if (BattleIsDecided()) return;
    // The day number advances before BattleCheckEnd, so the check below sees the new day.
    BattleAdvanceDay();
    P().CopyScreenSave(1);
    MarkArmiesEngaged();
    // This step and the three scene steps below can change the scene, so each is followed by a
    // check before more of the day runs.
    ArmiesDailyStep();
    if (LeftTheBattle()) return;
    BattleCheckEnd();
    if (BattleIsDecided()) return;
    SceneDayEnd();
    if (LeftTheBattle()) return;
    P().SetNightPalette(0);
    P().CopyScreenSave(1);
    SceneDayBegin();
    if (LeftTheBattle()) return;
    SceneWorldStep();
    // The return value is not needed: the call is made so that a changed scene sets the result,
    // which BattleRunPhase tests next.
    LeftTheBattle();
}

void BattleFinish() {
    // Settlement comes before the window is closed and the graphics are freed, because it still
    // removes units and shows messages.
    BattleSettle();
    P().CloseScreenWindow();
    P().FreeGraphics();
}

void InstallBattleHooks() {
    // The current hooks are copied and written back with one field changed, so the redraw hooks of
    // other places survive.
    PlaceRedrawHooks hooks = GetPlaceRedrawHooks();
    hooks.battleScreen = BattleRestoreScreen;
    SetPlaceRedrawHooks(hooks);
    theShellHooks.battleIsSiege = BattleSceneIsSiege;
}
