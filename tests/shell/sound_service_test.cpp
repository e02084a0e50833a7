// The sound service: the effect cache and channels, the stop groups, the CD
// rules, and the music and ambience each scene starts.
#include <filesystem>
#include <vector>

#include "battle/battle_records.h"
#include "battle/battle_scene.h"
#include "platform/cdaudio.h"
#include "platform/dsound.h"
#include "shell/message_boxes.h"
#include "tests/shell/sound_fixture.h"
#include "tools/datakit/data_set.h"
#include "world/army.h"
#include "world/data_files.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/officer.h"

namespace {

using SoundServiceTest = SoundTest;

// SoundInit and ReadWaveDirectory are separate calls, made in this order at start-up as well.
TEST_F(SoundServiceTest, StartsWithTheDiscAndTheDevice) {
    ASSERT_EQ(SoundInit(), 1);
    EXPECT_EQ(GetSoundFlags(), SOUND_CD_STARTED | SOUND_DEVICE_STARTED);
    // Music n lies on track n + 2, so music 20 is on track 22, the last one.
    EXPECT_EQ(GetCdTrackCount(), 22u);  // data track and music 0-20
    EXPECT_GE(GetCdHandle(), 0);
    ReadWaveDirectory();
    // A plain PCM WAV header takes 44 bytes, so a larger size means that the entry holds samples
    // too.
    for (int n = 0; n < kWaveEntryCount; ++n) EXPECT_GT(WaveEntrySize(n), 44u) << n;
    EXPECT_TRUE(BoxTexts().empty());
    SoundShutdown();
    EXPECT_EQ(GetSoundFlags(), 0u);
    EXPECT_EQ(GetCdHandle(), -1);
    SoundShutdown();  // twice: nothing is left to close
}

// The fixture has copied WAVE.DAT, so the refused effect comes from the missing disc: SoundInit
// gives up before it sets the device flag as well.
TEST_F(SoundServiceTest, NoDiscMeansNoMusicAndNoEffects) {
    std::filesystem::remove_all("ORVANE3");
    EXPECT_EQ(SoundInit(), 0);
    ReadWaveDirectory();
    EXPECT_EQ(GetSoundFlags(), 0u);
    EXPECT_EQ(GetCdTrackCount(), 0u);
    EXPECT_EQ(GetCdHandle(), -1);
    EXPECT_TRUE(BoxTexts().empty());  // silent, no message
    EXPECT_EQ(PlayEffect(8), 0);
    // The music chosen is still recorded, so that it plays with a disc.
    PlayCdTrack(4, 1);
    EXPECT_EQ(GameStateGetMusic(), 4u);
    EXPECT_EQ(GetCurrentMusic(), 4);
    // The track count is 0 here, so it is not the disc that rules out number 21: the numbers end
    // at 20 even when the choice is merely recorded.
    PlayCdTrack(21, 1);
    EXPECT_EQ(GameStateGetMusic(), 4u);
}

// The wave data is loaded into the cache before a free channel is looked for, so a refused effect
// still replaces a slot.
TEST_F(SoundServiceTest, ASeventhEffectWhileSixPlayIsRefusedYetCached) {
    StartSound();
    for (int n = 0; n < 6; ++n) EXPECT_NE(PlayEffect(n, 1), 0) << n;  // six ambient loops
    for (int slot = 0; slot < kEffectCacheSlots; ++slot) EXPECT_EQ(CacheSlotEffect(slot), slot);
    EXPECT_EQ(PlayEffect(8), 0);
    EXPECT_EQ(CacheSlotEffect(0), 8);  // the slot at the rotation index
    EXPECT_EQ(PlayEffect(9), 0);
    // Slot 0 is taken again because effect 8 never got a channel, while effect 1 in slot 1 is
    // still playing.
    EXPECT_EQ(CacheSlotEffect(0), 9);  // the first slot that nothing plays
    EXPECT_EQ(CacheSlotEffect(1), 1);
    // The loops play on from their own copies of the slots just replaced.
    for (int c = 0; c < kSoundChannelCount; ++c) EXPECT_EQ(DSoundIsPlaying(ChannelHandle(c)), 1) << c;
    // Five seconds would end a one-shot sound, so whatever still plays afterwards is looping.
    platform::headless::AdvanceClock(5000);
    for (int c = 0; c < kSoundChannelCount; ++c) EXPECT_EQ(DSoundIsPlaying(ChannelHandle(c)), 1) << c;
}

// Channels and cache slots are counted apart: six channels may play one slot's data at the same
// time.
TEST_F(SoundServiceTest, FinishedEffectsFreeTheirChannelsAndRepeatsComeFromTheCache) {
    StartSound();
    for (int i = 0; i < kSoundChannelCount; ++i) EXPECT_NE(PlayEffect(8), 0);
    EXPECT_EQ(BusyChannels(), 6);
    EXPECT_EQ(CacheSlotEffect(0), 8);
    EXPECT_EQ(CacheSlotEffect(1), 255);     // one slot serves every channel
    platform::headless::AdvanceClock(300);  // effect 8 lasts 220 ms
    std::filesystem::remove("WAVE.DAT");    // only the cache can give it now
    // All six channels were taken, so a result other than 0 shows that the finished ones were
    // given back. The count of 1 below shows that all of them were, not just the one needed.
    EXPECT_NE(PlayEffect(8), 0);
    EXPECT_EQ(BusyChannels(), 1);
    EXPECT_EQ(PlayEffect(9), 0);  // not cached, and the file is gone
}

// Effects 2 and 7 stand for the ambient loops, 8 and 9 for the one-shot sounds, and each stop
// function must leave the other group playing.
TEST_F(SoundServiceTest, StopGroupsStopOnlyTheirOwn) {
    struct Case {
        void (*stop)();
        // In ascending order, since the channels found are sorted before the comparison.
        std::vector<int> left;
    };
    const Case cases[] = {
        {StopAmbientEffects, {8, 9}},
        {StopSoundEffects, {2, 7}},
        {StopAllEffects, {}},
    };
    StartSound();
    for (const Case& c : cases) {
        // Without this the effects left by the previous case, such as 8 and 9 after the first,
        // would be counted again.
        StopAllEffects();
        // The second argument is 1 for 2 and 7 and 0 for 8 and 9. Loops and one-shots alternate
        // over the channels, so a stop that went by channel position would leave the wrong ones.
        for (int n : {2, 8, 7, 9}) ASSERT_NE(PlayEffect(n, n < 8), 0);
        c.stop();
        std::vector<int> left;
        for (int ch = 0; ch < kSoundChannelCount; ++ch) {
            if (ChannelEffect(ch) == 255) continue;
            left.push_back(ChannelEffect(ch));
            // A channel that still names an effect must also be sounding; the number alone would
            // not show it.
            EXPECT_EQ(DSoundIsPlaying(ChannelHandle(ch)), 1);
        }
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left);
    }
}

