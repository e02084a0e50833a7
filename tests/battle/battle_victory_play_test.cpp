// A field battle the player commands and wins, played headless on the
// generated victory save through the battle screen: he reads the army
// summary and, with an inspect click, one of his generals' status on the
// first morning, the result windows of the mornings and nights, and the
// merit list his generals earned. What he saw is read from the texts drawn
// and the captured pictures, what the battle became from the person and
// army tables.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "battle/battle_scene.h"
#include "battle/battle_settlement.h"
#include "battle/battle_speaker.h"
#include "battle/unit_formation.h"
#include "engine/random.h"
#include "platform/headless.h"
#include "shell/dialog_script.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/battle_screen_fixture.h"
#include "tests/play/capture_png.h"
#include "tests/world/generated_saves.h"
#include "tools/datakit/fixtures/battle_saves.h"
#include "tools/datakit/fixtures/victory_saves.h"
#include "world/army.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr uint32_t kEnemyArmy = datakit::kBattleSaveEnemyArmy;
constexpr uint32_t kInspected = 1;  // the unit of the player's first general

// One of the watched windows as it was shown: the texts it printed (a slice
// of the text log), its capture, and what the caller asked it to show.
struct Watched {
    std::string name;
    size_t from = 0, to = 0;
    uint32_t kind = 0, a = 0, b = 0, balance = 0;
    std::vector<uint32_t> officers, merits;
    uint32_t soldiers = 0, morale = 0;  // of the side or unit, as the window opened
};

std::vector<std::string> gScriptFailures;

// The player: the menus, questions and the formation screen take the answers
// a player would give, through the dialog script; the windows he reads are
// shown on the screen with the clock running and closed by clicks on their
// buttons, each captured while open. On the first morning he watches the
// battle before he plans: the army summary, then the inspection.
class VictoryPlayer : public ScreenPresenter {
public:
    std::vector<Watched> watched;
    std::vector<uint32_t> said;

    // The dialog script on, its failures kept for the test to read.
    static void StartScript() {
        dialog_script::Start();
        dialog_script::SetFailureHandler([](const std::string& reason) { gScriptFailures.push_back(reason); });
    }

