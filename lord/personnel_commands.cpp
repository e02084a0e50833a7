/*
 * Runs the player's personnel orders as chains of menus, list windows and yes/no questions, and
 * writes the results straight into officers and holdings. RunPersonnel and AppointToPost loop over
 * operation tables; each operation in them returns 0, so the menus end only when cancelled.
 * Retainers to choose from come out of theAudience, which RefreshRetainers renews after promotions
 * and moves, while holdings are listed afresh by clan and lord flags. A daimyo has the full menus,
 * another lord only promotion, deputy and strategist.
 */
#include "lord/personnel_commands.h"

#include "info/lord_lists.h"
#include "lord/audience_commands.h"
#include "lord/castle_scene.h"
#include "lord/council_promotions.h"
#include "lord/holding_choice.h"
#include "lord/lord_windows.h"
#include "lord/standing_orders.h"
#include "lord/transport_commands.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/selection_menu.h"
#include "shell/yes_no_box.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/queries.h"

// AppointToPost indexes this table by menu row, so its order must match the rows there. A lord who
// is not a daimyo gets entries 2 and 3 alone; moving a post changes who may grant it.
const PersonnelOperation PersonnelPosts[kPersonnelPostCount] = {
    AppointProvinceLord, AppointCastleLord, AppointDeputy, AppointStrategist, TakeDirectRule,
};

namespace {

constexpr uint32_t kPlayer = 0;
constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kMenuRows = 10;
constexpr int kListX = 16;
constexpr int kListY = 128;
constexpr int kRetainerListX = 32;
constexpr int kRetainerListY = 80;
constexpr uint32_t kPromotionBase = 250;
constexpr uint32_t kElderStipendValue = 40;
constexpr uint32_t kAbleStrategist = 6;  // military ability above it
constexpr uint32_t kSmallScale = 2;
constexpr uint32_t kNoMission = 255;

uint32_t Visited() { return theAudience.holding; }
uint32_t Companion() { return theAudience.companion; }
uint32_t Rank(uint32_t p) { return PersonGetRank(p); }
bool IsDaimyo() { return Rank(kPlayer) == RANK_DAIMYO; }
uint32_t Deputy() { return HoldingGetDeputy(Visited()); }

// A menu at the lord's place with a cancel row.
int CommandMenu(uint32_t count, const char* const* rows) {
    return RunSelectionMenu(kMenuX, kMenuY, int(count), rows, nullptr, nullptr, 1, platform::GetMainWindow(), 0,
                            kMenuRows);
}

// Runs the menu's operations until it is cancelled or one returns nonzero.
int RepeatMenu(uint32_t prompt, uint32_t count, const char* const* rows, const PersonnelOperation* operations) {
    // The prompt is said again before each round. A nonzero result is passed on, so a nested menu
    // would close together with the one that called it.
    for (;;) {
        SayLine(prompt);
        const int row = CommandMenu(count, rows);
        if (row < 0) return 0;
        if (const int r = operations[row](); r != 0) return r;
    }
}

// The retainers of the audience's list that pass the test, into out.
template <typename Test>
uint32_t RetainersWhere(uint16_t* out, Test test) {
    // out must have room for the whole retainer list. The ids are copied, so the result outlasts a
    // later RefreshRetainers.
    uint32_t n = 0;
    for (uint32_t i = 0; i < theAudience.retainerCount; ++i)
        if (test(theAudience.retainers[i])) out[n++] = theAudience.retainers[i];
    return n;
}

uint32_t Elders(uint16_t* out) {
    return RetainersWhere(out, [](uint32_t o) { return Rank(o) == RANK_ELDER; });
}

// The holdings whose lord is the player, his home excepted.
uint32_t PlayerLordHoldings(uint16_t* list) { return ListAllHoldings(HQ_PLAYER_LORD | HQ_NOT_PLAYER_HOME, list); }

// The clan's holdings whose lords serve the player from them.
uint32_t RetainerLordHoldings(uint16_t* list) {
    return ListHoldingsOfClan(HQ_NOT_FLAG4 | HQ_NOT_PLAYER_LORD | HQ_LORD_LIVES_HERE | HQ_LORD_UNDER_PLAYER,
                              PlayerClan(), list);
}

// Starts at 1 to leave out the player. Province lords stay in the list, so one of them can be
// given further holdings.
uint32_t ListLords(uint16_t* out) {
    const uint32_t clan = PlayerClan();
    uint32_t n = 0;
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o) {
        const uint32_t r = Rank(o);
        if (OfficerGetClan(o) == clan && (r == RANK_CASTLE_LORD || r == RANK_PROVINCE_LORD) && !PersonIsDead(o) &&
            PersonHasAppeared(o) && !PersonIsInArmy(o))
            out[n++] = uint16_t(o);
    }
    return n;
}

