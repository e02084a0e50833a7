// The lord's dialog windows on the generated world, driven by scripted clicks.
#include <gtest/gtest.h>

#include <string>

#include "info/info_text.h"
#include "lord/lord_hooks.h"
#include "lord/lord_windows.h"
#include "shell/dialog_script.h"
#include "shell/modal_loop.h"
#include "shell/text_entry.h"
#include "tests/lord/generated_world.h"
#include "tests/shell/toolkit_fixture.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

// Windows are opened with this corner on the screen. At adds it to click positions, while the
// positions given to LastTextAt are the window's own and take no offset.
constexpr int kX = 40;
constexpr int kY = 20;
constexpr uint32_t kOfficer = 5;

class LordWindowsTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        InstallGeneratedWorld(0);
        // Ids run from 1 to 16, which leaves out person 0 and covers the longest list opened here,
        // 11 rows.
        for (uint16_t i = 0; i < 16; ++i) ids[i] = uint16_t(i + 1);
    }

    // Runs the open window's loop over the script, which ends with a right
    // click so that a script that chose nothing still ends the loop.
    int Run(const std::string& script) {
        Script("wait 20\n" + script + "wait 20\n" + Click(630, 470, true));
        // The result is what the window ended its loop with. -1 means that the closing right click
        // ended it, so a test expecting -1 checks that its own clicks chose nothing. That click is
        // given in screen coordinates, not through At.
        const int result = RunModal(platform::GetMainWindow());
        Drain();
        return result;
    }
    // A click on the window's point (x, y).
    static std::string At(int x, int y) { return Click(kX + x, kY + y) + "wait 20\n"; }

    uint16_t ids[16];
    uint16_t merits[16] = {};
};

// The last text printed at the window's (x, y), or null.
const PrintedText* LastTextAt(int x, int y) {
    // The search runs from the newest entry back, since a repaint prints again at the same place
    // and the older text stays in the log. The pointer leads into the log itself, so the tests
    // read it before StopTextLog.
    const auto& log = TextLog();
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->x == x && it->y == y) return &*it;
    return nullptr;
}

// Starting from 0, up goes 3, 1, 0 and down goes 1, 3, 0. Kind 2 is left out of both rounds, and
// three steps lead back to the start.
TEST_F(LordWindowsTest, TheKindButtonsStepOverTheTown) {
    char name[kHoldingNameCapacity] = "x";
    // The name and the kind start out filled, so the checks after the first Open show that it
    // clears both through the pointers it was given.
    uint32_t kind = 2;
    struct Case {
        const char* clicks;  // u up, d down
        uint32_t kind;
    } cases[] = {{"u", 3}, {"uu", 1}, {"uuu", 0}, {"d", 1}, {"dd", 3}, {"ddd", 0}};
    for (const Case& c : cases) {
        theHoldingNameWindow.Open(kX, kY, name, &kind);
        EXPECT_EQ(kind, 0u);
        EXPECT_EQ(name[0], 0);
        std::string script;
        // (100, 14) steps up and (100, 54) steps down. A step writes the new kind through the
        // pointer and leaves the loop running, hence the -1 below.
        for (const char* p = c.clicks; *p != 0; ++p) script += *p == 'u' ? At(100, 14) : At(100, 54);
        StartTextLog();
        EXPECT_EQ(Run(script), -1) << c.clicks;
        EXPECT_EQ(kind, c.kind) << c.clicks;
        // The log was started after Open, so a suffix found here was printed during the run and
        // not by the first paint.
        const PrintedText* suffix = LastTextAt(96, 28);
        ASSERT_NE(suffix, nullptr);
        EXPECT_EQ(suffix->text, HoldingKindSuffix(c.kind)) << c.clicks;
        StopTextLog();
        theHoldingNameWindow.Close();
    }
    // Kind 2 is tried as a starting point too: a step from it must also land elsewhere.
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_NE(NextHoldingKind(k, true), 2u);
        EXPECT_NE(NextHoldingKind(k, false), 2u);
    }
    EXPECT_EQ(host->GetTopPanel(), nullptr);
}

