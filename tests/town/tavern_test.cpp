// The tavern played through its scene handler on the generated world: the
// hostess's cups and bottles, the soldier's castle talk, the drunk's gossip
// and the rules pages; and the dice table, bought into, played, cashed out
// and once lost beyond the purse.
#include "town/tavern.h"
#include "app/scene_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/random.h"
#include "shell/dialog_script.h"
#include "shell/message_transcript.h"
#include "tests/town/town_fixture.h"
#include "town/dice_game.h"
#include "town/items.h"
#include "town/scene_frame.h"
#include "world/clan.h"
#include "world/item.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kTavernSection = 3;

class TavernTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        PlayerStateSetHealth(200);
        PlayerStateSetMoney(100);
        PersonSetIll(0, 0);
        playerClan = OfficerGetClan(0);
        // The town belongs to a clan that is not the player's, with a lord.
        for (owner = 0; owner < CLAN_COUNT; ++owner)
            if (owner != playerClan && ClanGetHead(owner) < OFFICER_COUNT) break;
        ASSERT_LT(owner, CLAN_COUNT);
        HoldingSetOwnerClan(town, owner);
        HoldingSetLord(town, ClanGetHead(owner));
        GameStateSetScene(SCENE_TAVERN);
        dialog_script::Start();
    }
    void TearDown() override {
        dialog_script::Stop();
        TownTest::TearDown();
    }

    // The numbers said in section 3, in order.
    static std::vector<uint32_t> SaidInTavern() {
        std::vector<uint32_t> out;
        for (const MessageTranscriptEntry& e : MessageTranscript())
            if (e.section == kTavernSection) out.push_back(e.number);
        return out;
    }
    static bool WasSaid(uint32_t n) {
        const std::vector<uint32_t> said = SaidInTavern();
        return std::find(said.begin(), said.end(), n) != said.end();
    }
    static std::string Dump() {
        std::string s;
        for (uint32_t n : SaidInTavern()) s += std::to_string(n) + " ";
        return s;
    }

    uint32_t playerClan = 0;
    uint32_t owner = 0;
};

TEST_F(TavernTest, DrinksBuysSakeHearsTheSoldierAndReadsTheRules) {
    HoldingSetCommerce(town, 95);  // the town brews sake 189
    ClanSetSentiment(owner, playerClan, SENTIMENT_HOSTILE);
    ItemSetCount(189, 0);
    const uint32_t eloquence = PlayerStateGetSkillProgress(SKILL_ELOQUENCE);
    HoldingSetIntelGarrison(town, 0);

    dialog_script::AnswerRow(0);  // the hostess
    dialog_script::AnswerRow(0);  // "喝酒"
    dialog_script::AnswerYes();   // a cup
    dialog_script::AnswerYes();   // another
    dialog_script::AnswerYes();   // bottles to take away
    dialog_script::AnswerRow(0);  // the local sake
    dialog_script::AnswerControl(3841);
    dialog_script::AnswerNumber(3);
    dialog_script::AnswerYes();
    dialog_script::AnswerRow(1);  // the soldier
    dialog_script::AnswerYes();
    dialog_script::AnswerRow(0);  // the hostess again
    dialog_script::AnswerRow(2);  // the rules
    dialog_script::AnswerControl(100);
    dialog_script::AnswerControl(3840);
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTavern();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u) << Dump();
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TOWN));

    // Two cups (1 unit each), three bottles of 5, three servings of 2.
    EXPECT_EQ(PlayerStateGetMoney(), 100u - 2 - 15 - 6) << Dump();
    EXPECT_EQ(ItemGetCount(189), 3u);
    EXPECT_GT(PlayerStateGetHealth(), 200u - 1);  // capped at 200 and for the soldier's three rounds
    EXPECT_EQ(HoldingGetIntelGarrison(town), 2u);
    EXPECT_EQ(PlayerStateGetSkillProgress(SKILL_ELOQUENCE), std::min(eloquence + 3, 97u));
    for (uint32_t n : {0u, 110u, 3u, 6u, 7u, 9u, 11u, 12u, 14u, 15u, 20u, 25u, 26u, 41u, 43u, 44u, 47u, 54u, 56u})
        EXPECT_TRUE(WasSaid(n)) << n << " in " << Dump();
    EXPECT_FALSE(WasSaid(8)) << "at health 200 nobody passes out";
    EXPECT_EQ(theDiceRulesWindow.Page(), 1u);
    // Both rule pages were drawn, the first line of each at (16, 40).
    EXPECT_EQ(TextAt(24, 8), "赌博的规则");
    std::vector<std::string> firstLines;
    for (const PrintedText& t : TextLog())
        if (t.x == 16 && t.y == 40) firstLines.push_back(t.text);
    ASSERT_EQ(firstLines.size(), 2u);
    uint8_t line[kMessageBytes];
    theMessageWindow.FindMessage(116, line);
    EXPECT_EQ(firstLines[0], reinterpret_cast<const char*>(line));
    theMessageWindow.FindMessage(129, line);
    EXPECT_EQ(firstLines[1], reinterpret_cast<const char*>(line));
}

