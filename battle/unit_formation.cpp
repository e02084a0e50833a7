/*
 * Divides a side's soldiers among its five units and gives each a type within the stock of horses,
 * guns and cannons. The organize screen hands its commands to FormationRunCommand, which runs a
 * menu or question and changes the shared side muster through the Formation functions. What is
 * left of men and equipment is not stored but worked out from the muster each time, so the figures
 * always match the current split. The two Run functions frame the screen for the player's own
 * setup and for a view-only one, with the commander's speech before or after it.
 */
#include "battle/unit_formation.h"

#include <algorithm>

#include "battle/battle_prepare.h"
#include "battle/battle_presenter.h"
#include "engine/format.h"
#include "engine/random.h"
#include "world/game_state.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

// The refusals are message numbers with 0 meaning none; that works because message 0 is the intro,
// which is never a refusal.
constexpr uint32_t kMsgIntro = 0, kMsgUnassigned = 1, kMsgEmptySlot = 2, kMsgConfirm = 3;
constexpr uint32_t kMsgOrders = 4, kMsgOrdersFatal = 5;
constexpr uint32_t kMsgNoHorses = 14, kMsgNoGuns = 15, kMsgNoCannon = 16, kMsgNoCannonGuns = 17;
constexpr uint32_t kMsgCannons = 19;
// The commander's order to the player's unit and his answer, by its type.
constexpr uint32_t kMsgCavalryOrder = 6, kMsgMusketOrder = 8, kMsgFootOrder = 10;
constexpr int kAutoMenuX = 64, kAutoMenuY = 304;
constexpr uint32_t kPlayer = 0;

BattlePresenter& P() { return BattleGetPresenter(); }
SideMuster& M() { return theSideMuster; }

bool Mounted(uint32_t type) { return type == UNIT_CAVALRY; }
bool Armed(uint32_t type) { return type == UNIT_MUSKET || type == UNIT_CANNON; }

uint32_t SoldiersWhere(bool (*pick)(uint32_t)) {
    uint32_t sum = 0;
    for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s)
        if (pick(M().types[s])) sum += M().soldiers[s];
    return sum;
}

// Stops at zero where plain subtraction would wrap: a stock of 100 with 120 used leaves 0.
uint32_t Left(uint32_t stock, uint32_t used) { return stock - std::min(stock, used); }

void Narrate(uint32_t message) { BattlePresentNarration(message); }

void RunConfirm(uint32_t editable, const std::function<void(bool)>& cover, bool& done) {
    // A view-only screen has nothing to check or ask, so confirming closes it at once.
    if (!editable) {
        done = true;
        return;
    }
    // A refusal leaves done as it was, so the screen stays open for the player to correct the
    // split.
    if (const uint32_t refusal = FormationConfirmRefusal(); refusal != 0) {
        Narrate(refusal);
        return;
    }
    // The cover is raised for the question and lowered whatever the answer; callers may pass an
    // empty function.
    if (cover) cover(true);
    P().NarrationOpen();
    P().NarrationSay(kMsgConfirm);
    done = P().AskYesNo(1) != 0;
    P().NarrationClose();
    if (cover) cover(false);
}

void RunAuto() {
    static const char* const kPatterns[3] = {"平均", "重视大将", "重视武将"};
    const int p = P().SelectionMenu(kAutoMenuX, kAutoMenuY, 3, kPatterns, -1);
    if (p < 0 || p >= 3) return;
    FormationSplit(PlayerDistributionPatterns[p]);
    // The split changes the head counts, so types that fitted before may now need more horses or
    // guns than there are.
    FormationRecheckTypes();
}

void RunType(uint32_t slot) {
    const Point at = UnitPanelOrigins[slot];
    // The cannon row is offered only when the muster has cannons. The row picked is used directly
    // as the unit type, so the names must stay in the order of the type values.
    const uint32_t rows = M().cannons != 0 ? 4 : 3;
    const int type = P().SelectionMenu(at.x + 160, at.y, rows, kUnitTypeNames, -1);
    if (type < 0 || uint32_t(type) >= rows) return;
    if (const uint32_t refusal = FormationSetType(slot, uint32_t(type)); refusal != 0) Narrate(refusal);
}

void RunSoldiers(uint32_t slot) {
    const uint32_t maximum = FormationSoldierMaximum(slot);
    const int value = P().AskNumber("士兵数", "人", 1, int32_t(maximum), 0, -1);
    // An answer outside 1 to the maximum changes nothing.
    if (value >= 1 && uint32_t(value) <= maximum) M().soldiers[slot] = uint32_t(value);
}

