/*
 * Plays the player's report to his lord in the castle audience. ReportMission weighs rank,
 * mission, result and days left, and leads to an evaluation, a scolding or the end of service. The
 * evaluation measures the work, compares it with that of a partner on the same purchase, and then
 * hands out merit, perhaps an item, and the goods for the visited holding before it clears the
 * mission. The steps speak through one shared message window, whose slots must be filled before
 * the line that shows them. Lord and holding come from theAudience, which must be set beforehand.
 * From the reporting steps, 1 means that the audience ends early.
 */
#include "lord/mission_report.h"

#include "engine/format.h"
#include "engine/random.h"
#include "lord/castle_scene.h"
#include "shell/message_window.h"
#include "shell/sound.h"
#include "shell/yes_no_box.h"
#include "simulation/persons_step.h"
#include "town/scene_frame.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/mission_kind.h"
#include "world/mission_kinds.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/report_rules.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kNoPartner = 0xFFFF;
// From this displeasure on, the scolding with a merit penalty gives way to harsher endings, in the
// failed and idle cases the end of service.
constexpr uint32_t kFullDispleasure = 99;
constexpr uint32_t kLordTwo = 2;
constexpr uint32_t kLordTwoFace = 280;
constexpr uint32_t kEndMusic = 19;
constexpr uint32_t kGameMenuScene = 25;
constexpr uint32_t kCouncilScene = 0;

MessageWindow& Window() { return theMessageWindow; }
uint32_t Lord() { return theAudience.lord; }
uint32_t Visited() { return theAudience.holding; }
uint32_t Displeasure() { return PlayerStateGetLordDispleasure(); }
uint32_t Weight(uint32_t kind) { return MissionKindGetMeritWeight(kind); }

void Line(uint32_t id) {
    Window().OpenDialogue();
    Window().Say(id);
}

// A line with the lord's face and plate.
void LordLine(uint32_t id) {
    Window().OpenDialogue();
    // Frame, face and plate belong to an opened dialogue, so they come after OpenDialogue and
    // before the text.
    Window().Reframe();
    Window().ShowFace(LordFaceId());
    Window().DrawSpeakerPlate(Lord());
    Window().Say(id);
}

void Narrate(uint32_t id) {
    Window().OpenNarration();
    Window().Say(id);
}

// The merit lost, shown with message 31.
void NarrateLoss(uint32_t lost) {
    // Message 31 shows number slot 0, so the slot is filled before it is narrated.
    Window().SetNumberSlot(0, int32_t(lost));
    Narrate(31);
}

// A merit penalty said as `message`, then its narration.
void Penalty(uint32_t n, uint32_t rise, uint32_t message) {
    // Applied before anything is said, because the narration needs the loss that ApplyMeritPenalty
    // reports; that figure is shown, not the requested n.
    const MeritPenalty p = ApplyMeritPenalty(n, rise);
    LordLine(message);
    NarrateLoss(p.lost);
}

// At the merit floor the displeasure rises by `floorRise` with `floorLine`;
// above it a merit penalty of n with a rise of b, said as `penaltyLine`.
void ScoldByMerit(uint32_t floorRise, uint32_t floorLine, uint32_t n, uint32_t b, uint32_t penaltyLine) {
    if (OfficerGetMerit(kPlayer) == PlayerMeritFloor()) {
        PlayerStateAddLordDispleasure(floorRise);
        LordLine(floorLine);
        return;
    }
    Penalty(n, b, penaltyLine);
}

// The council's call when the duty is due; 1 when it came.
uint32_t CallToCouncilWhenDue() {
    // When no duty is near, the window is left as it is and the caller goes on. Otherwise the
    // window is closed and the scene already changed, so the caller has to return at once.
    if (GameStateIsDutySoon() == 0) return 0;
    Line(81);
    Window().Close();
    GameStateSetScene(kCouncilScene);
    return 1;
}

// The end of a report that did not end the audience early.
uint32_t Tail() {
    // The duty is set anew before the council check at the end, so that check sees the new date
    // and not the one just served.
    ClearMission(kPlayer);
    GameStateSetDutyToQuarterDay();
    Window().Close();
    PaintSceneFrame();
    return CallToCouncilWhenDue();
}

