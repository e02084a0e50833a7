/*
 * Turns finished missions into changes in the world, spoken lines and merit.
 * ReportSubordinateMissions gathers the retainers who are due at the visited castle, evaluates
 * each one once, shows the results and then clears the missions. EvaluateSubordinateMission
 * applies the effects whether or not it speaks, and collects planned and achieved amounts in an
 * Evaluation from which the merit is worked out. The castle in theAudience.holding receives the
 * goods and soldiers and is the centre from which clan intelligence spreads.
 */
#include "lord/retainer_reports.h"

#include <algorithm>

#include "engine/random.h"
#include "lord/castle_scene.h"
#include "lord/lord_windows.h"
#include "shell/message_window.h"
#include "shell/sound.h"
#include "shell/yes_no_box.h"
#include "simulation/persons_step.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"
#include "world/report_rules.h"

namespace {

// The player is officer 0, which is why the search for due officers starts at 1.
constexpr uint32_t kPlayer = 0;
constexpr uint32_t kFixedMerit = 30;
constexpr uint32_t kSkillEffect = 12;
constexpr uint32_t kSkillLevelLines = 1128;
constexpr uint32_t kTrainedSkills[8] = {0, 2, 4, 5, 6, 7, 8, 9};
constexpr int kReportX = 24;
constexpr int kReportY = 16;

// Squaring makes one outstanding ability count for more than several middling ones: 8, 5, 5 and 4
// give 64 + 25 + 25 + 16 = 130. The sum is set against 100 for a found talent and 64 for an
// officer won over.
uint32_t AbilitySquares(uint32_t p) {
    auto sq = [](uint32_t v) { return v * v; };
    return sq(OfficerGetDomestic(p)) + sq(OfficerGetDiplomacy(p)) + sq(OfficerGetMilitary(p)) + sq(OfficerGetCharm(p));
}

// Intelligence timer 3, each level raised to at least its grade of x.
void RaiseIntel(uint32_t h, uint32_t town, uint32_t garrison, uint32_t stores) {
    // The timer is set to 3 even when no level rises, and the maximum keeps a poor report from
    // lowering what is already known.
    HoldingSetIntelTimer(h, 3);
    HoldingSetIntelTown(h, std::max(HoldingGetIntelTown(h), town));
    HoldingSetIntelGarrison(h, std::max(HoldingGetIntelGarrison(h), garrison));
    HoldingSetIntelStores(h, std::max(HoldingGetIntelStores(h), stores));
}

uint32_t Grade(uint32_t x) { return std::min(x, 2u); }

// One evaluation: the lines said only when speaking.
struct Evaluation {
    bool speak;
    MessageWindow& w = theMessageWindow;
    uint32_t planned = 1;
    uint32_t achieved = 0;
    bool fixed = false;
    uint32_t merit = 0;

    // Silences only the line. Text and Number fill their slots in both modes and must be called
    // before Say.
    void Say(uint32_t id) {
        if (!speak) return;
        w.OpenDialogue();
        w.Say(id);
    }
    void Text(int i, const char* text) { w.SetTextSlot(i, text); }
    void Number(int32_t n) { w.SetNumberSlot(0, n); }
    void Amounts(uint32_t p, uint32_t a) {
        planned = p;
        achieved = a;
    }
    void Fail(uint32_t id) {
        Amounts(1, 0);
        Say(id);
    }
    void Fixed(uint32_t m) {
        fixed = true;
        merit = m;
    }
};

// Both limits are inclusive: with 3 and 6, a result of 3 gets the first word, 6 the second and 7
// the third.
const char* DamageWord(uint32_t r, uint32_t low, uint32_t middle) {
    return r <= low ? "轻微" : r <= middle ? "稍稍" : "很大";
}

}  // namespace

uint32_t IsMissionReportDue(uint32_t o) {
    return OfficerGetSuperior(o) == kPlayer && OfficerHasMission(o) && OfficerGetMissionDaysLeft(o) == 0 ? 1 : 0;
}

