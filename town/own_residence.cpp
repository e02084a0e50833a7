/*
 * Runs the player's home: the arrival, the wife's menu with rest, treasury and orders to
 * retainers, and the reports of retainers back from errands. The scene skeleton calls
 * OwnResidenceArrival first and WifeMenu after it; a menu command returns 0 to close the menu and
 * 1 to show it again. A rest stores its days and work phase in the game state before WaitDaysLoop
 * runs, so an interrupted rest can be resumed at the next entry. Errands started from the orders
 * menu are settled by ErrandReports once their days reach 0. The file's id arrays are shared work
 * space, refilled by the functions that use them.
 */
#include "town/own_residence.h"

#include <algorithm>

#include "engine/random.h"
#include "info/lord_lists.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/number_entry.h"
#include "shell/sound.h"
#include "shell/work_buffers.h"
#include "simulation/events.h"
#include "town/facility_scene.h"
#include "town/gift_rule.h"
#include "town/items.h"
#include "town/lessons.h"
#include "town/lord_calls.h"
#include "town/place_menu.h"
#include "town/scene_frame.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"
#include "world/queries.h"

namespace {

constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kAtPointer = -3;
constexpr uint32_t kLastOfficer = 229;
constexpr uint32_t kNoMission = 255;
constexpr uint32_t kNoDuty = 255;
constexpr uint32_t kErrandDays = 30;
constexpr uint32_t kErrandMerit = 30;
constexpr uint32_t kMaxRestDays = 250;
constexpr uint32_t kFullHealth = 200;
constexpr uint32_t kAideAbility = 6;  // an aide's military ability is above it
constexpr uint32_t kRiceSurvey = 1, kHorseSurvey = 2, kTraining = 6;
// ReportErrand draws an index with Random(8), so the draw must change with the table's length.
// Skills 1 and 3 are not in the draw.
constexpr uint32_t kTrainingSkills[8] = {0, 2, 4, 5, 6, 7, 8, 9};
constexpr uint32_t kHintCount = 12;
// Hint a has story flag 8 + a and message 132 + a, so the twelve hints take flags 8 to 19.
constexpr uint32_t kFirstHintFlag = 8;
constexpr int kHintEffect = 15;
constexpr int kLearntEffect = 12;
constexpr uint32_t kFamilyMember = 16;  // the player's kin in the historical game

// merits[i] belongs to officers[i]. subordinates is filled once by OrdersToRetainers and must
// survive the whole orders menu, while each command builds its own selection in picked.
uint16_t officers[PERSON_COUNT];
uint16_t merits[PERSON_COUNT];
uint16_t subordinates[PERSON_COUNT];
uint16_t picked[PERSON_COUNT];

void Wife(uint32_t id) { ShowMessage(kWife, id); }
bool AskWife(uint32_t id) { return AskMessage(kWife, id) == 1; }
platform::WindowHandle Main() { return platform::GetMainWindow(); }

int Menu(int count, const char* const* rows) { return RunPlaceMenu(rows, count); }

bool DutySoon() { return GameStateIsDutySoon() != 0; }
uint32_t ClanHead() { return ClanGetHead(OfficerGetClan(0)); }

// IllRetainerNotes cannot use this test because it looks for the ill, so it repeats the other five
// conditions itself.
bool AtHand(uint32_t o) {
    return !PersonIsIll(o) && !PersonIsDead(o) && !PersonIsEventHeld(o) && !PersonIsInArmy(o) &&
           !PersonIsOnMission(o) && PersonHasAppeared(o);
}

// Officers of the player's clan in his residence, 1-229, passing `keep`.
template <typename Keep>
uint32_t HouseOfficers(uint16_t* out, Keep keep) {
    const uint32_t clan = OfficerGetClan(0);
    const uint32_t home = OfficerGetResidence(0);
    uint32_t n = 0;
    // Starts at 1 because officer 0 is the player. keep runs last and so sees only officers who
    // already match the clan and the residence.
    for (uint32_t o = 1; o <= kLastOfficer; ++o)
        if (OfficerGetClan(o) == clan && OfficerGetResidence(o) == home && keep(o)) out[n++] = uint16_t(o);
    return n;
}

void IllRetainerNotes() {
    const uint32_t superior = OfficerGetSuperior(0);
    const uint32_t n = HouseOfficers(officers, [superior](uint32_t o) {
        return PersonIsIll(o) && !PersonIsDead(o) && !PersonIsEventHeld(o) && PersonHasAppeared(o) &&
               !PersonIsInArmy(o) && !PersonIsOnMission(o) && !PersonIsTreated(o) && o != superior;
    });
    for (uint32_t i = 0; i < n; ++i) {
        if (GameStateGetMode() == 0 && officers[i] == kFamilyMember) {
            ShowMessage(kFamilyMember, 208);
            continue;
        }
        theMessageWindow.SetTextSlot(0, PersonGetFullName(officers[i]));
        Wife(33);
    }
}

// One errand's outcome for the report; the merit shown.
uint32_t ReportErrand(uint32_t o) {
    theMessageWindow.SetPersonSlot(1, o);
    const uint32_t kind = OfficerGetMissionKind(o);
    if (kind == kRiceSurvey || kind == kHorseSurvey) {
        const uint32_t p = OfficerGetMissionTarget(o);
        const bool rice = kind == kRiceSurvey;
        theMessageWindow.SetTextSlot(0, ProvinceGetName(p));
        theMessageWindow.SetNumberSlot(0, int32_t(rice ? ProvinceGetRicePrice(p) : ProvinceGetHorsePrice(p)));
        ShowMessage(o, rice ? 90 : 94);
        // Only the price that was surveyed becomes known at level 3; the province's other price
        // keeps its level.
        if (rice)
            ProvinceSetRicePriceIntel(p, 3);
        else
            ProvinceSetHorsePriceIntel(p, 3);
        OfficerAddMerit(o, kErrandMerit);
        return kErrandMerit;
    }
    // The skill is drawn on the return, not when the officer is sent out. If he cannot learn the
    // one drawn, the errand ends with result 0 and no merit, with no second draw.
    const uint32_t skill = kTrainingSkills[Random(8)];
    if (!OfficerIsSkillLearnable(o, skill)) {
        ShowMessage(o, 95);
        OfficerSetMissionResult(o, 0);
        return 0;
    }
    PlayEffect(kLearntEffect);
    OfficerAddSkill(o, skill);
    theMessageWindow.SetTextSlot(0, SkillNames[skill]);
    ShowMessage(o, 95 + OfficerGetSkill(o, skill));
    OfficerAddMerit(o, kErrandMerit);
    OfficerSetMissionResult(o, 1);
    OfficerSetMissionAmount(o, skill);
    return kErrandMerit;
}

// The rest of `days`, then the wake-up; true when the visit ends.
bool RestFor(uint32_t days) {
    GameStateSetWorkDaysLeft(days);
    GameStateSetWorkPhase(WORK_PHASE_RUNNING);
    theMessageWindow.Close();
    // Days and phase must be set before this loop. A nonzero result skips WakeUp, so the phase is
    // not cleared here and OwnResidenceArrival deals with it on the next entry.
    if (WaitDaysLoop() != 0) return true;
    return WakeUp() != 0;
}

// Days asked with the number entry; 0 when cancelled.
uint32_t AskDays(uint32_t most) {
    const int days = AskNumber(kAtPointer, kAtPointer, "多少天？", "天", 1, int32_t(most), 1, Main());
    return days > 0 ? uint32_t(days) : 0;
}

// Rest at home: 0 ends the wife's menu.
uint32_t RestAtHome() {
    if (GameStateIsLongStayBlocked()) {
        Wife(35);
        return 1;
    }
    const uint32_t countdown = GameStateGetDutyCountdown();
    // Rest is refused before any choice is shown when the duty is near or due. The 1 returned
    // leads back to the wife's menu.
    if (DutySoon() || countdown == 0) {
        Wife(144);
        return 1;
    }
    Wife(36);
    static constexpr const char* kRows[] = {"只一个晚上", "到会议开始为止", "体力恢复", "指定天数"};
    // A refusal or cancel inside a choice uses continue and offers the four choices again; closing
    // the choices themselves reaches default and leaves. Only a settled number of days gets past
    // the switch.
    for (;;) {
        Wife(37);
        const int row = Menu(4, kRows);
        uint32_t days = 0;
        switch (row) {
        case 0:
            Wife(39);
            Wife(40 + Random(3));
            days = 1;
            break;
        case 1:
            Wife(43);
            // A countdown of 30 gives 25 days. With no duty set the rest is 10 days and has its
            // own line, 176.
            days = RestDaysUntilCouncil(countdown);
            if (countdown == kNoDuty)
                Wife(176);
            else
                Wife(countdown > 10 ? 45 + Random(3) : 44);
            break;
        case 2: {
            // At 200 health there is nothing to recover, so the choice is turned down before the
            // days needed are asked for.
            if (PlayerStateGetHealth() >= kFullHealth) {
                Wife(173);
                continue;
            }
            const uint32_t needed = PlayerStateGetRestDaysNeeded();
            theMessageWindow.SetNumberSlot(0, int32_t(needed));
            if (!AskWife(48)) {
                Wife(54);
                continue;
            }
            Wife(51 + Random(3));
            days = needed;
            break;
        }
        case 3: {
            Wife(55);
            // The recovery time is mentioned only when it is not 0; the player may still enter
            // another number.
            if (const uint32_t needed = PlayerStateGetRestDaysNeeded(); needed != 0) {
                theMessageWindow.SetNumberSlot(0, int32_t(needed));
                Wife(56);
            }
            Wife(57);
            days = AskDays(countdown == kNoDuty ? kMaxRestDays : countdown - 5);
            if (days == 0) {
                Wife(58);
                continue;
            }
            theMessageWindow.SetNumberSlot(0, int32_t(days));
            if (!AskWife(59)) {
                Wife(54);
                continue;
            }
            Wife(51 + Random(3));
            break;
        }
        default:
            Wife(38);
            return 1;
        }
        // The results are reversed: RestFor returns true when the visit is over, while the menu
        // needs 0 to close.
        return RestFor(days) ? 0 : 1;
    }
}

// Moves n 贯 between purse and treasury.
void MoveMoney(int32_t kan) {
    // Money is held in tenths of a 贯, so n = 3 moves 30 units. A positive n deposits and a
    // negative one withdraws, which is why the sums are signed. No limit is tested here: callers
    // keep n within DepositLimit or WithdrawLimit.
    const int32_t units = 10 * kan;
    PlayerStateSetMoney(uint32_t(int32_t(PlayerStateGetMoney()) - units));
    PlayerStateSetTreasury(uint32_t(int32_t(PlayerStateGetTreasury()) + units));
    PaintSceneFrame();
}

uint32_t Treasury() {
    static constexpr const char* kRows[] = {"支出", "存入"};
    // The balances are read again on each round. Cancelling the first menu returns 1, back to the
    // wife's menu; a completed transfer returns 0 and closes it.
    for (;;) {
        Wife(177);
        const int row = Menu(2, kRows);
        if (row < 0) return 1;
        const uint32_t purse = PlayerStateGetMoney();
        const uint32_t treasury = PlayerStateGetTreasury();
        if (row == 1) {
            Wife(76);
            // The limit is in units, and the division leaves whole 贯: a purse of 57 with ample
            // room allows 5.
            const uint32_t most = DepositLimit(purse, treasury) / 10;
            if (most == 0) {
                // Nothing can be deposited for one of two reasons: the purse holds less than one 贯
                // (77), or the treasury has no room for one (78).
                Wife(purse < 10 ? 77 : 78);
                continue;
            }
            Wife(79);
            const int n = AskNumber(kAtPointer, kAtPointer, "多少贯？", "贯", 1, int32_t(most), 1, Main());
            if (n <= 0) {
                Wife(81);
                continue;
            }
            MoveMoney(n);
            Wife(80);
            return 0;
        }
        Wife(69);
        const uint32_t most = WithdrawLimit(purse, treasury) / 10;
        if (most == 0) {
            Wife(purse + 10 <= kMostMoney ? 71 : 70);
            continue;
        }
        Wife(73);
        const int n = AskNumber(kAtPointer, kAtPointer, "多少贯？", "贯", 1, int32_t(most), 1, Main());
        if (n <= 0) {
            Wife(75);
            continue;
        }
        MoveMoney(-n);
        Wife(74);
        return 0;
    }
}

// An officer of the list chosen at (x, y), or 255.
uint32_t PickOfficer(int x, int y, uint32_t count, uint16_t* list) {
    theOfficerListWindow.Open(x, y, count, list);
    const int k = RunModal(Main());
    theOfficerListWindow.ClosePickList();
    // The window gives a row, and callers get the officer id in that row. A negative or too large
    // row counts as no choice.
    return k >= 0 && uint32_t(k) < count ? list[k] : PERSON_NONE;
}

// ErrandReports later finds the officer by this kind with 0 days left. The on-mission flag also
// keeps him out of AtHand until the report clears it.
void SendOnErrand(uint32_t o, uint32_t kind, uint32_t target) {
    OfficerSetMissionDaysLeft(o, kErrandDays);
    OfficerSetMissionKind(o, kind);
    OfficerSetMissionTarget(o, target);
    PersonSetOnMission(o, 1);
}

// The survey of a province's market; false when cancelled.
bool SurveyErrand(uint32_t speaker, uint32_t o, bool rice) {
    ShowMessage(speaker, 190);
    uint16_t* provinces = ScratchIdBuffer();
    const uint32_t n = ListAllProvinces(0, provinces);
    theMarketListWindow.Open(kMenuX, kMenuY, n, provinces, rice ? 0 : 1);
    const int k = RunModal(Main());
    theMarketListWindow.Close();
    // Nothing has been written to the officer yet, so a cancel leaves him idle and
    // WorkInstructions asks for his task again.
    if (k < 0 || uint32_t(k) >= n) return false;
    theMessageWindow.SetTextSlot(0, PersonGetFullName(o));
    theMessageWindow.SetTextSlot(1, ProvinceGetName(provinces[k]));
    ShowMessage(speaker, rice ? 92 : 93);
    SendOnErrand(o, rice ? kRiceSurvey : kHorseSurvey, provinces[k]);
    return true;
}

// 0 when the orders menu closes.
uint32_t WorkInstructions(uint32_t speaker, uint32_t count) {
    static constexpr const char* kRows[] = {"调查米市", "调查马市", "武将修习"};
    for (;;) {
        uint32_t idle = 0;
        for (uint32_t i = 0; i < count; ++i)
            if (OfficerGetMissionKind(subordinates[i]) == kNoMission) picked[idle++] = subordinates[i];
        if (idle == 0) {
            ShowMessage(speaker, 89);
            return 0;
        }
        ShowMessage(speaker, 180);
        const uint32_t o = PickOfficer(kMenuX, kMenuY, idle, picked);
        if (o == PERSON_NONE) return 1;
        theMessageWindow.SetPersonSlot(1, o);
        // Repeats for the same officer until he is sent, for example after a cancelled survey.
        // Closing this task menu goes back to the officer list.
        for (bool sent = false; !sent;) {
            ShowMessage(speaker, 189);
            const int row = Menu(3, kRows);
            if (row < 0) break;
            if (row == 2) {
                theMessageWindow.SetTextSlot(0, PersonGetFullName(o));
                ShowMessage(speaker, 99);
                SendOnErrand(o, kTraining, 0);
                sent = true;
            } else {
                sent = SurveyErrand(speaker, o, row == 0);
            }
        }
    }
}

// Asks line `own` when `who` is the speaker, else line `other` naming him.
bool AskAbout(uint32_t speaker, uint32_t who, uint32_t own, uint32_t other) {
    if (who != speaker) theMessageWindow.SetTextSlot(0, PersonGetFullName(who));
    return AskMessage(speaker, who == speaker ? own : other) == 1;
}

void AppointStrategist(uint32_t speaker, uint32_t count) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (OfficerGetMilitary(subordinates[i]) > kAideAbility) picked[n++] = subordinates[i];
    if (n == 0) {
        ShowMessage(speaker, 207);
        return;
    }
    if (PlayerStateHasAide() && !AskAbout(speaker, PlayerStateGetAide(), 194, 195)) {
        ShowMessage(speaker, 196);
        return;
    }
    for (;;) {
        // Read each time round: a dismissal leaves the post empty.
        const uint32_t aide = PlayerStateGetAide();
        const bool hasAide = PlayerStateHasAide() != 0;
        ShowMessage(speaker, 197);
        const uint32_t o = PickOfficer(32, 80, n, picked);
        if (o == PERSON_NONE) {
            if (AskMessage(speaker, hasAide ? 198 : 199) == 1) {
                ShowMessage(speaker, 196);
                return;
            }
            continue;
        }
        // Choosing the present aide means dismissing him. After that a yes to 202 goes round again
        // with the post empty, so a cancel then asks 199 instead of 198.
        if (hasAide && o == aide) {
            if (!AskAbout(speaker, o, 200, 201)) {
                ShowMessage(speaker, 196);
                return;
            }
            ShowMessage(speaker, 196);
            PlayerStateSetAide(PERSON_NONE);
            if (AskMessage(speaker, 202) == 1) continue;
            return;
        }
        if (!AskAbout(speaker, o, 203, 204)) continue;
        ShowMessage(speaker, 205);
        PlayerStateSetAide(o);
        return;
    }
}

