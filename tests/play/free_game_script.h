// Script pieces of the whole-game sessions: clicks and keys, a new free game
// from the title, saves from the right button's menu and the way out, the
// opening view of the map and a town in it.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "tests/play/drawn_text.h"
#include "tests/play/play_session.h"
#include "tools/datakit/country.h"
#include "tools/datakit/world_gen.h"

namespace free_game {

inline constexpr size_t kSaveSize = 32398;
inline constexpr size_t kGameState = 15;
inline constexpr size_t kArmies = 15120;
inline constexpr int kStartX = datakit::kStartXMode1, kStartY = datakit::kStartYMode1;  // army 0 at the start
inline constexpr int kViewX = kStartX - 20, kViewY = kStartY - 15;

inline std::vector<uint8_t> ReadSave(const PlaySession& session, int slot) {
    std::ifstream in(session.Dir() / ("R8SAVE_" + std::to_string(slot) + ".DAT"), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string Click(int x, int y, bool right = false, int after = 800) {
    const std::string r = right ? " right" : "";
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 300\npress " + std::to_string(x) + " " +
           std::to_string(y) + r + "\nwait 50\nrelease" + r + "\nwait " + std::to_string(after) + "\n";
}
inline std::string Key(const char* code, int wait = 500) {
    return std::string("key ") + code + "\nwait " + std::to_string(wait) + "\n";
}

// Where the script's waits look for a text; `width` 0 is the whole window.
struct Where {
    int x = 0, y = 0, width = 0, height = 0;
};
inline constexpr Where kAnywhere{};
inline constexpr Where kMessageWindow{156, 372, 330, 90};  // the message window's text box
inline constexpr Where kTownButtons{0, 0, 90, 264};        // the town's buttons down its left side

// The quoted text of a script's wait, " in X Y W H" before it when the area is given.
inline std::string WaitText(const std::string& gbk, Where where) {
    std::string area;
    if (where.width > 0)
        area = " in " + std::to_string(where.x) + " " + std::to_string(where.y) + " " + std::to_string(where.width) +
               " " + std::to_string(where.height);
    return area + " \"" + platform::detail::GbkToUtf8(gbk) + "\"\n";
}
// Waits until the text (GBK) is drawn, at most `within` ms; a text that
// never comes ends the run with a line naming it.
inline std::string AwaitText(const std::string& gbk, Where where = kAnywhere, int within = 60000) {
    return "await " + std::to_string(within) + WaitText(gbk, where);
}
// Ends pages with Return, each given `every` ms, until the text is drawn
// in the message window (none when it is there already); at most `most`
// pages. The page with the text stays.
inline std::string PagesUntil(const std::string& gbk, int most = 60, int every = 800, Where where = kMessageWindow) {
    return "seek 0x0D " + std::to_string(every) + " " + std::to_string(most) + WaitText(gbk, where);
}
// Clicks the middle of the text (a menu row by its label, a button by its
// caption) once it is drawn.
inline std::string ClickOn(const std::string& gbk, Where where = kAnywhere, int after = 800, bool right = false) {
    const std::string r = right ? " right" : "";
    return "aim 10000" + WaitText(gbk, where) + "wait 300\npress" + r + "\nwait 50\nrelease" + r + "\nwait " +
           std::to_string(after) + "\n";
}
// Clicks a place (a leave mark, a face) until the text is drawn, each click
// given `every` ms: the pages still open are ended by the same clicks (a
// question takes its first answer), at most `most` clicks.
inline std::string ClickUntil(int x, int y, const std::string& gbk, Where where = kAnywhere, int most = 30,
                              int every = 1500) {
    return "seek click " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(every) + " " +
           std::to_string(most) + WaitText(gbk, where);
}
// A click where the cursor stands (where the last ClickOn put it).
inline std::string ClickAgain(int after = 800) {
    return "press\nwait 50\nrelease\nwait " + std::to_string(after) + "\n";
}
// The town's button of that caption ("旅馆", "马市", "出城", ...).
inline std::string TownButton(const std::string& gbk, int after = 1500) { return ClickOn(gbk, kTownButtons, after); }
// Out of a place by its mark at (x, y) until the town's buttons are back.
inline std::string BackToTown(int x, int y) { return ClickUntil(x, y, "旅馆", kTownButtons); }
// The opening movie skipped and the title left: the game menu.
inline const std::string kToGameMenu = "wait 1000\nkey 0x20\nwait 1500\nkey 0x0D\n" + AwaitText("新游戏");
inline const std::string kToNewGame = kToGameMenu + ClickOn("新游戏");
inline const std::string kYes = Key("0x0D", 1500);
inline const std::string kDown = "key 0x28\nwait 100\n";
// Pages ended by Return until the question is asked in the message window, and Return to it: yes.
inline std::string YesTo(const std::string& gbk, int after = 1500) { return PagesUntil(gbk) + Key("0x0D", after); }
// Pages ended by Return until the text is in the message window, and its page ended too.
inline std::string PastPage(const std::string& gbk, int after = 1500) { return YesTo(gbk, after); }
// The new game's scenario (0 historical, 1 free) by its picture below the caption, which is drawn
// too large for the waits to read; yes.
inline std::string ChooseScenario(int scenario) {
    return AwaitText("请选择剧本。", kMessageWindow) + Click(scenario == 0 ? 170 : 470, 200) +
           YesTo("要开始这个剧本吗？");
}
// The character type by its row ("智将型", "英雄型", "迷糊型"), yes.
inline std::string ChooseType(const std::string& gbk) {
    return AwaitText("请选择主角的类型。", kMessageWindow) + ClickOn(gbk) + YesTo("要选择这个类型吗？", 2500);
}
// The name window's fields by their labels "姓" and "名", each name typed
// (UTF-8) and entered; its "决　定" by its first character, yes.
inline constexpr Where kNameWindow{180, 276, 300, 70};
inline std::string EnterName(const std::string& family, const std::string& given) {
    return AwaitText("请输入主角的名字。", kMessageWindow) + ClickOn("姓", kNameWindow) + "text " + family + "\n" +
           Key("0x0D", 800) + ClickOn("名", kNameWindow) + "text " + given + "\n" + Key("0x0D", 800) +
           ClickOn("决", kNameWindow) + YesTo("用这个名字开始吗？");
}
// In the inn: the keeper's face (a picture, at the top left) clicked until
// he names the price, which ends the pages still open; past it, the number
// pad waited for, one night typed and entered, yes to the sum, past his
// "this way": the night passes. The pages the day shows are left to what
// comes next.
inline std::string InnNight() {
    constexpr Where pad{200, 160, 240, 160};
    return ClickUntil(43, 32, "一晚", kMessageWindow, 120, 800) + Key("0x0D", 800) + AwaitText("多少天", pad) +
           "key 0x31\nwait 200\n" + Key("0x0D", 800) + Key("0x0D", 800) + Key("0x0D", 1500);
}
// The council's list of the missions ("买军马" finds the row of "购买军马").
inline constexpr Where kMissionList{100, 60, 420, 140};
// The question's page ended, the first row of the council's list of the missions.
inline const std::string kFirstMission = Key("0x0D", 800) + ClickOn("买军马", kMissionList, 1500);
// On the map: "指定目标", the list by the mission ("任务别"), the row of
// the holding (its name as the list shows it): the question to go there.
inline std::string TheMissionsTarget(const std::string& gbk) {
    return ClickOn("指定目标") + ClickOn("任务别") + ClickOn(gbk, Where{150, 140, 300, 200});
}
// The save list's rows (where their texts begin).
inline constexpr Where kSaveRows{60, 124, 330, 210};
// From the game menu: "读取进度", the save list's row that shows the text
// (its chapter), yes.
inline std::string LoadRow(const std::string& gbk) {
    return ClickOn("读取进度") + ClickOn(gbk, kSaveRows) + YesTo("要读取这个存档吗？", 3000);
}
// The free story's opening on the map: its movie to the chapter's title,
// then its pages to the warrior's own words.
inline const std::string kStoryOpening = AwaitText("第一章", kMessageWindow) + PastPage("（空有一身本事", 2500);
// The second scenario, yes; the family and given names (UTF-8) typed in the
// name window, yes; "英雄型", yes; the story's opening.
inline std::string StartFreeGame(const std::string& family, const std::string& given) {
    return kToNewGame + ChooseScenario(1) + EnterName(family, given) + ChooseType("英雄型") + kStoryOpening;
}
// The same as "织田" "信长".
inline std::string StartFreeGame() {
    return StartFreeGame(reinterpret_cast<const char*>(u8"织田"), reinterpret_cast<const char*>(u8"信长"));
}
// The right button's general menu at (x, y), "记录", "保存", the slot, yes, past the notice, out again.
inline std::string SaveTo(int slot, int x = 300, int y = 300) {
    return Click(x, y, true) + kDown + Key("0x0D") + Key("0x0D", 800) + Click(160, 140 + 20 * slot) + kYes +
           Key("0x0D", 800) + Click(x, y, true) + Key("0x1B") + Key("0x1B", 1500);
}
// The right button's general menu at (x, y), "记录", "保存": the save list
// captured as `file`, its "取消", out again.
inline std::string CaptureSaveList(const std::string& file, int x = 300, int y = 300) {
    return Click(x, y, true) + kDown + Key("0x0D") + Key("0x0D", 800) + "capture " + file + "\n" +
           Click(540, 347, false, 800) + Key("0x1B") + Key("0x1B", 1500);
}
// True when the save list's row of the slot shows the text (the chapter's
// "第N章" and title, or the name) in its columns.
inline bool RowShows(const Rgb& list, int slot, const std::string& text) {
    return TextDrawnIn(list, text, 60, 124 + 20 * slot, 330, 16);
}
// In a town just entered or on the map just reached: the story's pages
// shown there (as many as it has, up to eight) ended by the F12 key, which
// neither the town view nor the map heeds.
inline std::string PastTheStoryPages() {
    std::string keys;
    for (int i = 0; i < 8; ++i) keys += Key("0x7B", 400);
    return keys + "wait 1000\n";
}
inline const std::string kQuitToGameMenu =
    Click(300, 300, true) + kDown + kDown + kDown + Key("0x0D", 800) + Key("0x0D", 2500);
inline const std::string kEndProgram = kDown + kDown + kDown + Key("0x0D", 1000);

// The screen centre of a map cell in the opening view.
inline int PixelX(int x) { return (x - kViewX) * 16 + 8; }
inline int PixelY(int y) { return (y - kViewY) * 16 + 8; }

inline bool IsTown(uint32_t h) { return datakit::PlanOfHolding(h).kind == 2; }

// The town (or the holding that `fits`) nearest the start (but not next to
// it) in the opening view, away from the command buttons and the icons;
// kCountryHoldings when none.
inline uint32_t TownInView(bool (*fits)(uint32_t holding) = IsTown) {
    const datakit::Country& country = datakit::CountryOf(datakit::kDefaultSeed);
    uint32_t town = datakit::kCountryHoldings;
    int best = 1 << 30;
    for (uint32_t h = 0; h < datakit::kCountryHoldings; ++h) {
        if (!fits(h)) continue;
        const int x = country.holding_x[h], y = country.holding_y[h];
        const int px = PixelX(x), py = PixelY(y);
        if (px < 16 || px > 600 || py < 16 || py > 440 || (px < 136 && py < 88) || (px >= 280 && py < 64)) continue;
        const int d = std::abs(x - kStartX) + std::abs(y - kStartY);
        if (d > 2 && d < best) {
            best = d;
            town = h;
        }
    }
    return town;
}

}  // namespace free_game
