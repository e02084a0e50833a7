/*
 * Runs the dice game from sitting down to leaving with money, treasure or nothing. SceneGambling
 * opens the table and RunDiceGame repeats rounds: bets, the banker's throw, the other throws if
 * needed, settlement, then a check of who is out of chips. Everything works on theDiceTable, which
 * Show must fill before the first round and which painting reads too. Dice are stored as 0-5 and
 * shown one higher. The purse counts tenths of a 贯, while chips are priced in whole 贯.
 */
#include "town/dice_game.h"

#include <cstring>

#include "engine/format.h"
#include "engine/helpers.h"
#include "engine/input.h"
#include "engine/palette.h"
#include "engine/random.h"
#include "info/info_text.h"
#include "shell/dialog_script.h"
#include "shell/face_archive.h"
#include "shell/message_boxes.h"
#include "shell/message_transcript.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/number_entry.h"
#include "shell/picture_store.h"
#include "shell/selection_menu.h"
#include "shell/shell_helpers.h"
#include "shell/sound.h"
#include "shell/text_popup.h"
#include "shell/yes_no_box.h"
#include "town/facility_helpers.h"
#include "town/items.h"
#include "town/scene_frame.h"
#include "town/status_bar.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/queries.h"

DiceTable theDiceTable;

namespace {

constexpr uint32_t kTavernSection = 3;
constexpr uint32_t kTavernPlace = 3;
constexpr uint32_t kGamblingPlace = 18;
constexpr uint32_t kHostess = 253;
constexpr uint32_t kTablePicture = 810;
constexpr uint32_t kOpponentPanel = 215;
constexpr uint32_t kPlayerPanel = 229;
constexpr uint32_t kTumblingDice = 641;
constexpr uint32_t kDiceFaces = 644;
constexpr int kDiceEffect = 16;
constexpr uint32_t kAnimationFrames = 32;
constexpr uint32_t kUnitsPerKan = 10;
constexpr uint32_t kFirstOfficerFree = 230;  // item owners from here are not officers
constexpr int kNameColour = 10;
constexpr int kHighlightColour = 12;
constexpr int kLabelColour = 100;
constexpr int kGround = 17;
// A balloon is three lines of at most 42 bytes; the expansion keeps room
// for the breaks and colour codes between them.
constexpr uint32_t kBalloonTextBytes = 3 * 42 + 2 + 3 * 8 + 1;

struct Anchor {
    int x, y;
};
// These tables are indexed by seat, with the player at 0, and must keep the same order.
constexpr Anchor kBalloonAnchor[DICE_SEATS] = {{280, 400}, {72, 328}, {72, 136}, {568, 136}, {568, 328}};
constexpr Anchor kFace[DICE_SEATS] = {{224, 368}, {16, 296}, {16, 104}, {568, 104}, {568, 296}};
constexpr Anchor kPanel[DICE_SEATS] = {{280, 368}, {16, 352}, {16, 160}, {480, 160}, {480, 352}};
constexpr uint32_t kDrawOrder[DICE_SEATS] = {2, 1, 3, 4, 0};

// Balloon lines and message of each hand value (1 is the hand of three
// failures and has no line of its own).
constexpr uint8_t kHandLines[15] = {2, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3};
uint32_t HandMessage(uint32_t v) { return v == 0 ? 186 : 185 + v; }
// The try is added to it: 183, 184 and 185 for the first, second and third failure.
constexpr uint32_t kFailureMessage = 183;

platform::WindowHandle Main() { return platform::GetMainWindow(); }
// Rounds down: 57 units count as 5 贯, and the rest cannot buy chips.
uint32_t PurseKan() { return PlayerStateGetMoney() / kUnitsPerKan; }
DiceSeat& Player() { return theDiceTable.seats[DICE_PLAYER_SEAT]; }
bool PlayerIsBanker() { return theDiceTable.banker == DICE_PLAYER_SEAT; }

void RedrawTable() {
    theDiceTable.BeginUpdate();
    theDiceTable.Paint();
    theDiceTable.EndUpdate();
}

void Print(TextView& view, int x, int y, int colour, const char* text) {
    view.SetStyle(4, colour, kGround);
    PrintText(view, x, y, text);
}

// A last lead byte whose second half was cut off by the bound is dropped.
void DropBrokenTail(char* text) {
    // The walk starts at the front because the last byte alone does not tell whether it opens a
    // pair or closes one. Four bytes made of a pair, a letter and a lone lead byte are cut to
    // three.
    size_t k = 0;
    const size_t n = std::strlen(text);
    while (k < n) {
        if (IsLeadByte(uint8_t(text[k]))) {
            if (k + 1 >= n) {
                text[k] = 0;
                return;
            }
            k += 2;
        } else {
            ++k;
        }
    }
}

// Stores the balloon's words in the transcript as plain text: line breaks are converted and colour
// codes dropped.
void RecordBalloon(uint32_t seat, uint32_t message, const char* text) {
    MessageTranscriptEntry& entry = BeginMessageTranscriptEntry();
    entry.section = theMessageWindow.CurrentSection();
    entry.number = message;
    entry.style = MESSAGE_CLOSED;
    entry.speaker = theDiceTable.seats[seat].person;
    for (const char* p = text; *p != 0; ++p) {
        // Pairs are tested first, so a second byte that happens to equal 'n' or the escape code is
        // not taken for a break or a colour.
        if (IsLeadByte(uint8_t(*p)) && p[1] != 0) {
            entry.text += p[0];
            entry.text += p[1];
            ++p;
        } else if (*p == 'n') {
            entry.text += '\n';
        } else if (*p == 0x1B && p[1] != 0 && p[2] != 0) {
            // Two bytes are skipped here and the third by the loop's own step.
            p += 2;  // colour code
        } else {
            entry.text += *p;
        }
    }
    for (int i = 0; i < kMessageSlotCount; ++i) entry.personSlots[i] = theMessageWindow.GetPersonSlot(i);
}

void PayKan(uint32_t kan) { PlayerStateSubMoney(kan * kUnitsPerKan); }

// Settles one seat against the banker.
void Apply(uint32_t seat, DiceOutcome outcome) {
    // What the seat gains the banker loses, and a negative gain flows the other way, so the chips
    // on the table keep their sum.
    theDiceTable.seats[seat].chips += outcome.seatGain;
    theDiceTable.seats[theDiceTable.banker].chips -= outcome.seatGain;
    // Only ever set here, so one seat's outcome is enough to pass the bank and a later seat cannot
    // undo it. SettleDiceRound clears it.
    if (outcome.bankPasses) theDiceTable.bankPasses = true;
}

// Scores the seat's dice after try `attempt` (0-2), says the hand or the
// failure, and records the throw. True when the seat has its hand.
bool ScoreThrow(uint32_t seat, uint32_t attempt) {
    DiceSeat& s = theDiceTable.seats[seat];
    const uint32_t v = ScoreDiceHand(s.dice[0], s.dice[1], s.dice[2], seat == theDiceTable.banker);
    bool done = true;
    if (v != DICE_NO_HAND) {
        s.hand = v;
        DiceSay(seat, kHandLines[v], HandMessage(v));
    } else {
        DiceSay(seat, 1, kFailureMessage + attempt);
        // Tries 0 and 1 return false and the caller throws again. The third failure ends the turn
        // with a hand of its own, so every seat has a hand to compare.
        done = attempt >= 2;
        if (done) s.hand = DICE_HAND_AFTER_THREE_FAILURES;
    }
    // Set after the balloon, so on a first try the points enter the panel with the repaint that
    // follows the speech.
    s.rolled = 1;
    RedrawTable();
    return done;
}

// The offer of the treasure exchange: unappraised treasures nobody of rank
// holds, each by its chance.
uint32_t OfferedTreasure(uint32_t item) {
    const uint32_t worth = ItemGetWorth(item);
    if (worth < 5 || ItemGetCount(item) != 0 || ItemIsAppraised(item) || ItemGetOwner(item) < kFirstOfficerFree)
        return 0;
    // The chance is 30 for a worth of 5 or 6 and 5 above that. It is drawn anew on every query, so
    // two queries may offer different treasures.
    return RandomChance(worth < 7 ? 30 : 5) ? 1 : 0;
}

// Kept outside the functions because the menu's label callback receives nothing but a row number.
uint16_t offered[ITEM_COUNT + 1];
const char* OfferedLabel(int row) { return ItemDisplayName(offered[row]); }

// Needs row < count. Removing row 0 from {4, 9, 12} leaves {9, 12} with ITEM_COUNT in the freed
// slot, and the caller's count drops to 2.
void RemoveOffered(uint32_t row, uint32_t* count) {
    for (uint32_t k = row; k + 1 < *count; ++k) offered[k] = offered[k + 1];
    --*count;
    offered[*count] = uint16_t(ITEM_COUNT);
}

int Ask() { return AskYesNo(-3, -3, Main()); }

}  // namespace