uint32_t RewardReaction(uint32_t intimacy, uint32_t gain) {
    // Intimacy is tested before the gain, so a small gain does not disappoint a close retainer:
    // intimacy 85 with gain 3 gives 211, not 216.
    if (intimacy >= 99) return 210;
    if (intimacy >= 80) return 211;
    if (gain >= 50) return 212;
    if (gain >= 30) return 213;
    if (gain >= 15) return 214;
    if (gain >= 5) return 215;
    return 216;
}

void RewardRetainer(uint32_t speaker, uint32_t count) {
    uint16_t* items = ScratchIdBuffer();
    const uint32_t itemCount = ListItemsOfOwner(IQ_IN_USE | IQ_APPRAISED | IQ_NOT_KIND6, 0, items);
    if (itemCount == 0) {
        ShowMessage(speaker, 101);
        return;
    }
    uint32_t n = 0;
    // Retainers already marked as given a gift or with a tea party held are left out.
    // RewardRetainer sets the gift mark itself at its end, so one retainer is not rewarded twice
    // while it stands.
    for (uint32_t i = 0; i < count; ++i)
        if (!PersonIsGiftGiven(subordinates[i]) && !PersonIsTeaPartyHeld(subordinates[i]))
            picked[n++] = subordinates[i];
    if (n == 0) {
        ShowMessage(speaker, 181);
        return;
    }
    uint32_t item = ITEM_NONE;
    for (;;) {
        ShowMessage(speaker, 103);
        const int32_t k = ItemPicker(itemCount, items, 3);
        if (k < 0) {
            ShowMessage(speaker, 104);
            return;
        }
        item = items[k];
        theMessageWindow.SetTextSlot(0, ItemDisplayName(item));
        if (AskMessage(speaker, 105) == 1) break;
    }
    uint32_t o = PERSON_NONE;
    for (;;) {
        ShowMessage(speaker, 106);
        o = PickOfficer(kMenuX, kMenuY, n, picked);
        // Backing out here ends the reward with item, intimacy and loyalty unchanged, since all
        // the changes come after both choices are confirmed.
        if (o == PERSON_NONE) return;
        theMessageWindow.SetPersonSlot(1, o);
        if (AskAbout(speaker, o, 107, 108)) break;
    }
    theMessageWindow.SetTextSlot(0, PersonGetFullName(o));
    theMessageWindow.SetTextSlot(1, ItemDisplayName(item));
    ShowMessage(speaker, 109);
    const GiftItem terms = ItemGiftTerms(item);
    const GiftTaste taste = OfficerGiftTaste(o);
    const GiftLiking liking = GiftLikingOf(terms, taste, kRetainerReward);
    const uint32_t worth = terms.worth;
    if (liking == GIFT_LIKED)
        ShowMessage(o, terms.appraised ? (worth == 7 ? 113 : 112) : 110);
    else
        ShowMessage(o, terms.appraised ? (worth > 2 ? 116 : 115) : 114);
    // Gain and loyalty change both come from the terms, taste and liking read above, before the
    // item changes hands. The reaction uses the value PersonAddIntimacy returns.
    const uint32_t gain = GiftIntimacyGain(liking, terms, taste, kRetainerReward);
    const uint32_t intimacy = PersonAddIntimacy(o, gain);
    OfficerAddLoyalty(o, GiftLoyaltyChange(liking, terms, taste, kRetainerReward));
    ShowMessage(o, RewardReaction(intimacy, gain));
    PersonSetGiftGiven(o, 1);
    ItemTransferOne(item, o);
}