// Once for every millisecond since start.
void StepRandomSince(uint32_t start) {
    // Ties the random sequence to the time spent on the screen. Unsigned subtraction gives the
    // right count even if the tick counter wrapped in between.
    for (uint32_t n = P().Ticks() - start; n != 0; --n) RandomNext();
}

}  // namespace

uint32_t FormationUnassigned() {
    uint32_t given = 0;
    for (uint32_t s : M().soldiers) given += s;
    return Left(M().total, given);
}

uint32_t FormationHorsesLeft() { return Left(M().horses, SoldiersWhere(Mounted)); }
uint32_t FormationGunsLeft() { return Left(M().guns, SoldiersWhere(Armed)); }

uint32_t FormationCannonsLeft() {
    // Cannons are counted by unit, whatever its size, while horses and guns are counted by
    // soldier.
    const uint32_t used = uint32_t(std::count(std::begin(M().types), std::end(M().types), uint32_t(UNIT_CANNON)));
    return Left(M().cannons, used);
}

uint32_t FormationPanelAt(Point p) {
    for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s) {
        const Point o = UnitPanelOrigins[s];
        // Right and bottom edges are exclusive, so a point on them belongs to no part of this
        // panel.
        if (p.x >= o.x && p.x < o.x + kUnitPanelWidth && p.y >= o.y && p.y < o.y + kUnitPanelHeight) return s;
    }
    return kNoPanel;
}

void FormationSplit(const uint32_t (&percent)[BATTLE_SIDE_UNITS]) {
    SideMuster& m = M();
    uint32_t given = 0;
    for (uint32_t s = 1; s < BATTLE_SIDE_UNITS; ++s) {
        // Slots 1 to 4 get at least one man each, and the division rounds down: 15 percent of 250
        // gives 37.
        m.soldiers[s] = std::max(1u, m.total * percent[s] / 100);
        given += m.soldiers[s];
    }
    // Slot 0 takes the remainder, rounding losses included, which is why its own percentage is not
    // read.
    m.soldiers[0] = Left(m.total, given);
}

void FormationRecheckTypes() {
    SideMuster& m = M();
    // Works on copies of the stock, handed out in slot order. With 100 horses and cavalry units of
    // 60 and 50, the first keeps its type and leaves 40, and the second becomes foot.
    uint32_t horses = m.horses, guns = m.guns;
    for (uint32_t s = 0; s < BATTLE_SIDE_UNITS; ++s) {
        uint32_t* stock = Mounted(m.types[s]) ? &horses : Armed(m.types[s]) ? &guns : nullptr;
        if (stock == nullptr) continue;
        if (m.soldiers[s] > *stock)
            m.types[s] = UNIT_FOOT;
        else
            *stock -= m.soldiers[s];
    }
}

uint32_t FormationSetType(uint32_t slot, uint32_t type) {
    SideMuster& m = M();
    const uint32_t now = m.types[slot], h = m.soldiers[slot];
    if (type == now) return 0;
    switch (type) {
    case UNIT_CAVALRY:
        // The unit is not cavalry yet, so its men are not in the used count and all of them need a
        // horse.
        if (FormationHorsesLeft() < h) return kMsgNoHorses;
        break;
    case UNIT_MUSKET:
        // A cannon unit's men already hold guns, so they are added back. With 100 guns and 60 of
        // them in this unit, 40 + 60 covers the change although only 40 are free.
        if (FormationGunsLeft() + (now == UNIT_CANNON ? h : 0) < h) return kMsgNoGuns;
        break;
    case UNIT_CANNON: {
        const bool gunsShort = FormationGunsLeft() + (now == UNIT_MUSKET ? h : 0) < h;
        // Guns are checked before cannons, so when both are short the player hears about the guns.
        if (gunsShort) return kMsgNoCannonGuns;
        if (FormationCannonsLeft() == 0) return kMsgNoCannon;
        break;
    }
    default:
        // Any other value is stored as foot, which needs no equipment.
        type = UNIT_FOOT;
        break;
    }
    m.types[slot] = type;
    return 0;
}

uint32_t FormationSoldierMaximum(uint32_t slot) {
    const uint32_t unassigned = FormationUnassigned(), type = M().types[slot];
    uint32_t more = unassigned;
    if (Mounted(type)) more = std::min(unassigned, FormationHorsesLeft());
    if (Armed(type)) more = std::min(unassigned, FormationGunsLeft());
    // The unit's present men plus what it can still take: 50 cavalry with 30 men unassigned and 10
    // horses left can grow to 60.
    return M().soldiers[slot] + more;
}

uint32_t FormationConfirmRefusal() {
    // Both conditions must clear: each man assigned and no unit empty. Unassigned men are reported
    // first.
    if (FormationUnassigned() != 0) return kMsgUnassigned;
    for (uint32_t s : M().soldiers)
        if (s == 0) return kMsgEmptySlot;
    return 0;
}

