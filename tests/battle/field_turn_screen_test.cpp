// The turn of the player's unit on the battle screen, in a headless window
// with its clock running: a left click during the blinking asks for the
// menu, a right click or no click lets the turn pass, a button held since
// the turn began counts only once released; the unit is shown again after.
#include "battle/battle_sprites.h"
#include "tests/battle/battle_screen_fixture.h"

namespace {

class FieldTurnScreenTest : public BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        LoadWorld(0);
        OpenBattle(BATTLE_MODE_FIELD);
        Deploy(1, 2, 8);
        BattleBuildScene();
    }
    static bool Shown(int16_t id) {
        const BattleSprite* s = BattleSpriteGet(id);
        return s != nullptr && (s->kind & SPRITE_SHOWN) != 0;
    }
};

TEST_F(FieldTurnScreenTest, ALeftClickAsksForTheMenu) {
    struct Case {
        const char* what;
        bool held;  // the left button down when the turn begins
        std::string script;
        int menu;
    } cases[] = {
        {"a left click", false, "wait 200\n" + Click(320, 240), 1},
        {"a right click", false, "wait 200\n" + Click(320, 240, true), 0},
        {"no click", false, "", 0},
        {"held from the start", true, "wait 300\nrelease\n", 0},
        {"held from the start, then a click", true, "wait 300\nrelease\nwait 100\n" + Click(320, 240), 1},
    };
    for (const Case& c : cases) {
        if (c.held) {
            Script("press 320 240\n");
            Drain();
            ASSERT_TRUE(host->IsLeftDown()) << c.what;
        }
        Script(c.script);
        EXPECT_EQ(theScreenPresenter.BlinkTurn(1, 0), c.menu) << c.what;
        EXPECT_TRUE(Shown(int16_t(SPRITE_ID_UNIT + 1))) << c.what;
        EXPECT_EQ(BattleSpriteGet(1101), nullptr) << c.what << ": the turn plate is gone";
        Drain();
    }
}

// A unit hidden before its turn (on the keep) is hidden again after it,
// whatever the blinking showed.
TEST_F(FieldTurnScreenTest, TheBlinkingGivesTheSpritesBackTheirShownState) {
    struct Case {
        uint32_t unit, banner;
    } cases[] = {{0, 0}, {1, 0}, {1, 1}};
    for (const Case& c : cases) {
        theScreenPresenter.ShowUnitSprites(1, c.unit, c.banner);
        Script("wait 200\n" + Click(320, 240, true));
        theScreenPresenter.BlinkTurn(1, 0);
        EXPECT_EQ(Shown(int16_t(SPRITE_ID_UNIT + 1)), c.unit != 0) << c.unit << c.banner;
        EXPECT_EQ(Shown(int16_t(SPRITE_ID_BANNER + 1)), c.banner != 0) << c.unit << c.banner;
        Drain();
    }
}

}  // namespace