uint32_t OrdersToRetainers() {
    bool any = false;
    // Separates two refusals: 82 when no living retainer serves the player at all, and 84 below
    // when some do but the list comes back empty.
    for (uint32_t o = 1; o <= kLastOfficer && !any; ++o)
        any = OfficerGetSuperior(o) == 0 && !PersonIsDead(o) && PersonHasAppeared(o);
    if (!any) {
        Wife(82);
        return 1;
    }
    const uint32_t count = OfficerListPlayerSubordinates(subordinates);
    if (count == 0) {
        Wife(84);
        return 1;
    }
    const uint32_t aide = PlayerStateGetAide();
    // The aide speaks for the retainers if he is in the list; otherwise its first entry does. The
    // list is not empty here, so entry 0 exists.
    const uint32_t speaker =
        std::find(subordinates, subordinates + count, aide) != subordinates + count ? aide : subordinates[0];
    theMessageWindow.SetPersonSlot(0, speaker);
    ShowMessage(speaker, 86);
    static constexpr const char* kRows[] = {"工作指示", "军师人事", "奖赏"};
    for (;;) {
        ShowMessage(speaker, 88);
        const int row = Menu(3, kRows);
        if (row < 0) return 1;
        if (row == 0 && WorkInstructions(speaker, count) == 0) return 1;
        if (row == 1) AppointStrategist(speaker, count);
        if (row == 2) RewardRetainer(speaker, count);
    }
}