    int PopupMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed, uint32_t lastIsCancel,
                  int fallback) override {
        const std::string first = labels[0];
        int row = fallback >= 0 && uint32_t(fallback) < count ? fallback : 0;
        if (first == "普通攻击") {
            row = watchedPlan_ ? 0 : std::max(0, MenuRowOf(count, labels, "观看战况"));
            watchedPlan_ = true;
        }
        if (first == "军队情报") row = std::min(situation_++, 2);
        if (first == "夜袭") row = 3;  // 休息
        dialog_script::AnswerRow(row);
        return ScreenPresenter::PopupMenu(x, y, count, labels, framed, lastIsCancel, fallback);
    }
    int AskYesNo(int fallback) override {
        dialog_script::AnswerYes();
        return ScreenPresenter::AskYesNo(fallback);
    }
    int PickUnit(uint32_t count, const uint32_t* units, uint32_t columns, uint32_t cancellable, int fallback) override {
        dialog_script::AnswerRow(0);
        return ScreenPresenter::PickUnit(count, units, columns, cancellable, fallback);
    }
    int SelectionMenu(int x, int y, uint32_t count, const char* const* labels, int fallback) override {
        dialog_script::AnswerRow(0);
        return ScreenPresenter::SelectionMenu(x, y, count, labels, fallback);
    }
    int AskNumber(const char* title, const char* unit, int32_t minimum, int32_t maximum, int32_t start,
                  int fallback) override {
        dialog_script::AnswerNumber(uint32_t(std::max(minimum, start)));
        return ScreenPresenter::AskNumber(title, unit, minimum, maximum, start, fallback);
    }
    // The split the screen opens with, confirmed.
    void OrganizeRun() override {
        dialog_script::AnswerControl(FORMATION_CONFIRM);
        ScreenPresenter::OrganizeRun();
    }
    void NarrationSay(uint32_t message) override {
        said.push_back(message);
        ScreenPresenter::NarrationSay(message);
    }
    void SpeakerSay(uint32_t message) override {
        said.push_back(message);
        ScreenPresenter::SpeakerSay(message);
    }
    void SpeakerSayAs(uint32_t person, uint32_t message) override {
        said.push_back(message);
        ScreenPresenter::SpeakerSayAs(person, message);
    }

    void ResultOpen(uint32_t kind, uint32_t balance, uint32_t a, uint32_t b) override {
        next_ = Watched{};
        next_.kind = kind, next_.a = a, next_.b = b, next_.balance = balance;
        next_.from = BattleTextLog().size();
        ScreenPresenter::ResultOpen(kind, balance, a, b);
    }
    void ResultAnimateBalance(uint32_t target) override {
        next_.balance = target;
        ScreenPresenter::ResultAnimateBalance(target);
    }
    void ResultRun() override {
        Watched w = next_;
        const int height = w.kind == RESULT_FORMATIONS ? 224 : w.kind == RESULT_DAY ? 216 : 168;
        w.name = "result" + std::to_string(watched.size());
        Watch(w, 188 + 192 + 32, 104 + height - 32 + 12, "", [this] { ScreenPresenter::ResultRun(); });
    }
    void ShowArmySummary(uint32_t view) override {
        Watched w;
        w.name = "summary";
        for (uint32_t u = 0; u < BATTLE_SIDE_UNITS; ++u)
            if (BattleUnitIsActive(u)) w.soldiers += BattleUnitGetSoldiers(u);
        w.balance = BattleGetBalance();
        Watch(w, 120 + 328 + 32, 80 + 268 + 12, "", [this, view] { ScreenPresenter::ShowArmySummary(view); });
    }
    // The click on the inspected unit's cell; its status window ends the inspection with a right click.
    void InspectBattlefield() override {
        const BattleCell at = BattleCellToScreen(BattleUnitGetCell(kInspected));
        Watched w;
        w.name = "inspect";
        Watch(w, at.x, at.y, "", [this] { ScreenPresenter::InspectBattlefield(); });
    }
    void ShowCommanderStatus(uint32_t unit) override {
        Watched w;
        w.name = "status";
        w.a = unit;
        w.soldiers = BattleUnitGetSoldiers(unit);
        w.morale = BattleUnitGetMorale(unit);
        Watch(w, 64 + 440 + 32, 64 + 8 + 12, "wait 300\nclick 320 200 right\n",
              [this, unit] { ScreenPresenter::ShowCommanderStatus(unit); });
    }
    void ShowMeritList(uint32_t count, const uint32_t* officers, const uint32_t* merits) override {
        Watched w;
        w.name = "merit";
        w.officers.assign(officers, officers + count);
        w.merits.assign(merits, merits + count);
        Watch(w, 236 + 96 + 32, 160 + 112 + 12, "", [&] { ScreenPresenter::ShowMeritList(count, officers, merits); });
    }

    const Watched* Find(const std::string& name) const {
        for (const Watched& w : watched)
            if (w.name == name) return &w;
        return nullptr;
    }

private:
    // Shows a window with the clock running: captured 400 ms after it
    // opened, then a click at (x, y) and what `after` scripts.
    void Watch(Watched w, int x, int y, const std::string& after, const std::function<void()>& show) {
        if (depth_++ == 0) dialog_script::Stop();
        const bool captured = w.name != "inspect";
        std::string script = "wait 400\n";
        if (captured) script += "capture " + w.name + ".png\nwait 100\n";
        script += "press " + std::to_string(x) + " " + std::to_string(y) + "\nwait 50\nrelease\n" + after;
        std::string error;
        EXPECT_TRUE(platform::headless::LoadScript(script, &error)) << error;
        if (w.from == 0) w.from = BattleTextLog().size();
        const size_t at = watched.size();
        watched.push_back(w);
        show();
        watched[at].to = BattleTextLog().size();
        if (--depth_ == 0) StartScript();
    }

    Watched next_;
    bool watchedPlan_ = false;
    int situation_ = 0;
    int depth_ = 0;
};

class BattleVictoryPlayTest : public BattleScreenTest {
protected:
    void SetUp() override {
        BattleScreenTest::SetUp();
        InitMessages();
        BattleSetPresenter(&player_);
        BattleStartTextLog();
        gScriptFailures.clear();
        shots_ = std::filesystem::temp_directory_path() / ("orvane_victory_play_" + std::to_string(::getpid()));
        std::filesystem::remove_all(shots_);
        ::setenv("ORVANE3_CAPTURE_DIR", shots_.c_str(), 1);
    }
    void TearDown() override {
        dialog_script::Stop();
        ::unsetenv("ORVANE3_CAPTURE_DIR");
        std::filesystem::remove_all(shots_);
        BattleNarrationClose();
        BattleSetPresenter(nullptr);
        BattleScreenTest::TearDown();
    }

