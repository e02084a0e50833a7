// A free game on the strategic map, headless on the generated data set: the
// player clicks a town in view, says yes to the march, the days pass on the
// map until he stands on it, then he marches back to where he started. The
// saves taken on the way tell where his army stood.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/play/play_session.h"
#include "tools/datakit/country.h"

namespace {

constexpr size_t kSaveSize = 32398;
constexpr size_t kGameState = 15;
constexpr size_t kArmies = 15120;
constexpr int kStartX = 66, kStartY = 40;  // army 0 in a new free game
constexpr int kViewX = kStartX - 20, kViewY = kStartY - 15;

std::vector<uint8_t> ReadSave(const PlaySession& session, int slot) {
    std::ifstream in(session.Dir() / ("R8SAVE_" + std::to_string(slot) + ".DAT"), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string kToNewGame = "wait 1000\nkey 0x20\nwait 1500\nkey 0x0D\nwait 1500\nkey 0x0D\nwait 1500\n";

std::string Click(int x, int y, bool right = false, int after = 800) {
    const std::string r = right ? " right" : "";
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 300\npress " + std::to_string(x) + " " +
           std::to_string(y) + r + "\nwait 50\nrelease" + r + "\nwait " + std::to_string(after) + "\n";
}
std::string Key(const char* code, int wait = 500) {
    return std::string("key ") + code + "\nwait " + std::to_string(wait) + "\n";
}
const std::string kYes = Key("0x0D", 1500);
const std::string kDown = "key 0x28\nwait 100\n";
std::string SaveTo(int slot) {
    return Click(300, 300, true) + kDown + Key("0x0D") + Key("0x0D", 800) + Click(160, 140 + 20 * slot) + kYes +
           Key("0x0D", 800) + Click(300, 300, true) + Key("0x1B") + Key("0x1B", 1500);
}
const std::string kQuitToGameMenu =
    Click(300, 300, true) + kDown + kDown + kDown + Key("0x0D", 800) + Key("0x0D", 2500);
const std::string kEndProgram = kDown + kDown + kDown + Key("0x0D", 1000);

// The screen centre of a map cell in the opening view.
int PixelX(int x) { return (x - kViewX) * 16 + 8; }
int PixelY(int y) { return (y - kViewY) * 16 + 8; }

// A town in the opening view, away from the command buttons and the icons.
bool FindTownInView(int* tx, int* ty) {
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    int best = 1 << 30;
    for (uint32_t h = 0; h < datakit::kCountryHoldings; ++h) {
        if (datakit::PlanOfHolding(h).kind != 2) continue;
        const int x = country.holding_x[h], y = country.holding_y[h];
        const int px = PixelX(x), py = PixelY(y);
        if (px < 16 || px > 600 || py < 16 || py > 440 || (px < 136 && py < 88) || (px >= 280 && py < 64)) continue;
        const int d = std::abs(x - kStartX) + std::abs(y - kStartY);
        if (d > 2 && d < best) {
            best = d;
            *tx = x;
            *ty = y;
        }
    }
    return best < (1 << 30);
}

TEST(MapTravelSession, ThePlayerMarchesToATownAndBack) {
    int tx = 0, ty = 0;
    ASSERT_TRUE(FindTownInView(&tx, &ty));
    PlaySession session;
    const std::string names = Click(240, 292) + reinterpret_cast<const char*>(u8"text 织田\n") + Key("0x0D", 800) +
                              Click(352, 292) + reinterpret_cast<const char*>(u8"text 信长\n") + Key("0x0D", 800);
    const std::string start =
        Click(470, 200) + kYes + names + Click(352, 328) + kYes + kDown + Key("0x0D", 800) + Key("0x0D", 2500);
    // To the town: the question, yes, the march; on the town's cell the party is asked
    // whether it goes in: no, it stays on the map.
    const std::string toTown = Click(PixelX(tx), PixelY(ty)) + kYes + "wait 20000\n" + Key("0x1B", 1500);
    // And back to the empty cell where the game began (the view has not moved: both cells
    // lie inside its margins).
    const std::string back = Click(PixelX(kStartX), PixelY(kStartY)) + kYes + "wait 20000\n";
    PlayResult run = session.Run(kToNewGame + start + SaveTo(0) + toTown + SaveTo(1) + back + SaveTo(2) +
                                 kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.transcript;

    const std::vector<uint8_t> before = ReadSave(session, 0);
    ASSERT_EQ(before.size(), kSaveSize);
    EXPECT_EQ(before[kGameState + 11], 22);  // the map
    EXPECT_EQ(before[kArmies + 15], kStartX);
    EXPECT_EQ(before[kArmies + 16], kStartY);

    const std::vector<uint8_t> atTown = ReadSave(session, 1);
    ASSERT_EQ(atTown.size(), kSaveSize) << run.transcript;
    EXPECT_EQ(atTown[kGameState + 11], 22);  // still the map: the party did not go in
    EXPECT_EQ(atTown[kArmies + 15], tx);
    EXPECT_EQ(atTown[kArmies + 16], ty);
    EXPECT_EQ(atTown[kArmies + 0], 6);  // arrived: its order is to wait

    const std::vector<uint8_t> home = ReadSave(session, 2);
    ASSERT_EQ(home.size(), kSaveSize) << run.transcript;
    EXPECT_EQ(home[kGameState + 11], 22);
    EXPECT_EQ(home[kArmies + 15], kStartX);
    EXPECT_EQ(home[kArmies + 16], kStartY);
    EXPECT_EQ(home[kArmies + 0], 6);
}

}  // namespace