// Clears the posts of the player's castle that o leaves.
void LeavePosts(uint32_t o) {
    // Two separate tests, because one officer can be both strategist and deputy. Only the visited
    // holding is looked at; a deputy's post elsewhere is not touched.
    if (PlayerStateHasAide() && PlayerStateGetAide() == o) PlayerStateSetAide(PERSON_NONE);
    if (Deputy() == o) HoldingSetDeputy(Visited(), PERSON_NONE);
}

// The deputy's or the strategist's dialogue around one post held by one
// officer; the messages of each case in a table.
struct PostLines {
    uint32_t none;          // no candidate
    uint32_t keepOwn;       // the holder is the companion: keep looking?
    uint32_t keepOther;     // the holder is someone else
    uint32_t pick;          // before the list
    uint32_t quitEmpty;     // cancelled with the post empty at the start
    uint32_t quitHeld;      // cancelled with the post held at the start
    uint32_t dismissOwn;    // the holder chosen: dismiss the companion?
    uint32_t dismissOther;  // the holder chosen: dismiss him?
    uint32_t again;         // after the dismissal: choose another?
    uint32_t appointOwn;    // another chosen, the companion
    uint32_t appointOther;  // another chosen
    bool withHolding;       // slot 0 is B's name, the person goes in slot 1
};

constexpr PostLines kDeputyLines{1221, 1222, 1223, 1225, 1227, 1226, 1473, 1474, 1475, 1476, 1229, true};
constexpr PostLines kStrategistLines{1231, 1232, 1233, 1235, 1237, 1236, 1477, 1478, 1479, 1480, 1239, false};

void PostSlots(const PostLines& lines, uint32_t person) {
    if (lines.withHolding) {
        SetSlotText(0, HoldingLabel(Visited()));
        SetSlotText(1, PersonGetFullName(person));
    } else {
        SetSlotText(0, PersonGetFullName(person));
    }
}

// Fills one post out of the candidates: `holder` reads it, `fill` writes it
// (PERSON_NONE empties it).
template <typename Holder, typename Fill>
int AppointToOnePost(const PostLines& lines, uint16_t* candidates, uint32_t count, Holder holder, Fill fill) {
    if (count == 0) {
        SayLine(lines.none);
        return 0;
    }
    // Read once: after a dismissal inside the loop the post is empty, but cancelling still uses
    // the message for a post held at the start.
    const bool heldAtStart = PersonIdValid(holder()) != 0;
    if (heldAtStart) {
        PostSlots(lines, holder());
        if (!AskLine(holder() == Companion() ? lines.keepOwn : lines.keepOther)) {
            SayLine(1204);
            return 0;
        }
    }
    for (;;) {
        if (lines.withHolding) SetSlotText(0, HoldingLabel(Visited()));
        SayLine(lines.pick);
        const uint32_t t = PickOfficerFromList(kListX, kListY, count, candidates);
        if (t == PERSON_NONE) {
            if (AskLine(heldAtStart ? lines.quitHeld : lines.quitEmpty)) {
                SayLine(1204);
                return 0;
            }
            continue;
        }
        PostSlots(lines, t);
        // holder() is read anew in each round, so after a dismissal nobody matches it, and picking
        // the same man again appoints him.
        if (PersonIdValid(holder()) && t == holder()) {
            if (!AskLine(t == Companion() ? lines.dismissOwn : lines.dismissOther)) {
                SayLine(1204);
                return 0;
            }
            SayLine(1204);
            fill(PERSON_NONE);
            if (AskLine(lines.again)) continue;
            return 0;
        }
        if (!AskLine(t == Companion() ? lines.appointOwn : lines.appointOther)) continue;
        SayLine(1217);
        fill(t);
        return 0;
    }
}