// The directory has entries 0 to 47, so 48 is the first number refused. 255 also marks a free
// channel and can never be an effect.
TEST_F(SoundServiceTest, EffectsNeedTheSettingAndAnEntryOfTheDirectory) {
    StartSound();
    EXPECT_EQ(PlayEffect(48), 0);
    EXPECT_EQ(PlayEffect(255), 0);
    EXPECT_EQ(PlayEffect(-1), 0);
    EXPECT_EQ(BusyChannels(), 0);
    // The setting is looked at in each PlayEffect call, so a change counts at once, without a new
    // SoundInit.
    GameStateSetSoundOn(0);
    EXPECT_EQ(PlayEffect(8), 0);
    GameStateSetSoundOn(1);
    EXPECT_NE(PlayEffect(8), 0);
}

// WAVE.DAT with entry 20 pointing past the end, entry 21 not a sound, and the rest as generated.
std::vector<uint8_t> DamagedWaveDat() {
    std::vector<std::vector<uint8_t>> entries;
    for (int n = 0; n < kWaveEntryCount; ++n)
        entries.push_back(datakit::WaveFile(datakit::EffectSamples(n), datakit::kEffectRate, 1));
    // The length stays the same, so the directory still describes a plausible entry; only its
    // contents, header included, are no longer a WAV file.
    entries[21].assign(entries[21].size(), 0x33);
    std::vector<uint8_t> file = datakit::WaveArchive(entries);
    // A first table of 48 four-byte values takes 192 bytes and the sizes follow it, so the size of
    // entry 20 begins at byte 192 + 80 = 272.
    file[192 + 4 * 20] = 0x7F;  // size of entry 20: far beyond the file
    return file;
}

