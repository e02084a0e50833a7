/*
 * Runs a temple visit, in which the player pays to have books appraised or takes an etiquette
 * lesson that calls for a suitable book. SceneTemple hands the greeting and the menu to the
 * facility scene runner, and the menu repeats until the player cancels or a lesson stay has been
 * run. The helpers share the politeness level p, which is added to a base message number to choose
 * the wording. The lesson reports back to the menu loop through two flags.
 */
#include "town/temple.h"

#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/selection_menu.h"
#include "shell/sound.h"
#include "shell/yes_no_box.h"
#include "town/facility_helpers.h"
#include "town/items.h"
#include "town/lesson_days.h"
#include "town/lessons.h"
#include "town/trade_rules.h"
#include "world/game_state.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr uint32_t kAppraisalFee = 100;
constexpr uint32_t kTempleEventValue = 107;
constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kMenuRows = 10;
constexpr int kEffectDiscovery = 13;

constexpr const char* kMenu[] = {"鉴定书籍", "学习礼法"};

bool visitEnds = false;
// Set once a lesson stay has been run, whatever came of it. A lesson refused or cancelled earlier
// leaves it false, so the menu comes up again.
bool lessonDone = false;

uint32_t p = 0;  // the priest's politeness toward the player, for this visit's lines

void Say(uint32_t id) { theMessageWindow.Say(id); }

bool PlayerHolds(uint32_t item) { return PlayerItemCount(item) > 0; }

// Filters by item class where GeneralBook filters by item kind, so a book appraised here may not
// count for a lesson.
bool UnappraisedBook(uint32_t item) {
    return ItemGetClass(item) == ITEM_BOOK && !ItemIsAppraised(item) && PlayerHolds(item);
}

bool GeneralBook(uint32_t item) { return ItemGetKind(item) == KIND_BOOK && ItemIsAppraised(item) && PlayerHolds(item); }

// The book the player brings to a lesson at `level`; ITEM_NONE when he has
// none good enough (said) or cancelled.
uint32_t BringBook(uint32_t level) {
    uint16_t ids[ITEM_COUNT];
    if (ListItemsWhere(ids, GeneralBook) == 0) {
        Say(p + 127);
        Say(131);
        return ITEM_NONE;
    }
    // The least worth accepted is 2 at level 1, 3 at level 2 and 0 at level 0. At level 0 the
    // second list therefore equals the first, and the refusal below concerns levels 1 and 2.
    const uint32_t least = level == 1 ? 2 : level == 2 ? 3 : 0;
    const uint32_t count =
        ListItemsWhere(ids, [least](uint32_t i) { return GeneralBook(i) && ItemGetWorth(i) >= least; });
    if (count == 0) {
        Say(level == 1 ? p + 132 : p + 137);
        Say(level == 1 ? 136 : 141);
        return ITEM_NONE;
    }
    uint32_t book = ids[0];
    // A single candidate is shown and taken without a choice; only the picker can be cancelled.
    if (count == 1) {
        theMessageWindow.ShowFace(kPlayer);
        ShowItemInfo(book);
        Say(143);
        CloseItemInfo();
    } else {
        theMessageWindow.ShowFace(kPlayer);
        book = PickItemToBring(ids, count, LESSON_LINE_NONE, 142);
    }
    return book;
}

void BookRemark(uint32_t book) {
    const uint32_t worth = ItemGetWorth(book);
    const uint32_t step = worth <= 2 ? 0 : worth <= 4 ? 1 : 2;
    theMessageWindow.SetTextSlot(0, ItemGetName(book));
    if (p < 2)
        Say(144 + step);
    else if (PersonGetRank(kPlayer) == RANK_DAIMYO)
        Say(150 + step);
    else
        Say(147 + step);
}

void LearntTalk(uint32_t level) {
    if (level == 3 || CanTeach(kPlayer, SKILL_ETIQUETTE)) {
        if (level == 1) {
            Say(p + 8);
        } else if (level == 2) {
            Say(p + 12);
        } else {
            Say(p + 16);
            Say(20);
            Say(p + 21);
            Say(25);
        }
    } else {
        Say(p + 118);
        if (p == 3) Say(122);
    }
}

}  // namespace

FacilityStep TempleGreeting() {
    p = PolitenessLevel();
    theMessageWindow.OpenDialogue();
    Say(p);
    const uint32_t rank = PersonGetRank(kPlayer);
    // The discovery plays while its story value is 0; setting it to 1 at the end keeps later
    // greetings from repeating it.
    if (rank >= RANK_FOOT_CAPTAIN && rank <= RANK_ELDER && OfficerGetFortificationSkill(kPlayer) >= 1 &&
        OfficerGetEloquenceSkill(kPlayer) >= 1 && GameStateGetStoryValue(kTempleEventValue) == 0) {
        // The lines come in pairs: 153 and 154 at level 0, 155 and 156 at level 1, 157 and 158
        // above that.
        const uint32_t first = p == 0 ? 153 : p == 1 ? 155 : 157;
        Say(first);
        Say(first + 1);
        theMessageWindow.Close();
        PlayEffect(kEffectDiscovery);
        theMessageWindow.OpenNarration();
        Say(159);
        GameStateSetStoryValue(kTempleEventValue, 1);
    }
    theMessageWindow.Close();
    return FACILITY_STAY;
}