// The dispatch question by whether t is the companion, the aide and B's deputy.
uint32_t DispatchQuestion(uint32_t t) {
    static constexpr uint16_t kLines[8] = {1300, 1299, 1120, 1119, 1298, 1121, 1118, 1117};
    const bool companion = t == Companion();
    const bool aide = PlayerStateHasAide() && PlayerStateGetAide() == t;
    const bool deputy = Deputy() == t;
    return kLines[(companion ? 4 : 0) | (aide ? 2 : 0) | (deputy ? 1 : 0)];
}

// Officers of the clan at hand in a holding of the list: ranks 1-5, not
// ill, dead, held, in an army or on a mission, appeared.
bool Recallable(uint32_t o, const uint16_t* holdings, uint32_t count) {
    const uint32_t r = Rank(o);
    if (OfficerGetClan(o) != PlayerClan() || r < RANK_FOOT_SOLDIER || r > RANK_ELDER || PersonIsIll(o) ||
        PersonIsDead(o) || PersonIsEventHeld(o) || PersonIsInArmy(o) || PersonIsOnMission(o) || !PersonHasAppeared(o))
        return false;
    const uint32_t home = OfficerGetResidence(o);
    for (uint32_t i = 0; i < count; ++i)
        if (holdings[i] == home) return true;
    return false;
}

// The officers who can be taken back from the holdings of lords serving the
// player, into out; at[h] marks the holdings they live in.
uint32_t RecallCandidates(uint16_t* out, bool* at) {
    uint16_t targets[HOLDING_COUNT + 1];
    const uint32_t count = RetainerLordHoldings(targets);
    uint32_t n = 0;
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
        if (Recallable(o, targets, count)) {
            out[n++] = uint16_t(o);
            at[OfficerGetResidence(o)] = true;
        }
    return n;
}

}  // namespace

// The merit needed doubles with each rank and must be exceeded: rank 1 needs more than 250 << 1 =
// 500, rank 3 more than 2000. Elders are out of the range; they rise by appointment to castle
// lord.
bool IsRetainerPromotable(uint32_t o) {
    const uint32_t r = Rank(o);
    return r >= RANK_FOOT_SOLDIER && r <= RANK_SAMURAI_GENERAL && OfficerGetMerit(o) > (kPromotionBase << r);
}

// Raises by one step without checking merit or range, so callers filter with IsRetainerPromotable
// first. The stipend is taken from the new rank, not the old one.
void PromoteRetainer(uint32_t o) {
    const uint32_t rank = Rank(o) + 1;
    PersonSetRank(o, rank);
    OfficerSetStipend(o, PromotionStipend(rank));
}

// Takes everyone whose residence is h, the player, the lord himself and officers of any clan
// included; list needs OFFICER_COUNT slots.
uint32_t ListResidents(uint32_t h, uint16_t* list) {
    uint32_t n = 0;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
        if (OfficerGetResidence(o) == h) list[n++] = uint16_t(o);
    return n;
}

void MoveResidents(const uint16_t* list, uint32_t count, uint32_t h) {
    for (uint32_t i = 0; i < count; ++i) OfficerSetResidence(list[i], h);
}

int HoldCouncil() {
    uint16_t attendees[OFFICER_COUNT];
    // The list is filled only for its count; one retainer above ronin is enough. The function
    // returns 1 when the scene was changed and 0 when nothing happened.
    if (RetainersWhere(attendees, [](uint32_t o) { return Rank(o) > RANK_RONIN; }) == 0) {
        SayLine(1115);
        return 0;
    }
    SayLine(1116);
    GameStateSetScene(SCENE_COUNCIL);
    return 1;
}