// The wife's talk about a retainer; false when there is nobody to talk of.
bool TalkAboutRetainer() {
    const uint32_t superior = OfficerGetSuperior(0);
    const uint32_t head = ClanHead();
    const bool historical = GameStateGetMode() == 0;
    const uint32_t n = HouseOfficers(officers, [&](uint32_t o) {
        // The player's direct subordinates are left out. In mode 0 officer 16 and the clan head
        // are skipped too, in other modes the player's superior.
        if (!AtHand(o) || !PersonIsAcquainted(o) || OfficerGetSuperior(o) == 0) return false;
        return historical ? o != kFamilyMember && o != head : o != superior;
    });
    if (n == 0) return false;
    const uint32_t o = officers[Random(n)];
    theMessageWindow.SetTextSlot(0, PersonGetFullName(o));
    theMessageWindow.SetTextSlot(1, OfficerGetGiftClassName(OfficerGetPreferredGift(o)));
    const uint32_t intimacy = PersonGetIntimacy(o);
    if (intimacy >= 90) {
        Wife(123);
        return true;
    }
    // With low intimacy the affinity line is added, and affinity 0 or 1 ends the talk there. At
    // affinity 2 the lines are 127, 130 and then 125 or 126 by greed.
    if (intimacy < 10) {
        Wife(127);
        const uint32_t affinity = OfficerGetAffinity(o);
        Wife(128 + affinity);
        if (affinity < 2) return true;
    }
    Wife(OfficerGetGreed(o) == 2 ? 126 : 125);
    return true;
}

