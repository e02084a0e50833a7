// The settings window's six toggles and the music room's rows.
#include <gtest/gtest.h>

#include <string>

#include "platform/cdaudio.h"
#include "shell/cancel_handlers.h"
#include "shell/command_menus.h"
#include "shell/main_window.h"
#include "shell/modal_loop.h"
#include "shell/music_room.h"
#include "shell/settings_window.h"
#include "shell/sound.h"
#include "tests/shell/message_fixture.h"
#include "tests/shell/sound_fixture.h"
#include "tools/datakit/pictures.h"
#include "world/game_state.h"

namespace {

// Builds the event a window gets from its button with this id, so that a test can call OnEvent
// directly, with no mouse and no modal loop.
EngineEvent Click(uint32_t code) {
    EngineEvent e;
    e.type = EVENT_LEFT_BUTTON;
    e.code = code;
    return e;
}

// Starts with five settings at 1, so that a first click has to turn its setting off. The modal
// state is reset because the tests read its cancel flag.
class SettingsTest : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        InitModalState();
        for (auto set : {GameStateSetRefreshOn, GameStateSetMusicOn, GameStateSetSoundOn, GameStateSetBattleAnimNormal,
                         GameStateSetNinjaReportDetailed})
            set(1);
    }
};

TEST_F(SettingsTest, EachButtonTogglesItsRow) {
    SettingsWindow window;
    window.Open(200, 128);
    // Button ids do not follow the row order: 261 is row 1 and 259 is row 5. Row 4 is left out, as
    // its value comes from the settings file.
    struct Case {
        uint16_t button;
        int row;
        uint32_t (*get)();
        const char* off;
    };
    const Case cases[] = {
        {256, 0, GameStateIsRefreshOn, "ＯＦＦ"},         {261, 1, GameStateIsBattleAnimNormal, "快速"},
        {257, 2, GameStateIsMusicOn, "ＯＦＦ"},           {258, 3, GameStateIsSoundOn, "ＯＦＦ"},
        {259, 5, GameStateIsNinjaReportDetailed, "简易"},
    };
    for (const Case& c : cases) {
        EngineEvent e = Click(c.button);
        window.OnEvent(e);
        EXPECT_EQ(c.get(), 0u) << c.button;
        EXPECT_STREQ(SettingsWindow::ValueText(c.row), c.off) << c.button;
        window.OnEvent(e);
        EXPECT_EQ(c.get(), 1u) << c.button;
    }
    // None of the toggles may have ended the window.
    EXPECT_EQ(theModalState.cancel, 0);
    EngineEvent end = Click(kCancelButtonId);
    window.OnEvent(end);
    EXPECT_EQ(theModalState.cancel, 1);
    window.Close();
}

// Checks the recorded track only; SoundSettingsTest checks that the disc itself stops and starts.
TEST_F(SettingsTest, MusicOffKeepsTheRecordedTrack) {
    GameStateSetMusic(5);
    PlayCdTrack(5, 1);
    SettingsWindow window;
    window.Open(200, 128);
    EngineEvent music = Click(257);
    window.OnEvent(music);
    EXPECT_EQ(GameStateIsMusicOn(), 0u);
    EXPECT_EQ(GetCurrentMusic(), 5);  // halted, not forgotten
    window.OnEvent(music);
    EXPECT_EQ(GameStateIsMusicOn(), 1u);
    EXPECT_EQ(GetCurrentMusic(), 5);
    window.Close();
}

// ValueText looks at the file on each call: the text changes once R8SYS.DAT is written, with no
// window open.
TEST_F(SettingsTest, FullScreenRowFollowsTheSettingsFile) {
    EXPECT_STREQ(SettingsWindow::ValueText(4), "ＯＦＦ");  // no settings file
    WriteFile("R8SYS.DAT", {0, 1});
    EXPECT_STREQ(SettingsWindow::ValueText(4), "ＯＮ");
}