void SpreadClanIntel(uint32_t clan, uint32_t x) {
    const uint32_t b = theAudience.holding;
    uint16_t holdings[HOLDING_COUNT];
    uint32_t distance[HOLDING_COUNT];
    uint32_t n = 0;
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        if (HoldingGetOwnerClan(h) != clan) continue;
        // The coordinates are made signed before subtracting, as a holding may lie on either side
        // of the castle. The squared distance is enough for ordering, so no root is taken.
        const int32_t dx = int32_t(HoldingGetMapX(h)) - int32_t(HoldingGetMapX(b));
        const int32_t dy = int32_t(HoldingGetMapY(h)) - int32_t(HoldingGetMapY(b));
        holdings[n] = uint16_t(h);
        distance[n++] = uint32_t(dx * dx + dy * dy);
    }
    // Both arrays are swapped together, because holdings[i] and distance[i] must go on describing
    // the same holding.
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = i + 1; j < n; ++j)
            if (distance[j] < distance[i]) {
                std::swap(distance[i], distance[j]);
                std::swap(holdings[i], holdings[j]);
            }
    for (uint32_t i = 0; i < n && x > 0; ++i) {
        // The three quotients split x into nearly equal parts that add up to x, and each is capped
        // at 2, so one holding uses up at most 6. With x = 8 the nearest holding gets 2, 2 and 2;
        // the 2 left over give the next one 1, 1 and 0.
        const uint32_t g = Grade((x + 2) / 3), hh = Grade((x + 1) / 3), s = Grade(x / 3);
        RaiseIntel(holdings[i], g, hh, s);
        x = x > g + hh + s ? x - g - hh - s : 0;
    }
}