uint32_t TalkWithWife() {
    // The topic depends on the day alone, so asking again on the same day keeps to it. On a
    // retainer day with nobody to talk of, the general lines at the end are used.
    switch ((GameStateGetDay() + 1) % 3) {
    case 0:
        if (TalkAboutRetainer()) return 1;
        break;
    case 1: {
        const uint32_t a = Random(kHintCount);
        // The effect plays only the first time a hint comes up. The draw does not skip hints
        // already heard, so they can repeat.
        if (!GameStateGetStoryFlag(kFirstHintFlag + a)) {
            GameStateSetStoryFlag(kFirstHintFlag + a, 1);
            PlayEffect(kHintEffect);
        }
        Wife(132 + a);
        return 1;
    }
    default:
        break;
    }
    Wife(162 + Random(10));
    return 1;
}

FacilityStep WifeMenu(uint32_t) {
    const char* rows[4] = {"休息", "金库", "发出命令", GameStateGetMode() == 0 ? "与铃铃说话" : "与千鸟说话"};
    // Indexed by the menu row, so the order must match rows.
    uint32_t (*const commands[4])() = {&RestAtHome, &Treasury, &OrdersToRetainers, &TalkWithWife};
    for (;;) {
        Wife(34);
        const int row = Menu(4, rows);
        if (row < 0) break;
        const uint32_t more = commands[row]();
        // Tested before more, because a command may leave another scene set. The visit must then
        // end; the ordinary exit below would return FACILITY_STAY.
        if (GameStateGetScene() != SCENE_OWN_RESIDENCE) {
            SetSceneStayFlag(1);
            theMessageWindow.Close();
            return FACILITY_END;
        }
        if (more == 0) break;
    }
    theMessageWindow.Close();
    return FACILITY_STAY;
}