// The name of the player's order's target for messages 1037.
const char* OrderTargetName(uint32_t kind, uint32_t t) {
    // For castle and province lords the mission kind holds an ORDER_ value, and the target is read
    // as holding, province, region or clan accordingly. Other kinds give an empty name.
    switch (kind) {
    case ORDER_TAKE_HOLDING:
        return HoldingGetLabel(t, 1);
    case ORDER_TAKE_PROVINCE:
        return ProvinceGetName(t);
    case ORDER_TAKE_REGION:
        return ProvinceGetRegionName(t);
    case ORDER_DESTROY_CLAN:
        return ClanGetName(t);
    default:
        return "";
    }
}

const char* PartnerWord(uint32_t kind, uint32_t temper) {
    static constexpr const char* kBuying[3] = {"买来了", "购买了", "购买了"};
    static constexpr const char* kSelling[3] = {"卖了", "卖了", "获得了"};
    // Tempers from 2 upward share the last word, which keeps the index inside the three entries.
    const uint32_t t = temper < 3 ? temper : 2;
    return kind == MISSION_SELL_RICE ? kSelling[t] : kBuying[t];
}

// What the player's line of a measured mission shows.
enum MeasureSlots : uint8_t {
    SLOTS_VALUE_0,          // number 0: mission value 0
    SLOTS_VALUE_1,          // number 0: mission value 1
    SLOTS_RESULT,           // number 0: the result
    SLOTS_LABEL_RESULT,     // text 0: the target's label; number 0: the result
    SLOTS_LABEL_THOUSANDS,  // the same with the result in thousands
    SLOTS_SHORT_LABEL,      // text 0: the target's label without its kind
    SLOTS_CLAN,             // text 0: the target clan's name
    SLOTS_LABEL_DAMAGE,     // text 0: the label; text 1: the damage word
    SLOTS_PERSON,           // text 0: the person in mission value 1
    SLOTS_LABEL_PERSON,     // text 0: the label; text 1: that person
};

struct MeasureLine {
    uint8_t kind;
    uint16_t line;
    MeasureSlots slots;
};

// Looked up by kind, not by position. Study and the rice and horse surveys have no entry, so they
// are measured without a spoken line. The numbers skipped among the purchases, such as 102 and
// 104, are the partner's lines in MeasureMissionResult.
constexpr MeasureLine kMeasureLines[] = {
    {MISSION_FIND_TALENT, 98, SLOTS_VALUE_1},
    {MISSION_SCOUT_HOLDING, 99, SLOTS_SHORT_LABEL},
    {MISSION_LURE_PEOPLE, 100, SLOTS_CLAN},
    {MISSION_BUY_RICE, 101, SLOTS_VALUE_1},
    {MISSION_SELL_RICE, 103, SLOTS_VALUE_0},
    {MISSION_BUY_HORSES, 106, SLOTS_RESULT},
    {MISSION_BUY_GUNS, 108, SLOTS_RESULT},
    {MISSION_BUY_CANNONS, 110, SLOTS_RESULT},
    {MISSION_FARMING, 112, SLOTS_LABEL_THOUSANDS},
    {MISSION_COMMERCE, 113, SLOTS_LABEL_RESULT},
    {MISSION_MINING, 114, SLOTS_LABEL_RESULT},
    {MISSION_WALLS, 115, SLOTS_LABEL_RESULT},
    {MISSION_PUBLIC_ORDER, 117, SLOTS_LABEL_RESULT},
    {MISSION_LAND_SURVEY, 118, SLOTS_LABEL_THOUSANDS},
    {MISSION_SABOTAGE, 119, SLOTS_LABEL_DAMAGE},
    {MISSION_SURVEY_CLAN, 120, SLOTS_CLAN},
    {MISSION_DIPLOMACY, 121, SLOTS_CLAN},
    {MISSION_COURT_WORK, 122, SLOTS_RESULT},
    {MISSION_WIN_OFFICERS, 123, SLOTS_PERSON},
    {MISSION_CONSCRIPTION, 124, SLOTS_RESULT},
    {MISSION_TRAINING, 125, SLOTS_LABEL_RESULT},
    {MISSION_WIN_LORD, 126, SLOTS_LABEL_PERSON},
};