TEST_F(TavernTest, TheSoldierOfTheOwnClanOrOfNoLordSaysOneLine) {
    HoldingSetOwnerClan(town, playerClan);
    dialog_script::AnswerRow(1);
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTavern();
    EXPECT_EQ(SaidInTavern(), (std::vector<uint32_t>{0, 24}));

    ClearMessageTranscript();
    HoldingSetOwnerClan(town, owner);
    HoldingSetLord(town, OFFICER_NONE);
    GameStateSetScene(SCENE_TAVERN);
    dialog_script::AnswerRow(1);
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTavern();
    EXPECT_EQ(SaidInTavern(), (std::vector<uint32_t>{0, 112}));
}

// A seed whose first draw seats the drunk woman (or the man).
uint32_t SeedForDrunk(bool woman) {
    for (uint32_t seed = 1;; ++seed) {
        RandomSetSeedForTesting(seed);
        if ((Random(2) == 1) == woman) {
            RandomSetSeedForTesting(seed);
            return seed;
        }
    }
}

TEST_F(TavernTest, TheDrunkWomanGivesAStoryHint) {
    for (uint32_t n = 0; n < 18; ++n) GameStateSetStoryFlag(35 + n, 0);
    SeedForDrunk(true);
    dialog_script::AnswerRow(2);
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTavern();
    ASSERT_EQ(GameStateGetPresentSlot(2), 271u);
    std::vector<uint32_t> set;
    for (uint32_t n = 0; n < 18; ++n)
        if (GameStateGetStoryFlag(35 + n) != 0) set.push_back(n);
    ASSERT_EQ(set.size(), 1u);
    static constexpr uint32_t kFirstLine[18] = {200, 202, 204, 205, 207, 210, 212, 213, 216,
                                                217, 219, 221, 222, 224, 225, 226, 227, 229};
    const std::vector<uint32_t> said = SaidInTavern();
    ASSERT_GE(said.size(), 4u);
    EXPECT_TRUE(said[1] == 57 || said[1] == 58) << Dump();
    EXPECT_EQ(said[2], kFirstLine[set[0]]) << Dump();
    EXPECT_EQ(said.back(), 111u);
}

TEST_F(TavernTest, WithoutALordTheDrunkManTalksOfTheTown) {
    HoldingSetLord(town, OFFICER_NONE);
    HoldingSetTownLayout(town, 17);  // the market and the nobles in town
    GameStateSetDay(0);              // a clan remark's day
    SeedForDrunk(false);
    dialog_script::AnswerRow(2);
    dialog_script::AnswerRow(FRAME_LEAVE_CELL);
    SceneTavern();
    ASSERT_EQ(GameStateGetPresentSlot(2), 270u);
    const std::vector<uint32_t> said = SaidInTavern();
    ASSERT_EQ(said.size(), 4u) << Dump();
    EXPECT_EQ(said[1], 113u);
    EXPECT_TRUE(said[2] == 82 || said[2] == 84) << Dump();
    EXPECT_EQ(said[3], 111u);
}

}  // namespace

