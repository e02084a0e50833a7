// Script pieces of the days a player passes where he lives: nights at the
// inn, rests in his castle (many days at once or single nights), money
// drawn from his treasury; the pages the days bring ended by Escape or
// captured as they come.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/play/free_game_script.h"
#include "tools/datakit/fixtures/save_image.h"
#include "tools/datakit/layouts.h"

namespace rest {

// Escape, `count` times, `every` ms apart: it ends a page (or answers no
// to a question).
inline std::string Escapes(int count, int every) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "wait " + std::to_string(every) + "\nkey 0x1B\n";
    return s;
}
// Captures as PREFIXnnnn.png from `first` on, each followed by Escape.
inline std::string CapturedEscapes(const std::string& prefix, int first, int count, int every) {
    std::string s;
    char name[16];
    for (int i = first; i < first + count; ++i) {
        std::snprintf(name, sizeof name, "%04d", i);
        s += "wait " + std::to_string(every) + "\ncapture " + prefix + name + ".png\nkey 0x1B\n";
    }
    return s;
}

// The digits of a number typed on a number pad.
inline std::string TypedNumber(int n) {
    std::string s;
    for (const char digit : std::to_string(n)) s += "key " + std::to_string(int(digit)) + "\nwait 200\n";
    return s;
}

// The town's samurai residences, where his own house stands.
inline const std::string kToTheResidences = free_game::TownButton("武家宅邸");
// Out of a house by the leave mark beside its master until the town's
// buttons are back, and past the pages the town shows on the way in.
inline const std::string kOutOfTheHouse =
    free_game::ClickUntil(88, 20, "旅馆", free_game::kTownButtons) + free_game::PastTheStoryPages();
// His own house: the wife's face clicked for her menu, "休息", yes; then
// "到会议开始为止" (days 0) or "指定天数" and the days typed; the days'
// pages captured as PREFIXnnnn.png (`pages` of them, each ended by
// Escape); out by the leave mark.
inline std::string HouseRest(int days, const std::string& prefix, int pages) {
    using namespace free_game;
    std::string s = kToTheResidences + ClickOn("自宅", kAnywhere, 2000) +
                    ClickUntil(43, 32, "休息", kAnywhere, 10, 1500) + ClickOn("休息", kAnywhere, 1500) +
                    Key("0x0D", 1500);
    if (days == 0)
        s += ClickOn("到会议开始为止", kAnywhere, 1500) + Key("0x0D", 1500);
    else
        s += ClickOn("指定天数", kAnywhere, 1500) + "seek 0x0D 1500 5" + WaitText("归零", kAnywhere) +
             ClickOn("归零", kAnywhere, 300) + TypedNumber(days) + ClickOn("确定", kAnywhere) + Key("0x0D", 800);
    return s + CapturedEscapes(prefix, 0, pages, 1500) + kOutOfTheHouse;
}

// From the town: the inn's button, past the keeper's greeting.
inline std::string ToTheInn() {
    using namespace free_game;
    return TownButton("旅馆") + Click(320, 420, false, 1000);
}
// In the inn: the keeper asked for a room (his face clicked until he names
// the price, which ends the pages still open), the nights typed on the
// number pad, "确定", yes.
inline constexpr free_game::Where kNumberPad{200, 160, 240, 160};
inline std::string TakeARoom(int nights) {
    using namespace free_game;
    std::string s =
        ClickUntil(43, 32, "一晚", kMessageWindow, 120, 800) + Key("0x0D", 800) + AwaitText("多少天", kNumberPad);
    return s + TypedNumber(nights) + ClickOn("确定", kNumberPad) + Key("0x0D", 800);
}
// Out of the inn by its leave mark until the town's buttons are back, and
// past the story's pages the town shows.
inline const std::string kOutOfTheInn = free_game::BackToTown(200, 20) + free_game::PastTheStoryPages();
// Single nights from the town, each a room for one night whose pages all
// come while the game waits for them: each captured as PREFIXnnnn.png
// (`perNight` a night, in order) and ended by Escape; out again.
inline std::string InnNights(int nights, const std::string& prefix = "night", int perNight = 6) {
    std::string s = ToTheInn();
    for (int n = 0; n < nights; ++n) s += TakeARoom(1) + CapturedEscapes(prefix, n * perNight, perNight, 600);
    return s + kOutOfTheInn;
}

// A castle lord lives in his castle: the town's "城", the servant's
// greeting ended by the clicks on the wife's face that open her menu.
inline std::string ToTheCastle() {
    using namespace free_game;
    return TownButton("城", 3000) + ClickUntil(43, 32, "休息", kAnywhere, 10, 1500);
}
// Out of the castle by its leave mark until the town's buttons are back,
// and past the story's pages the town shows.
inline const std::string kOutOfTheCastle =
    free_game::ClickUntil(160, 20, "旅馆", free_game::kTownButtons, 120) + free_game::PastTheStoryPages();