// Typing in the name field repaints it through the shell's table: the window
// shows every character as it comes.
TEST_F(LordWindowsTest, TypedCharactersShowInTheNameField) {
    InstallLordHooks();
    char name[kHoldingNameCapacity];
    uint32_t kind = 0;
    theHoldingNameWindow.Open(kX, kY, name, &kind);
    theTextEntryField.ResetCaret();
    // The field edits the same buffer that the window shows, with no copy between them. Attach
    // comes after Open, which empties the name, and the typed text is still in the buffer once the
    // window is closed.
    theTextEntryField.Attach(reinterpret_cast<uint8_t*>(name), kHoldingNameCapacity);
    BeginTextEntry(1);
    StartTextLog();
    const platform::WindowHandle window = platform::GetMainWindow();
    const std::string typed = "安土";
    // The characters are two bytes long, so the loop steps by two and i is the offset of a lead
    // byte.
    for (size_t i = 0; i < typed.size(); i += 2) {
        // The trail byte must be waiting in the message queue before OnChar gets the lead byte:
        // after that single call the window already has to show the whole character. Posted later,
        // it would be missing from the text checked below.
        platform::PostMessage(window, platform::WM_CHAR, uint8_t(typed[i + 1]), 1);
        theTextEntryField.OnChar(window, uint8_t(typed[i]));
        const PrintedText* shown = LastTextAt(8, 28);
        ASSERT_NE(shown, nullptr) << i;
        EXPECT_EQ(shown->text, typed.substr(0, i + 2));
    }
    StopTextLog();
    EndTextEntry(1);
    theHoldingNameWindow.Close();
    EXPECT_EQ(std::string(name), typed);
}

TEST_F(LordWindowsTest, TheNameCheckRefusesHalfWidthAndTheBlank) {
    char name[kHoldingNameCapacity];
    uint32_t kind = 0;
    theHoldingNameWindow.Open(kX, kY, name, &kind);
    // Refused are, in turn, an empty name, a single byte, a lead byte with no trail byte, and a
    // complete pair that is not allowed. The last has its own notice, which quotes the pair.
    struct Case {
        const char* name;
        const char* notice;  // null: accepted
    } cases[] = {
        {"", "请键入一个字以上。"},
        {"安土城下", nullptr},
        {"安a", "不能使用半角文字。"},
        {"安\xD6", "不能使用半角文字。"},  // a lead byte just before the end
        {"安\xA1\x40", "「\xA1\x40」不能使用。"},
    };
    dialog_script::Start();
    for (const Case& c : cases) {
        // CheckName takes no argument and reads the buffer handed to Open, so writing there stands
        // in for typing.
        std::snprintf(name, sizeof name, "%s", c.name);
        // The list of questions grows over the cases. Counting from here shows that a refusal
        // raises exactly one notice and an accepted name none.
        const size_t before = dialog_script::Questions().size();
        EXPECT_EQ(theHoldingNameWindow.CheckName(), c.notice ? 0 : 1) << c.name;
        const auto& q = dialog_script::Questions();
        ASSERT_EQ(q.size(), before + (c.notice ? 1 : 0)) << c.name;
        if (c.notice != nullptr) {
            EXPECT_EQ(q.back().texts[0], c.notice) << c.name;
        }
    }
    dialog_script::Stop();
    // "确定" on a good name ends the loop with 0.
    std::snprintf(name, sizeof name, "%s", "安土");
    EXPECT_EQ(Run(At(160, 20)), 0);
    theHoldingNameWindow.Close();
}