int RunPersonnel() {
    static const char* const kRows[] = {"晋升", "任命", "换城", "助手"};
    static constexpr PersonnelOperation kOperations[] = {PromoteRetainers, AppointToPost, SwapCastles, ManageRetainers};
    // Without daimyo rank only the first two rows are shown, so the castle swap and the retainer
    // exchange must stay last in both tables.
    return RepeatMenu(59, IsDaimyo() ? 4 : 2, kRows, kOperations);
}

int AppointToPost() {
    static const char* const kRows[] = {"国主", "城主", "代城主", "军师", "直辖"};
    if (IsDaimyo()) return RepeatMenu(1199, kPersonnelPostCount, kRows, PersonnelPosts);
    // Rows and operations are shifted by the same 2, which keeps row 0 on AppointDeputy and row 1
    // on AppointStrategist; direct rule falls outside the count.
    return RepeatMenu(1199, 2, kRows + 2, PersonnelPosts + 2);
}

int PromoteRetainers() {
    uint16_t candidates[OFFICER_COUNT];
    const uint32_t n = RetainersWhere(candidates, IsRetainerPromotable);
    if (n == 0) {
        SayLine(1194);
        return 0;
    }
    SayLine(1195);
    // marks runs parallel to candidates: after the modal run a nonzero marks[i] means
    // candidates[i] was chosen. Nobody is promoted before the window has closed.
    uint8_t marks[OFFICER_COUNT] = {};
    theOfficerPickWindow.Open(16, 80, n, marks, candidates);
    RunModal(platform::GetMainWindow());
    theOfficerPickWindow.Close();
    uint16_t promoted[OFFICER_COUNT];
    uint32_t count = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (marks[i] != 0) {
            PromoteRetainer(candidates[i]);
            // Kept apart because the second window lists only those raised, and a raised officer
            // may no longer pass the merit test.
            promoted[count++] = candidates[i];
        }
    if (count == 0) return 0;
    RefreshRetainers();
    SayLine(1198);
    theNewRankWindow.Open(32, 80, count, promoted);
    RunModal(platform::GetMainWindow());
    theNewRankWindow.Close();
    return 0;
}

int AppointProvinceLord() {
    for (;;) {
        uint16_t lords[OFFICER_COUNT];
        uint16_t holdings[HOLDING_COUNT + 1];
        const uint32_t n = ListLords(lords);
        if (n == 0) {
            SayLine(246);
            return 0;
        }
        if (PlayerLordHoldings(holdings) == 0) {
            SayLine(247);
            return 0;
        }
        HoldingChoice choice(249, PlayerLordHoldings);
        // Starts negative so the loop runs at least once. Cancelling the holding choice returns to
        // the lords' list, and cancelling there ends the command.
        int32_t h = kChoiceCancelled;
        uint32_t lord = PERSON_NONE;
        while (h < 0) {
            SayLine(248);
            theLordListWindow.Open(188, 96, n, lords);
            const int32_t picked = RunModal(platform::GetMainWindow());
            theLordListWindow.Close();
            if (picked < 0) return 0;
            lord = uint32_t(picked);
            SetSlotText(0, PersonGetFullName(lord));
            h = choice.Run();
        }
        SayLine(1217);
        // A castle lord rises to province lord by this; one who already is that keeps his rank and
        // gains a holding. His residence stays where it is.
        HoldingSetLord(uint32_t(h), lord);
        PersonSetRank(lord, RANK_PROVINCE_LORD);
        if (choice.PickedFrom() <= 1) return 0;
    }
}

