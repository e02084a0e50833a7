// The one seam between the battle's rules and what the player sees, hears
// and answers: every drawing, animation, sound, speech, choice and key poll
// of a battle goes through the current presenter. The screen presenter draws
// the battle window; the headless presenter (battle/headless_presenter.h)
// records a transcript and answers from a script, so a battle runs AI
// against AI with no screen at all.
//
// The base class is the quiet presenter: every operation does nothing and
// every choice answers the fallback its caller passes (the rule's default or
// the AI's pick); its animations report themselves to Animated, so a
// presenter that only records them overrides that one operation. A
// presenter overrides what it shows. No presenter draws a random number or
// reads the clock for a rule: the caller draws and passes what an animation
// needs, and Ticks is the platform clock (virtual when headless), read only
// to pace frames.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"

// A menu's x or y: where the pointer is.
constexpr int BATTLE_AT_POINTER = -3;

// One unit of a group movement: from one cell to another.
struct BattleMove {
    uint32_t unit = BATTLE_NO_ID;
    BattleCell from = BATTLE_NO_CELL;
    BattleCell to = BATTLE_NO_CELL;
};

// An animation as reported by the quiet presenter's operations: its name,
// its arguments in order, and the list of a group animation.
struct BattleAnimTrace {
    struct Arg {
        Arg() = default;
        Arg(uint32_t n) : number(n) {}
        Arg(BattleCell c) : isCell(true), cell(c) {}
        bool isCell = false;
        uint32_t number = 0;
        BattleCell cell = BATTLE_NO_CELL;
    };
    const char* name = "";
    Arg args[4];
    uint32_t argCount = 0;
    // The list's length, and the list: units, pop-up numbers (value, style
    // and cell of each) or a group's moves.
    uint32_t count = 0;
    const uint32_t* units = nullptr;
    const uint32_t* values = nullptr;
    const uint32_t* styles = nullptr;
    const BattleCell* cells = nullptr;
    const BattleMove* moves = nullptr;
};

class BattlePresenter {
public:
    virtual ~BattlePresenter() = default;

    // The graphics block, from the battle start to its end. AllocGraphics is
    // false when the block cannot be had (the caller reports the lack of
    // memory).
    virtual bool AllocGraphics() { return true; }
    virtual void LoadGraphics() {}
    virtual void ReloadMapGraphics() {}
    virtual void FreeGraphics() {}

    // The battle window and the screen. The end of a battle closes the
    // window and frees the block even when a story event left the battle
    // before they were opened: a presenter ignores what it does not hold.
    virtual void OpenScreenWindow() {}
    virtual void CloseScreenWindow() {}
    // 1 saves the screen into the full-screen save, 0 draws the save back.
    virtual void CopyScreenSave(uint32_t direction) { (void)direction; }
    virtual void RestoreScreen() {}
    virtual void SetNightPalette(uint32_t night) { (void)night; }
    // The day's or the night's palette, whichever is set, shown at once
    // after the map picture changed.
    virtual void ShowStagePalette() {}
    virtual void Opening() {}
    virtual void ZoomSpeakerToMessage(uint32_t unit) { (void)unit; }

    // The sprite list and the status panel.
    virtual void BuildScene() {}
    virtual void RebuildScene() {}
    virtual void RepaintScene() {}
    virtual void RefreshPanel() {}
    virtual void SetPanelLayout(uint32_t layout, uint32_t redraw) { (void)layout, (void)redraw; }
    virtual void RefreshUnitSprites(uint32_t unit) { (void)unit; }
    virtual void ShowUnitSprites(uint32_t unit, uint32_t showUnit, uint32_t showBanner) {
        (void)unit, (void)showUnit, (void)showBanner;
    }
    virtual void RemoveSprite(uint32_t id) { (void)id; }
    virtual void ShowPlate(uint32_t show, uint32_t n) { (void)show, (void)n; }

    // Sound. Music is the scene's (16 field, 17 siege) unless one is asked
    // for (looped).
    virtual void PlaySceneMusic();
    virtual void PlayMusic(uint32_t music);
    virtual void StopMusic();
    virtual void PlayEffect(uint32_t effect);
    virtual void StopSoundEffects();

