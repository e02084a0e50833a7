/*
 * Builds the report on the mission of officer 0, the player, and shows it in a modal window.
 * ShowMissionProgress checks that a mission is running and hands its kind to the window. The kind
 * stays fixed while the window is open, but DrawBody reads target, days left and result again at
 * each paint. The text functions return either a literal or the caller's buffer, so a returned
 * text must be printed before that buffer is used again.
 */
#include "info/mission_progress.h"

#include "engine/format.h"
#include "info/info_services.h"
#include "info/info_text.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/queries.h"

MissionProgressWindow theMissionProgressWindow;

namespace {

constexpr uint32_t kPlayer = 0;
// From this many days up the mission counts as having no time limit.
constexpr uint32_t kUnlimitedDays = 13680;
constexpr uint32_t kNoSpeaker = 0xFFFF;
constexpr uint32_t kNoMission = 504;
constexpr const char* kNothing = "无成果";

// The holdings of a list that are castles, temples or manors not friendly
// to the player's clan.
uint32_t HostileLeft(const uint16_t* list, uint32_t n) {
    // Towns and holdings friendly to the player's clan are passed over. An empty list gives 0,
    // which MissionResultText reports as a successful attack.
    const uint32_t clan = OfficerGetClan(kPlayer);
    uint32_t left = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (HoldingGetKind(list[i]) != HOLDING_TOWN && !HoldingIsFriendlyTo(list[i], clan)) ++left;
    return left;
}

// The sum of the three intel levels of a holding. MissionResultText takes 6 as full knowledge of
// one holding, and 6 × n for a clan with n holdings.
uint32_t Knowledge(uint32_t h) {
    return HoldingGetIntelTown(h) + HoldingGetIntelGarrison(h) + HoldingGetIntelStores(h);
}

// The bounds are inclusive and must rise from a to c. With 5, 10, 15 a result of 5 gives words[0],
// 6 gives words[1] and 16 gives words[3].
const char* ByDegree(uint32_t r, uint32_t a, uint32_t b, uint32_t c, const char* const words[4]) {
    return words[r <= a ? 0 : r <= b ? 1 : r <= c ? 2 : 3];
}

// Hands back the buffer it was given, so that a case can format and return in one expression.
template <typename... Args>
const char* Line(char* line, int size, const char* format, const Args&... args) {
    FormatText(line, size_t(size), format, args...);
    return line;
}

}  // namespace

const char* MissionProgressDaysText(uint32_t days, char* line, int size) {
    if (days == 0) return "期限超出";
    if (days == 1) return "期限截止日";
    // The last day itself is stored as 1, so one is taken off: 2 prints as 1 and 13,679 prints as
    // 13,678.
    if (days < kUnlimitedDays) return Line(line, size, "%4d天", int(days - 1));
    return "无期限";
}

