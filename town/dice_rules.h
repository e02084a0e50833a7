// The rules of the tavern's three-dice table: what a throw is worth, how a
// turn is settled between the banker and the seats, the chips' price and
// change, the opponents' bets and cheating, and a debt paid in goods.
#pragma once

#include <cstdint>

constexpr uint32_t DICE_SEATS = 5;
constexpr uint32_t DICE_PLAYER_SEAT = 0;
// ScoreDiceHand: no hand, throw again.
constexpr uint32_t DICE_NO_HAND = 255;
// The hand after three throws without one.
constexpr uint32_t DICE_HAND_AFTER_THREE_FAILURES = 1;
constexpr uint32_t DICE_CHIPS_PER_BATCH = 8;
// Chips a treasure costs at the dearest tables.
constexpr uint32_t DICE_TREASURE_CHIPS = 1000;
constexpr uint32_t DICE_DEAR_PRICE = 50;
constexpr uint32_t DICE_OPPONENT_POOL_SIZE = 13;

// The value of three dice (each 0-5, faces 1-6): 14 three ones, 9-13 the
// other triples, 8 faces 4-5-6 for the banker only, 0 faces 1-2-3, 2-7 a
// pair and the odd die, else DICE_NO_HAND.
uint32_t ScoreDiceHand(uint32_t d0, uint32_t d1, uint32_t d2, bool banker);

// Chips a seat wins (negative: loses) from the banker in one settlement,
// and whether the bank passes to the next seat.
struct DiceOutcome {
    int32_t seatGain;
    bool bankPasses;
};
// The banker's hand alone decides hands other than 3-6 for every seat.
bool BankerHandDecides(uint32_t bankerHand);
DiceOutcome BankerHandOutcome(uint32_t bankerHand, uint32_t bet);
// A seat's own hand against a banker's 3-6.
DiceOutcome SeatHandOutcome(uint32_t bankerHand, uint32_t seatHand, uint32_t bet);

// The 贯 that buy a batch of 8 chips at a town of this scale: 50, 10, 1.
uint32_t DiceChipPrice(uint32_t scale);
// The percent chance that an opponent has a cheat skill.
uint32_t DiceCheatChance(uint32_t scale, uint32_t playerMoneyInMon);
// The purse units that `chips` change back into: ten chips give what eight
// cost, a rest below ten is lost.
uint32_t DiceCashOutUnits(int32_t chips, uint32_t price);
// Chips bought for an amount in 贯 (cut down to whole batches).
uint32_t DiceChipsForAmount(uint32_t kan, uint32_t price);
// Batches of 8 chips that bring negative chips back to 0-7.
uint32_t DiceBuyBackBatches(int32_t chips);
// The purse (in 贯) can buy the chips back to zero.
bool DiceCanBuyBack(int32_t chips, uint32_t purseKan, uint32_t price);
// The debt in 贯 of chips below zero.
uint32_t DiceDebtKan(int32_t chips, uint32_t price);

// A bet the player may place against the banker's chips.
bool DiceBetAccepted(uint32_t bet, int32_t bankerChips);
// An opponent's bet by his chips (draws Random).
uint32_t DiceOpponentBet(int32_t chips);

// Whether an opponent's throw is a cheat (draws RandomChance when a rule
// applies): as the banker by his skill, higher while the player bets 50 or
// more; against a player banker who holds 1000 chips or more.
bool DiceSeatCheats(bool seatIsBanker, uint32_t skill, uint32_t playerBet, bool playerIsBanker, int32_t playerChips);
// A cheat's three dice (draws Random): a pair with a 6, a triple, or 4-5-6
// for the banker.
void DiceCheatThrow(bool banker, uint8_t dice[3]);

// Pays a debt in 贯 with the player's goods: `items` sorted dearest first;
// each takes half its price per piece until its count or the debt is gone;
// a piece whose count reaches 0 belongs to nobody. Returns the debt left.
uint32_t PayDiceDebtWithGoods(uint32_t debt, const uint16_t* items, uint32_t count);
// The player's goods a creditor takes: held, priced 20 or more, of worth
// above 0, dearest first. Returns the count in `list` (ITEM_COUNT + 1).
uint32_t ListDiceDebtGoods(uint16_t* list);

// The opponents: 13 townspeople, shuffled at each opening; the order lasts
// as long as the program.
uint32_t DiceOpponentAt(uint32_t position);
void ShuffleDiceOpponents();