// ---------------------------------------------------------------------------
// The table window

void DiceTable::Show() {
    throwWait = false;
    seats[DICE_PLAYER_SEAT] = DiceSeat{};
    lastBet = 1;
    banker = Random(DICE_SEATS);
    // No seat has this number, so no name is highlighted until somebody throws.
    highlighted = 255;
    const uint32_t scale = HoldingGetScale(GameStateGetCurrentTown());
    chipPrice = DiceChipPrice(scale);
    // The balloon buffer is allocated only when there is none; Hide frees it, and DiceSay passes
    // it to every popup.
    if (balloon.Data() == nullptr && balloon.Alloc(ComputePanelBytes(3, 43)) == 0) ReportOutOfMemory();
    // The opponents are shuffled before the loop below asks who sits at each seat.
    ShuffleDiceOpponents();
    const uint32_t cheatChance = DiceCheatChance(scale, PlayerStateGetMoneyInMon());
    for (uint32_t s = 1; s < DICE_SEATS; ++s) {
        DiceSeat& seat = seats[s];
        seat = DiceSeat{};
        seat.person = DiceOpponentAt(s);
        // A seat's cheat value stays 0 for an honest player and is otherwise 1 to 4 for the whole
        // stay at the table.
        if (RandomChance(cheatChance)) seat.cheat = 1 + Random(4);
        // Gives 1500 to 2498 chips. The sum of two draws makes the middle of that range likelier
        // than its ends.
        seat.chips = int32_t(1500 + Random(500) + Random(500));
    }
    Create(Main(), 1, 0, 0, 640, 480, 0);
    PopupWindow::Show();
}