// What t refers to depends on the kind: a province, a holding, a region or a clan. Most kinds
// judge success by r alone, but some ignore it and look at the world or at the player's two
// mission values instead.
const char* MissionResultText(uint32_t kind, uint32_t t, uint32_t d, uint32_t r, char* line, int size) {
    const int32_t m0 = PlayerStateGetMissionValue(0);
    const int32_t m1 = PlayerStateGetMissionValue(1);
    static const char* const kHarm[4] = {"造成一点损失。", "造成某种程度的损失。", "造成很大损失。", "造成极大损失。"};
    static const char* const kSabotage[4] = {"造成了一点损失。", "造成了某种程度的损失。", "造成了很大损失。",
                                             "造成了极大损失。"};
    // The queries below are given no capacity, so the array has to hold every holding there is.
    uint16_t list[HOLDING_COUNT + 1];
    switch (kind) {
    case MISSION_SURVEY_RICE:
        return ProvinceGetRicePriceIntel(t) != 0 ? "调查结束" : kNothing;
    case MISSION_SURVEY_HORSES:
        return ProvinceGetHorsePriceIntel(t) != 0 ? "调查结束" : kNothing;
    case MISSION_FIND_TALENT:
        return m1 != 0 ? Line(line, size, "发现%u名浪人。", uint32_t(m1)) : kNothing;
    case MISSION_SCOUT_HOLDING:
        // Without a running intel timer the stored levels do not count, whatever they are.
        if (HoldingGetIntelTimer(t) == 0) return kNothing;
        // With town and garrison both at 2, a sum of 6 means that the stores are at 2 as well.
        return Knowledge(t) == 6 && HoldingGetIntelTown(t) == 2 && HoldingGetIntelGarrison(t) == 2
                   ? "详细调查所有情报。"
                   : "调查了一定程度的情报。";
    case MISSION_LURE_PEOPLE:
        return r != 0 ? ByDegree(r, 5, 10, 15, kHarm) : kNothing;
    case MISSION_STUDY:
        return "修习中";
    // The two mission values swap roles between buying and selling. A purchase reports value 1 in
    // 石 and a sale reports value 0 in 贯, while DrawBody shows the other one as what is left.
    case MISSION_BUY_RICE:
        return m1 != 0 ? Line(line, size, "购买了%u石", uint32_t(m1)) : kNothing;
    case MISSION_SELL_RICE:
        return m0 != 0 ? Line(line, size, "以%u贯卖出。", uint32_t(m0)) : kNothing;
    case MISSION_BUY_HORSES:
        return r != 0 ? Line(line, size, "购买了%u匹", r) : kNothing;
    case MISSION_BUY_GUNS:
        return r != 0 ? Line(line, size, "购买了%u支。", r) : kNothing;
    case MISSION_BUY_CANNONS:
        return r != 0 ? Line(line, size, "购买了%u门。", r) : kNothing;
    case MISSION_FARMING:
        // The result is kept in thousands of 石: r = 3 prints as 3000.
        return r != 0 ? Line(line, size, "收成提高了%u石。", 1000 * r) : kNothing;
    case MISSION_COMMERCE:
        return r != 0 ? Line(line, size, "商业提高了%u。", r) : kNothing;
    case MISSION_MINING:
        return r != 0 ? Line(line, size, "矿山提高了%u。", r) : kNothing;
    case MISSION_WALLS:
        return r != 0 ? Line(line, size, "防御度提高了%u", r) : kNothing;
    case MISSION_GUARD_DUTY:
        return r != 0 ? "筑城完毕" : kNothing;
    case MISSION_PUBLIC_ORDER:
        return r != 0 ? Line(line, size, "民众支持率提高了%u", r) : kNothing;
    case MISSION_LAND_SURVEY:
        return r != 0 ? Line(line, size, "发现了%u石田地。", 1000 * r) : kNothing;
    case MISSION_SABOTAGE:
        return r != 0 ? ByDegree(r, 1500, 3000, 4500, kSabotage) : kNothing;
    case MISSION_SURVEY_CLAN: {
        const uint32_t n = QueryHoldingsOfClan(0, t, nullptr, list);
        uint32_t s = 0;
        for (uint32_t i = 0; i < n; ++i)
            if (HoldingGetIntelTimer(list[i]) != 0) s += Knowledge(list[i]);
        // Tested before the sum, because a clan without holdings also has a sum of 0 and would
        // otherwise read as a mission without result.
        if (n == 0) return "任务不可能完成。";
        if (s == 0) return kNothing;
        // The steps are averages of 2, 4 and 6 points per holding. With n = 3, a sum of 1 to 5 is
        // a little, 6 to 11 some, 12 to 17 much, and 18 full knowledge.
        if (s < 2 * n) return "调查了一点情报。";
        if (s < 4 * n) return "调查了一些情报。";
        if (s < 6 * n) return "调查了很多情报。";
        return "详细调查了所有城。";
    }
    case MISSION_DIPLOMACY:
        return r != 0 ? "外交成功了。" : kNothing;
    case MISSION_COURT_GIFT:
        return "";
    case MISSION_ESCORT_ENVOY:
        return r != 0 ? "使者出使成功。" : kNothing;
    case MISSION_COURT_WORK:
        return r != 0 ? Line(line, size, "朝廷贡献度提高了%u。", r) : kNothing;
    case MISSION_WIN_OFFICERS:
        // For this kind value 1 holds a person id, not an amount.
        return r != 0 ? Line(line, size, "拉拢%s成功了。", PersonGetFullName(uint32_t(m1))) : kNothing;
    case MISSION_CONSCRIPTION:
        return r != 0 ? Line(line, size, "雇用了%u名士兵。", r) : kNothing;
    case MISSION_TRAINING:
        return r != 0 ? Line(line, size, "训练度提高了%u。", r) : kNothing;
    case ORDER_STAND_BY:
        // A stand-by order keeps 0xFFFF days over a stale first value: no
        // days kept yet.
        if (d == 0) return "被任命期间守住了。";
        // Compared as 64-bit signed numbers, so that a negative first value is not taken for a
        // huge unsigned one. Past this test m0 is larger than d and the subtraction below cannot
        // wrap: m0 = 30 with d = 12 gives 18 days.
        if (int64_t(d) >= int64_t(m0)) return "开始守备城池。";
        return Line(line, size, "守了%u天城池。", uint32_t(m0) - d);
    case ORDER_TAKE_HOLDING:
        return r != 0 ? "攻击成功了。" : kNothing;
    case ORDER_TAKE_PROVINCE:
    case ORDER_TAKE_REGION:
    case ORDER_DESTROY_CLAN: {
        const uint32_t flags = HQ_CASTLE | HQ_TEMPLE | HQ_MANOR;
        // The target is a province, region or clan id according to the order, so each order needs
        // its own query. Success is read from who holds the places now, and r plays no part.
        const uint32_t n = kind == ORDER_TAKE_PROVINCE ? QueryHoldingsInProvince(flags, t, nullptr, list)
                           : kind == ORDER_TAKE_REGION ? QueryHoldingsInRegion(flags, t, nullptr, list)
                                                       : QueryHoldingsOfClan(flags, t, nullptr, list);
        const uint32_t left = HostileLeft(list, n);
        if (left == 0) return "攻击成功了。";
        return Line(line, size, kind == ORDER_DESTROY_CLAN ? "攻击中(剩余城数%u）" : "攻击中（剩余城数%u）", left);
    }
    case MISSION_GUARD_HOLDING:
        return r != 0 ? "购买了米。" : kNothing;
    case MISSION_WIN_LORD:
        return r != 0 ? "行使计谋成功了。" : kNothing;
    case MISSION_RAISE_FUNDS:
        return r != 0 ? "拉拢鹭沢九兵卫成功了。" : kNothing;
    case MISSION_TOUR_DOMAIN:
        // Results 1 and 2 are put into the text as they are, while 3 has a text of its own without
        // a number.
        if (r == 1 || r == 2) return Line(line, size, "对苍岭三骑的%y人使了计谋。", r);
        if (r == 3) return "对苍岭三骑使了计谋。";
        return kNothing;
    default:
        return kNothing;
    }
}