FacilityStep TempleMenu(uint32_t /*cell*/) {
    visitEnds = false;
    lessonDone = false;
    while (!visitEnds && !lessonDone) {
        // Read again on each turn, because both services build their line numbers from p.
        p = PolitenessLevel();
        theMessageWindow.OpenDialogue();
        Say(p + 110);
        const int row =
            RunSelectionMenu(kMenuX, kMenuY, 2, kMenu, nullptr, nullptr, 1, platform::GetMainWindow(), 0, kMenuRows);
        if (row == 0)
            AppraiseBooks();
        else if (row == 1)
            EtiquetteLesson();
        // Closed before the cancel test, so that leaving the menu closes the dialogue too.
        theMessageWindow.Close();
        if (row < 0) break;
    }
    return visitEnds ? FACILITY_END : FACILITY_STAY;
}

void AppraiseBooks() {
    Say(p + 34);
    for (;;) {
        uint16_t ids[ITEM_COUNT];
        // The list is rebuilt on each turn, so a book just appraised drops out of it.
        const uint32_t count = ListItemsWhere(ids, UnappraisedBook);
        if (count == 0) {
            Say(38);
            Say(p + 39);
            Say(43);
            Say(p + 44);
            return;
        }
        // Checked before each book, so the fee taken below is covered. With 250 in hand two books
        // can be appraised, and the remaining 50 ends the service.
        if (PlayerStateGetMoney() < kAppraisalFee) {
            Say(48);
            Say(p + 49);
            return;
        }
        theMessageWindow.Close();
        const int32_t chosen = ItemPicker(count, ids, 2);
        if (chosen >= 0) {
            const uint32_t book = ids[chosen];
            theMessageWindow.OpenDialogue();
            theMessageWindow.ShowFace(TEMPLE_PRIEST);
            // Marked first, so the name and the information shown are read from a book already
            // appraised.
            ItemSetAppraised(book, 1);
            theMessageWindow.SetTextSlot(0, ItemGetName(book));
            ShowItemInfo(book);
            const uint32_t worth = ItemGetWorth(book);
            Say(p + (worth == 7 ? 61 : worth == 6 ? 57 : 53));
            CloseItemInfo();
            PlayerStateSubMoney(kAppraisalFee);
            RedrawFacilityStatusBar();
            theMessageWindow.Close();
        }
        // A cancelled picker also arrives here: no fee is taken, but the priest still asks whether
        // to go on.
        theMessageWindow.OpenDialogue();
        Say(p + 65);
        if (!AskYesAtPointer()) return;
        Say(p + 69);
    }
}

void EtiquetteLesson() {
    const uint32_t level = OfficerGetEtiquetteSkill(kPlayer);
    if (level >= 3) {
        Say(p + 75);
        Say(79);
        return;
    }
    if (!CanTeach(kPlayer, SKILL_ETIQUETTE)) {
        Say(p + 114);
        return;
    }
    // The book is settled before the fee is named; each return up to the choice of days leaves
    // money and flags untouched here.
    const uint32_t book = BringBook(level);
    if (book == ITEM_NONE) return;
    BookRemark(book);
    const uint32_t fee = LessonFee(level);
    SetMoneyTextSlot(fee, 0);
    Say(p + 80);
    if (PlayerStateGetMoney() < fee) {
        Say(p + 100);
        Say(104);
        return;
    }
    const uint32_t days = ChooseLessonDays(fee, {p + 84, p + 88, p + 92, p + 96, LESSON_LINE_NONE, "多少天？", 1});
    if (days == 0) return;
    Say(p + 69);
    theMessageWindow.Close();
    bool brokenOff = false;
    const uint32_t phase = RunLessonStay(SKILL_ETIQUETTE, fee, days, &brokenOff);
    theMessageWindow.OpenDialogue();
    if (CloseLessonStay(phase, brokenOff, {SKILL_ETIQUETTE, p + 4, p + 123, p + 30, p + 26, LearntTalk}))
        visitEnds = true;
    lessonDone = true;
}

namespace {

const FacilityDefinition kTemple{SCENE_TEMPLE, nullptr, &TempleGreeting, &TempleMenu};

}  // namespace

void SceneTemple() { RunFacilityScene(kTemple); }