// What the skeleton runs before the face loop: a rest to resume, the
// wake-up, the barracks, the arrival.
FacilityStep OwnResidenceArrival(uint32_t enteredFlags) {
    // A siege out of a home rest leaves its phase and days behind.
    if (GameStateGetWorkPhase() == WORK_PHASE_HOSTILE_ARMY) {
        GameStateSetWorkPhase(WORK_PHASE_NONE);
        GameStateSetWorkDaysLeft(0);
    }
    if (GameStateGetWorkPhase() == WORK_PHASE_RUNNING && WaitDaysLoop() != 0) {
        SetSceneStayFlag(1);
        return FACILITY_END;
    }
    bool wokeUp = false;
    // The phase is read again because the resumed wait above may have changed it. After a wake-up
    // HomeArrival is skipped, since WakeUp has already given the notes on the ill and the errand
    // reports.
    if (GameStateGetWorkPhase() == WORK_PHASE_ENDED) {
        if (WakeUp() != 0) return FACILITY_END;
        wokeUp = true;
    }
    if (PersonGetRank(0) == RANK_FOOT_SOLDIER) {
        BarracksRest();
        return FACILITY_END;
    }
    // The entry flag silences only the greeting; the rest of the arrival still runs. A 0 from
    // HomeArrival means duty calls and ends the visit before the wife's menu.
    if (!wokeUp && HomeArrival((enteredFlags & EVENT_RESULT_MESSAGE) == 0) == 0) return FACILITY_END;
    theMessageWindow.Close();
    return FACILITY_STAY;
}