TEST_F(SoundServiceTest, ABadEntryNeverPlays) {
    WriteFile("WAVE.DAT", DamagedWaveDat());
    StartSound();
    // Reading the directory turns an entry that runs past the end of the file into an empty one,
    // so PlayEffect refuses it before taking a channel.
    EXPECT_EQ(WaveEntrySize(20), 0u);
    EXPECT_EQ(PlayEffect(20), 0);
    EXPECT_EQ(BusyChannels(), 0);
    EXPECT_EQ(PlayEffect(21), 0);  // loaded, but the library refuses it
    EXPECT_NE(PlayEffect(22), 0);  // the refused one's channel is freed on the way
    EXPECT_EQ(BusyChannels(), 1);
    // A single bad entry stays silent; a message box is for a file that cannot be used at all.
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SoundServiceTest, AMissingOrShortSoundFileIsReported) {
    // The directory is two tables of 192 bytes, 384 in all, so 383 bytes are one too few to read
    // it.
    for (size_t keep : {size_t(0), size_t(383)}) {
        // Clears the boxes of the previous pass, since exactly one message is expected in each.
        platform::headless::Reset();
        std::vector<uint8_t> file = datakit::BuildWaveDat();
        file.resize(keep);
        if (keep == 0) {
            std::filesystem::remove("WAVE.DAT");
        } else {
            WriteFile("WAVE.DAT", file);
        }
        StartSound();
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"WAVE.DAT\n错误∶无法打开档案。"})) << keep;
        for (int n = 0; n < kWaveEntryCount; ++n) EXPECT_EQ(WaveEntrySize(n), 0u);
        EXPECT_EQ(PlayEffect(8), 0);
        // The next pass has to start the service anew, from nothing.
        SoundShutdown();
    }
}

TEST_F(SoundServiceTest, TheMusicThatPlaysGoesOnAndKeepsItsRecord) {
    StartSound();
    PlayCdTrack(4, 1);
    EXPECT_EQ(CDAudioIsPlaying(GetCdHandle()), 1);
    EXPECT_EQ(GetCurrentMusic(), 4);
    EXPECT_EQ(GameStateGetMusic(), 4u);
    // 9 differs from the music that plays, so a repeated request that wrote its number again would
    // show up as 4.
    GameStateSetMusic(9);  // a record the same request must not rewrite
    PlayCdTrack(4, 1);
    EXPECT_EQ(GameStateGetMusic(), 9u);
    PlayCdTrack(5, 1);
    EXPECT_EQ(GetCurrentMusic(), 5);
    EXPECT_EQ(GameStateGetMusic(), 5u);
    EXPECT_EQ(CDAudioIsPlaying(GetCdHandle()), 1);
}

TEST_F(SoundServiceTest, MusicOffStopsWhatPlaysAndRecordsTheChoice) {
    StartSound();
    PlayCdTrack(2, 1);
    // The setting by itself is only a flag here; the next PlayCdTrack call acts on it, stopping
    // music 2 while it takes over number 4 as current and recorded.
    GameStateSetMusicOn(0);
    PlayCdTrack(4, 1);
    EXPECT_EQ(CDAudioIsPlaying(GetCdHandle()), 0);
    EXPECT_EQ(GameStateGetMusic(), 4u);
    EXPECT_EQ(GetCurrentMusic(), 4);
    // Halting keeps the number for the settings window; stopping clears it.
    GameStateSetMusicOn(1);
    PlayCdTrack(6, 1);
    HaltCdTrack();
    EXPECT_EQ(CDAudioIsPlaying(GetCdHandle()), 0);
    // 0xFFFF means that no music is current, while the recorded 6 stays and can be asked for
    // again.
    EXPECT_EQ(GetCurrentMusic(), 0xFFFF);
    EXPECT_EQ(GameStateGetMusic(), 6u);
    PlayCdTrack(6, 1);
    StopCdTrack();
    // 255 is the record for no music, the same value the fixture starts with.
    EXPECT_EQ(GameStateGetMusic(), 255u);
}