TEST_F(SettingsTest, ARightClickEndsTheWindowLikeItsButton) {
    SettingsWindow window;
    window.Open(200, 128);
    EngineEvent right;
    right.type = EVENT_RIGHT_BUTTON;
    right.point = {20, 20};
    // A right click comes through its own handler and not OnEvent, yet has to set the same flag.
    window.OnRightButton(right);
    EXPECT_EQ(theModalState.cancel, 1);
    window.Close();
}

TEST_F(SettingsTest, OpenSettingsUnderItsHelpSubContext) {
    dialog_script::Start();
    // The answers are queued first because OpenSettings returns only when its window has ended:
    // 256 switches refresh off, the cancel button ends it. The caller's sub-context, 5001, must be
    // in place afterwards.
    dialog_script::AnswerControl(256);
    dialog_script::AnswerControl(kCancelButtonId);
    SetHelpSubContext(5001);
    EXPECT_EQ(OpenSettings(), 0u);
    EXPECT_EQ(GameStateIsRefreshOn(), 0u);
    EXPECT_EQ(GetHelpSubContext(), 5001u);
}

// The tests share one global window, so TearDown closes it before the base fixture is taken down.
class MusicRoomTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        theMusicRoomWindow.Open(128, 120);
    }
    void TearDown() override {
        theMusicRoomWindow.Close();
        SettingsTest::TearDown();
    }
    // Row r has its ids from 256 × (r + 1): plus 0 is previous, 1 next, 2 play and 3 stop. So 770
    // = 768 + 2 plays the selected effect.
    static void Press(uint32_t code) {
        EngineEvent e = Click(code);
        theMusicRoomWindow.OnEvent(e);
    }
};

// Stepping back from 0 shows the row sizes: 20 pieces of music, 8 ambiences and 40 effects.
TEST_F(MusicRoomTest, SelectionsWrapWithinTheirRows) {
    MusicRoomWindow& room = theMusicRoomWindow;
    Press(256);  // music 0, previous
    EXPECT_EQ(room.Selected(0), 19u);
    Press(257);
    EXPECT_EQ(room.Selected(0), 0u);
    Press(512);
    EXPECT_EQ(room.Selected(1), 7u);
    Press(768);
    EXPECT_EQ(room.Selected(2), 39u);
    Press(769);  // effect 39, next
    EXPECT_EQ(room.Selected(2), 0u);
}

// Play takes the row's current selection: two steps on from 0 make it music 2, one step makes it
// effect 1. Stop puts kNone back.
TEST_F(MusicRoomTest, PlayAndStopPerRow) {
    MusicRoomWindow& room = theMusicRoomWindow;
    EXPECT_EQ(room.Playing(0), MusicRoomWindow::kNone);
    Press(257);
    Press(257);
    Press(258);  // play music 2
    EXPECT_EQ(room.Playing(0), 2u);
    EXPECT_EQ(GetCurrentMusic(), 2);
    Press(258);  // the same music again changes nothing
    EXPECT_EQ(room.Playing(0), 2u);
    Press(259);
    EXPECT_EQ(room.Playing(0), MusicRoomWindow::kNone);
    Press(514);
    EXPECT_EQ(room.Playing(1), 0u);
    Press(515);
    EXPECT_EQ(room.Playing(1), MusicRoomWindow::kNone);
    Press(769);
    Press(770);
    EXPECT_EQ(room.Playing(2), 1u);
    Press(771);
    EXPECT_EQ(room.Playing(2), MusicRoomWindow::kNone);
    Press(kCancelButtonId);
    EXPECT_EQ(theModalState.cancel, 1);
}

// The same windows with the sound service started on the generated disc.
class SoundSettingsTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        InitModalState();
        StartSound();
        // The tests below also check for silence, which a disc that never started would pass.
        ASSERT_NE(GetSoundFlags() & SOUND_CD_STARTED, 0u);
    }
    // An answer other than 1 counts as not playing.
    static bool CdPlaying() { return CDAudioIsPlaying(GetCdHandle()) == 1; }
    // The effect playing on some channel.
    static bool EffectPlaying(uint8_t effect) {
        // Looks through all channels, since the tests do not fix which one an effect takes. An
        // idle channel reports 255, so that value cannot be asked for here.
        for (int c = 0; c < kSoundChannelCount; ++c)
            if (ChannelEffect(c) == effect) return true;
        return false;
    }
};