// Uses the borders of the sabotage text in the report window, 2499 and 5000; keep the two alike.
const char* DamageWord(uint32_t r) { return r <= 2499 ? "轻微的" : r <= 5000 ? "一定的" : "很大的"; }

}  // namespace

// A person's id doubles as his face id, except for lord 2, who is shown with face 280.
uint32_t LordFaceId() { return Lord() == kLordTwo ? kLordTwoFace : Lord(); }

// Some kinds leave their trace outside the result field: scouting and clan surveys in the
// holdings' intel timers, the rice trades in the player's mission values. Those are tested there,
// and the rest fall to the default.
uint32_t HasMissionResult() {
    const uint32_t kind = OfficerGetMissionKind(kPlayer);
    const uint32_t t = OfficerGetMissionTarget(kPlayer);
    switch (kind) {
    case MISSION_SCOUT_HOLDING:
        return HoldingGetIntelTimer(t) != 0 ? 1 : 0;
    case MISSION_BUY_RICE:
        return PlayerStateGetMissionValue(1) != 0 ? 1 : 0;
    case MISSION_SELL_RICE:
        return PlayerStateGetMissionValue(0) != 0 ? 1 : 0;
    // One holding of the target clan with running intel is enough. Ownership is read now, so a
    // holding the clan has lost no longer counts.
    case MISSION_SURVEY_CLAN:
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
            if (HoldingGetOwnerClan(h) == t && HoldingGetIntelTimer(h) != 0) return 1;
        return 0;
    default: {
        // A failed mission has nothing to report: it is told as failed.
        const uint32_t r = OfficerGetMissionResult(kPlayer);
        return r != 0 && r != kMissionFailedResult ? 1 : 0;
    }
    }
}

// A town-work mission counts as idle when both amount and result are still zero; with either of
// them set, it has been begun.
uint32_t IsIdleWorkMission(uint32_t kind) {
    const bool nothingDone = OfficerGetMissionAmount(kPlayer) == 0 && OfficerGetMissionResult(kPlayer) == 0;
    return MissionKindHas(kind, MT_TOWN_WORK) && nothingDone ? 1 : 0;
}

// The order of the tests matters: no mission first, then lords under an order, then the four
// combinations of result and days left. Both present means an offered report, a result alone a
// late one, days alone an unfinished mission, neither a failed one. Branches that return 1 must
// skip Tail, which would reset the duty and could call the council.
uint32_t ReportMission() {
    const uint32_t rank = PersonGetRank(kPlayer);
    const bool lordRank = rank == RANK_CASTLE_LORD || rank == RANK_PROVINCE_LORD;
    if (!OfficerHasMission(kPlayer)) {
        if (lordRank) {
            Window().SetTextSlot(0, HoldingGetLabel(OfficerGetResidence(kPlayer), 1));
            Line(1036);
            Window().Close();
            return 0;
        }
        if (GameStateGetDutyCountdown() != 0) {
            const uint32_t d = Displeasure();
            Line(d < 20 ? 16 : d <= 80 ? 15 : 14);
            Window().Close();
            return 0;
        }
        if (ReportIdleDuty() != 0) return 1;
        return Tail();
    }
    const uint32_t kind = OfficerGetMissionKind(kPlayer);
    if (lordRank) {
        Window().SetTextSlot(0, OrderTargetName(kind, OfficerGetMissionTarget(kPlayer)));
        Line(1037);
        Window().Close();
        return 0;
    }
    const bool result = HasMissionResult() != 0;
    const bool daysLeft = OfficerGetMissionDaysLeft(kPlayer) != 0;
    // The offer clears the mission and closes the window itself, so Tail is not needed.
    if (result && daysLeft) return OfferMissionReport();
    // A late result is not evaluated: it brings no merit, item or goods, and Tail clears the
    // mission.
    if (result) {
        ReportLateMission();
        return Tail();
    }
    if (daysLeft) {
        // A 1 leaves the mission in place for another audience. After a 0 it is given up, and the
        // next duty is put off to the next quarter without a council check.
        if (ReportUnfinishedMission() != 0) return 1;
        ClearMission(kPlayer);
        GameStateSetDutyToNextQuarter();
        Window().Close();
        PaintSceneFrame();
        return 0;
    }
    if (ReportFailedMission() != 0) return 1;
    return Tail();
}

