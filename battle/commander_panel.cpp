/*
 * Draws one officer's information sheet on a shared panel that stays open until it is hidden. The
 * panel paints nothing itself, so the whole sheet is drawn once, between BeginUpdate and
 * EndUpdate, right after opening. A living officer gets the rows on clan, home, superior, faction,
 * merit and stipend; a dead one gets a death mark instead, while abilities and skills are drawn
 * for both.
 */
#include "battle/commander_panel.h"

#include "battle/battle_text.h"
#include "battle/officer_sheet.h"
#include "engine/format.h"
#include "engine/host_window.h"
#include "info/person_lists.h"
#include "world/clan.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"

PlainPanel theCommanderPanel;

namespace {

constexpr int kText = 17, kLabel = 59, kDead = 12;
constexpr int kLabelX = 304, kValueX = 400;
// Officer 0 stands for the player; his clan decides how much is shown about the others.
constexpr uint32_t kPlayer = 0;
const char* const kNone = "无";

bool IsOfficer(uint32_t o) { return OfficerIdValid(o) != 0; }
// Ranks 1-7 serve a clan for merit; 1-5 draw a stipend.
bool HoldsMerit(uint32_t rank) { return rank >= RANK_FOOT_SOLDIER && rank <= RANK_PROVINCE_LORD; }
// Ranks above this range but within HoldsMerit show merit without a stipend row.
bool DrawsStipend(uint32_t rank) { return rank >= RANK_FOOT_SOLDIER && rank <= RANK_ELDER; }

void DrawStanding(TextView& v, uint32_t a) {
    const uint32_t clan = OfficerGetClan(a);
    const uint32_t rank = PersonGetRank(a);
    const bool ownClan = ClanIdValid(clan) != 0;
    BattlePrintText(v, kLabelX, 32, kLabel, "所属大名家");
    BattlePrintText(v, kLabelX, 52, kLabel, ownClan ? "居城" : "住处");
    BattlePrintText(v, kLabelX, 72, kLabel, "上级武将");
    BattlePrintText(v, kLabelX, 92, kLabel, "派系");
    BattlePrintText(v, kLabelX, 112, kLabel, "功勋值");

    char line[64];
    FormatText(line, sizeof line, "%4d岁", int(PersonGetAge(a)));
    BattlePrintText(v, 120, 8, kText, line);
    BattlePrintText(v, 184, 8, kText, PersonGetRankName(a));
    BattlePrintText(v, kValueX, 32, kText, ownClan ? ClanGetName(clan) : kNone);
    const uint32_t home = OfficerGetResidence(a);
    BattlePrintText(v, kValueX, 52, kText, HoldingIdValid(home) ? HoldingGetLabel(home, 1) : kNone);

    const char* superior = kNone;
    const char* faction = kNone;
    // Superior and faction are looked up only for officers of the player's own clan. Elsewhere an
    // officer of rank 1-7 shows his clan's head as superior, and the faction stays "无".
    if (ownClan && clan == OfficerGetClan(kPlayer)) {
        const uint32_t s = OfficerGetSuperior(a);
        // A superior who belongs to another clan is not shown.
        if (IsOfficer(s) && OfficerGetClan(s) == clan) superior = PersonGetFullName(s);
        const uint32_t leader = FactionLeaderOf(a);
        if (IsOfficer(leader)) {
            FormatText(line, sizeof line, "%s派", PersonGetFamilyName(leader));
            // Points into the line buffer, so line must not be formatted again until the faction
            // is printed below. The merit text reuses it only after that.
            faction = line;
        }
    } else if (HoldsMerit(rank)) {
        const uint32_t head = ClanGetHead(clan);
        if (IsOfficer(head)) superior = PersonGetFullName(head);
    }
    BattlePrintText(v, kValueX, 72, kText, superior);
    BattlePrintText(v, kValueX, 92, kText, faction);

    // Left-aligned in five places: a merit of 120 becomes "120" and two blanks.
    if (HoldsMerit(rank))
        FormatText(line, sizeof line, "%-5u", OfficerGetMerit(a));
    else
        FormatText(line, sizeof line, "%s", "—");
    BattlePrintText(v, kValueX, 112, kText, line);
    if (DrawsStipend(rank)) {
        BattlePrintText(v, kLabelX, 130, kLabel, "俸禄");
        FormatText(line, sizeof line, "%u", OfficerGetStipend(a));
        BattlePrintText(v, kValueX, 130, kText, line);
    }
}

}  // namespace

void ShowCommanderPanel(uint32_t officer) {
    PlainPanel& v = theCommanderPanel;
    v.OpenForRecord(64, 8, 512, 352, 0, 0, platform::GetMainWindow());
    v.BeginUpdate();
    // The ground comes first because the texts are printed transparently over it.
    BattleDrawSheetGround(v, officer);
    BattlePrintText(v, 8, 8, kText, PersonGetFullName(officer));
    if (PersonIsDead(officer))
        BattlePrintText(v, 136, 8, kDead, "死亡");
    else
        DrawStanding(v, officer);
    BattleDrawAbilityDiamond(v, officer, 216);
    BattleDrawSkills(v, officer);
    v.EndUpdate();
}

void HideCommanderPanel() { theCommanderPanel.Hide(); }