void DiceTable::Hide() {
    PopupWindow::Hide();
    balloon.Free();
}

void DiceTable::DrawBody() {
    BeginUpdate();
    PlaceBackground(kTablePicture);
    DrawStatusBar(*this, GameStateGetLastTown());
    char text[48];
    for (uint32_t s : kDrawOrder) {
        const DiceSeat& seat = seats[s];
        const int x = kPanel[s].x, y = kPanel[s].y;
        const bool player = s == DICE_PLAYER_SEAT;
        theFaceArchive.DrawSmall(seat.person, kFace[s].x, kFace[s].y, *this);
        thePictureStore.Draw(int(player ? kPlayerPanel : kOpponentPanel), x, y, 0, *this);
        Print(*this, x + 8, y + 8, s == highlighted ? kHighlightColour : kNameColour, PersonGetFullName(seat.person));
        // The player's panel has an extra row for his chips, which pushes the bet and the points
        // down by 24 pixels.
        const int betY = player ? y + 56 : y + 32;
        // The banker places no bet, so the banker's mark is shown instead of an amount.
        if (s == banker) {
            Print(*this, player ? x + 64 : x + 120, player ? betY : y + 8, kHighlightColour, "庄");
        } else {
            FormatText(text, "%u枚", seat.bet);
            Print(*this, x + 64, betY, kNameColour, text);
        }
        Print(*this, x + 8, betY, kLabelColour, "下注");
        const int handY = player ? y + 80 : y + 56;
        Print(*this, x + 8, handY, kLabelColour, "点数");
        if (player) {
            Print(*this, x + 8, y + 32, kLabelColour, "筹码");
            // The chips may be negative between a lost round and the buying back; printed
            // unsigned, a debt would appear as a huge number.
            FormatText(text, "%u枚", uint32_t(seat.chips > 0 ? seat.chips : 0));
            Print(*this, x + 64, y + 32, kNameColour, text);
        }
        if (seat.rolled != 0) {
            FormatText(text, "%y%y%y", seat.dice[0] + 1u, seat.dice[1] + 1u, seat.dice[2] + 1u);
            Print(*this, x + 40, handY, kNameColour, text);
        }
    }
    EndUpdate();
}