TEST_F(SoundServiceTest, MusicBeyondTheDiscIsIgnored) {
    std::filesystem::remove_all("ORVANE3");
    std::filesystem::create_directory("ORVANE3");
    // Writes TRACK02.WAV to TRACK10.WAV with music 0 to 8. Together with the data track, which has
    // no file here, the disc counts 10 tracks.
    for (int track = 2; track <= 10; ++track)
        WriteFile("ORVANE3/TRACK" + std::to_string(track / 10) + std::to_string(track % 10) + ".WAV",
                  datakit::MusicTrack(track - 2));
    StartSound();
    ASSERT_EQ(GetCdTrackCount(), 10u);
    PlayCdTrack(8, 1);  // track 10, the last
    EXPECT_EQ(GetCurrentMusic(), 8);
    PlayCdTrack(9, 1);  // track 11 is not on the disc
    EXPECT_EQ(GetCurrentMusic(), 8);
    EXPECT_EQ(GameStateGetMusic(), 8u);
    // Adding 2 in 32 bits wraps this number round to 1, the data track, so the music number has to
    // be checked and not just the track.
    PlayCdTrack(0xFFFFFFFF, 1);
    EXPECT_EQ(GameStateGetMusic(), 8u);
    // A disc taken out: the choice is recorded, nothing plays.
    StopCdTrack();
    std::filesystem::remove_all("ORVANE3");
    PlayCdTrack(3, 1);
    EXPECT_EQ(GameStateGetMusic(), 3u);
    EXPECT_EQ(CDAudioIsPlaying(GetCdHandle()), 0);
}

// After SoundShutdown the channels, the cache and the music record must be as empty as before the
// first start, or a second start would work with stale entries.
TEST_F(SoundServiceTest, ShutDownStopsTheMusicAndClearsItsRecord) {
    StartSound();
    PlayCdTrack(7, 1);
    PlayEffect(3, 1);
    SoundShutdown();
    EXPECT_EQ(GameStateGetMusic(), 255u);
    EXPECT_EQ(BusyChannels(), 0);
    for (int slot = 0; slot < kEffectCacheSlots; ++slot) EXPECT_EQ(CacheSlotEffect(slot), 255);
    StartSound();  // again, as after a movie
    EXPECT_EQ(GetSoundFlags(), SOUND_CD_STARTED | SOUND_DEVICE_STARTED);
    EXPECT_NE(PlayEffect(3, 1), 0);
}

// The scene tables read the world: the generated static tables give the mission kinds.
class SceneSoundTest : public SoundTest {
protected:
    // The mission kinds come from the static files, so these are written and loaded before a case
    // asks for them. The settings are made again afterwards, so the cases do not depend on what
    // loading does to them.
    void SetUp() override {
        SoundTest::SetUp();
        InstallBattleHooks();
        std::string error;
        ASSERT_TRUE(datakit::WriteWorldFiles(".", &error)) << error;
        ASSERT_TRUE(LoadStaticWorldFiles().ok());
        GameStateSetMusic(255);
        GameStateSetMusicOn(1);
        GameStateSetSoundOn(1);
        StartSound();
    }
    // The lowest town mission in the loaded table, or 255, which is also the value for no mission;
    // the test therefore checks for 255 first.
    static uint32_t TownMission() {
        for (uint32_t k = 0; k < 40; ++k)
            if (MissionKindIsTownMission(k)) return k;
        return 255;
    }
};