uint32_t EvaluateSubordinateMission(int speak, uint32_t o) {
    Evaluation e{speak != 0};
    MessageWindow& w = e.w;
    w.SetPersonSlot(3, o);
    const uint32_t k = OfficerGetMissionKind(o);
    // The target is a province, a holding or a clan depending on the kind, so `ours` means
    // something only for holding kinds and `headless` only for clan kinds.
    const uint32_t t = OfficerGetMissionTarget(o);
    uint32_t r = OfficerGetMissionResult(o);
    const uint32_t n = OfficerGetMissionAmount(o);
    const bool failed = r == kMissionFailedResult;
    const uint32_t c = OfficerGetClan(o);
    const bool ours = HoldingGetOwnerClan(t) == c;
    const bool headless = ClanIsDestroyed(t) != 0;
    const uint32_t b = theAudience.holding;
    switch (k) {
    case MISSION_SURVEY_RICE:
    case MISSION_SURVEY_HORSES:
        e.Text(0, ProvinceGetName(t));
        e.Number(int32_t(k == MISSION_SURVEY_RICE ? ProvinceGetRicePrice(t) : ProvinceGetHorsePrice(t)));
        e.Say(k == MISSION_SURVEY_RICE ? 1045 : 1046);
        if (k == MISSION_SURVEY_RICE)
            ProvinceSetRicePriceIntel(t, 3);
        else
            ProvinceSetHorsePriceIntel(t, 3);
        e.Fixed(kFixedMerit);
        break;
    case MISSION_FIND_TALENT:
        // The person may have become acquainted since he was found, for instance through another
        // retainer's report earlier in the same round, as success sets that mark below. The find
        // then counts as failed, and the stored result is changed to match.
        if (PersonIdValid(r) && PersonIsAcquainted(r)) {
            r = kMissionFailedResult;
            OfficerSetMissionResult(o, r);
        }
        if (PersonIdValid(r) && r != kMissionFailedResult) {
            e.Text(0, HoldingGetLabel(OfficerGetResidence(r), 1));
            e.Text(1, PersonGetFullName(r));
            e.Say(1048);
            PersonSetAcquainted(r, 1);
            e.Amounts(100, AbilitySquares(r));
        } else {
            e.Fail(1047);
        }
        break;
    case MISSION_SCOUT_HOLDING:
        if (ours || failed) {
            e.Fail(36);
            break;
        }
        e.Text(0, HoldingGetLabel(t, 1));
        e.Say(99);
        // The same three-way split as in SpreadClanIntel, for one holding: a result of 4 gives
        // grades 2, 1 and 1.
        RaiseIntel(t, Grade((r + 2) / 3), Grade((r + 1) / 3), Grade(r / 3));
        e.Amounts(4, r);
        break;
    case MISSION_LURE_PEOPLE:
        if (headless || failed) {
            e.Fail(37);
        } else if (r != 0) {
            e.Text(0, ClanGetName(t));
            e.Text(1, DamageWord(r, 3, 6));
            e.Say(1053);
            e.Amounts(4, r);
        } else {
            e.Amounts(4, 0);
            e.Say(1049);
        }
        break;
    case MISSION_STUDY: {
        // One draw from the eight entries of the table. If the skill drawn cannot be learned there
        // is no second draw, and the study earns nothing.
        const uint32_t s = kTrainedSkills[Random(8)];
        if (OfficerIsSkillLearnable(o, s)) {
            PlayEffect(int(kSkillEffect));
            OfficerAddSkill(o, s);
            e.Text(0, SkillNames[s]);
            e.Say(kSkillLevelLines + OfficerGetSkill(o, s));
            OfficerSetMissionResult(o, 1);
            OfficerSetMissionAmount(o, s);
            e.Fixed(kFixedMerit);
        } else {
            e.Say(1050);
            e.Fixed(0);
        }
        break;
    }
    case MISSION_BUY_RICE:
    case MISSION_SELL_RICE:
    case MISSION_BUY_HORSES:
    case MISSION_BUY_GUNS:
    case MISSION_BUY_CANNONS: {
        static constexpr uint32_t kLines[5] = {101, 103, 106, 108, 110};
        e.Number(int32_t(r));
        // The same k - 7 indexes the lines and the planned amounts, so the five goods kinds must
        // keep the numbers 7 to 11 in the order of both tables.
        e.Say(kLines[k - 7]);
        AddMissionGoods(b, k, r);
        // The expected yield of the amount n, rounded down. For n = 3,000 the entries are 7,500,
        // 1,200, 120, 75 and 3.
        const uint32_t planned[5] = {n * 25 / 10, n * 4 / 10, n / 25, n / 40, n / 1000};
        const uint32_t p = planned[k - 7];
        e.Amounts(p, r);
        break;
    }
    case MISSION_FARMING:
    case MISSION_COMMERCE:
    case MISSION_MINING:
    case MISSION_WALLS:
    case MISSION_PUBLIC_ORDER:
    case MISSION_LAND_SURVEY: {
        // The holding may have changed hands while the retainer worked; work on one that is no
        // longer ours counts as a failure.
        if (!ours || failed) {
            e.Fail(36);
            break;
        }
        e.Text(0, HoldingGetLabel(t, 1));
        // Indexes the three tables below, so it must stay within 0 to 5 and follow their order.
        const uint32_t slot = MissionKindWorkCategory(k);
        static constexpr uint32_t kDone[6] = {112, 113, 114, 115, 117, 118};
        static constexpr uint32_t kNothing[6] = {1055, 1056, 1057, 1058, 1059, 1060};
        if (r == 0) {
            e.Fail(kNothing[slot]);
            break;
        }
        e.Number(int32_t(k == MISSION_FARMING || k == MISSION_LAND_SURVEY ? r * 1000 : r));
        e.Say(kDone[slot]);
        // The budget that one planned unit costs. The fourth grows with the holding's scale, so
        // the table is built anew for each report: at scale 2 it is 600, and a budget of 3,000
        // plans 5 units.
        const uint32_t divisors[6] = {400, 1500, 1200, (HoldingGetScale(t) + 1) * 200, 1200, 300};
        e.Amounts(n / divisors[slot], r);
        break;
    }
    case MISSION_SABOTAGE:
        // The reverse of the works above: the mission fails if the target has meanwhile become
        // ours.
        if (ours || failed) {
            e.Fail(36);
            break;
        }
        e.Text(0, HoldingGetLabel(t, 1));
        if (r == 0) {
            e.Fail(1061);
            break;
        }
        e.Text(1, DamageWord(r, 2499, 5000));
        e.Say(119);
        e.Amounts(n / 2, r);
        break;
    case MISSION_SURVEY_CLAN:
        if (headless || failed) {
            e.Fail(37);
            break;
        }
        e.Text(0, ClanGetName(t));
        e.Say(120);
        SpreadClanIntel(t, r);
        // Eight points are expected, enough to fill the nearest holding with 6 and leave 2 for the
        // next.
        e.Amounts(8, r);
        break;
    case MISSION_DIPLOMACY:
        if (headless || failed) {
            e.Fail(37);
            break;
        }
        e.Text(0, ClanGetName(t));
        if (r != 0) {
            e.Say(121);
            e.Amounts(1, r);
        } else {
            e.Fail(1062);
        }
        break;
    case MISSION_COURT_WORK:
        if (r != 0) {
            e.Number(int32_t(r));
            e.Say(122);
            e.Amounts(n / 1500, r);
        } else {
            e.Fail(1063);
        }
        break;
    case MISSION_WIN_OFFICERS:
        if (failed) {
            e.Fail(1064);
            break;
        }
        e.Text(0, PersonGetGivenName(r));
        e.Say(123);
        e.Amounts(64, AbilitySquares(r));
        break;
    case MISSION_CONSCRIPTION:
        if (r != 0) {
            e.Number(int32_t(r));
            e.Say(124);
            // The recruits join the visited castle. One soldier is planned for every 10 of budget,
            // so 3,000 plans 300.
            HoldingAddSoldiers(b, r);
            e.Amounts(n / 10, r);
        } else {
            e.Fail(1065);
        }
        break;
    case MISSION_TRAINING:
        if (!ours || failed) {
            e.Fail(36);
            break;
        }
        e.Text(0, HoldingGetLabel(t, 1));
        e.Number(int32_t(r));
        e.Say(125);
        // The added 1 keeps an empty garrison from dividing by zero. With n = 3,000 and 999
        // soldiers, 120 is planned.
        e.Amounts(n * 40 / (HoldingGetSoldiers(t) + 1), r);
        break;
    case MISSION_WIN_LORD:
        e.Text(0, HoldingGetLabel(t, 1));
        if (failed) {
            // Three reasons for failure, tested in this order: the holding is already ours, its
            // lord is the head of the owning clan, or neither.
            e.Fail(ours ? 1066 : HoldingGetLord(t) == ClanGetHead(HoldingGetOwnerClan(t)) ? 1067 : 1068);
        } else {
            e.Say(1069);
            e.Amounts(1, r);
        }
        break;
    default:
        break;
    }
    const uint32_t merit = e.fixed ? e.merit : MissionMerit(e.planned, e.achieved, MissionKindGetMeritWeight(k));
    OfficerAddMerit(o, merit);
    return merit;
}