uint32_t ReportLateMission() {
    LordLine(91);
    // Full displeasure brings three more lines in place of a penalty. Both paths return 0, and the
    // caller goes on to Tail either way.
    if (Displeasure() >= kFullDispleasure) {
        LordLine(93);
        LordLine(94);
        LordLine(95);
        return 0;
    }
    ScoldByMerit(5, 29, 20, 10, 30);
    return 0;
}

uint32_t ReportFailedMission() {
    LordLine(140);
    LordLine(142);
    // Tested before the scolding, so a rise caused by this failure does not end the service yet.
    // At displeasure 90 and the merit floor, the player gets the rise of 15 and stays in service
    // for now.
    if (Displeasure() >= kFullDispleasure) {
        Window().SetTextSlot(0, PersonGetFullName(Lord()));
        LordLine(144);
        LordLine(145);
        LordLine(146);
        EndServiceByDispleasure();
        return 1;
    }
    ScoldByMerit(15, 32, 50, 10, 33);
    return 0;
}

uint32_t ReportUnfinishedMission() {
    const uint32_t kind = OfficerGetMissionKind(kPlayer);
    Line(147);
    // A recorded failure while days are left is told by a line that fits the target kind. It costs
    // neither merit nor favour, and the mission is cleared here.
    if (OfficerGetMissionResult(kPlayer) == kMissionFailedResult) {
        switch (MissionKindGetTargetKind(kind)) {
        case MISSION_TARGET_PROVINCE:
            Line(35);
            break;
        case MISSION_TARGET_HOLDING:
            Line(36);
            break;
        case MISSION_TARGET_CLAN:
            Line(37);
            break;
        case MISSION_TARGET_REGION:
            Line(38);
            break;
        default:
            break;
        }
        ClearMission(kPlayer);
        Line(39);
        return 0;
    }
    // Town work not yet begun can be dropped without penalty; the caller clears it after the 0.
    if (IsIdleWorkMission(kind)) {
        Line(148);
        return 0;
    }
    Line(44);
    // A zero answer keeps the mission: the 1 makes ReportMission return before it clears anything.
    if (AskYesNo(-3, -3, platform::GetMainWindow()) == 0) {
        Line(83);
        Window().Close();
        return 1;
    }
    if (Displeasure() < kFullDispleasure && MissionKindSkipsReportPrompt(kind) == 0) {
        ScoldByMerit(5, 45, 50, 3, 46);
        return 0;
    }
    LordLine(151);
    Window().Close();
    return 1;
}

uint32_t ReportIdleDuty() {
    if (Displeasure() >= kFullDispleasure) {
        LordLine(84);
        LordLine(85);
        EndServiceByDispleasure();
        return 1;
    }
    LordLine(87);
    LordLine(88);
    const uint32_t lost = ApplyIdleDutyPenalty();
    // The penalty can come out as zero, and then no loss is narrated.
    if (lost != 0) NarrateLoss(lost);
    return 0;
}

// Switches to the game menu scene, so callers must return 1 at once; a following Tail could
// replace that scene with the council. The lord's name goes into the slot before narration 86.
void EndServiceByDispleasure() {
    PlayCdTrack(kEndMusic, 1);
    if (GameStateGetMode() == 0) {
        Line(152);
        if (!PersonIsDead(3)) Line(153);
    }
    Window().SetTextSlot(0, PersonGetFullName(Lord()));
    Narrate(86);
    GameStateSetScene(kGameMenuScene);
    Window().Close();
}

uint32_t OfferMissionReport() {
    const uint32_t kind = OfficerGetMissionKind(kPlayer);
    Line(40);
    // Declining leaves mission and result untouched, so the report can be made at a later audience
    // while days remain.
    if (AskYesNo(-3, -3, platform::GetMainWindow()) == 0) {
        Line(42);
        Window().Close();
        return 1;
    }
    Window().SetTextSlot(0, MissionKindGetName(kind));
    Line(41);
    EvaluateMissionReport(kind);
    // The evaluation has already cleared the mission. When the council calls, the window is closed
    // there; otherwise it is closed below.
    if (CallToCouncilWhenDue() != 0) return 1;
    Window().Close();
    PaintSceneFrame();
    return 0;
}