// A picture of 0 or a coordinate of 0 leaves the die out. DicePathPoint uses this for a die that
// has not yet started to fall.
void DiceTable::DrawDice(const int32_t points[3][2], const uint32_t pictures[3]) {
    BeginUpdate();
    for (int k = 0; k < 3; ++k)
        if (pictures[k] != 0 && points[k][0] != 0 && points[k][1] != 0)
            thePictureStore.Draw(int(pictures[k]), points[k][0], points[k][1], 4, *this);
    EndUpdate();
}

// Ends the modal loop in ThrowDicePlayer. Clearing the flag first makes a single click count once,
// and clicks outside a throw change nothing.
int DiceTable::TakeThrowClick(EngineEvent&, int accepted) {
    if (accepted && throwWait) {
        throwWait = false;
        theModalState.cancel = 1;
    }
    return accepted;
}

int DiceTable::OnLeftButton(EngineEvent& event) { return TakeThrowClick(event, PopupWindow::OnLeftButton(event)); }
int DiceTable::OnRightButton(EngineEvent& event) { return TakeThrowClick(event, PopupWindow::OnRightButton(event)); }

void DiceTable::OnEvent(EngineEvent& event) {
    // Real presses were taken by the button handlers; a script's click
    // arrives here.
    if (event.type == EVENT_LEFT_BUTTON) TakeThrowClick(event, 1);
}

void DiceTable::OnTick(EngineEvent&) {
    // The value is discarded; drawing it moves the random sequence on, so the moment of the click
    // influences the dice.
    if (throwWait) Random(6);
}

// ---------------------------------------------------------------------------
// Speech and chips

void DiceBalloonText(uint32_t message, char* out, uint32_t capacity) {
    if (out == nullptr || capacity == 0) return;
    theMessageWindow.ExpandMessage(out, capacity, message);
    DropBrokenTail(out);
}

void DiceSay(uint32_t seat, uint32_t lines, uint32_t message) {
    // An unknown seat speaks from seat 1 instead of reading past the tables.
    if (seat >= DICE_SEATS) seat = 1;
    char text[kBalloonTextBytes];
    DiceBalloonText(message, text, sizeof text);
    // Recorded before the balloon opens, from the same expanded text the player sees.
    RecordBalloon(seat, message, text);
    DiceTable& table = theDiceTable;
    table.BeginUpdate();
    theTextPopup.Show(kBalloonAnchor[seat].x, kBalloonAnchor[seat].y, int(lines), text, &table, table.balloon.Data(),
                      table.balloon.Size());
    table.EndUpdate();
    // A dialog script answers the balloon at once, as the player would.
    if (!dialog_script::IsActive()) {
        // Waiting for the release first keeps a button still held from the previous click from
        // closing this balloon at once.
        InputWaitRelease(Main());
        InputWaitClick(Main());
    }
    table.BeginUpdate();
    theTextPopup.Hide();
    table.EndUpdate();
}

// Sells chips in whole batches and returns false, with nothing paid, when the player backs out.
// Callers check beforehand that the purse covers one batch.
bool BuyChips() {
    const uint32_t price = theDiceTable.chipPrice;
    theMessageWindow.SetNumberSlot(0, int32_t(price));
    DiceSay(1, 3, 173);
    char title[32];
    FormatText(title, "买筹码(%u贯8枚)", price);
    // The largest whole number of batches the purse can pay: 23 贯 at a price of 5 allows 20.
    const int32_t most = int32_t(price * (PurseKan() / price));
    const int amount = AskNumber(-1, -1, title, "贯", int32_t(price), most, 0, Main());
    // Covers both a cancelled entry, which is negative, and an amount too small for one batch.
    if (amount < int(price)) return false;
    // Rounds down to whole batches, so 13 贯 at a price of 5 costs 10.
    const uint32_t kan = uint32_t(amount) / price * price;
    PayKan(kan);
    Player().chips += int32_t(DiceChipsForAmount(kan, price));
    RedrawTable();
    return true;
}