const FacilityDefinition kOwnResidence{SCENE_OWN_RESIDENCE, nullptr, &NoGreeting, &WifeMenu, 1, &OwnResidenceArrival};

}  // namespace

uint32_t RestDaysUntilCouncil(uint32_t countdown) {
    if (countdown == kNoDuty) return 10;
    return countdown > 5 ? countdown - 5 : 0;
}

uint32_t DepositLimit(uint32_t purse, uint32_t treasury) {
    // At least one whole 贯 must be there and must fit. With a purse of 100 and room for 25 units
    // the limit is 20; if everything fits, the purse comes back unrounded and Treasury drops the
    // odd units.
    if (purse < 10 || treasury + 10 > kMostMoney) return 0;
    return purse + treasury <= kMostMoney ? purse : (kMostMoney - treasury) / 10 * 10;
}

uint32_t WithdrawLimit(uint32_t purse, uint32_t treasury) {
    if (treasury < 10 || purse + 10 > kMostMoney) return 0;
    return purse + treasury <= kMostMoney ? treasury : (kMostMoney - purse) / 10 * 10;
}

void SortByRankDescending(uint16_t* list, uint32_t count) {
    // Writing p + 1 < count keeps an empty list from wrapping below zero. Officers of equal rank
    // may change places.
    for (uint32_t p = 0; p + 1 < count; ++p)
        for (uint32_t q = p + 1; q < count; ++q)
            if (PersonGetRank(list[q]) > PersonGetRank(list[p])) std::swap(list[p], list[q]);
}

uint32_t HomeArrival(bool greetingAllowed) {
    if (greetingAllowed && !GameStateIsGreetingOff()) Wife(4);
    if (GameStateIsPromotionNewsPending()) {
        // Cleared before the lines are spoken, so the news is told once. A rank outside the three
        // cases clears it without a line.
        GameStateSetPromotionNewsPending(0);
        theMessageWindow.SetTextSlot(0, PersonGetGivenName(ClanHead()));
        const uint32_t grade = PlayerStateGetResidenceGrade();
        switch (PersonGetRank(0)) {
        case RANK_FOOT_GENERAL:
            Wife(18);
            break;
        case RANK_SAMURAI_GENERAL:
            Wife(22);
            if (grade == 2) Wife(192);
            Wife(24);
            break;
        case RANK_ELDER:
            Wife(27);
            if (grade == 3) Wife(193);
            Wife(29);
            break;
        default:
            break;
        }
    }
    const uint32_t countdown = GameStateGetDutyCountdown();
    // Tested before DutySoon so that a duty already due gets its own line. Both exits come before
    // ErrandReports, so finished errands stay pending for a later visit.
    if (countdown == 0) {
        theMessageWindow.SetTextSlot(0, PersonGetGivenName(ClanHead()));
        Wife(174);
        return 0;
    }
    if (DutySoon()) {
        Wife(6);
        return 0;
    }
    IllRetainerNotes();
    ErrandReports();
    return 1;
}

