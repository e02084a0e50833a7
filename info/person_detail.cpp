/*
 * Shows the page of one person and runs the two lists from which it is opened. An entry function
 * fills an id array, opens a list window over it and lets RunDetailLoop turn each pick into a
 * nested modal run of the page. The page is a single shared window: Open drops the old buttons and
 * builds new ones, a page button changes page_ and repaints, and DrawBody chooses the biography or
 * the abilities. Only officers have both pages, since the abilities come from officer records.
 */
#include "info/person_detail.h"

#include <cstdio>
#include <new>

#include "info/info_services.h"
#include "info/info_text.h"
#include "info/list_window.h"
#include "info/person_lists.h"
#include "info/work_lists.h"
#include "shell/cancel_handlers.h"
#include "shell/face_archive.h"
#include "shell/game_buttons.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "shell/yes_no_box.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/queries.h"

PersonDetailWindow thePersonDetailWindow;

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 392;
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 24;
constexpr int kAccentedStyle = 1;
constexpr uint32_t kAbilitiesButton = 256;
constexpr uint32_t kPersonButton = 257;
constexpr int kCaption = 100;
constexpr int kText = 10;
constexpr int kGround = 17;
constexpr int kAbility = 43;
constexpr int kDead = 12;
constexpr uint32_t kBiographySection = 25;
constexpr uint32_t kInfoSection = 24;
constexpr uint32_t kNoTitle = 0xFFFF;
constexpr uint32_t kNoSpeaker = 0xFFFF;
constexpr uint32_t kNoSubordinates = 510;
constexpr uint32_t kMenuSubContext = 5001;

// Officers are the persons with the lowest ids, so one id serves both the PersonGet and the
// OfficerGet calls. Test this before reading officer data.
bool IsOfficer(uint32_t p) { return p < OFFICER_COUNT; }
// The ranks for which DrawAbilities shows a merit value and, in other clans, names the clan's head
// as superior.
bool IsMidRank(uint32_t rank) { return rank >= 1 && rank <= 7; }

// Leaves the view in the plain text colour, not in the colour it had before, so a value can be
// printed straight after its caption.
void Coloured(TextView& view, int colour, int x, int y, const char* text) {
    view.SetStyle(4, colour, kGround);
    PrintText(view, x, y, text);
    view.SetStyle(4, kText, kGround);
}

// The open list's rounds: each pick of an id below `limit` opens its
// detail over the list, until a pick is past them or the list is cancelled.
void RunDetailLoop(uint32_t count, const uint16_t* ids, uint32_t limit) {
    for (;;) {
        const int r = RunModal(platform::GetMainWindow());
        // The order of the tests matters: a negative result means cancelled and must go before the
        // cast, and the index is checked against count before ids is read with it.
        if (r < 0 || uint32_t(r) >= count || ids[r] >= limit) break;
        RunPersonDetail(ids[r]);
    }
}

}  // namespace

// Stored abilities start at 0 and are drawn one higher, 4 pixels a point from the centre (400,
// 216). Domestic 9 puts the top corner at y = 216 − 40 = 176, and a stored 0 still lies 4 pixels
// out, so the diamond never shrinks to a point.
AbilityDiamond AbilityDiamondOf(uint32_t domestic, uint32_t military, uint32_t diplomacy, uint32_t charm) {
    constexpr int kX = 400, kY = 216, kStep = 4;
    return {{kX, kY - kStep * int(domestic + 1)},
            {kX - kStep * int(diplomacy + 1), kY},
            {kX + kStep * int(charm + 1), kY},
            {kX, kY + kStep * int(military + 1)}};
}

// Message numbers go in steps of four, so person 14 has message 56. In free mode three persons
// have texts of their own from 1000 up, clear of the regular numbers, which reach 996 for id 249.
uint32_t BiographyMessage(uint32_t p) {
    if (GameStateIsFreeMode()) {
        if (p == 0) return 1000;
        if (p == 14) return 1008;
        if (p == 230) return 1004;
    }
    return 4 * p;
}

// Superior 0 is the player's own id. ShowSubordinateInfo passes this function to the officer query
// as its filter.
uint32_t IsPlayerSubordinate(uint32_t o) { return OfficerGetSuperior(o) == 0 ? 1 : 0; }

PersonDetailWindow::~PersonDetailWindow() { Close(); }

void PersonDetailWindow::Open(int x, int y, uint32_t person) {
    // Removes the buttons of an earlier person, as the same window object is used again for each
    // page.
    Close();
    person_ = person;
    page_ = IsOfficer(person) ? kAbilitiesPage : kPersonPage;
    // The first title the person holds: looking at a person draws nothing
    // of the random generator.
    uint16_t titles[COURT_TITLE_COUNT + 1];
    // The count is tested first because titles[0] is not set when the person holds none. The local
    // array also leaves the id list of a list window beneath untouched.
    title_ = ListCourtTitlesOfHolder(0, person, titles) != 0 ? titles[0] : kNoTitle;
    Create(platform::GetMainWindow(), 0, x, y, kWidth, kHeight, 1);
    // Without these buttons a person who is no officer stays on the biography page.
    if (IsOfficer(person)) {
        abilities_ =
            new (std::nothrow) TextBarButton(uint16_t(kAbilitiesButton), 272, 360, kButtonWidth, kButtonHeight, "能力");
        AddChild(abilities_);
        person_button_ =
            new (std::nothrow) TextBarButton(uint16_t(kPersonButton), 352, 360, kButtonWidth, kButtonHeight, "人物");
        AddChild(person_button_);
    }
    cancel_ = new (std::nothrow)
        TextBarButton(uint16_t(kCancelButtonId), 432, 360, kButtonWidth, kButtonHeight, "取消", kAccentedStyle);
    AddChild(cancel_);
    Show();
}