TEST_F(LordWindowsTest, ReportListsScrollOnlyPastTheirRowsAndSelectNothing) {
    struct Case {
        uint32_t count;
        bool bar;
    };
    // Ten rows fit in the report window and six in the new rank window, so the bar appears with
    // the 11th and the 7th entry.
    for (const Case& c : {Case{10, false}, Case{11, true}}) {
        theMissionReportWindow.Open(kX, kY, c.count, ids, merits);
        EXPECT_EQ(theMissionReportWindow.GetScrollBar() != nullptr, c.bar) << c.count;
        EXPECT_EQ(Run(At(100, 40) + At(100, 60)), -1) << "a row click picks nothing";
        theMissionReportWindow.Close();
    }
    for (const Case& c : {Case{6, false}, Case{7, true}}) {
        theNewRankWindow.Open(kX, kY, c.count, ids);
        EXPECT_EQ(theNewRankWindow.GetScrollBar() != nullptr, c.bar) << c.count;
        EXPECT_EQ(Run(At(100, 40)), -1);
        theNewRankWindow.Close();
    }
    EXPECT_EQ(host->GetTopPanel(), nullptr);
}

TEST_F(LordWindowsTest, AReportRowShowsTheMissionItsResultAndTheMerit) {
    OfficerSetMissionKind(kOfficer, 9);
    OfficerSetMissionResult(kOfficer, 42);
    merits[0] = 321;
    ids[0] = uint16_t(kOfficer);
    // The log has to start before Open: no loop is run in this test, so the texts come from the
    // painting Open does itself.
    StartTextLog();
    theMissionReportWindow.Open(kX, kY, 1, ids, merits);
    const PrintedText* head = LastTextAt(512, 16);
    const PrintedText* name = LastTextAt(16, 36);
    const PrintedText* result = LastTextAt(366, 36);
    const PrintedText* merit = LastTextAt(512, 36);
    ASSERT_TRUE(head && name && result && merit);
    EXPECT_EQ(head->text, "功勋值");
    EXPECT_EQ(name->text, PersonGetFullName(kOfficer));
    // Four bytes are the two digits and the two-byte unit. What follows them in the text is left
    // unchecked.
    EXPECT_EQ(result->text.substr(0, 4), "42匹");
    EXPECT_EQ(merit->text, "   321");
    StopTextLog();
    theMissionReportWindow.Close();
}

TEST_F(LordWindowsTest, MaximumFillsTheRoomLeftAtTheDestination) {
    const uint32_t from = 1, to = 2;
    HoldingSetSoldiers(from, 500);
    HoldingSetSoldiers(to, 59800);
    HoldingSetWarFunds(from, 3000);
    HoldingSetWarFunds(to, 0);
    HoldingSetHorses(from, 0);
    HoldingSetArmyRice(from, 7000);
    HoldingSetArmyRice(to, 9999000);
    HoldingSetGuns(from, 100);
    HoldingSetGuns(to, 100);
    HoldingSetCannons(from, 20);
    HoldingSetCannons(to, 99);
    TransportAmounts amounts;
    theTransportWindow.Open(kX, kY, from, to, &amounts);
    // "最大", then "确定".
    EXPECT_EQ(Run(At(150, 160) + At(230, 160)), 0);
    // An amount is the smaller of the stock at the source and the room at the destination.
    // Soldiers: 60000 - 59800 leaves 200 of the 500. Rice: 10000000 - 9999000 leaves 1000 of the
    // 7000. Funds and guns go whole, there are no horses to send, and 99 cannons leave no room.
    const uint32_t expected[TRANSPORT_GOODS] = {200, 3000, 0, 1000, 100, 0};
    for (uint32_t g = 0; g < TRANSPORT_GOODS; ++g) EXPECT_EQ(amounts.amounts[g], expected[g]) << g;
    // A goods button gives its number.
    EXPECT_EQ(Run(At(40, 116)), 3);
    // Goods numbers stay above 0, which is the result of "确定". The window remains open between the
    // runs, so one Open serves all three loops.
    EXPECT_EQ(Run(At(220, 116)), 6);
    theTransportWindow.Close();
    EXPECT_EQ(host->GetTopPanel(), nullptr);
}