    // The last text the window printed at a point (window origin added), "" when none.
    static std::string In(const Watched& w, int x, int y) {
        const std::vector<BattlePrinted>& log = BattleTextLog();
        for (size_t i = std::min(w.to, log.size()); i-- > w.from;)
            if (log[i].x == x && log[i].y == y) return log[i].text;
        return "";
    }
    Rgb Shot(const Watched& w) const { return ReadPng(shots_ / (w.name + ".png")); }
    static std::vector<uint8_t> Colour(const Rgb& shot, int x, int y) { return shot.Area(x, y, 1, 1); }
    // The bar from x0 in the shot shows `filled` columns of its first colour
    // and no more.
    static void ExpectBar(const Rgb& shot, int x0, int y, uint32_t filled) {
        ASSERT_EQ(shot.width, 640);
        ASSERT_GT(filled, 0u);
        EXPECT_EQ(Colour(shot, x0 + int(filled) - 1, y), Colour(shot, x0, y)) << filled;
        EXPECT_NE(Colour(shot, x0 + int(filled), y), Colour(shot, x0, y)) << filled;
    }
    static std::string Balance(uint32_t b) {
        if (b == 100) return "0";
        return b > 100 ? "＋" + std::to_string(b - 100) : "—" + std::to_string(100 - b);
    }
    static std::string Padded(uint32_t value, size_t width) {
        std::string s = std::to_string(value);
        return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
    }

    VictoryPlayer player_;
    std::filesystem::path shots_;
};