// Also runs when there are no buttons yet, as on the first Open, where all three pointers are
// null.
void PersonDetailWindow::Close() {
    Hide();
    DeleteChild(*this, abilities_);
    DeleteChild(*this, person_button_);
    DeleteChild(*this, cancel_);
}

void PersonDetailWindow::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    if (event.code == kCancelButtonId) {
        // Only asks the modal loop to stop. RunPersonDetail closes the window once RunModal has
        // returned.
        theModalState.cancel = 1;
        return;
    }
    uint32_t page = page_;
    if (event.code == kAbilitiesButton) page = kAbilitiesPage;
    if (event.code == kPersonButton) page = kPersonPage;
    // Pressing the button of the page already shown, or an event with another code, causes no
    // repaint.
    if (page == page_) return;
    page_ = page;
    RepaintWindow(*this);
}

int PersonDetailWindow::OnRightButton(EngineEvent& event) { return RightClickCancels(*this, event); }

void PersonDetailWindow::DrawBody() {
    const uint32_t p = person_;
    thePictureStore.Draw(205, 0, 0, 0, *this);
    theFaceArchive.DrawLarge(p, 8, 32, *this);
    SetStyle(4, kText, kGround);
    PrintText(*this, 8, 8, PersonGetFullName(p));
    // For the dead the mark takes the place of age, rank and court title.
    if (PersonIsDead(p)) {
        Coloured(*this, kDead, 136, 8, "死亡");
    } else {
        Coloured(*this, kCaption, 272, 8, "官位");
        PrintFormat(*this, 120, 8, "%4d岁", int(PersonGetAge(p)));
        PrintText(*this, 184, 8, PersonGetRankName(p));
        if (title_ != kNoTitle)
            PrintFormat(*this, 320, 8, "%s%s", CourtTitleGetRankName(title_), CourtTitleGetName(title_));
        else
            PrintText(*this, 320, 8, "无");
    }
    // The second test keeps DrawAbilities from reading officer records for a person who has none,
    // whatever page_ says.
    if (page_ == kPersonPage || !IsOfficer(p))
        DrawBiography(p);
    else
        DrawAbilities(p);
}

// The text is laid out by the shared message window, which is given this window's position plus
// the offset inside it. The biography section has to be loaded before Say, and section 24 is
// loaded on the way out.
void PersonDetailWindow::DrawBiography(uint32_t p) {
    MessageWindow& m = theMessageWindow;
    m.LoadSection(kBiographySection);
    const Point at = GetPosition();
    m.SetTextBox(at.x + 296, at.y + 32, 208, 240);
    m.MoveTo(at.x + 296, at.y + 32);
    m.SetStyle(4, kText, kGround);
    m.Say(BiographyMessage(p));
    m.LoadSection(kInfoSection);
}