// Picks the first officer by id who shares the player's clan, purchase kind, days left and
// residence, and who is alive, has appeared, is on his mission and not in an army. Equal days left
// tie the two missions together. The search starts at 1 because 0 is the player himself.
uint32_t FindMissionPartner() {
    const uint32_t kind = OfficerGetMissionKind(kPlayer);
    if (!MissionKindHas(kind, MT_PURCHASE)) return kNoPartner;
    const uint32_t clan = OfficerGetClan(kPlayer);
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
        if (OfficerGetClan(o) == clan && OfficerGetMissionKind(o) == kind &&
            OfficerGetMissionDaysLeft(o) == OfficerGetMissionDaysLeft(kPlayer) &&
            OfficerGetResidence(o) == OfficerGetResidence(kPlayer) && !PersonIsDead(o) && PersonHasAppeared(o) &&
            !PersonIsInArmy(o) && PersonIsOnMission(o))
            return o;
    return kNoPartner;
}

// Speaks the results and returns the amounts from which the merit is reckoned. Without a partner,
// partnerAchieved keeps its 1, which EvaluateMissionReport then ignores.
MissionMeasure MeasureMissionResult(uint32_t kind, uint32_t partner) {
    MessageWindow& w = Window();
    w.SetPersonSlot(1, partner);
    w.SetPersonSlot(3, kPlayer);
    const uint32_t r = OfficerGetMissionResult(kPlayer);
    const uint32_t t = OfficerGetMissionTarget(kPlayer);
    const MissionAmounts m = PlayerMissionAmounts(kind);
    MissionMeasure out{m.planned, m.achieved, 1};
    if (MissionKindHas(kind, MT_PURCHASE) && partner != kNoPartner) {
        // Indexed from MISSION_BUY_RICE, so the purchase kinds must stay five consecutive values
        // in the order of these lines.
        static constexpr uint32_t kPartnerLines[5] = {102, 104, 107, 109, 111};
        const uint32_t x =
            PartnerResult(kind, OfficerGetMissionAmount(partner), OfficerGetSkill(partner, SKILL_ARITHMETIC));
        // The partner's result is worked out only now, from his amount and his arithmetic. It is
        // read back after storing, so his merit rests on the recorded value.
        OfficerSetMissionResult(partner, x);
        out.partnerAchieved = OfficerGetMissionResult(partner);
        // The partner speaks first. His number and word use the same slots as the player's line,
        // which refills them afterwards.
        w.SetNumberSlot(0, int32_t(out.partnerAchieved));
        w.SetTextSlot(0, PartnerWord(kind, OfficerGetTemper(partner)));
        Line(kPartnerLines[kind - MISSION_BUY_RICE]);
    }
    const char* label = HoldingGetLabel(t, 1);
    const MeasureLine* line = nullptr;
    for (const MeasureLine& l : kMeasureLines)
        if (l.kind == kind) line = &l;
    // Kinds without an entry still return their amounts, so merit is given without a line.
    if (line == nullptr) return out;
    auto person = [](int32_t p) { return PersonGetFullName(uint32_t(p)); };
    switch (line->slots) {
    case SLOTS_VALUE_0:
        w.SetNumberSlot(0, PlayerStateGetMissionValue(0));
        break;
    case SLOTS_VALUE_1:
        w.SetNumberSlot(0, PlayerStateGetMissionValue(1));
        break;
    case SLOTS_RESULT:
        w.SetNumberSlot(0, int32_t(r));
        break;
    case SLOTS_LABEL_RESULT:
        w.SetTextSlot(0, label);
        w.SetNumberSlot(0, int32_t(r));
        break;
    case SLOTS_LABEL_THOUSANDS:
        w.SetTextSlot(0, label);
        // The result counts thousands while the line shows the full figure: 12 becomes 12000.
        w.SetNumberSlot(0, int32_t(r * 1000));
        break;
    case SLOTS_SHORT_LABEL:
        w.SetTextSlot(0, HoldingGetLabel(t, 0));
        break;
    case SLOTS_CLAN:
        w.SetTextSlot(0, ClanGetName(t));
        break;
    case SLOTS_LABEL_DAMAGE:
        w.SetTextSlot(0, label);
        w.SetTextSlot(1, DamageWord(r));
        break;
    case SLOTS_PERSON:
        // Mission value 1 holds a person id for this kind, not an amount.
        w.SetTextSlot(0, person(PlayerStateGetMissionValue(1)));
        break;
    case SLOTS_LABEL_PERSON:
        w.SetTextSlot(0, label);
        w.SetTextSlot(1, person(PlayerStateGetMissionValue(1)));
        break;
    }
    Line(line->line);
    return out;
}