int AppointCastleLord() {
    for (;;) {
        uint16_t candidates[OFFICER_COUNT];
        uint16_t holdings[HOLDING_COUNT + 1];
        // Both lists are built anew for each round, since the last appointment took an elder and a
        // holding out of them.
        const uint32_t n = Elders(candidates);
        if (n == 0) {
            SayLine(1200);
            return 0;
        }
        const uint32_t holdingCount = PlayerLordHoldings(holdings);
        if (holdingCount == 0) {
            SayLine(1201);
            return 0;
        }
        HoldingChoice choice(1206, PlayerLordHoldings);
        uint32_t t = PERSON_NONE;
        int32_t h = choice.Run();
        // Each way back sets h again and the loop top tests it, so a cancel from Run or Resume
        // ends the command. A scale of 0 or 1 needs a confirmation; refusing it chooses the
        // holding again.
        while (t == PERSON_NONE) {
            if (h < 0) return 0;
            if (HoldingGetScale(uint32_t(h)) < kSmallScale && !AskLine(1381)) {
                h = choice.Run();
                continue;
            }
            SayLine(1211);
            t = PickOfficerFromList(kListX, kListY, n, candidates);
            if (t == PERSON_NONE) h = choice.Resume();
        }
        if (t == Companion()) {
            SayLine(1214);
        } else if (t == Deputy()) {
            SetSlotText(0, PersonGetGivenName(t));
            SetSlotText(1, HoldingLabel(Visited()));
            SayLine(1215);
        } else {
            SetSlotText(0, PersonGetFullName(t));
            SayLine(1216);
        }
        if (AskYesNo(-3, -3, platform::GetMainWindow()) != 1) {
            SayLine(1204);
            return 0;
        }
        SayLine(1217);
        OfficerSetResidence(t, uint32_t(h));
        HoldingSetLord(uint32_t(h), t);
        PersonSetRank(t, RANK_CASTLE_LORD);
        // A castle lord's stipend value is 0; TakeDirectRule sets it to 40 when a resident lord
        // returns as elder.
        OfficerSetStipendValue(t, 0);
        LeavePosts(t);
        StandByAt(t, uint32_t(h));
        RefreshRetainers();
        // The counts are from before this appointment, so 1 means the last elder or holding has
        // just been used. Two elders and three holdings allow another round.
        if (holdingCount <= 1 || n <= 1) return 0;
    }
}

int AppointDeputy() {
    uint16_t candidates[OFFICER_COUNT];
    const uint32_t n = Elders(candidates);
    return AppointToOnePost(
        kDeputyLines, candidates, n, [] { return Deputy(); }, [](uint32_t o) { HoldingSetDeputy(Visited(), o); });
}

int AppointStrategist() {
    uint16_t candidates[OFFICER_COUNT];
    const uint32_t n = RetainersWhere(candidates, [](uint32_t o) { return OfficerGetMilitary(o) > kAbleStrategist; });
    // An absent aide is reported as PERSON_NONE, which lets the shared dialogue read both posts
    // the same way.
    return AppointToOnePost(
        kStrategistLines, candidates, n, [] { return PlayerStateHasAide() ? PlayerStateGetAide() : PERSON_NONE; },
        [](uint32_t o) { PlayerStateSetAide(o); });
}

int TakeDirectRule() {
    auto holdings = [](uint16_t* list) {
        return ListHoldingsOfClan(HQ_NOT_FLAG4 | HQ_NOT_PLAYER_LORD | HQ_NOT_PLAYER_HOME, PlayerClan(), list);
    };
    for (;;) {
        HoldingChoice choice(250, holdings);
        const int32_t chosen = choice.RefuseArmyLords("直辖", 54).RunUnlessEmpty(247);
        if (chosen < 0) return 0;
        const uint32_t h = uint32_t(chosen);
        const uint32_t d = HoldingGetLord(h);
        // A lord living in h is brought back with his followers and loses all his holdings. A lord
        // living elsewhere loses only h, and no question is asked.
        if (OfficerIdValid(d) && OfficerGetResidence(d) == h) {
            SetSlotText(0, PersonGetFullName(d));
            if (!AskLine(251)) return 0;
            SayLine(1217);
            const uint32_t home = OfficerGetResidence(kPlayer);
            // Every holding he is lord of passes to the player, not h alone: a lord of three
            // leaves all three.
            for (uint32_t i = 0; i < HOLDING_COUNT; ++i)
                if (HoldingGetLord(i) == d) HoldingSetLord(i, kPlayer);
            OfficerSetResidence(d, home);
            PersonSetRank(d, RANK_ELDER);
            OfficerSetStipendValue(d, kElderStipendValue);
            OfficerSetMissionKind(d, kNoMission);
            OfficerSetMissionDaysLeft(d, 0);
            // His followers are redirected in the same step; otherwise their superior would be an
            // elder who no longer has a holding.
            for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
                if (o != d && OfficerGetSuperior(o) == d) {
                    OfficerSetSuperior(o, kPlayer);
                    OfficerSetResidence(o, home);
                }
            RefreshRetainers();
        } else {
            SayLine(1217);
            HoldingSetLord(h, kPlayer);
        }
        uint16_t list[HOLDING_COUNT + 1];
        if (holdings(list) == 0) return 0;
    }
}

