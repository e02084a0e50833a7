// The tavern's dice table: the player and four townspeople around three
// dice, one of them the banker; chips bought from the purse and changed
// back on leaving, treasures for a pile of chips at the dearest tables, and
// a debt paid in goods or health. A full-screen window of its own; the
// dialogue is the tavern's message section.
#pragma once

#include <cstdint>

#include "engine/heap_buffer.h"
#include "shell/popup_window.h"
#include "town/dice_rules.h"

struct DiceSeat {
    uint32_t person = 0;
    uint32_t cheat = 0;  // 0-4
    uint32_t hand = 0;   // 0-14 once thrown
    int32_t chips = 0;   // the player's go below zero only inside a settlement
    uint32_t bet = 0;    // the banker bets nothing
    uint8_t dice[3] = {};
    uint8_t rolled = 0;
};

class DiceTable : public PopupWindow {
public:
    // Seats, banker, chip price and opponents for a new visit; the window
    // over the whole screen. The balloon buffer failing runs the
    // out-of-memory report.
    void Show() override;
    void Hide() override;
    void DrawBody() override;
    // A click handed on by a dialog script: the player's throw.
    void OnEvent(EngineEvent& event) override;
    // One Random(6) drawn and dropped while the table waits for the throw.
    void OnTick(EngineEvent& event) override;
    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;

    // The dice of the animation's frame: die k at `points[k]` with picture
    // `pictures[k]`; 0 none.
    void DrawDice(const int32_t points[3][2], const uint32_t pictures[3]);

    DiceSeat seats[DICE_SEATS];
    uint32_t banker = 0;
    uint32_t highlighted = 255;
    uint32_t chipPrice = 1;
    uint32_t lastBet = 1;
    bool throwWait = false;
    bool bankPasses = false;
    HeapBuffer balloon;

private:
    int TakeThrowClick(EngineEvent& event, int accepted);
};

extern DiceTable theDiceTable;

// One visit to the table from the tavern (or as scene 18).
void SceneGambling();

// Message `message` of the current section expanded into at most
// `capacity` bytes with the end, never ending in half a character.
void DiceBalloonText(uint32_t message, char* out, uint32_t capacity);
// Says message `message` of the current section in a balloon of `lines`
// (1-3) lines at the seat, and waits for a click.
void DiceSay(uint32_t seat, uint32_t lines, uint32_t message);
// Chips bought from the purse; false when refused.
bool BuyChips();
// The chips changed back into the purse (first the treasures, at the
// dearest tables for 1000 chips and more).
void CashOutChips();
// True when the player leaves (his chips are changed back).
bool AskLeaveTable();
void RunDiceGame();
// False when the player chose to leave at his bet.
bool AskPlayerBet();
void SetOpponentBet(uint32_t seat);
void ThrowDicePlayer();
void ThrowDiceOpponent(uint32_t seat);
void AnimateDiceThrow(uint32_t seat);
// The banker's throw and its settlement with every seat; the others throw
// when his hand is 3-6.
void SettleDiceRound();
void ExchangeChipsForTreasure();
void SettleDiceDebt();

// The point where die k (0-2) is at frame i (0-32) of its fall; (0, 0)
// where it is not drawn.
void DicePathPoint(uint32_t die, uint32_t frame, int32_t* x, int32_t* y);