namespace {

class DiceGameTest : public TavernTest {
protected:
    void SetUp() override {
        TavernTest::SetUp();
        // Nobody at the table cheats unless a test says so.
        theMessageWindow.LoadSection(kTavernSection);
    }
    static const MessageTranscriptEntry* Entry(uint32_t number) {
        for (const MessageTranscriptEntry& e : MessageTranscript())
            if (e.section == kTavernSection && e.number == number) return &e;
        return nullptr;
    }
};

// Seed 1 at a small town (8 chips for 1 贯): the player is the first banker
// and wins his round, ties the next, wins on the banker's three failures,
// loses with three failures of his own, then leaves at his bet.
TEST_F(DiceGameTest, ChipsBoughtRoundsWonAndLostCashedOut) {
    ASSERT_EQ(DiceChipPrice(HoldingGetScale(town)), 1u);
    RandomSetSeedForTesting(1);
    dialog_script::AnswerYes();       // play
    dialog_script::AnswerNumber(5);   // 5 贯: 40 chips
    dialog_script::AnswerYes();       // go on as the banker
    dialog_script::AnswerRow(0);      // the throw, no tick before the click
    dialog_script::AnswerNumber(10);  // bet
    dialog_script::AnswerControl(0);  // a click on the table throws
    dialog_script::AnswerNumber(10);
    dialog_script::AnswerNumber(10);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(0);
    dialog_script::AnswerRow(0);    // three failures
    dialog_script::AnswerCancel();  // no bet
    dialog_script::AnswerYes();     // leave
    SceneGambling();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u) << Dump();
    // 50 units for 40 chips; 55 chips change back into 50 units.
    EXPECT_EQ(PlayerStateGetMoney(), 100u);
    EXPECT_FALSE(theDiceTable.IsShown());
    EXPECT_EQ(GameStateGetPlace(), uint32_t(SCENE_TAVERN));
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TAVERN));
    const std::vector<uint32_t> said = SaidInTavern();
    const std::vector<uint32_t> opening{143, 146, 173, 147, 172};
    ASSERT_GE(said.size(), 8u);
    EXPECT_EQ(std::vector<uint32_t>(said.begin(), said.begin() + 5), opening);
    EXPECT_EQ(std::vector<uint32_t>(said.end() - 3, said.end()), (std::vector<uint32_t>{170, 174, 175}));
    for (uint32_t n : {156u, 169u, 183u, 184u, 185u, 191u, 192u}) EXPECT_TRUE(WasSaid(n)) << n << ": " << Dump();
    const MessageTranscriptEntry* price = Entry(173);
    ASSERT_NE(price, nullptr);
    EXPECT_NE(price->text.find("要1贯"), std::string::npos) << price->text;
    EXPECT_EQ(price->speaker, theDiceTable.seats[1].person);
    // The questions: the chips' title with the price, the bet from the last bet.
    const auto& q = dialog_script::Questions();
    auto number = std::find_if(q.begin(), q.end(), [](const dialog_script::Question& x) {
        return x.kind == dialog_script::QuestionKind::Number;
    });
    ASSERT_NE(number, q.end());
    EXPECT_EQ(number->texts[0], "买筹码(1贯8枚)");
    EXPECT_EQ(number->maximum, 10);
    // The player's panel: the chips bought, the banker's mark, the prompt to throw.
    auto drawn = [](int x, int y, const std::string& text, int colour) {
        for (const PrintedText& t : TextLog())
            if (t.x == x && t.y == y && t.text == text && t.colour == colour) return true;
        return false;
    };
    EXPECT_TRUE(drawn(344, 400, "40枚", 10));
    EXPECT_TRUE(drawn(344, 424, "庄", 12));
    EXPECT_TRUE(drawn(208, 92, "请按鼠标键掷骰子", 17));
    EXPECT_TRUE(drawn(344, 400, "55枚", 10)) << "the banker's round won";
}

TEST_F(DiceGameTest, ABalloonIsBoundAndKeepsItsCharactersWhole) {
    char text[8];
    DiceBalloonText(143, text, sizeof text);  // "来来来，…": the comma does not fit
    EXPECT_EQ(std::string(text), "来来来");
    char one[1];
    DiceBalloonText(143, one, sizeof one);
    EXPECT_EQ(one[0], 0);
}

TEST_F(DiceGameTest, RunAsSceneEighteenItHandsOnToTheTavern) {
    GameStateSetScene(SCENE_GAMBLING);
    dialog_script::AnswerNo();
    SceneTable[SCENE_GAMBLING]();
    EXPECT_EQ(SaidInTavern(), (std::vector<uint32_t>{143, 144}));
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_TAVERN));
    EXPECT_EQ(GameStateGetPlace(), uint32_t(SCENE_TAVERN));
}

TEST_F(DiceGameTest, ASmallPurseIsRefusedAtOnce) {
    PlayerStateSetMoney(9);  // 900 文, less than the 1 贯 of 8 chips
    dialog_script::AnswerYes();
    SceneGambling();
    EXPECT_EQ(SaidInTavern(), (std::vector<uint32_t>{143, 145}));
    EXPECT_EQ(Entry(145)->text.find("1贯") != std::string::npos, true);
    EXPECT_EQ(PlayerStateGetMoney(), 9u);
}

class DiceExchangeScene : public DiceGameTest {
protected:
    void SetUp() override {
        DiceGameTest::SetUp();
        // Every item an unappraised treasure of grade 5 that nobody holds.
        for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
            uint8_t* r = ItemRecord(i);
            r[ITEM_OFF_BITS] = uint8_t((r[ITEM_OFF_BITS] & ~ITEM_MASK_WORTH) | 5);
            ItemSetCount(i, 0);
            ItemSetAppraised(i, 0);
            ItemSetOwner(i, 255);
        }
        theDiceTable.Show();
        theDiceTable.chipPrice = 50;
        theDiceTable.seats[0].chips = 1009;
        PlayerStateSetMoney(0);
    }
    void TearDown() override {
        theDiceTable.Hide();
        DiceGameTest::TearDown();
    }
};