    // Animations: each plays whole and returns when done. Unless a presenter
    // plays them, each reports itself to Animated.
    virtual void AnimPause(uint32_t frames);
    virtual void AnimBlinkUnit(uint32_t unit, uint32_t ms, uint32_t times);
    virtual void AnimRemoveUnit(uint32_t unit);
    virtual void AnimPopNumbers(uint32_t count, const uint32_t* values, const uint32_t* styles,
                                const BattleCell* cells);
    virtual void AnimStep(uint32_t unit, BattleCell from, BattleCell to, uint32_t frames);
    virtual void AnimGroupMove(const BattleMove* moves, uint32_t count, uint32_t frames);
    virtual void AnimMelee(uint32_t attacker, uint32_t defender, uint32_t decisive);
    virtual void AnimFenceAttack(uint32_t unit, BattleCell cell);
    virtual void AnimGunfire(uint32_t shooter, uint32_t target, uint32_t heavy);
    virtual void AnimMorale(uint32_t unit, uint32_t success);
    virtual void AnimTaunt(uint32_t unit, uint32_t target, uint32_t success);
    virtual void AnimWithdraw(uint32_t unit, uint32_t facing);
    virtual void AnimCampBanquet(BattleCell cell, uint32_t times);
    virtual void AnimCampAsleep(BattleCell cell, uint32_t times);
    virtual void AnimRaidStrike(BattleCell from, BattleCell to);
    // pattern: the caller's Random(6).
    virtual void AnimRumour(BattleCell cell, uint32_t pattern);
    virtual void AnimRockfall(uint32_t unit);
    virtual void AnimTrap(uint32_t unit);
    virtual void AnimCastleWorks();
    virtual void AnimFireStart();
    virtual void AnimFireBurn();
    virtual void AnimFireOut();
    virtual void AnimNightMarch(BattleCell from, BattleCell to, uint32_t remove);
    virtual void AnimNightClash(BattleCell from, BattleCell to);
    virtual void AnimGuards(uint32_t side, uint32_t times, uint32_t remove);
    virtual void AnimFloodWorks(uint32_t unit, uint32_t facing);
    virtual void AnimNinja(uint32_t unit, uint32_t kind);
    virtual void AnimAssaultKeep(uint32_t unit, BattleCell wall);
    virtual void AnimGroupMorale(uint32_t count, const uint32_t* units);
    virtual void AnimGroupBanquet(uint32_t count, const uint32_t* units);
    virtual void AnimNightRaidLunge(uint32_t count, const uint32_t* units);
    virtual void AnimBombard(uint32_t unit, BattleCell keep);
    virtual void AnimCannonFire(uint32_t unit);
    virtual void AnimVolleyAtKeep(uint32_t unit, BattleCell keep);
    virtual void AnimWatchtower(uint32_t unit);
    // An animation that was not played; the quiet presenter ignores it.
    virtual void Animated(const BattleAnimTrace& trace) { (void)trace; }

    // Speech: messages of the battle section. The slots fill the message's
    // arguments before it is said.
    // A presenter keeps its own copy of the text: callers may pass a buffer of
    // their own.
    virtual void SetTextSlot(uint32_t slot, const char* text) { (void)slot, (void)text; }
    virtual void SetNumberSlot(uint32_t slot, int32_t value) { (void)slot, (void)value; }
    virtual void SetPersonSlot(uint32_t slot, uint32_t person) { (void)slot, (void)person; }
    // A general in the dialogue window with his face; markUnit calls his unit out first.
    virtual void SpeakerOpen(uint32_t person, uint32_t markUnit) { (void)person, (void)markUnit; }
    virtual void SpeakerSay(uint32_t message) { (void)message; }
    virtual void SpeakerSayAs(uint32_t person, uint32_t message) { (void)person, (void)message; }
    virtual void SpeakerClose() {}
    virtual void NarrationOpen() {}
    virtual void NarrationSay(uint32_t message) { (void)message; }
    virtual void NarrationClose() {}
    virtual bool NarrationIsOpen() { return false; }
    // Waits for the player to turn the page of the open message window.
    virtual void WaitPage() {}
    // A message of another speaker outside the battle's windows (a generic role, the player).
    virtual void ShowMessage(uint32_t speaker, uint32_t message) { (void)speaker, (void)message; }