TEST_F(LordWindowsTest, ResultTextsByKind) {
    const uint32_t clan = OfficerGetClan(0);
    uint32_t ours = HOLDING_NONE, theirs = HOLDING_NONE;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (HoldingGetOwnerClan(h) == clan && ours == HOLDING_NONE) ours = h;
        // The validity test keeps a holding without an owner clan from being taken for a foreign
        // one.
        if (ClanIdValid(HoldingGetOwnerClan(h)) && HoldingGetOwnerClan(h) != clan && theirs == HOLDING_NONE) theirs = h;
    }
    ASSERT_NE(ours, HOLDING_NONE);
    ASSERT_NE(theirs, HOLDING_NONE);
    const uint32_t foe = HoldingGetOwnerClan(theirs);
    // The meaning of target depends on the kind: a holding for 4, 12 or 19, a clan for 5, 20 and
    // 21. For 4 and 12 a holding of the wrong side outweighs the result. The amount matters for
    // kind 6, where it is the skill's index: 11 has a name, 12 gives "无". Pairs such as 2499 and
    // 2500, or 16 and 17, sit on either side of a threshold.
    struct Case {
        uint32_t kind, target, result, amount;
        std::string text;
    } cases[] = {
        {1, 0, 0, 0, "调查完毕"},
        {3, 0, 0xFFFF, 0, "失败"},
        {4, ours, 6, 0, "不可能完成"},
        {4, theirs, 2, 0, "得到极少情报"},
        {4, theirs, 3, 0, "得到一些情报"},
        {4, theirs, 6, 0, "得到详细情报"},
        {5, foe, 0, 0, "失败"},
        {5, foe, 4, 0, "稍有打击"},
        {6, 0, 0, 0, "没有效果"},
        {6, 0, 1, 11, std::string(SkillNames[11]) + "技能上升"},
        {6, 0, 1, 12, "无"},
        {7, 0, 300, 0, "300石"},
        {11, 0, 3, 0, "3门"},
        {12, theirs, 5, 0, "不可能完成"},
        {12, ours, 0, 0, "没有成果"},
        {12, ours, 5, 0, "上升5千石"},
        {17, ours, 2, 0, "民众支持率上升2"},
        {18, ours, 0, 0, "失败"},
        {19, theirs, 2499, 0, "轻微打击"},
        {19, theirs, 2500, 0, "稍有打击"},
        {19, theirs, 5001, 0, "极大打击"},
        {20, foe, 16, 0, "得到一些情报"},
        {20, foe, 17, 0, "得到详细情报"},
        {21, foe, 1, 0, "成功"},
        {24, 0, 7, 0, "贡献度7上升"},
        {26, 0, 0, 0, "没有成果"},
        {26, 0, 80, 0, "80人"},
        {27, ours, 9, 0, "训练度9上升"},
        {33, theirs, 1, 0, "成功"},
        {33, ours, 0xFFFF, 0, "不可能完成"},
        {30, 0, 1, 0, "无"},
    };
    for (const Case& c : cases) {
        // The text is made from the result and amount stored on the officer, with kind and target
        // passed in, so he needs no mission kind of his own here.
        OfficerSetMissionResult(kOfficer, c.result);
        OfficerSetMissionAmount(kOfficer, c.amount);
        EXPECT_EQ(MissionResultText(kOfficer, c.kind, c.target), c.text) << c.kind << " " << c.result;
    }
    // Kind 33 failed at a foreign castle: its lord is the clan head or not.
    OfficerSetMissionResult(kOfficer, 0xFFFF);
    const uint32_t lord = HoldingGetLord(theirs);
    HoldingSetLord(theirs, ClanGetHead(foe));
    EXPECT_STREQ(MissionResultText(kOfficer, 33, theirs), "城主不在");
    // Person 7 serves as lord unless he is the clan's head, then 8 does, so the lord surely
    // differs from the head.
    HoldingSetLord(theirs, ClanGetHead(foe) == 7 ? 8 : 7);
    EXPECT_STREQ(MissionResultText(kOfficer, 33, theirs), "失败");
    HoldingSetLord(theirs, lord);
}

}  // namespace