void CashOutChips() {
    // Treasure comes first because it is paid in chips; whatever remains is turned into money
    // below.
    if (theDiceTable.chipPrice == DICE_DEAR_PRICE && Player().chips >= int32_t(DICE_TREASURE_CHIPS))
        ExchangeChipsForTreasure();
    PlayerStateAddMoney(DiceCashOutUnits(Player().chips, theDiceTable.chipPrice));
    Player().chips = 0;
}

// True means the chips are already cashed in, so the caller must end the game without paying out
// again.
bool AskLeaveTable() {
    theMessageWindow.SetNumberSlot(0, int32_t(theDiceTable.chipPrice));
    DiceSay(1, 2, 174);
    if (AskMessage(kNarrationSpeaker, 175) == 0) return false;
    CashOutChips();
    return true;
}

// ---------------------------------------------------------------------------
// The game

bool AskPlayerBet() {
    DiceTable& t = theDiceTable;
    // A banker is asked only whether to play on. True means the round goes ahead, which is also
    // the result when he declines to leave.
    if (PlayerIsBanker()) return AskMessage(kNarrationSpeaker, 172) != 0 || !AskLeaveTable();
    for (;;) {
        DiceSay(t.banker, 1, 169);
        const int bet = AskNumber(-1, -1, "筹码", "枚", 1, Player().chips, int32_t(t.lastBet), Main());
        if (bet < 0) {
            DiceSay(t.banker, 1, 170);
            if (AskLeaveTable()) return false;
            // He stays after all, so the bet is asked again; a false return would end the game.
            continue;
        }
        // The banker may refuse a bet, judged by the chips he holds. The player is then asked
        // again and nothing has changed.
        if (!DiceBetAccepted(uint32_t(bet), t.seats[t.banker].chips)) {
            DiceSay(t.banker, 2, 171);
            continue;
        }
        Player().bet = uint32_t(bet);
        // Bets are cleared every round, so the last one is kept separately to be offered as the
        // next entry's starting value.
        t.lastBet = uint32_t(bet);
        RedrawTable();
        return true;
    }
}

void SetOpponentBet(uint32_t seat) {
    theDiceTable.seats[seat].bet = DiceOpponentBet(theDiceTable.seats[seat].chips);
    RedrawTable();
}

void ThrowDicePlayer() {
    DiceSeat& s = Player();
    for (uint32_t attempt = 0; attempt < 3; ++attempt) {
        theDiceTable.throwWait = true;
        theDiceTable.BeginUpdate();
        Print(theDiceTable, 208, 92, kGround, "请按鼠标键掷骰子");
        theDiceTable.EndUpdate();
        const int ticks = RunModal(Main());
        // A script answers with the ticks that came before its click.
        if (dialog_script::IsActive())
            for (int k = 0; k < ticks; ++k) Random(6);
        // Clears the flag even if the modal loop ended without a throw click, so that later clicks
        // do not cancel another loop.
        theDiceTable.throwWait = false;
        // The dice are fixed before the animation, so skipping it cannot alter the result.
        for (uint8_t& d : s.dice) d = uint8_t(Random(6));
        AnimateDiceThrow(DICE_PLAYER_SEAT);
        if (ScoreThrow(DICE_PLAYER_SEAT, attempt)) return;
    }
}

void ThrowDiceOpponent(uint32_t seat) {
    DiceTable& t = theDiceTable;
    DiceSeat& s = t.seats[seat];
    for (uint32_t attempt = 0; attempt < 3; ++attempt) {
        const bool isBanker = seat == t.banker;
        // Asked again before each try, from the seat's role and cheat value and the player's bet,
        // role and chips. Otherwise the three dice are drawn as the player's are.
        if (DiceSeatCheats(isBanker, s.cheat, Player().bet, PlayerIsBanker(), Player().chips))
            DiceCheatThrow(isBanker, s.dice);
        else
            for (uint8_t& d : s.dice) d = uint8_t(Random(6));
        AnimateDiceThrow(seat);
        if (ScoreThrow(seat, attempt)) return;
    }
}