void PersonDetailWindow::DrawAbilities(uint32_t p) {
    const uint32_t rank = PersonGetRank(p);
    char line[64];
    // Only the career block is left out for the dead. Their abilities and skills are still drawn
    // below.
    if (!PersonIsDead(p)) {
        SetStyle(4, kCaption, kGround);
        PrintText(*this, 312, 32, "所属大名家");
        PrintText(*this, 320, 72, "上级武将");
        PrintText(*this, 336, 92, "派系");
        PrintText(*this, 328, 112, "功勋值");
        SetStyle(4, kText, kGround);
        const uint32_t clan = OfficerGetClan(p);
        // A ronin counts as having no clan even if his record names one, and his home is then
        // captioned as a dwelling, not a castle.
        if (ClanIdValid(clan) && rank != RANK_RONIN) {
            PrintText(*this, 408, 32, ClanGetName(clan));
            Coloured(*this, kCaption, 336, 52, "居城");
        } else {
            PrintText(*this, 408, 32, "无");
            Coloured(*this, kCaption, 328, 52, "住处");
        }
        const uint32_t home = OfficerGetResidence(p);
        PrintText(*this, 408, 52, HoldingIdValid(home) ? HoldingGetLabel(home, 1) : "无");
        if (clan == OfficerGetClan(0) && rank != RANK_RONIN) {
            const uint32_t superior = OfficerGetSuperior(p);
            // A superior is named only if he is an officer of the same clan; otherwise the line
            // reads as none.
            const bool ofClan = IsOfficer(superior) && OfficerGetClan(superior) == clan;
            PrintText(*this, 408, 72, ofClan ? PersonGetFullName(superior) : "无");
            const char* faction = FactionName(p, line, sizeof line);
            PrintText(*this, 408, 92, faction != nullptr ? faction : "无");
        } else {
            // For officers outside the player's clan the recorded superior is not shown. Ranks 1
            // to 7 get the head of their clan, other ranks none, and the faction is left at none.
            PrintText(*this, 408, 72, IsMidRank(rank) ? PersonGetFullName(ClanGetHead(clan)) : "无");
            PrintText(*this, 408, 92, "无");
        }
        if (IsMidRank(rank))
            PrintFormat(*this, 408, 112, "%-5u", unsigned(OfficerGetMerit(p)));
        else
            PrintText(*this, 408, 112, "—");
        // Narrower than the merit test above: ranks 6 and 7 show merit but no stipend.
        if (rank >= 1 && rank <= 5) {
            Coloured(*this, kCaption, 336, 130, "俸禄");
            PrintFormat(*this, 408, 130, "%u", unsigned(OfficerGetStipendValue(p)));
        }
    }
    SetStyle(4, kAbility, kGround);
    PrintText(*this, 376, 152, "内政力");
    PrintText(*this, 376, 264, "军事力");
    PrintText(*this, 304, 208, "外交力");
    PrintText(*this, 456, 208, "魅力");
    SetStyle(4, kText, kGround);
    const uint32_t d = OfficerGetDomestic(p), m = OfficerGetMilitary(p);
    const uint32_t c = OfficerGetDiplomacy(p), h = OfficerGetCharm(p);
    PrintFormat(*this, 432, 152, "%u", unsigned(d + 1));
    PrintFormat(*this, 432, 264, "%u", unsigned(m + 1));
    PrintFormat(*this, 320, 228, "%2u", unsigned(c + 1));
    PrintFormat(*this, 464, 228, "%2u", unsigned(h + 1));
    // The axes reach 48 pixels to each side of the centre, which is 12 points of the diamond's
    // scale.
    DrawLine(352, 216, 448, 216, 0xFFFF, 0, kText);
    DrawLine(400, 168, 400, 264, 0xFFFF, 0, kText);
    const AbilityDiamond a = AbilityDiamondOf(d, m, c, h);
    DrawLine(a.top.x, a.top.y, a.left.x, a.left.y, 0xFFFF, 0, kText);
    DrawLine(a.top.x, a.top.y, a.right.x, a.right.y, 0xFFFF, 0, kText);
    DrawLine(a.bottom.x, a.bottom.y, a.left.x, a.left.y, 0xFFFF, 0, kText);
    DrawLine(a.bottom.x, a.bottom.y, a.right.x, a.right.y, 0xFFFF, 0, kText);
    for (uint32_t s = 0; s < SKILL_COUNT; ++s) {
        // Skills fill columns of three from top to bottom. Skill 7 falls in column 2, row 1, at
        // (264, 308).
        const int xs = 40 + 112 * int(s / 3);
        const int ys = 288 + 20 * int(s % 3);
        Coloured(*this, kCaption, xs, ys, SkillNames[s]);
        const uint32_t n = OfficerGetSkill(p, s);
        // Each skill owns three consecutive pictures from 128 on, one per level. Skill 7 at level
        // 2 draws 149 and 150 side by side; the limit of 3 keeps a higher level from running into
        // the next skill's pictures.
        for (uint32_t k = 0; k < n && k < 3; ++k)
            thePictureStore.Draw(int(128 + 3 * s + k), xs + 40 + 16 * int(k), ys, 4, *this);
    }
}

void RunPersonDetail(uint32_t person) {
    thePersonDetailWindow.Open(64, 80, person);
    RunModal(platform::GetMainWindow());
    thePersonDetailWindow.Close();
}

void ShowPersonInfo() {
    SetHelpSubContext(5031);
    uint16_t* ids = HoldingListArea();
    // If there is no list area the count is 0, so the notice appears and the null pointer is never
    // used.
    const uint32_t n = ids != nullptr ? ListPersons(PQ_ACQUAINTED | PQ_ALLOW_DEAD, ids) : 0;
    if (n == 0) {
        ShowNoticeBox("没有知道的人。", -1, platform::GetMainWindow());
    } else {
        thePersonListWindow.Open(32, 80, n, ids);
        RunDetailLoop(n, ids, PERSON_COUNT);
        thePersonListWindow.Close();
    }
    SetHelpSubContext(kMenuSubContext);
}

void ShowSubordinateInfo() {
    SetHelpSubContext(5040);
    uint16_t* ids = HoldingListArea();
    const uint32_t n = ids != nullptr ? QueryOfficersOfClan(0, OfficerGetClan(0), IsPlayerSubordinate, ids) : 0;
    if (n == 0) {
        ShowMessage(kNoSpeaker, kNoSubordinates);
        return;
    }
    theSubordinateMissionWindow.Open(80, 104, n, ids);
    // The list stays open under each detail page and its id array must not change meanwhile,
    // because picks are indexes into it.
    RunDetailLoop(n, ids, OFFICER_COUNT);
    theSubordinateMissionWindow.ClosePickList();
}