bool FormationRunCommand(uint32_t side, uint32_t editable, uint32_t command, uint32_t panel,
                         const std::function<void(bool)>& cover) {
    bool done = false;
    if (command == FORMATION_INSPECT) {
        if (panel < BATTLE_SIDE_UNITS) {
            // Units are numbered through both sides, five to a side: panel 2 of side 1 is unit 7.
            const uint32_t unit = side * BATTLE_SIDE_UNITS + panel;
            if (OfficerIdValid(BattleUnitGetGeneral(unit))) P().ShowCommanderStatus(unit);
        }
    } else if (command == FORMATION_CONFIRM) {
        RunConfirm(editable, cover, done);
    } else if (!editable) {
        // The other commands are the player's own side's.
    } else if (command == FORMATION_AUTO) {
        RunAuto();
    } else if (command >= FORMATION_TYPE && command < FORMATION_TYPE + BATTLE_SIDE_UNITS) {
        RunType(command - FORMATION_TYPE);
    } else if (command >= FORMATION_SOLDIERS && command < FORMATION_SOLDIERS + BATTLE_SIDE_UNITS) {
        RunSoldiers(command - FORMATION_SOLDIERS);
    }
    // Only RunConfirm can set this; the other commands leave the screen open.
    return done;
}

void RunPlayerOrganizeScreen(uint32_t side) {
    SideMuster& m = M();
    FormationSplit(PlayerDistributionPatterns[0]);
    // All units start as foot, so the split needs no check against horses or guns.
    std::fill(std::begin(m.types), std::end(m.types), uint32_t(UNIT_FOOT));
    // Cannons come only to side 0 of a siege; the zero otherwise hides the cannon row and its
    // message.
    m.cannons = BattleIsSiege() && side == 0 ? BattleSideGetCannons(side) : 0;
    const uint32_t start = P().Ticks();
    P().OrganizeOpen(side, 1);
    P().NarrationOpen();
    P().NarrationSay(kMsgIntro);
    if (m.cannons != 0) P().NarrationSay(kMsgCannons);
    P().NarrationClose();
    // The muster has to be complete by now, since the screen's commands read and change it.
    P().OrganizeRun();
    P().SetTextSlot(0, BattleArmyName(BattleOtherSide(side)));
    BattlePresentSpeech(kPlayer, GameStateIsDefeatFatal() ? kMsgOrdersFatal : kMsgOrders, 0);
    P().OrganizeClose();
    StepRandomSince(start);
}

void RunViewOrganizeScreen(uint32_t side) {
    const uint32_t start = P().Ticks();
    P().OrganizeOpen(side, 0);
    const uint32_t m = BattleSideCommander(side);
    if (OfficerIdValid(m)) {
        P().SetTextSlot(0, BattleArmyName(BattleOtherSide(side)));
        P().SpeakerOpen(m, 0);
        P().SpeakerSay(GameStateIsDefeatFatal() ? kMsgOrdersFatal : kMsgOrders);
        // The commander gives the player a personal order only if he is the player's superior or,
        // lacking one, his clan head.
        uint32_t o = OfficerGetSuperior(kPlayer);
        if (!OfficerIdValid(o)) o = OfficerGetClanHead(kPlayer);
        // Finds the player's unit; l ends at BATTLE_SIDE_UNITS when he leads none on this side,
        // and the order is then skipped.
        uint32_t l = 0;
        while (l < BATTLE_SIDE_UNITS && BattleUnitGetGeneral(side * BATTLE_SIDE_UNITS + l) != kPlayer) ++l;
        if (OfficerIdValid(o) && o == m && l < BATTLE_SIDE_UNITS) {
            P().SetTextSlot(0, PersonGetGivenName(kPlayer));
            const uint32_t type = theSideMuster.types[l];
            uint32_t order = kMsgFootOrder;
            static char soldiers[32];  // the message window keeps the pointer
            if (type == UNIT_CAVALRY) {
                order = kMsgCavalryOrder;
            } else if (type == UNIT_MUSKET) {
                order = kMsgMusketOrder;
            } else {
                // Foot and cannon units share this order, the only one that is given the number of
                // soldiers.
                FormatText(soldiers, sizeof soldiers, "士兵%u", theSideMuster.soldiers[l]);
                P().SetTextSlot(1, soldiers);
            }
            P().SpeakerSay(order);
            // Each order is followed by its answer in the message numbers: 6 by 7, 8 by 9, 10 by
            // 11.
            P().SpeakerSayAs(kPlayer, order + 1);
        }
        P().SpeakerClose();
    }
    P().OrganizeRun();
    P().OrganizeClose();
    StepRandomSince(start);
}
