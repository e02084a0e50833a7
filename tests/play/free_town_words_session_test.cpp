// A new free game from the name entry, headless on the generated data set:
// on the map the march's question names the castle town in view and its
// days; in that first town the castle's gatekeeper stops the masterless
// player, and the tavern's hostess and the innkeeper greet him. Each window
// is captured as it waits for the player, and its words are found drawn in
// the message box.
#include <gtest/gtest.h>

#include <string>

#include "tests/play/drawn_text.h"
#include "tests/play/free_game_script.h"
#include "tools/datakit/layouts.h"
#include "world/holding.h"
#include "world/town_layout.h"

namespace {

using namespace free_game;

// A castle town with a tavern and an inn.
bool HasCastleTavernAndInn(uint32_t h) {
    static const datakit::StaticWorld world = datakit::GenerateStaticWorld();
    static const datakit::ScenarioWorld free = datakit::GenerateScenario(1);
    const uint32_t layout = free.holdings.Get(h, datakit::holding::kTownLayout);
    bool castle = false, tavern = false, inn = false;
    for (uint32_t i = 0; i < TOWN_LAYOUT_SLOTS; ++i) {
        const uint32_t f = world.town_layouts.GetByte(layout, datakit::town_layout::kFacilities, i);
        castle = castle || f == FACILITY_CASTLE;
        tavern = tavern || f == FACILITY_TAVERN;
        inn = inn || f == FACILITY_INN;
    }
    return castle && tavern && inn;
}

std::string Capture(const std::string& name) { return "capture " + name + ".png\nwait 300\n"; }

TEST(FreeTownWordsSession, TheMapAndTheFirstTownSpeak) {
    const uint32_t town = TownInView(HasCastleTavernAndInn);
    ASSERT_LT(town, datakit::kCountryHoldings);
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    const int tx = country.holding_x[town], ty = country.holding_y[town];
    const datakit::ScenarioWorld free = datakit::GenerateScenario(1);
    // The town's buttons by their captions.
    auto button = [](const char* caption) { return TownButton(caption, 3000); };
    const std::string page = Click(320, 420, false, 1500);

    PlaySession session;
    // The march's question, captured before it is answered; the days on the map; in.
    const std::string toTown =
        Click(PixelX(tx), PixelY(ty), false, 1500) + Capture("march") + kYes + "wait 20000\n" + kYes + "wait 3000\n";
    const std::string opening = PastTheStoryPages();
    // The castle: the gatekeeper's refusal, its page ended.
    const std::string gate = opening + button("城") + Capture("gate") + page + "wait 1500\n";
    // The tavern: the hostess's greeting captured and its page ended; out by the leave
    // mark behind its three people.
    const std::string tavernVisit = button("酒馆") + Capture("tavern") + page + Click(212, 32, false, 3000);
    // The inn: the story may take the first press of its button for a turn of
    // its own (its pages ended), the second press at the same place; the
    // innkeeper's greeting is captured after each press. The game is saved in
    // the inn.
    const std::string innVisit =
        button("旅馆") + Capture("inn_first") + PastTheStoryPages() + ClickAgain(3000) + Capture("inn") + page;
    PlayResult run = session.Run(StartFreeGame() + toTown + gate + tavernVisit + innVisit + SaveTo(0, 620, 460) +
                                 kQuitToGameMenu + kEndProgram);
    EXPECT_EQ(run.exitCode, 0) << run.Stops() << run.transcript;
    const std::vector<uint8_t> save = ReadSave(session, 0);
    ASSERT_EQ(save.size(), kSaveSize) << run.transcript;
    EXPECT_EQ(save[kGameState + 11], 4);  // in the inn
    EXPECT_EQ(save[kGameState + 6], town);

    // "到<castle>需要<n>天。": the name as the map labels it, and some number of days.
    const std::string label =
        free.holdings.GetText(town, datakit::holding::kName) + HoldingKindName(datakit::PlanOfHolding(town).kind);
    const Rgb march = ReadPng(session.Dir() / "march.png");
    ASSERT_EQ(march.width, 640) << run.transcript;
    int days = -1;
    for (int n = 0; n < 100 && days < 0; ++n)
        if (InMessageBox(march, "到" + label + "需要" + std::to_string(n) + "天。")) days = n;
    EXPECT_GE(days, 0) << "the march's question is not drawn";
    EXPECT_TRUE(InMessageBox(march, "要出发吗？"));

    const Rgb gateShot = ReadPng(session.Dir() / "gate.png");
    EXPECT_TRUE(InMessageBox(gateShot, "站住！这里不是你这种身份的人"));
    EXPECT_TRUE(InMessageBox(gateShot, "能随便进去的地方。"));
    const Rgb tavernShot = ReadPng(session.Dir() / "tavern.png");
    EXPECT_TRUE(InMessageBox(tavernShot, "欢迎光临！"));
    EXPECT_TRUE(InMessageBox(tavernShot, "喝一杯暖暖身子，还是去后面试试手气？"));
    // The innkeeper's greeting by the guest's standing: a masterless warrior's.
    const Rgb innFirst = ReadPng(session.Dir() / "inn_first.png");
    const Rgb innShot = ReadPng(session.Dir() / "inn.png");
    int greetings = 0;
    for (const Rgb* shot : {&innFirst, &innShot})
        greetings += InMessageBox(*shot, "哟，住店吗？") || InMessageBox(*shot, "欢迎光临，要住店吗？");
    EXPECT_EQ(greetings, 1);
    // Nowhere the filler of a missing line.
    for (const Rgb* shot : {&march, &gateShot, &tavernShot, &innFirst, &innShot})
        EXPECT_FALSE(InMessageBox(*shot, "（……）"));
}

}  // namespace
