/*
 * Scores throws of three dice, turns hands and bets into chip gains, and converts between chips,
 * purse money and goods. A throw goes through ScoreDiceHand; the banker's hand then either settles
 * every seat through BankerHandOutcome or is compared seat by seat in SeatHandOutcome. Most
 * functions work only on their arguments. The exceptions draw random numbers, change item records
 * when a debt is paid, or reorder the opponent pool, which is the only state kept here.
 */
#include "town/dice_rules.h"

#include <utility>

#include "engine/random.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/queries.h"
#include "world/record.h"

namespace {

constexpr uint32_t kNobody = 255;
constexpr uint32_t kSmallBetLimit = 500;
constexpr uint32_t kDebtGoodsMinPrice = 20;

// Gatekeeper, rice dealer, horse dealer, farmer, townsman, merchant,
// physician, martial-arts master, smith, soldier, traveller, drunk man,
// pedlar.
uint16_t opponentPool[DICE_OPPONENT_POOL_SIZE] = {250, 251, 252, 255, 257, 259, 260, 262, 263, 268, 269, 270, 274};

// Returns 1 when a is cheaper than b, so the sort puts the dearer item first.
int DearestFirst(uint32_t a, uint32_t b, uint32_t) { return ItemGetPrice(a) < ItemGetPrice(b) ? 1 : 0; }

}  // namespace

uint32_t ScoreDiceHand(uint32_t d0, uint32_t d1, uint32_t d2, bool banker) {
    // Triples go first because the pair tests below would also match them. Three twos (die value
    // 1) give 9, three sixes give 13.
    if (d0 == d1 && d1 == d2) return d0 == 0 ? 14 : d0 + 8;
    // One bit per face seen, so the two run tests work in any order of the dice; a pair sets only
    // two bits and cannot match either.
    const uint32_t faces = (1u << d0) | (1u << d1) | (1u << d2);
    if (faces == 0b111000) return banker ? 8 : DICE_NO_HAND;
    if (faces == 0b000111) return 0;
    // The odd die decides a pair's value: dice 2, 2, 4 (faces 3-3-5) score 4 + 2 = 6.
    if (d0 == d1) return d2 + 2;
    if (d0 == d2) return d1 + 2;
    if (d1 == d2) return d0 + 2;
    return DICE_NO_HAND;
}

bool BankerHandDecides(uint32_t bankerHand) { return bankerHand < 3 || bankerHand > 6; }

DiceOutcome BankerHandOutcome(uint32_t bankerHand, uint32_t bet) {
    const int32_t b = int32_t(bet);
    switch (bankerHand) {
    case 0:
        return {2 * b, true};
    case 1:
    case 2:
        return {b, true};
    case 7:
        return {-b, false};
    case 8:
        return {-2 * b, false};
    case 14:
        return {-10 * b, false};
    default:
        // Triples cost the seat a rising multiple: hand 9 takes twice the bet, hand 13 six times.
        if (bankerHand >= 9 && bankerHand <= 13) return {-int32_t(bankerHand - 7) * b, false};
        return {0, false};  // 3-6: the seats throw
    }
}

DiceOutcome SeatHandOutcome(uint32_t bankerHand, uint32_t seatHand, uint32_t bet) {
    const int32_t b = int32_t(bet);
    if (seatHand == 14) return {10 * b, true};
    if (seatHand >= 9 && seatHand <= 13) return {int32_t(seatHand - 7) * b, true};
    // Must stand before the comparison below, which would charge only a single bet for hand 0.
    // Equal hands fall through to no gain.
    if (seatHand == 0) return {-2 * b, false};
    if (seatHand > bankerHand) return {b, true};
    if (seatHand < bankerHand) return {-b, false};
    return {0, false};
}

uint32_t DiceChipPrice(uint32_t scale) {
    if (scale == SCALE_LARGE) return 50;
    if (scale == SCALE_MEDIUM) return 10;
    return 1;
}

uint32_t DiceCheatChance(uint32_t scale, uint32_t playerMoneyInMon) {
    uint32_t p = scale == SCALE_LARGE ? 25 : scale == SCALE_MEDIUM ? 15 : 5;
    if (playerMoneyInMon > 99999) p += 25;
    return p;
}

uint32_t DiceCashOutUnits(int32_t chips, uint32_t price) {
    if (chips <= 0) return 0;
    // Divides before multiplying, so the rest is dropped: 37 chips at price 10 give 3 * 10 * 10 =
    // 300 units, the 30贯 that 24 chips cost.
    return uint32_t(chips) / 10 * price * 10;
}

uint32_t DiceChipsForAmount(uint32_t kan, uint32_t price) {
    return price == 0 ? 0 : kan / price * DICE_CHIPS_PER_BATCH;
}

uint32_t DiceBuyBackBatches(int32_t chips) {
    // Rounds up to whole batches: -8 gives 15 / 8 = 1, -9 gives 16 / 8 = 2. The 64-bit step keeps
    // the negation of the lowest int32_t from overflowing.
    return chips >= 0 ? 0 : uint32_t(7 - int64_t(chips)) / DICE_CHIPS_PER_BATCH;
}