void MissionProgressWindow::Open(int x, int y, uint32_t kind) {
    // Set before the window opens, since DrawBody takes the kind from here.
    kind_ = kind;
    OpenWithCancel(x, y, 272, 184, {200, 152});
}

// The background picture comes first because it would cover the text. The one line buffer serves
// days, budget and result in turn, so each is printed before the next is formatted.
void MissionProgressWindow::DrawBody() {
    const uint32_t k = kind_;
    const uint32_t t = OfficerGetMissionTarget(kPlayer);
    const uint32_t d = OfficerGetMissionDaysLeft(kPlayer);
    char line[96];
    BeginUpdate();
    thePictureStore.Draw(214, 0, 0, 0, *this);
    SetStyle(4, 100, 17);
    PrintText(*this, 8, 8, "接受的任务");
    PrintText(*this, 8, 56, "任务对象    剩余天数");
    PrintText(*this, 8, 104, "任务成果");
    SetStyle(4, 10, 17);
    PrintText(*this, 8, 28, MissionKindGetName(k));
    PrintText(*this, 104, 76, MissionProgressDaysText(d, line, sizeof line));
    if (MissionKindHasBudget(k)) {
        SetStyle(4, 100, 17);
        PrintText(*this, 184, 56, k == MISSION_SELL_RICE ? "剩余军粮" : "剩余资金");
        SetStyle(4, 10, 17);
        // When selling rice the budget is the rice still to be sold, value 1. For other kinds with
        // a budget it is the money in value 0.
        if (k == MISSION_SELL_RICE)
            FormatText(line, "%7lu石", uint32_t(PlayerStateGetMissionValue(1)));
        else
            FormatText(line, "%7lu贯", uint32_t(PlayerStateGetMissionValue(0)));
        PrintText(*this, 184, 76, line);
    }
    PrintText(*this, 8, 76, MissionKindGetTargetName(k, t));
    PrintText(*this, 8, 124, MissionResultText(k, t, d, OfficerGetMissionResult(kPlayer), line, sizeof line));
    EndUpdate();
}

void ShowMissionProgress() {
    SetHelpSubContext(5036);
    const uint32_t kind = OfficerGetMissionKind(kPlayer);
    // A kind at or above MISSION_KIND_COUNT means that the player has no mission, and a message
    // takes the place of the window. Both branches reach the last line, which sets the help
    // context to 5001.
    if (kind < MISSION_KIND_COUNT) {
        theMissionProgressWindow.Open(184, 128, kind);
        RunModal(platform::GetMainWindow());
        theMissionProgressWindow.Close();
    } else {
        ShowMessage(kNoSpeaker, kNoMission);
    }
    SetHelpSubContext(5001);
}