void EvaluateMissionReport(uint32_t kind) {
    MessageWindow& w = Window();
    const uint32_t partner = FindMissionPartner();
    if (partner != kNoPartner) {
        // The dialogue is closed before the partner joins those present and the scene is
        // repainted; the next Line opens it again. He is taken out of the scene at the end of the
        // evaluation.
        w.Close();
        GameStateAddPresentPerson(partner);
        PaintSceneFrame();
        w.SetTextSlot(0, PersonGetGivenName(partner));
        Line(96);
        w.SetPersonSlot(1, partner);
    }
    Line(97);
    const MissionMeasure m = MeasureMissionResult(kind, partner);
    // Reporting kind k sets story flag 130 + k, so flags 131 to 159. The range check keeps other
    // kinds away from unrelated flags.
    if (kind >= 1 && kind <= 29) GameStateSetStoryFlag(130 + kind, 1);
    const uint32_t weight = Weight(kind);
    // The merit takes the planned amount as measured; 1 in its place serves
    // the thresholds of the messages only.
    const uint32_t f = MissionMerit(m.planned, m.achieved, weight);
    const uint32_t e = partner != kNoPartner ? MissionMerit(m.planned, m.partnerAchieved, weight) : 0;
    const uint32_t planned = m.planned != 0 ? m.planned : 1;
    // Static, so that the text put into a slot outlives the call of the lambda that made it.
    static char risen[2][32];
    auto rise = [](int i, uint32_t v) -> const char* {
        if (v == 0) return "没有上升";
        FormatText(risen[i], "上升了%d", v);
        return risen[i];
    };
    if (partner == kNoPartner) {
        if (f > 0) {
            Line(m.achieved < planned / 3 ? 1038 : m.achieved < planned / 2 ? 1039 : m.achieved < planned ? 1040 : 49);
            w.SetNumberSlot(0, int32_t(f));
            Narrate(50);
        } else {
            Line(47);
            Narrate(48);
        }
        // An item can be earned when working alone or when beating the partner; a tie or a defeat
        // gives none.
        GrantReportItem(kind, f);
    } else {
        const uint32_t p = partner;
        const uint32_t intimacy = PersonGetIntimacy(p);
        // Decides the partner's tone: cold needs an intimacy below 30 and no affinity, 70 or more
        // is familiar, and the rest get the neutral line.
        const bool cold = intimacy < 30 && OfficerGetAffinity(p) == 0;
        if (f < e) {
            w.SetTextSlot(0, PersonGetGivenName(p));
            Line(129);
            if (cold) {
                Line(130);
            } else if (intimacy >= 70) {
                w.SetTextSlot(0, "大人");
                Line(131);
            } else {
                Line(132);
            }
            // Text slot 0 held a form of address for the lines just spoken, so it is refilled for
            // the narration. The partner's merit is shown as a number, the player's as a phrase
            // that can also say that nothing rose.
            w.SetNumberSlot(0, int32_t(e));
            w.SetTextSlot(0, PersonGetFullName(p));
            w.SetTextSlot(1, rise(0, f));
            Narrate(1033);
        } else if (e < f) {
            Line(133);
            if (cold && OfficerGetFactionLeader(p) != kPlayer) {
                Line(134);
            } else if (intimacy >= 70) {
                static char name[32];
                // A partner whose rank value is below the player's uses the family name with an
                // honorific; others use the given name and a plainer word.
                if (PersonGetRank(p) < PersonGetRank(kPlayer)) {
                    FormatText(name, "%s大人", PersonGetFamilyName(kPlayer));
                    w.SetTextSlot(1, "不会输");
                } else {
                    FormatText(name, "%s", PersonGetGivenName(kPlayer));
                    w.SetTextSlot(1, "不输");
                }
                w.SetTextSlot(0, name);
                Line(135);
            } else {
                Line(136);
            }
            w.SetNumberSlot(0, int32_t(f));
            w.SetTextSlot(0, PersonGetFullName(p));
            w.SetTextSlot(1, rise(1, e));
            Narrate(1034);
            GrantReportItem(kind, f);
        } else if (f != 0) {
            // A tie above zero: both merits are equal and both are narrated. The branch below is
            // the tie at zero, which ends with the same message 48 as a fruitless report made
            // alone.
            Line(1030);
            Line(cold && OfficerGetFactionLeader(p) != kPlayer ? 1031 : 1032);
            w.SetTextSlot(0, PersonGetFullName(p));
            w.SetNumberSlot(0, int32_t(e));
            w.SetNumberSlot(1, int32_t(f));
            Narrate(1035);
        } else {
            Line(127);
            Narrate(48);
        }
        // The partner gets his merit and hands over his goods whoever did better. His mission is
        // cleared only after that.
        OfficerAddMerit(p, e);
        DeliverPartnerGoods(kind, m.partnerAchieved);
        ClearMission(p);
        GameStateClearPresentPerson(p);
    }
    OfficerAddMerit(kPlayer, f);
    // Must come before the mission is cleared, since the delivery still reads the player's mission
    // values.
    DeliverMissionGoods(kind, m.achieved);
    ClearMission(kPlayer);
}