    // Choices. Each answers the player's pick, or the fallback when nobody
    // picks (the quiet and the headless presenter without a scripted answer).
    // 1 yes, 0 no, after the message just said.
    virtual int AskYesNo(int fallback) { return fallback; }
    // A row 0..count-1, or -1 for a cancel. x or y -1 centres the menu,
    // BATTLE_AT_POINTER puts it at the pointer.
    virtual int PopupMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed,
                          uint32_t lastIsCancel, int fallback) {
        (void)x, (void)y, (void)count, (void)labels, (void)framed, (void)lastIsCancel;
        return fallback;
    }
    // The list menu with a "取消" row after the labels.
    virtual int SelectionMenu(int x, int y, uint32_t count, const char* const* labels, int fallback) {
        (void)x, (void)y, (void)count, (void)labels;
        return fallback;
    }
    // A unit of the list, or -1 when cancelled. columns: the roster's column bits.
    virtual int PickUnit(uint32_t count, const uint32_t* units, uint32_t columns, uint32_t cancellable, int fallback) {
        (void)count, (void)units, (void)columns, (void)cancellable;
        return fallback;
    }
    // The player's sortie: fills chosen[5] (officers or 255); the caller's
    // choice stands when nobody picks.
    virtual void ChooseSortie(uint32_t count, const uint32_t* candidates, uint32_t* chosen) {
        (void)count, (void)candidates, (void)chosen;
    }
    // The formation screen of a side over theSideMuster: the player arranges
    // it (editable) or views it. Run lasts until he confirms; the muster
    // stands as it is when nobody plays.
    virtual void OrganizeOpen(uint32_t side, uint32_t editable) { (void)side, (void)editable; }
    virtual void OrganizeRun() {}
    virtual void OrganizeClose() {}
    // A number from minimum to maximum where the last number entry was left,
    // or -1 when cancelled.
    virtual int AskNumber(const char* title, const char* unit, int32_t minimum, int32_t maximum, int32_t start,
                          int fallback) {
        (void)title, (void)unit, (void)minimum, (void)maximum, (void)start;
        return fallback;
    }
    virtual void InspectBattlefield() {}

    // Windows shown over the battle.
    virtual void ResultOpen(uint32_t kind, uint32_t balance, uint32_t a, uint32_t b) {
        (void)kind, (void)balance, (void)a, (void)b;
    }
    virtual void ResultAnimateBalance(uint32_t target) { (void)target; }
    virtual void ResultRun() {}
    virtual void ResultClose() {}
    virtual void ShowArmySummary(uint32_t view) { (void)view; }
    virtual void ShowMeritList(uint32_t count, const uint32_t* officers, const uint32_t* merits) {
        (void)count, (void)officers, (void)merits;
    }
    virtual void ShowCommanderStatus(uint32_t unit) { (void)unit; }
    virtual void ShowFormationInfo(uint32_t formation) { (void)formation; }
    virtual void HideFormationInfo() {}
    virtual void ShowCommanderPanel(uint32_t officer) { (void)officer; }
    virtual void HideCommanderPanel() {}
    virtual void ShowSortieBackdrop() {}
    // A fatal defeat: the palette fades out, the screen is cleared, the
    // palette fades back in.
    virtual void DefeatScreen() {}
    // The palette fades out, frames pass, the palette fades back in.
    virtual void FadePause(uint32_t frames) { (void)frames; }

    // Keys: the system keys polled at the start of every pass; 1 when the
    // player quit the battle from its system menu.
    virtual uint32_t PollSystemKeys() { return 0; }
    // The turn of the player's unit: it blinks under the turn plate for
    // eight half-cycles; 1 when a left press asked for its menu, 0 when the
    // turn passes (a right press, or no press).
    virtual int BlinkTurn(uint32_t unit, int fallback) {
        (void)unit;
        return fallback;
    }

    // The story events of a trigger ran over the battle (they may have shown
    // messages on the screen).
    virtual void EventsRan(uint32_t trigger) { (void)trigger; }

    // The platform clock in milliseconds, for pacing frames only.
    virtual uint32_t Ticks();
};

// The presenter every battle Part calls; the quiet one until one is set.
BattlePresenter& BattleGetPresenter();
// Makes presenter the current one (null: the quiet one). Returns the previous.
BattlePresenter* BattleSetPresenter(BattlePresenter* presenter);

// The rules' speech through the presenter: a general says a message in the
// dialogue window (his unit called out first with markUnit), or the
// narration window opens for one message and closes.
void BattlePresentSpeech(uint32_t person, uint32_t message, uint32_t markUnit);
void BattlePresentNarration(uint32_t message);