void DicePathPoint(uint32_t die, uint32_t frame, int32_t* x, int32_t* y) {
    // Die 0 falls from the cup at once; the others one frame later. Each
    // drops in an arc that overshoots a little and settles.
    static constexpr int32_t kStart[3][2] = {{198, 48}, {214, 40}, {230, 56}};
    static constexpr int32_t kRest[3][2] = {{331, 184}, {272, 208}, {304, 240}};
    *x = *y = 0;
    // Leaves the point at (0, 0), which DrawDice does not draw.
    if (die > 2 || frame > kAnimationFrames) return;
    const uint32_t start = die == 0 ? 0 : 1;
    if (frame < start) return;
    // 32 steps for die 0 and 31 for the others, so all three come to rest on frame 32.
    const int32_t steps = int32_t(kAnimationFrames - start);
    const int32_t t = int32_t(frame - start);
    const int32_t dx = kRest[die][0] - kStart[die][0];
    const int32_t dy = kRest[die][1] - kStart[die][1];
    // Horizontal: steady; vertical: a fall with a bounce of up to 24 pixels.
    *x = kStart[die][0] + dx * t / steps;
    // Falls with the square of the time. Die 0 at frame 16 has fallen 136 * 256 / 1024 = 34
    // pixels, a quarter of the way, while it is halfway across.
    const int32_t fall = dy * t * t / (steps * steps);
    // The lift exists only in the second half and is 0 again on the last step, so the die ends
    // exactly at its resting point. Die 0 at frame 24 is lifted by 24 * 8 * 8 * 4 / 1024 = 6
    // pixels.
    const int32_t bounce = t > steps / 2 ? 24 * (steps - t) * (t - steps / 2) * 4 / (steps * steps) : 0;
    *y = kStart[die][1] + fall - bounce;
}

void AnimateDiceThrow(uint32_t seat) {
    DiceTable& t = theDiceTable;
    const DiceSeat& s = t.seats[seat];
    // Without this the click that threw the dice would still be down and would skip the animation.
    InputWaitRelease(Main());
    PlayEffect(kDiceEffect);
    t.highlighted = seat;
    int32_t points[3][2];
    uint32_t pictures[3];
    for (uint32_t i = 0; i < kAnimationFrames; ++i) {
        for (uint32_t k = 0; k < 3; ++k) {
            DicePathPoint(k, i, &points[k][0], &points[k][1]);
            // The offset k shows each die in a different tumbling pose within the same frame.
            pictures[k] = kTumblingDice + (i + k) % 3;
        }
        // Die 0 already shows its result in the last two frames, while the others still tumble.
        if (i >= 30) pictures[0] = kDiceFaces + s.dice[0];
        t.BeginUpdate();
        t.Paint();
        t.DrawDice(points, pictures);
        t.EndUpdate();
        WaitFrames(1);
        // A key or button cuts the fall short along with its sound; the final picture below is
        // drawn either way.
        if (InputKeyHit(Main()) || InputButtonDown(Main())) {
            StopSoundEffects();
            break;
        }
    }
    for (uint32_t k = 0; k < 3; ++k) {
        DicePathPoint(k, kAnimationFrames, &points[k][0], &points[k][1]);
        // Each die has six face pictures of its own: die 2 with value 5 uses 644 + 12 + 5 = 661.
        pictures[k] = kDiceFaces + 6 * k + s.dice[k];
    }
    t.BeginUpdate();
    t.Paint();
    t.DrawDice(points, pictures);
    t.EndUpdate();
    // Nothing is repainted here, so the name keeps its highlight until the next paint.
    t.highlighted = 255;
}

// The banker throws first. A deciding hand settles all bets at once, and the other seats do not
// throw; otherwise everybody throws before any chips move.
void SettleDiceRound() {
    DiceTable& t = theDiceTable;
    // Must be cleared before the first Apply, or the bank would pass on an outcome of an earlier
    // round.
    t.bankPasses = false;
    const uint32_t b = t.banker;
    if (b == DICE_PLAYER_SEAT)
        ThrowDicePlayer();
    else
        ThrowDiceOpponent(b);
    const uint32_t h = t.seats[b].hand;
    if (BankerHandDecides(h)) {
        for (uint32_t i = 1; i < DICE_SEATS; ++i) {
            // Goes round the table from the seat after the banker: with banker 3 the order is 4,
            // 0, 1, 2.
            const uint32_t s = (b + i) % DICE_SEATS;
            Apply(s, BankerHandOutcome(h, t.seats[s].bet));
        }
    } else {
        for (uint32_t i = 1; i < DICE_SEATS; ++i) {
            const uint32_t s = (b + i) % DICE_SEATS;
            if (s == DICE_PLAYER_SEAT)
                ThrowDicePlayer();
            else
                ThrowDiceOpponent(s);
        }
        // A separate loop, so that chip counts stay unchanged while the others throw; the
        // opponents' cheating test looks at the player's chips.
        for (uint32_t i = 1; i < DICE_SEATS; ++i) {
            const uint32_t s = (b + i) % DICE_SEATS;
            Apply(s, SeatHandOutcome(h, t.seats[s].hand, t.seats[s].bet));
        }
    }
    RedrawTable();
}