int SwapCastles() {
    const uint32_t clan = PlayerClan();
    constexpr uint32_t kServing = HQ_NOT_FLAG4 | HQ_LORD_LIVES_HERE | HQ_LORD_UNDER_PLAYER | HQ_NOT_PLAYER_HOME;
    auto first = [clan](uint16_t* list) { return ListHoldingsOfClan(kServing | HQ_NOT_PLAYER_LORD, clan, list); };
    uint16_t list[HOLDING_COUNT + 1];
    if (first(list) == 0) {
        SayLine(1243);
        return 0;
    }
    // This wider list also contains whichever castle is chosen first, so a single entry would
    // leave nothing to swap it with. Only the count is used.
    if (ListHoldingsOfClan(kServing, clan, list) <= 1) {
        SayLine(1244);
        return 0;
    }
    HoldingChoice one(1249, first);
    one.RefuseArmyLords("换城", 53);
    int32_t a = one.Run();
    for (;;) {
        if (a < 0) return 0;
        const uint32_t excluded = uint32_t(a);
        // excluded is captured by value, tying this choice to the castle picked in this round;
        // going back makes a new choice with another exclusion.
        HoldingChoice two(1258, [clan, excluded](uint16_t* out) {
            uint16_t all[HOLDING_COUNT + 1];
            const uint32_t n = ListHoldingsOfClan(kServing, clan, all);
            uint32_t k = 0;
            for (uint32_t i = 0; i < n; ++i)
                if (all[i] != excluded) out[k++] = all[i];
            return k;
        });
        two.RefuseArmyLords("换城", 53).ProvinceCancelGoesBack();
        const int32_t b = two.Run();
        // Going back must be told from cancelling, so it is tested first; it reopens the first
        // choice, while any other negative result ends the command.
        if (b == kChoiceBack) {
            a = one.Resume();
            continue;
        }
        if (b < 0) return 0;
        ExchangeLords(uint32_t(a), uint32_t(b));
        SayLine(1283);
        return 0;
    }
}

int ExchangeLords(uint32_t a, uint32_t b) {
    const uint32_t c = HoldingGetLord(a);
    const uint32_t d = HoldingGetLord(b);
    // Both households are listed before either moves.
    uint16_t inA[OFFICER_COUNT], inB[OFFICER_COUNT];
    // With residents 3 and 7 in a and 12 in b, moving a first would make the list for b hold 3, 7
    // and 12, and all would end up in a.
    const uint32_t nA = ListResidents(a, inA);
    const uint32_t nB = ListResidents(b, inB);
    HoldingSetLord(a, d);
    HoldingSetLord(b, c);
    MoveResidents(inA, nA, b);
    MoveResidents(inB, nB, a);
    HoldingSetPolicy(a, POLICY_DOMESTIC);
    HoldingSetPolicy(b, POLICY_DOMESTIC);
    StandByAt(c, a);
    StandByAt(d, b);
    // A transport that returns 0 brings the question back; a refusal or a nonzero result ends the
    // loop.
    for (;;) {
        if (!AskLine(1263)) {
            SayLine(1204);
            break;
        }
        if (TransportGoods(a, b) != 0) break;
    }
    return 5;
}