TEST_F(BattleVictoryPlayTest, ThePlayerWinsAFieldBattleReadingItsWindowsAndHisGeneralsEarnMerit) {
    InstallSaveImage(datakit::VictorySaveImage(datakit::VictorySave::kField));
    std::vector<uint32_t> generals;
    for (uint32_t s = 1; s < 5; ++s) generals.push_back(ArmyGetCommander(0, s));
    std::vector<uint32_t> before;
    for (uint32_t g : generals) before.push_back(OfficerGetMerit(g));
    const uint32_t enemyTroops = ArmyGetTroops(kEnemyArmy);
    GameStateSetPlace(SCENE_BATTLE);
    GameStateSetScene(SCENE_BATTLE);
    BattleSetUp();
    ASSERT_TRUE(BattleIsField());
    ASSERT_EQ(BattlePlayerSide(), 0u);
    ASSERT_EQ(BattlePlayerRole(0), 0u);
    RandomSetSeedForTesting(1);
    VictoryPlayer::StartScript();
    uint32_t steps = 0;
    do {
        BattleRunPhase();
    } while (!BattlePhaseIs(BATTLE_PHASE_NONE) && ++steps < 400);
    dialog_script::Stop();
    EXPECT_EQ(gScriptFailures, std::vector<std::string>{});
    EXPECT_EQ(platform::headless::PendingSteps(), 0u);

    // Won by the player's side.
    const uint32_t result = BattleGetResult();
    ASSERT_TRUE(result == 4 || result == 6 || result == 8) << result;
    EXPECT_EQ(BattleWinnerSide(), 0u);
    const uint32_t announced = result == 4 ? 201 : result == 6 ? 202 : 203;
    EXPECT_NE(std::find(player_.said.begin(), player_.said.end(), announced), player_.said.end());
    const std::string own = BattleArmyName(0), other = BattleArmyName(1);

    // The army summary of the first morning, before a blow was struck.
    const Watched* summary = player_.Find("summary");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(In(*summary, 128, 88), own + "团");
    EXPECT_EQ(In(*summary, 344, 88), other + "团");
    EXPECT_EQ(In(*summary, 136, 108), "总大将∶" + std::string(PersonGetFullName(0)));
    EXPECT_EQ(In(*summary, 136, 128), "总士兵数∶" + Padded(summary->soldiers, 5));
    EXPECT_EQ(summary->soldiers, datakit::kBattleSaveTroops);
    EXPECT_EQ(In(*summary, 260, 252), "战斗效果∶");
    EXPECT_EQ(In(*summary, 340, 252), Balance(summary->balance));
    ExpectBar(Shot(*summary), 120 + 76 + 24, 80 + 196 + 24, summary->balance);

    // The inspect click on his first general's unit: its status.
    const Watched* status = player_.Find("status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->a, kInspected);
    const uint32_t general = generals[0];
    EXPECT_EQ(In(*status, 72, 74), own);
    EXPECT_EQ(In(*status, 248, 74), PersonGetFullName(general));
    EXPECT_EQ(In(*status, 360, 74), std::to_string(PersonGetAge(general)) + "岁");
    EXPECT_EQ(In(*status, 408, 74), PersonGetRankName(general));
    EXPECT_EQ(In(*status, 360, 124), "士兵数");
    EXPECT_EQ(In(*status, 520, 124), std::to_string(status->soldiers));
    EXPECT_EQ(In(*status, 520, 164), std::to_string(status->morale + 1));
    // The morale gauge: morale + 1 columns of its 100.
    ExpectBar(Shot(*status), 64 + 348 + 1, 64 + 100 + 8, status->morale + 1);

    // Each result window: the armies, the balance moved to the day's, its
    // bar, and the formations or the losses.
    uint32_t kinds[3] = {};
    for (const Watched& w : player_.watched) {
        if (w.name.rfind("result", 0) != 0) continue;
        SCOPED_TRACE(w.name);
        ++kinds[w.kind];
        EXPECT_EQ(In(w, 196, 112), own);
        EXPECT_NE(In(w, 364, 112).find(other), std::string::npos);
        const int effect = w.kind == RESULT_FORMATIONS ? 176 : w.kind == RESULT_DAY ? 156 : 120;
        EXPECT_EQ(In(w, 188 + 72, 104 + effect), "战斗效果∶");
        EXPECT_EQ(In(w, 188 + 152, 104 + effect), Balance(w.balance));
        if (w.balance > 0 && w.balance < 200) ExpectBar(Shot(w), 188 + 32, 104 + 40 + 24, w.balance);
        if (w.kind == RESULT_FORMATIONS) {
            EXPECT_EQ(In(w, 196, 216), "选择的阵形");
            EXPECT_EQ(In(w, 348, 216), "选择的阵形");
        } else if (w.kind == RESULT_DAY) {
            EXPECT_EQ(In(w, 196, 216), "损失士兵数");
            const std::string lost = std::to_string(w.a) + "人";
            EXPECT_EQ(In(w, 188 + 20 + (56 - 8 * int(lost.size())) / 2, 236), lost);
        }
    }
    // The save's battle lasts into a second day: a morning, a day's losses
    // and a night at least.
    EXPECT_GE(kinds[RESULT_FORMATIONS], 1u);
    EXPECT_GE(kinds[RESULT_DAY], 1u);
    EXPECT_GE(kinds[RESULT_NIGHT], 1u);

    // The merit list: his four generals, the highest award first, each as
    // the person table now has it.
    const Watched* merit = player_.Find("merit");
    ASSERT_NE(merit, nullptr);
    ASSERT_EQ(merit->officers.size(), generals.size());
    EXPECT_EQ(In(*merit, 244, 168), "武将名");
    EXPECT_EQ(In(*merit, 348, 168), "功勋值");
    EXPECT_TRUE(std::is_sorted(merit->merits.rbegin(), merit->merits.rend()));
    for (size_t i = 0; i < merit->officers.size(); ++i) {
        const uint32_t g = merit->officers[i];
        SCOPED_TRACE(g);
        const auto k = std::find(generals.begin(), generals.end(), g);
        ASSERT_NE(k, generals.end());
        EXPECT_EQ(OfficerGetMerit(g), before[size_t(k - generals.begin())] + merit->merits[i]);
        EXPECT_GE(merit->merits[i], 40u);
        EXPECT_LE(merit->merits[i], 250u);
        const int y = 160 + 28 + 20 * int(i);
        EXPECT_EQ(In(*merit, 244, y), PersonGetFullName(g));
        EXPECT_EQ(In(*merit, 372, y), Padded(merit->merits[i], 3));
    }
    // Captured: every row holds its text's pixels over the panel.
    const Rgb shot = Shot(*merit);
    ASSERT_EQ(shot.width, 640);
    for (size_t i = 0; i < merit->officers.size(); ++i) {
        const std::vector<uint8_t> row = shot.Area(244, 188 + 20 * int(i), 150, 16);
        std::vector<std::vector<uint8_t>> colours;
        for (size_t p = 0; p + 2 < row.size(); p += 3) {
            std::vector<uint8_t> c(row.begin() + long(p), row.begin() + long(p) + 3);
            if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
        }
        EXPECT_GE(colours.size(), 2u) << "row " << i;
    }

    // The armies: the winner marked won with its survivors, the loser lost.
    EXPECT_EQ(ArmyGetEngagement(0), 1u);
    EXPECT_EQ(ArmyGetEngagement(kEnemyArmy), 3u);
    EXPECT_GE(ArmyGetTroops(0), 20u);
    EXPECT_LE(ArmyGetTroops(0), datakit::kBattleSaveTroops);
    EXPECT_LT(ArmyGetTroops(kEnemyArmy), enemyTroops);
}

}  // namespace