TEST_F(SoundSettingsTest, MusicOffHaltsTheTrackAndMusicOnRestartsItAndTheAmbience) {
    constexpr uint8_t kInnAmbience = 0;
    // Scene and music are recorded first: the second click has to bring back track 5 and the inn's
    // ambience without being given either.
    GameStateSetScene(SCENE_INN);
    GameStateSetMusic(5);
    PlayCdTrack(5, 1);
    PlaySceneAmbience();
    ASSERT_TRUE(CdPlaying());
    ASSERT_TRUE(EffectPlaying(kInnAmbience));
    SettingsWindow window;
    window.Open(200, 128);
    EngineEvent music = Click(257);
    window.OnEvent(music);
    EXPECT_FALSE(CdPlaying());
    EXPECT_FALSE(EffectPlaying(kInnAmbience));
    EXPECT_EQ(GameStateGetMusic(), 5u) << "halted: the track is still the scene's";
    window.OnEvent(music);
    EXPECT_TRUE(CdPlaying());
    EXPECT_EQ(GetCurrentMusic(), 5);
    EXPECT_TRUE(EffectPlaying(kInnAmbience));
    window.Close();
}

TEST_F(SoundSettingsTest, ClosingTheMusicRoomSilencesWhatItPlays) {
    theMusicRoomWindow.Open(128, 120);
    EngineEvent ambience = Click(514), effect = Click(770), music = Click(258);
    for (EngineEvent* e : {&music, &ambience, &effect}) theMusicRoomWindow.OnEvent(*e);
    ASSERT_TRUE(CdPlaying());
    ASSERT_TRUE(EffectPlaying(0));  // ambience 0
    theMusicRoomWindow.Close();
    EXPECT_FALSE(CdPlaying());
    // Closing has to stop the effect and the ambience as well as the disc, which leaves 255 on
    // every channel.
    for (int c = 0; c < kSoundChannelCount; ++c) EXPECT_EQ(ChannelEffect(c), 255u) << "channel " << c;
}

// Entries 19, 7 and 39 are the last of their rows, the ones a step back from 0 reaches, so a table
// shifted by one entry shows here.
TEST(MusicRoomTitles, EveryEntryHasItsTitle) {
    EXPECT_STREQ(MusicTitles[0], "个人移动");
    EXPECT_STREQ(MusicTitles[19], "游戏结束");
    EXPECT_STREQ(AmbienceTitles[7], "木鱼");
    EXPECT_STREQ(EffectTitles[0], "确定");
    EXPECT_STREQ(EffectTitles[39], "战斗失败");
    for (const char* t : EffectTitles) EXPECT_NE(std::string(t), "");
}

// The two windows' bodies are their own size, one plain ground under the
// labels and values they print.
TEST(SettingsAndMusicRoomBodies, FitTheirWindowsWithOneGround) {
    struct Case {
        int picture;
        uint32_t width, height;
    };
    for (const Case& c : {Case{203, 240, 232}, Case{204, 392, 232}}) {
        const datakit::Picture body = datakit::CachedPicture(c.picture);
        // The size is asserted first because the pixel index below is built from the width.
        ASSERT_EQ(body.width, c.width) << c.picture;
        ASSERT_EQ(body.height, c.height) << c.picture;
        const uint8_t ground = body.pixels[8 * body.width + 8];
        // The outer 8 pixels are left out. Adding 8 to y, and not taking it from the unsigned
        // height, cannot wrap round for a small picture. ASSERT stops at the first wrong pixel;
        // picture 203 alone has 224 × 216 = 48384 to compare.
        for (uint32_t y = 8; y + 8 < body.height; ++y)
            for (uint32_t x = 8; x + 8 < body.width; ++x)
                ASSERT_EQ(body.pixels[y * body.width + x], ground) << c.picture << " at " << x << "," << y;
    }
}

}  // namespace