int ManageRetainers() {
    static const char* const kRows[] = {"派遣", "送还"};
    static constexpr PersonnelOperation kOperations[] = {DispatchRetainers, RecallRetainers};
    uint16_t list[HOLDING_COUNT + 1];
    // The message is for a start without serving lords only; if the list empties during the loop,
    // the menu closes silently.
    if (RetainerLordHoldings(list) == 0) {
        SayLine(1284);
        return 0;
    }
    while (RetainerLordHoldings(list) != 0) {
        SayLine(1285);
        const int row = CommandMenu(2, kRows);
        if (row < 0) return 0;
        kOperations[row]();
    }
    return 0;
}

int DispatchRetainers() {
    if (theAudience.retainerCount == 0) {
        SayLine(1286);
        return 0;
    }
    HoldingChoice choice(
        1291, [](uint16_t* list) { return ListHoldingsOfClan(HQ_NOT_FLAG4 | HQ_NOT_PLAYER_LORD, PlayerClan(), list); });
    int32_t h = choice.Run();
    // The holding stays chosen after each dispatch, so several retainers can be sent there in a
    // row; cancelling the officer list leads back to the choice of holding.
    while (h >= 0 && theAudience.retainerCount > 0) {
        SayLine(1296);
        const uint32_t t =
            PickOfficerFromList(kRetainerListX, kRetainerListY, theAudience.retainerCount, theAudience.retainers);
        if (t == PERSON_NONE) {
            h = choice.Resume();
            continue;
        }
        SetSlotText(0, HoldingLabel(Visited()));
        SetSlotText(1, PersonGetFullName(t));
        if (!AskLine(DispatchQuestion(t))) continue;
        SayLine(1217);
        OfficerSetResidence(t, uint32_t(h));
        OfficerSetSuperior(t, HoldingGetLord(uint32_t(h)));
        LeavePosts(t);
        RefreshRetainers();
        if (theAudience.retainerCount == 0) {
            SayLine(1204);
            return 0;
        }
    }
    return 0;
}

int RecallRetainers() {
    for (;;) {
        uint16_t candidates[OFFICER_COUNT];
        bool holds[HOLDING_COUNT] = {};
        const uint32_t n = RecallCandidates(candidates, holds);
        if (n == 0) {
            SayLine(1305);
            return 0;
        }
        // The lister counts afresh whenever it is called, so castles emptied earlier in this round
        // are not listed again.
        HoldingChoice choice(1310, [](uint16_t* list) {
            uint16_t officers[OFFICER_COUNT];
            bool at[HOLDING_COUNT] = {};
            RecallCandidates(officers, at);
            uint32_t k = 0;
            for (uint32_t i = 0; i < HOLDING_COUNT; ++i)
                if (at[i]) list[k++] = uint16_t(i);
            return k;
        });
        int32_t h = choice.Run();
        bool again = false;
        while (h >= 0 && !again) {
            uint16_t here[OFFICER_COUNT];
            bool at[HOLDING_COUNT] = {};
            const uint32_t all = RecallCandidates(here, at);
            // The list is narrowed in place; k never passes i, so no entry is overwritten before
            // it is read.
            uint32_t k = 0;
            for (uint32_t i = 0; i < all; ++i)
                if (OfficerGetResidence(here[i]) == uint32_t(h)) here[k++] = here[i];
            if (k == 0) {
                SayLine(1122);
                h = choice.Resume();
                continue;
            }
            SayLine(1315);
            const uint32_t t = PickOfficerFromList(kRetainerListX, kRetainerListY, k, here);
            if (t == PERSON_NONE) {
                h = choice.Resume();
                continue;
            }
            if (t == Companion()) {
                SayLine(1298);
            } else {
                SetSlotText(0, PersonGetFullName(t));
                SayLine(1317);
            }
            if (AskYesNo(-3, -3, platform::GetMainWindow()) != 1) continue;
            SayLine(1217);
            OfficerSetResidence(t, Visited());
            OfficerSetSuperior(t, kPlayer);
            RefreshRetainers();
            // k and n are counts from before the move. k at 1 means this castle is now empty; n at
            // 1 means nobody is left anywhere, so the command ends. Otherwise a new round counts
            // again and opens a new choice.
            if (k == 1) {
                if (n == 1) return 0;
                again = true;
            }
        }
        if (!again) return 0;
    }
}