void DeliverPartnerGoods(uint32_t kind, uint32_t amount) { AddMissionGoods(Visited(), kind, amount); }

void DeliverMissionGoods(uint32_t kind, uint32_t amount) {
    auto value = [](uint32_t i) {
        // A negative value would turn into a huge amount as an unsigned number, so it counts as
        // zero.
        const int32_t v = PlayerStateGetMissionValue(i);
        return v < 0 ? 0u : uint32_t(v);
    };
    switch (kind) {
    case MISSION_FIND_TALENT:
        // Marks all acquainted persons not yet scouted, not just one found on this mission.
        for (uint32_t p = 0; p < OFFICER_COUNT; ++p)
            if (PersonIsAcquainted(p) && !PersonIsScouted(p)) PersonSetScouted(p, 1);
        break;
    case MISSION_BUY_RICE:
        // Rice trades ignore `amount` and book a mission value: value 1 for a purchase, value 0
        // for a sale.
        AddMissionGoods(Visited(), kind, value(1));
        break;
    case MISSION_SELL_RICE:
        AddMissionGoods(Visited(), kind, value(0));
        break;
    case MISSION_BUY_HORSES:
    case MISSION_BUY_GUNS:
    case MISSION_BUY_CANNONS:
        AddMissionGoods(Visited(), kind, amount);
        break;
    case MISSION_WIN_OFFICERS:
    case MISSION_WIN_LORD:
        // Value 1 is the id of the person won over, as in the spoken line.
        PersonSetScouted(value(1), 1);
        break;
    case MISSION_CONSCRIPTION:
        HoldingAddSoldiers(Visited(), amount);
        break;
    default:
        break;
    }
}

void GrantReportItem(uint32_t kind, uint32_t f) {
    const int row = ReportRewardRow(kind);
    const uint32_t top = ReportItemWorth(f, Weight(kind));
    if (row < 0 || top == 0) return;
    uint32_t first = 0, second = 0;
    ReportRewardItemKinds(row, &first, &second);
    uint16_t candidates[ITEM_COUNT];
    // Searches downwards from the highest worth the merit allows and stops at the first worth that
    // has candidates. If none is found down to worth 1, the player gets nothing and no line is
    // said.
    for (uint32_t worth = top; worth >= 1; --worth) {
        uint32_t n = 0;
        for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
            const uint32_t k = ItemGetKind(i);
            if ((k != first && k != second) || ItemGetWorth(i) != worth) continue;
            // Items of worth 5 or more must belong to the lord himself; lesser ones qualify
            // whoever owns them. With a top of 6, worths 6 and 5 are sought among his own things,
            // then 4 and below among all items.
            if (worth < 5 || ItemGetOwner(i) == Lord()) candidates[n++] = uint16_t(i);
        }
        if (n == 0) continue;
        // At least one candidate exists here, because empty worths were skipped above.
        const uint32_t item = candidates[Random(n)];
        Window().SetTextSlot(0, ItemGetName(item));
        Line(137);
        ItemTransferOne(item, kPlayer);
        ItemSetAppraised(item, 1);
        return;
    }
}