void ReportSubordinateMissions() {
    const uint32_t b = theAudience.holding;
    static uint16_t due[OFFICER_COUNT];
    static uint16_t merits[OFFICER_COUNT];
    uint32_t n = 0;
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
        if (OfficerGetResidence(o) == b && !PersonIsIll(o) && !PersonIsInArmy(o) && !PersonIsEventHeld(o) &&
            PersonGetRank(o) > 0 && IsMissionReportDue(o))
            due[n++] = uint16_t(o);
    if (n == 0) return;
    MessageWindow& w = theMessageWindow;
    bool oneByOne = true;
    if (n == 1) {
        w.OpenDialogue();
        w.Say(1051);
    } else {
        w.OpenDialogue();
        w.Say(1041);
        // A nonzero answer chooses the short form: the evaluations run silently and only the
        // result window is shown.
        if (AskYesNo(-3, -3, platform::GetMainWindow()) != 0) {
            oneByOne = false;
        } else {
            w.OpenDialogue();
            w.Say(1042);
        }
    }
    if (oneByOne) {
        for (uint32_t i = 0; i < n; ++i) {
            w.OpenDialogue();
            // merits[i] belongs to due[i]; the report window is given both arrays with one count.
            merits[i] = uint16_t(EvaluateSubordinateMission(1, due[i]));
            if (merits[i] != 0) {
                w.OpenNarration();
                w.SetTextSlot(0, PersonGetFullName(due[i]));
                w.SetNumberSlot(0, merits[i]);
                w.Say(1044);
            }
        }
        w.Close();
        ShowMissionReports(kReportX, kReportY, n, due, merits);
        w.OpenDialogue();
        w.Say(1043);
    } else {
        for (uint32_t i = 0; i < n; ++i) merits[i] = uint16_t(EvaluateSubordinateMission(0, due[i]));
        w.Close();
        ShowMissionReports(kReportX, kReportY, n, due, merits);
    }
    // Clearing must come last, since evaluation reads the mission fields. It must not be left out
    // either: a mission with no days left would be due again at the next call and pay its merit
    // twice.
    for (uint32_t i = 0; i < n; ++i) ClearMission(due[i]);
    theAudience.retainerCount = OfficerListPlayerSubordinates(theAudience.retainers);
}