// The most days she lets him rest at once: up to five days before his duty
// when he has one.
inline int MostRestDays(const datakit::SaveTables& s) {
    const uint32_t countdown = s.game.Get(0, datakit::game_state::kDutyCountdown);
    return countdown == 255 ? 250 : countdown > 5 ? int(countdown) - 5 : 0;
}
// Long rests in the castle, `days` in all, at most `most` at once, each
// from the town and back: her
// "休息", "指定天数", the pad cleared and the days typed, "确定", yes. A key
// between the days' pages asks whether to stop and Escape answers no, so
// the rest runs its days; the Escapes left over fall on the quiet room. A
// page may take a key meant for the question, so the pages are not all
// seen: what matters is read from the world afterwards.
inline std::string CastleRest(int days, int most) {
    using namespace free_game;
    std::string s;
    while (days > 0 && most > 0) {
        const int now = std::min(days, most);
        days -= now;
        s += ToTheCastle() + ClickOn("休息", kAnywhere, 1500) + ClickOn("指定天数", kAnywhere, 1500) +
             "seek 0x0D 1500 5" + WaitText("归零", kAnywhere) + ClickOn("归零", kAnywhere, 300);
        s += TypedNumber(now) + ClickOn("确定", kAnywhere) + Key("0x0D", 800) + Escapes(now / 2 + 30, 1500) +
             kOutOfTheCastle;
    }
    return s;
}
// Money from the treasury, where his stipend goes, into the purse, at home
// among the samurai residences: "武家宅邸", "自宅", the wife's face clicked
// for her menu, "金库", "支出", her pages to the number pad, "最大",
// "确定"; out by the leave mark beside her face.
inline std::string FromTheTreasury() {
    using namespace free_game;
    return TownButton("武家宅邸") + ClickOn("自宅", kAnywhere, 2000) + ClickUntil(43, 32, "金库", kAnywhere, 10, 1500) +
           ClickOn("金库", kAnywhere, 1500) + ClickOn("支出", kAnywhere, 1500) +
           PagesUntil("最大", 6, 1500, kAnywhere) + ClickOn("最大", kAnywhere, 300) + ClickOn("确定", kAnywhere) +
           ClickUntil(88, 20, "旅馆", kTownButtons) + PastTheStoryPages();
}
// Single nights in the castle ("只一个晚上"), whose pages all come while
// the game waits for them: each captured as PREFIXnnnn.png (`perNight` a
// night, in order) and ended by Escape; out again.
inline std::string CastleNights(int nights, const std::string& prefix = "night", int perNight = 8) {
    using namespace free_game;
    std::string s = ToTheCastle();
    for (int n = 0; n < nights; ++n) {
        if (n > 0) s += ClickUntil(43, 32, "休息", kAnywhere, 10, 1500);
        s += ClickOn("休息", kAnywhere, 1500) + ClickOn("只一个晚上", kAnywhere, 600) +
             CapturedEscapes(prefix, n * perNight, perNight, 600);
    }
    return s + kOutOfTheCastle;
}

// While the days of a stay or a wait pass: their pages ended by Escape
// until the text is drawn in `where`. A key between the pages asks
// whether to end the stay; Escape answers no, so the stay goes on.
inline std::string StayUntilDrawn(const std::string& gbk, free_game::Where where = free_game::kMessageWindow,
                                  int most = 420) {
    return "seek 0x1B 1500 " + std::to_string(most) + free_game::WaitText(gbk, where);
}
// The stay broken off: the page on the screen ended, the next key asks
// whether to end the stay; yes is the box's mark under the pointer. The
// morning's pages passed.
inline std::string EndTheStay() {
    using namespace free_game;
    return "seek 0x0D 100 200" + WaitText("要结束住宿吗？", kMessageWindow) + "wait 800\n" + ClickAgain(1500) +
           PastTheStoryPages();
}
// On the map, "在那里待命" for `days` days (at most 250): yes, the pad
// cleared and the days typed, "确定"; the days' pages ended by Escape until
// the date `then` (as the status bar's corner shows it, "1580  10   3") is
// drawn.
inline constexpr free_game::Where kMapButtons{0, 0, 120, 72};
inline constexpr free_game::Where kDateCorner{336, 0, 40, 12};
inline std::string WaitOnTheMap(int days, const std::string& then) {
    using namespace free_game;
    std::string s = ClickOn("在那里待命", kMapButtons, 1500) + Key("0x0D", 1500) + ClickOn("归零", kAnywhere, 300);
    for (const char digit : std::to_string(days)) s += "key " + std::to_string(int(digit)) + "\nwait 200\n";
    return s + ClickOn("确定", kAnywhere, 1500) + StayUntilDrawn(then, kDateCorner, days * 4 + 20) +
           PastTheStoryPages();
}

}  // namespace rest