TEST_F(SceneSoundTest, MusicBySceneAndPlace) {
    ASSERT_NE(TownMission(), 255u);
    struct Case {
        const char* what;
        uint32_t scene;
        uint32_t town;
        // Runs after the defaults below are set, and is null where they are enough.
        void (*setup)();
        uint32_t music;
    };
    const Case cases[] = {
        {"game menu", SCENE_GAME_MENU, 0, nullptr, 18},
        {"council", SCENE_COUNCIL, 0, nullptr, 5},
        {"battle", SCENE_BATTLE, 0, nullptr, 16},
        {"siege", SCENE_BATTLE, 0, [] { theBattleHeader.mode = BATTLE_MODE_SIEGE; }, 17},
        {"map without troops", SCENE_MAP, 0, nullptr, 0},
        {"map with troops", SCENE_MAP, 0, [] { ArmySetTroops(0, 100); }, 1},
        {"town at work on a town mission", SCENE_TOWN, 5,
         [] {
             // Music 7 needs both work days left and a town mission; the next two cases each lack
             // one of them and get 2.
             GameStateSetWorkDaysLeft(255);
             OfficerSetMissionKind(0, TownMission());
         },
         7},
        {"town, no work", SCENE_TOWN, 5, [] { OfficerSetMissionKind(0, TownMission()); }, 2},
        {"town, no mission", SCENE_TOWN, 5,
         [] {
             GameStateSetWorkDaysLeft(3);
             OfficerSetMissionKind(0, 255);
         },
         2},
        {"rice shop in town 115", SCENE_RICE_SHOP, 115, nullptr, 3},
        {"inn in town 128", SCENE_INN, 128, nullptr, 4},
        {"temple in town 185", SCENE_TEMPLE, 185, nullptr, 4},
        {"residence of person 3", SCENE_SAMURAI_RESIDENCE, 115, [] { GameStateSetHost(3); }, 8},
        {"residence of person 4", SCENE_SAMURAI_RESIDENCE, 115, [] { GameStateSetHost(4); }, 3},
        {"castle of person 3", SCENE_CASTLE, 7, [] { HoldingSetLord(7, 3); }, 8},
        {"event music", SCENE_GAME_MENU, 0,
         [] {
             // The event flag makes the recorded music win over the scene's own, which would be 18
             // here.
             GameStateSetEventMusic(1);
             GameStateSetMusic(12);
         },
         12},
    };
    for (const Case& c : cases) {
        // Has to come before the setup, because stopping writes 255 over the recorded music. It
        // also keeps a case from passing on the music of the case before, as with the two that
        // expect 2.
        StopCdTrack();
        GameStateSetEventMusic(0);
        GameStateSetWorkDaysLeft(0);
        OfficerSetMissionKind(0, 255);
        ArmySetTroops(0, 0);
        GameStateSetHost(255);
        theBattleHeader.mode = BATTLE_MODE_FIELD;
        GameStateSetScene(c.scene);
        GameStateSetCurrentTown(c.town);
        if (c.setup) c.setup();
        PlaySceneMusic();
        EXPECT_EQ(GetCurrentMusic(), c.music) << c.what;
        EXPECT_EQ(CDAudioIsPlaying(GetCdHandle()), 1) << c.what;
    }
}

TEST_F(SceneSoundTest, AmbienceBySceneAndMonth) {
    struct Case {
        uint32_t scene;
        uint32_t month;
        int loop;  // -1: none
    };
    const Case cases[] = {
        {SCENE_RICE_SHOP, 5, 2}, {SCENE_RICE_SHOP, 11, -1}, {SCENE_RICE_SHOP, 2, 2},  {SCENE_MERCHANT, 6, 3},
        {SCENE_MERCHANT, 8, 4},  {SCENE_MERCHANT, 10, 4},   {SCENE_PHYSICIAN, 0, -1}, {SCENE_HORSE_MARKET, 0, 5},
        {SCENE_TAVERN, 0, 0},    {SCENE_INN, 11, 0},        {SCENE_TEA_HOUSE, 1, 1},  {SCENE_CASTLE, 5, 1},
        {SCENE_TEMPLE, 5, 7},    {SCENE_SMITHY, 5, 6},      {SCENE_COUNCIL, 5, -1},   {SCENE_GAMBLING, 5, -1},
        {SCENE_TOWN, 5, -1},     {SCENE_MAP, 5, -1},        {SCENE_BATTLE, 5, -1},    {SCENE_GAME_MENU, 5, -1},
    };
    for (const Case& c : cases) {
        // A one-shot effect that must be gone afterwards, also in scenes without a loop, where the
        // list has to be empty.
        PlayEffect(9);  // every scene's ambience starts by stopping all effects
        GameStateSetScene(c.scene);
        GameStateSetMonth(c.month);
        PlaySceneAmbience();
        std::vector<int> playing;
        for (int ch = 0; ch < kSoundChannelCount; ++ch)
            if (ChannelEffect(ch) != 255) playing.push_back(ChannelEffect(ch));
        EXPECT_EQ(playing, c.loop < 0 ? std::vector<int>{} : std::vector<int>{c.loop})
            << "scene " << c.scene << " month " << c.month;
    }
    // An event's ambience only stops the effects.
    GameStateSetScene(SCENE_TAVERN);
    // Without this flag the tavern would start loop 0, so no busy channel shows that the flag held
    // it back.
    GameStateSetEventAmbient(1);
    PlayEffect(9);
    PlaySceneAmbience();
    EXPECT_EQ(BusyChannels(), 0);
}

}  // namespace