bool DiceCanBuyBack(int32_t chips, uint32_t purseKan, uint32_t price) {
    if (price == 0) return chips >= 0;
    // Only whole batches count, so purse money short of one more price buys nothing.
    return int64_t(chips) + int64_t(DICE_CHIPS_PER_BATCH) * (purseKan / price) >= 0;
}

uint32_t DiceDebtKan(int32_t chips, uint32_t price) { return price * DiceBuyBackBatches(chips); }

bool DiceBetAccepted(uint32_t bet, int32_t bankerChips) {
    // Bets under 500 pass whatever the banker holds; from 500 on he must hold more than the bet,
    // so 500 against 500 is refused.
    return bet < kSmallBetLimit || int64_t(bet) < int64_t(bankerChips);
}

uint32_t DiceOpponentBet(int32_t chips) {
    if (chips >= 5000) return 10 + Random(10);
    if (chips >= 1000) return 5 + Random(5);
    return 1 + Random(3);
}

bool DiceSeatCheats(bool seatIsBanker, uint32_t skill, uint32_t playerBet, bool playerIsBanker, int32_t playerChips) {
    // A skill 4 banker cheats at 20 percent, or 40 once the player bets 50. This return keeps the
    // second rule from being tried as well.
    if (seatIsBanker && skill > 0) return RandomChance(playerBet >= 50 ? 5 * skill + 20 : 5 * skill);
    if (playerIsBanker && playerChips >= int32_t(DICE_TREASURE_CHIPS)) return RandomChance(5 * skill);
    return false;
}

void DiceCheatThrow(bool banker, uint8_t dice[3]) {
    // Only the banker can draw 2, the 4-5-6 throw, since that scores as no hand for a seat.
    const uint32_t k = Random(banker ? 3 : 2);
    if (k == 1) {
        const uint8_t t = uint8_t(Random(6));
        dice[0] = dice[1] = dice[2] = t;
        return;
    }
    if (k == 0) {
        // Stops at 4 so the pair cannot join the 6 into a triple; the result scores 7, the best
        // pair hand.
        const uint8_t c = uint8_t(Random(5));
        dice[0] = c;
        dice[1] = c;
        dice[2] = 5;
    } else {
        dice[0] = 3;
        dice[1] = 4;
        dice[2] = 5;
    }
    // Mixes the positions so the odd die is not always last; drawing the same index twice changes
    // nothing.
    for (int swap = 0; swap < 6; ++swap) {
        const uint32_t a = Random(3);
        const uint32_t b = Random(3);
        std::swap(dice[a], dice[b]);
    }
}

uint32_t PayDiceDebtWithGoods(uint32_t debt, const uint16_t* items, uint32_t count) {
    for (uint32_t k = 0; k < count && debt > 0; ++k) {
        const uint32_t item = items[k];
        // Prices are in tenths of a 贯 and the debt in whole 贯, so half the price is price / 20.
        // ListDiceDebtGoods admits only prices from 20, which keeps the share at 1 or more.
        const uint32_t share = ItemGetPrice(item) / 20;
        do {
            // Stops at zero, so a piece worth more than the remaining debt gives no change. With a
            // share of 2, a debt of 5 goes to 3, 1 and 0, using three pieces.
            debt = debt > share ? debt - share : 0;
            ItemSubCount(item, 1);
        } while (ItemGetCount(item) > 0 && debt > 0);
        if (ItemGetCount(item) == 0) ItemSetOwner(item, kNobody);
    }
    return debt;
}

uint32_t ListDiceDebtGoods(uint16_t* list) {
    const uint32_t held = ListAllItems(IQ_IN_USE, list);
    uint32_t count = 0;
    for (uint32_t k = 0; k < held; ++k) {
        const uint32_t item = list[k];
        // Filters in place: count cannot pass k, so no unread entry is overwritten.
        if (ItemGetPrice(item) >= kDebtGoodsMinPrice && ItemGetWorth(item) > 0) list[count++] = uint16_t(item);
    }
    // The end mark needs its own slot, hence room for ITEM_COUNT + 1 entries.
    list[count] = uint16_t(ITEM_COUNT);
    SortIndexList(count, list, 1, &DearestFirst);
    return count;
}

uint32_t DiceOpponentAt(uint32_t position) {
    return position < DICE_OPPONENT_POOL_SIZE ? opponentPool[position] : opponentPool[0];
}

void ShuffleDiceOpponents() {
    // Works on the order left by the last shuffle; swapping keeps each person in the pool exactly
    // once.
    for (int swap = 0; swap < 26; ++swap) {
        const uint32_t a = Random(DICE_OPPONENT_POOL_SIZE);
        const uint32_t b = Random(DICE_OPPONENT_POOL_SIZE);
        std::swap(opponentPool[a], opponentPool[b]);
    }
}