uint32_t WakeUp() {
    // The phase is cleared first, so the next entry neither resumes this rest nor wakes the player
    // again.
    GameStateSetWorkPhase(WORK_PHASE_NONE);
    theMessageWindow.OpenDialogue();
    if (PersonGetRank(0) == RANK_FOOT_SOLDIER) {
        ShowMessage(0, 188);
        return 1;
    }
    IllRetainerNotes();
    ErrandReports();
    // Unlike HomeArrival, the reports come first here, and a near duty only then ends the visit
    // through the return value.
    const bool soon = DutySoon();
    if (soon) Wife(6);
    const uint32_t health = PlayerStateGetHealth();
    Wife(health >= 180 ? 3 : health >= 120 ? 2 : 1);
    return soon ? 1 : 0;
}

void ErrandReports() {
    uint32_t n = 0;
    uint32_t closest = PERSON_NONE;
    for (uint32_t o = 1; o <= kLastOfficer; ++o) {
        const uint32_t kind = OfficerGetMissionKind(o);
        if (OfficerGetSuperior(o) != 0 || (kind != kRiceSurvey && kind != kHorseSurvey && kind != kTraining) ||
            OfficerGetMissionDaysLeft(o) != 0 || PersonIsDead(o) || !PersonHasAppeared(o))
            continue;
        // Kept as an id, not a position, so the sort below does not disturb it. The strict
        // comparison lets the lowest id win a tie.
        if (closest == PERSON_NONE || PersonGetIntimacy(o) > PersonGetIntimacy(closest)) closest = o;
        officers[n++] = uint16_t(o);
    }
    if (n == 0) return;
    // Must come before the merits are filled, since the two arrays are matched by position.
    SortByRankDescending(officers, n);
    theMessageWindow.SetTextSlot(0, PersonGetFullName(closest));
    theMessageWindow.SetTextSlot(1, n == 1 ? "" : "们");
    Wife(183);
    for (uint32_t i = 0; i < n; ++i) merits[i] = uint16_t(ReportErrand(officers[i]));
    theMessageWindow.SetTextSlot(0, n == 1 ? "" : "大家");
    Wife(182);
    if (theLordCalls.showMissionReports != nullptr) theLordCalls.showMissionReports(24, 16, n, officers, merits);
    // Errands are closed only after the report window has had its chance to read them. Each
    // officer then counts as idle for WorkInstructions.
    for (uint32_t i = 0; i < n; ++i) {
        OfficerSetMissionKind(officers[i], kNoMission);
        PersonSetOnMission(officers[i], 0);
    }
}

void BarracksRest() {
    static constexpr const char* kRows[] = {"只一个晚上", "指定天数"};
    ShowMessage(0, 209);
    uint32_t days = 0;
    for (;;) {
        const int row = Menu(2, kRows);
        if (row < 0) {
            ShowMessage(0, 187);
            return;
        }
        if (row == 0) {
            days = 1;
            break;
        }
        ShowMessage(0, 186);
        days = AskDays(kMaxRestDays);
        // A cancelled entry gives 0 and asks again; only closing the menu leaves without a rest.
        if (days != 0) break;
        ShowMessage(0, 58);
    }
    ShowMessage(0, 185);
    GameStateSetWorkDaysLeft(days);
    GameStateSetWorkPhase(WORK_PHASE_RUNNING);
    theMessageWindow.Close();
    // An interrupted wait skips the wake-up. The result of WakeUp is not needed, as
    // OwnResidenceArrival ends a foot soldier's visit either way.
    if (WaitDaysLoop() == 0) WakeUp();
}

void SceneOwnResidence() { RunFacilityScene(kOwnResidence); }