void ExchangeChipsForTreasure() {
    // Asked once per visit, since a new query would draw a new selection. With nothing on offer
    // the exchange is passed over without a word.
    uint32_t count = QueryAllItems(0, &OfferedTreasure, offered);
    if (count == 0) return;
    MessageWindow& w = theMessageWindow;
    OpenMessageWindowFor(kHostess);
    w.Say(176);
    w.Say(177);
    if (Ask() == 0) {
        w.Say(182);
    } else {
        DiceSeat& player = Player();
        // Goes on as long as another treasure can be paid for and one is left, so a rich player
        // may take several.
        while (player.chips > int32_t(DICE_TREASURE_CHIPS) - 1 && count > 0) {
            w.SetNumberSlot(0, player.chips);
            w.Say(178);
            const int row = RunSelectionMenu(160, 48, int(count), nullptr, &OfferedLabel, nullptr, 1, Main(), 0, 10);
            if (row < 0) {
                w.Say(179);
                // Leaving the list needs a confirmation; any other answer opens it again.
                if (Ask() != 0) break;
                continue;
            }
            const uint32_t item = offered[row];
            ShowItemInfo(item, {264, 176});
            // The detail window reads the item section and loads the place's
            // (18, the table's) again: the tavern's lines go on.
            w.LoadSection(kTavernSection);
            w.Say(180);
            if (Ask() != 0) {
                ItemAddCount(item, 1);
                if (ItemGetWorth(item) >= 5) ItemSetOwner(item, 0);
                // Taking the treasure off the list keeps it from being bought twice and keeps the
                // rows matched to the labels.
                RemoveOffered(uint32_t(row), &count);
                player.chips -= int32_t(DICE_TREASURE_CHIPS);
            }
            CloseItemInfo();
        }
        w.Say(181);
    }
    w.Close();
}

// Ends the game for a player who can neither pay nor buy back. With a cheat at the table and goods
// to give, the goods pay, and a remaining debt costs 30 health. Otherwise his health drops to 1
// and he falls ill. Money and chips end at 0 in every case.
void SettleDiceDebt() {
    DiceTable& t = theDiceTable;
    DiceSay(0, 1, 157);
    DiceSay(1, 2, 158);
    uint16_t goods[ITEM_COUNT + 1];
    const uint32_t count = ListDiceDebtGoods(goods);
    bool cheated = false;
    // Looks at the cheat value given when the seats were filled, whether or not the seat cheated
    // in this round.
    for (uint32_t s = 1; s < DICE_SEATS; ++s) cheated = cheated || t.seats[s].cheat > 0;
    if (cheated && count > 0) {
        // Returns what the goods did not cover, in 贯; 0 means the debt is settled.
        const uint32_t left = PayDiceDebtWithGoods(DiceDebtKan(Player().chips, t.chipPrice), goods, count);
        DiceSay(1, 1, 159);
        DiceSay(0, 1, 160);
        if (left > 0) {
            DiceSay(1, 2, 163);
            ShowMessage(kNarrationSpeaker, 164);
            DiceSay(1, 2, 165);
            ShowMessage(kNarrationSpeaker, 166);
            PlayerStateSubHealth(30);
        } else {
            DiceSay(1, 3, 161);
            ShowMessage(kNarrationSpeaker, 162);
        }
    } else {
        DiceSay(1, 1, 167);
        PlayerStateSetHealth(1);
        PersonSetIll(0, 1);
        ShowMessage(kNarrationSpeaker, 168);
    }
    PlayerStateSetMoney(0);
    Player().chips = 0;
}