TEST_F(DiceExchangeScene, DeclinedTheChipsChangeBack) {
    dialog_script::AnswerNo();
    CashOutChips();
    EXPECT_EQ(SaidInTavern(), (std::vector<uint32_t>{176, 177, 182}));
    EXPECT_EQ(PlayerStateGetMoney(), 100u * 50 * 10);  // 1009 chips: 100 tens at 50 贯
}

TEST_F(DiceExchangeScene, ATreasureForAThousandChips) {
    dialog_script::AnswerYes();
    dialog_script::AnswerRow(0);
    dialog_script::AnswerYes();
    CashOutChips();
    EXPECT_EQ(SaidInTavern(), (std::vector<uint32_t>{176, 177, 178, 180, 181}));
    EXPECT_EQ(theItemInfoWindow.GetPosition().x, 264);  // where the treasure was shown
    EXPECT_EQ(theItemInfoWindow.GetPosition().y, 176);
    const auto& q = dialog_script::Questions();
    auto menu = std::find_if(q.begin(), q.end(), [](const dialog_script::Question& x) {
        return x.kind == dialog_script::QuestionKind::Menu;
    });
    ASSERT_NE(menu, q.end());
    ASSERT_GE(menu->texts.size(), 2u);
    uint32_t taken = ITEM_COUNT;
    for (uint32_t i = 0; i < ITEM_COUNT; ++i)
        if (ItemGetOwner(i) == 0) taken = i;
    ASSERT_LT(taken, ITEM_COUNT);
    EXPECT_EQ(ItemGetCount(taken), 1u);
    EXPECT_EQ(PlayerStateGetMoney(), 0u);  // 9 chips left: less than ten change nothing
}

class DiceDebtScene : public DiceGameTest {
protected:
    void SetUp() override {
        DiceGameTest::SetUp();
        for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
            ItemSetCount(i, 0);
            if (ItemGetOwner(i) == 0) ItemSetOwner(i, 255);
        }
        uint8_t* goods = ItemRecord(31);
        goods[ITEM_OFF_BITS] = uint8_t((goods[ITEM_OFF_BITS] & ~ITEM_MASK_WORTH) | 2);
        goods[ITEM_OFF_PRICE] = 200;
        goods[ITEM_OFF_PRICE + 1] = 0;
        ItemSetCount(31, 5);
        theDiceTable.Show();
        theDiceTable.chipPrice = 10;
        theDiceTable.seats[0].chips = -20;  // 3 batches: 30 贯
        PlayerStateSetMoney(7);
    }
    void TearDown() override {
        theDiceTable.Hide();
        DiceGameTest::TearDown();
    }
};

TEST_F(DiceDebtScene, ACheatTakesGoodsToTheDebt) {
    for (uint32_t s = 1; s < DICE_SEATS; ++s) theDiceTable.seats[s].cheat = s == 3 ? 2 : 0;
    SettleDiceDebt();
    EXPECT_EQ(ItemGetCount(31), 2u);  // 10 贯 a bottle of the 30
    EXPECT_EQ(PlayerStateGetMoney(), 0u);
    EXPECT_EQ(PlayerStateGetHealth(), 200u);
    EXPECT_EQ(SaidInTavern(), (std::vector<uint32_t>{157, 158, 159, 160, 161, 162}));
}

TEST_F(DiceDebtScene, GoodsShortOfTheDebtCostHealthToo) {
    ItemSetCount(31, 2);
    for (uint32_t s = 1; s < DICE_SEATS; ++s) theDiceTable.seats[s].cheat = 1;
    SettleDiceDebt();
    EXPECT_EQ(ItemGetCount(31), 0u);
    EXPECT_EQ(ItemGetOwner(31), 255u);
    EXPECT_EQ(PlayerStateGetHealth(), 170u);
    EXPECT_EQ(SaidInTavern(), (std::vector<uint32_t>{157, 158, 159, 160, 163, 164, 165, 166}));
}

TEST_F(DiceDebtScene, AnHonestTableTakesHealth) {
    for (uint32_t s = 1; s < DICE_SEATS; ++s) theDiceTable.seats[s].cheat = 0;
    SettleDiceDebt();
    EXPECT_EQ(ItemGetCount(31), 5u);
    EXPECT_EQ(PlayerStateGetHealth(), 1u);
    EXPECT_EQ(PersonIsIll(0), 1u);
    EXPECT_EQ(PlayerStateGetMoney(), 0u);
    EXPECT_EQ(SaidInTavern(), (std::vector<uint32_t>{157, 158, 167, 168}));
}

}  // namespace