void RunDiceGame() {
    DiceTable& t = theDiceTable;
    const uint32_t price = t.chipPrice;
    DiceSay(1, 2, 143);
    if (Ask() == 0) {
        DiceSay(1, 2, 144);
        return;
    }
    if (PurseKan() < price) {
        theMessageWindow.SetNumberSlot(0, int32_t(price));
        DiceSay(1, 2, 145);
        return;
    }
    DiceSay(1, 1, 146);
    if (!BuyChips()) {
        DiceSay(1, 2, 144);
        return;
    }
    // Seat 1 makes the announcements, so it has a line for itself as banker; other opponents are
    // introduced by name.
    if (PlayerIsBanker()) {
        DiceSay(1, 2, 147);
    } else if (t.banker == 1) {
        DiceSay(1, 2, 148);
    } else {
        theMessageWindow.SetTextSlot(0, PersonGetFullName(t.seats[t.banker].person));
        DiceSay(1, 2, 149);
    }
    for (;;) {
        for (DiceSeat& s : t.seats) {
            s.bet = 0;
            s.rolled = 0;
        }
        RedrawTable();
        // Begins with the banker, who bets nothing, and goes round from there. A player who is
        // banker is therefore asked first, before any opponent has bet.
        for (uint32_t i = 0; i < DICE_SEATS; ++i) {
            const uint32_t s = (t.banker + i) % DICE_SEATS;
            if (s == DICE_PLAYER_SEAT) {
                // His chips were cashed in by AskLeaveTable, so nothing remains to be paid here.
                if (!AskPlayerBet()) return;
            } else if (s != t.banker) {
                SetOpponentBet(s);
            }
        }
        SettleDiceRound();
        DiceSeat& player = Player();
        // The debt is dealt with before the opponents are checked, so the player is out of debt or
        // has left before CashOutChips can run below.
        if (player.chips < 0) {
            DiceSay(1, 2, 150);
            if (!DiceCanBuyBack(player.chips, PurseKan(), price)) {
                SettleDiceDebt();
                return;
            }
            DiceSay(0, 2, 151);
            const uint32_t batches = DiceBuyBackBatches(player.chips);
            // Batches are paid in 贯 from the purse, and the same number of batches is added to the
            // chips.
            PayKan(batches * price);
            player.chips += int32_t(DICE_CHIPS_PER_BATCH * batches);
            RedrawTable();
        }
        // The first opponent in debt breaks up the game: he speaks, the player is paid out and no
        // further round follows.
        for (uint32_t s = 1; s < DICE_SEATS; ++s) {
            if (t.seats[s].chips >= 0) continue;
            DiceSay(s, 2, 152);
            CashOutChips();
            return;
        }
        // A bet is at least 1 chip, so a player without chips must buy more or leave.
        if (player.chips == 0) {
            if (PurseKan() < price) {
                DiceSay(1, 2, 231);
                return;
            }
            DiceSay(1, 2, 153);
            if (!BuyChips()) {
                DiceSay(1, 2, 154);
                return;
            }
        }
        if (t.bankPasses) {
            // The bank moves on only after the checks above, so a game that has ended announces no
            // new banker. From seat 4 it goes to the player at 0.
            t.banker = (t.banker + 1) % DICE_SEATS;
            if (PlayerIsBanker())
                DiceSay(1, 1, 155);
            else
                DiceSay(t.banker, 1, 156);
        }
    }
}

void SceneGambling() {
    // Run by the main loop as scene 18 there is no tavern frame to return
    // to: the tavern follows.
    const bool asScene = GameStateGetScene() == SCENE_GAMBLING;
    // The message numbers used at the table belong to this section, so it must be loaded before
    // anyone speaks.
    theMessageWindow.LoadSection(kTavernSection);
    PaletteFadeOut(Main());
    GameStateSetPlace(kGamblingPlace);
    // Opened while the screen is dark, so the table appears with the fade in.
    theDiceTable.Show();
    PaletteFadeIn(Main());
    RunDiceGame();
    PaletteFadeOut(Main());
    // Closing the window also frees the balloon buffer, so DiceSay must not be called after this.
    theDiceTable.Hide();
    GameStateSetPlace(kTavernPlace);
    if (asScene)
        GameStateSetScene(SCENE_TAVERN);
    else
        PaintSceneFrame();
    PaletteFadeIn(Main());
}
