/*
 * Looks for contradictions between the world's tables and describes each one in a line of text.
 * CheckWorldInvariants passes one Report through a fixed series of checks, which read the tables
 * through their getters and append to the same list. The checks share no other state, so their
 * order decides only the order of the lines. Within a check, an id is tested for range before it
 * serves as an index or leads to another record, and that order has to be kept when a check is
 * extended.
 */
#include "world/invariants.h"

#include <cstdarg>
#include <cstdio>

#include "world/army.h"
#include "world/army_grid.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/map_grid.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"
#include "world/town_layout.h"

namespace {

// Formats a message and appends it to the caller's list. It holds only a reference, so the list
// must outlive it.
class Report {
public:
    explicit Report(std::vector<std::string>& lines) : lines_(lines) {}
    // The attribute lets the compiler check arguments against the format. It counts the implicit
    // this as argument 1, so the format is 2 and the values start at 3.
    void operator()(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char text[160];
        va_list args;
        va_start(args, format);
        // Cuts a message off at 159 characters plus the terminator, so long names or numbers
        // cannot overrun the buffer.
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        lines_.emplace_back(text);
    }

private:
    std::vector<std::string>& lines_;
};

// Has to hold before a cell is looked up by coordinates; the checks below test it first.
bool OnMap(uint32_t x, uint32_t y) { return MapGridCellValid(x, y); }

void CheckClans(Report& report) {
    for (uint32_t c = 0; c < CLAN_COUNT; ++c) {
        uint32_t head = ClanGetHead(c);
        // A clan without a head is allowed here; only a head that is some other non-officer id is
        // reported.
        if (head != CLAN_NONE && !OfficerIdValid(head)) report("clan %u: head %u is not an officer", c, head);
        if (ClanGetStrategy(c) > CLAN_UNIFY_COUNTRY) report("clan %u: strategy %u out of range", c, ClanGetStrategy(c));
        // Runs over the clan itself too, so its own entry must also be in range.
        for (uint32_t b = 0; b < CLAN_COUNT; ++b) {
            if (ClanGetSentiment(c, b) > SENTIMENT_ALLIED)
                report("clan %u: sentiment toward clan %u out of range", c, b);
            if (ClanGetNonHostility(c, b) > 5) report("clan %u: non-hostility toward clan %u out of range", c, b);
        }
        // A destroyed clan need not have a living head, so the two tests below apply only to clans
        // still in play.
        if (ClanIsDestroyed(c)) continue;
        if (PersonIsDead(head)) report("clan %u: head %u is dead", c, head);
        if (OfficerGetClan(head) != c) report("clan %u: head %u serves clan %u", c, head, OfficerGetClan(head));
    }
}

void CheckOfficers(Report& report) {
    // Starts at 1: officer 0, the player, is not held to these rules.
    for (uint32_t o = 1; o < OFFICER_COUNT; ++o) {
        uint32_t clan = OfficerGetClan(o);
        uint32_t superior = OfficerGetSuperior(o);
        if (superior != OFFICER_NONE && !OfficerIdValid(superior))
            report("officer %u: superior %u is not an officer", o, superior);
        // A residence is required only of living officers who serve a clan; the masterless and the
        // dead may have none.
        if (ClanIdValid(clan) && !PersonIsDead(o) && !HoldingIdValid(OfficerGetResidence(o)))
            report("officer %u: residence %u is not a holding", o, OfficerGetResidence(o));
        // The range test comes first so that ClanIsDestroyed is asked only about real clans.
        if (clan != CLAN_NONE && !ClanIdValid(clan))
            report("officer %u: clan %u out of range", o, clan);
        else if (ClanIdValid(clan) && ClanIsDestroyed(clan) && !PersonIsDead(o))
            report("officer %u: serves destroyed clan %u", o, clan);
    }
}

void CheckArmies(Report& report) {
    // The army each officer commands in, to find one in two slots.
    uint8_t commandedIn[OFFICER_COUNT];
    // 255 stands for no army yet, which works as long as army ids stay below it.
    for (uint8_t& a : commandedIn) a = 255;
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) {
        uint32_t x = ArmyGetX(a);
        uint32_t y = ArmyGetY(a);
        // An army off the field must have let go of its commanders. Its other fields are not
        // examined, as they may be left over from earlier use.
        if (!ArmyIsActive(a)) {
            for (uint32_t i = 0; i < ARMY_COMMANDER_SLOTS; ++i)
                if (ArmyGetCommander(a, i) != OFFICER_NONE)
                    report("army %u: inactive but commander slot %u holds %u", a, i, ArmyGetCommander(a, i));
            continue;
        }
        if (ArmyGetOrderKind(a) > ARMY_ORDER_RETURN_HOME)
            report("army %u: order kind %u out of range", a, ArmyGetOrderKind(a));
        if (!ClanIdValid(ArmyGetClan(a))) report("army %u: clan %u out of range", a, ArmyGetClan(a));
        if (!OnMap(x, y)) report("army %u: active but off the map at (%u, %u)", a, x, y);
        for (uint32_t i = 0; i < ARMY_COMMANDER_SLOTS; ++i) {
            uint32_t o = ArmyGetCommander(a, i);
            if (o == OFFICER_NONE) continue;
            // Must skip the rest of the loop body, because o is used below as an index into
            // commandedIn.
            if (!OfficerIdValid(o)) {
                report("army %u: commander slot %u holds %u, not an officer", a, i, o);
                continue;
            }
            // The player travelling alone on foot leads army 0 without being in an army.
            const bool onFoot = a == 0 && o == 0 && ArmyGetTroops(a) == 0;
            if (!PersonIsInArmy(o) && !onFoot) report("army %u: commander %u not marked in an army", a, o);
            // The first army found stays on record. An officer in armies 3 and 7 is reported once,
            // at army 7, as also commanding army 3. The same officer in two slots of one army is
            // caught as well.
            if (commandedIn[o] != 255)
                report("army %u: commander %u also commands army %u", a, o, commandedIn[o]);
            else
                commandedIn[o] = static_cast<uint8_t>(a);
        }
    }
    // The reverse test: it needs the finished table, so it can only run after all armies have been
    // read.
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o)
        if (PersonIsInArmy(o) && commandedIn[o] == 255) report("officer %u: marked in an army but commands none", o);
}

// The grid may show either of two armies on one cell, so it is compared with
// the armies themselves rather than byte for byte with a rebuild.
void CheckArmyGrid(Report& report) {
    const uint8_t* cells = ArmyGridCells();
    // The order matters: the id may come straight from a grid byte, and the position must be on
    // the map before it is turned into a cell index.
    auto standsAt = [](uint32_t a, uint32_t index) {
        return ArmyIdValid(a) && ArmyIsActive(a) && OnMap(ArmyGetX(a), ArmyGetY(a)) &&
               MapCellIndex(ArmyGetX(a), ArmyGetY(a)) == index;
    };
    uint8_t shouldShow[MAP_CELLS];
    for (uint8_t& v : shouldShow) v = 255;
    // Where two armies share a cell the later one overwrites the earlier. That does no harm, since
    // the value only tells whether the cell may be empty and which army to name in the message.
    for (uint32_t a = 0; a < ARMY_COUNT; ++a)
        if (ArmyIsActive(a) && OnMap(ArmyGetX(a), ArmyGetY(a)))
            shouldShow[MapCellIndex(ArmyGetX(a), ArmyGetY(a))] = static_cast<uint8_t>(a);
    for (uint32_t index = 0; index < MAP_CELLS; ++index) {
        uint32_t shown = cells[index];
        // Turns the row-by-row index back into coordinates for the message.
        uint32_t x = index % MAP_WIDTH;
        uint32_t y = index / MAP_WIDTH;
        // An empty cell is wrong if any active army stands there. A filled cell is right if the
        // army shown really is there, whichever of the two it is.
        if (shown == 255) {
            if (shouldShow[index] != 255)
                report("army grid: (%u, %u) empty but army %u stands there", x, y, shouldShow[index]);
        } else if (!standsAt(shown, index)) {
            report("army grid: (%u, %u) shows army %u, which does not stand there", x, y, shown);
        }
    }
    uint32_t held = ArmyGridHeldCell();
    uint32_t heldArmy = ArmyGridHeldArmy();
    // 0xFFFF as the cell or 255 as the army means nothing is held. Otherwise the cell must be
    // inside the grid and the remembered army must still stand on it.
    if (held != 0xFFFF && heldArmy != 255 && !(held < MAP_CELLS && standsAt(heldArmy, held)))
        report("army grid: held cell %u remembers army %u, which does not stand there", held, heldArmy);
}

// What an army's order and phase point at: its home, the holding or army in
// byte 7, the clash partner that points back, the cell it marches to.
void CheckArmyTargets(Report& report) {
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) {
        // Armies without troops are passed over, which covers the player travelling on foot as
        // army 0.
        if (!ArmyIsActive(a) || !ArmyHasTroops(a)) continue;
        const uint32_t order = ArmyGetOrderKind(a);
        // Despite its name the value can be an army id: the phase and order decide how the tests
        // below read it.
        const uint32_t target = ArmyGetTargetHolding(a);
        const uint32_t phase = ArmyGetPhase(a);
        // Army 0 may be without a home holding.
        if (a != 0 && !HoldingIdValid(ArmyGetHomeHolding(a)))
            report("army %u: home holding %u out of range", a, ArmyGetHomeHolding(a));
        if (ArmyIsChasingArmy(a) && phase != 1) report("army %u: attacked in a clash but in phase %u", a, phase);
        // In a clash the target is an army, and both sides must be in phase 1 and name each other.
        // If army 4 names 9 but 9 names 2, army 4 is reported.
        if (phase == 1) {
            if (!ArmyIdValid(target) || !ArmyIsActive(target) || target == a)
                report("army %u: clashes with army %u, which is not on the map", a, target);
            else if (ArmyGetPhase(target) != 1 || ArmyGetTargetHolding(target) != a)
                report("army %u: clashes with army %u, which does not clash with it", a, target);
            // Stops here because the tests below would read the same value as a holding id.
            continue;
        }
        // Either the phase or the order alone is enough to make the target a holding, so it must
        // be valid even before the army gets there.
        if (phase == 2 || phase == 3 || order == ARMY_ORDER_ENTER_HOLDING || order == ARMY_ORDER_ATTACK_HOLDING) {
            if (!HoldingIdValid(target))
                report("army %u: target holding %u out of range", a, target);
            else if (phase == 2 && !HoldingIsInBattle(target))
                report("army %u: besieges holding %u, which is not in battle", a, target);
        }
        // Limited to phase 0, since in phases 2 and 3 the target is a holding even if the order
        // still names an army.
        if (phase == 0 && (order == ARMY_ORDER_JOIN || order == ARMY_ORDER_PURSUE) && !ArmyIdValid(target))
            report("army %u: target army %u out of range", a, target);
        // Marching orders use the target coordinates and not the target id.
        if ((order == ARMY_ORDER_MARCH || order == ARMY_ORDER_MARCH_ENGAGE) &&
            !OnMap(ArmyGetTargetX(a), ArmyGetTargetY(a)))
            report("army %u: marches to (%u, %u), off the map", a, ArmyGetTargetX(a), ArmyGetTargetY(a));
    }
}

// Every clan with a head keeps its seat: the head's residence, a holding of
// the clan.
void CheckClanSeats(Report& report) {
    for (uint32_t c = 0; c < CLAN_COUNT; ++c) {
        const uint32_t head = ClanGetHead(c);
        // Clans without a living head have no seat to test; CheckClans deals with the heads
        // themselves.
        if (!OfficerIdValid(head) || PersonIsDead(head)) continue;
        const uint32_t seat = OfficerGetResidence(head);
        // Only a valid seat has an owner worth comparing, hence the else below.
        if (!HoldingIdValid(seat))
            report("clan %u: head %u lives in no holding", c, head);
        else if (HoldingGetOwnerClan(seat) != c)
            report("clan %u: seat %u of head %u belongs to clan %u", c, seat, head, HoldingGetOwnerClan(seat));
    }
}

void CheckHoldings(Report& report) {
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        uint32_t province = HoldingGetProvince(h);
        uint32_t x = HoldingGetMapX(h);
        uint32_t y = HoldingGetMapY(h);
        uint32_t owner = HoldingGetOwnerClan(h);
        uint32_t lord = HoldingGetLord(h);
        if (!ProvinceIdValid(province)) report("holding %u: province %u out of range", h, province);
        // The province grid is read only once the cell is known to be on the map. The holding's
        // own province must then match the one drawn there.
        if (!OnMap(x, y))
            report("holding %u: map cell (%u, %u) outside the map", h, x, y);
        else if (MapGridGetProvince(x, y) != province)
            report("holding %u: map cell (%u, %u) lies in province %u, not %u", h, x, y, MapGridGetProvince(x, y),
                   province);
        // No owner, lord or deputy is a normal state, so the none value passes and only other
        // invalid ids are reported.
        if (owner != CLAN_NONE && !ClanIdValid(owner)) report("holding %u: owner %u out of range", h, owner);
        if (lord != PERSON_NONE && !PersonIdValid(lord)) report("holding %u: lord %u out of range", h, lord);
        uint32_t deputy = HoldingGetDeputy(h);
        if (deputy != PERSON_NONE && !PersonIdValid(deputy)) report("holding %u: deputy %u out of range", h, deputy);
        if (!TownLayoutIdValid(HoldingGetTownLayout(h)))
            report("holding %u: town layout %u out of range", h, HoldingGetTownLayout(h));
        for (uint32_t i = 0; i < HOLDING_NEIGHBOURS; ++i) {
            uint32_t n = HoldingGetNeighbour(h, i);
            // 200 marks an unused slot. Only the range is tested: a neighbour that does not point
            // back is not reported.
            if (n != HOLDING_NO_NEIGHBOUR && !HoldingIdValid(n))
                report("holding %u: neighbour slot %u holds %u", h, i, n);
        }
    }
}

// Exits never point off the grid, and a holding's cell has at least one exit
// to a land cell that leads back, so an army can leave the way it came.
void CheckMap(Report& report) {
    for (uint32_t y = 0; y < MAP_HEIGHT; ++y) {
        for (uint32_t x = 0; x < MAP_WIDTH; ++x) {
            // Each border is tested only for the direction that leads out, so a corner cell is
            // checked for two exits but reported once.
            if ((y == 0 && MapGridCanExitNorth(x, y)) || (y == MAP_HEIGHT - 1 && MapGridCanExitSouth(x, y)) ||
                (x == 0 && MapGridCanExitWest(x, y)) || (x == MAP_WIDTH - 1 && MapGridCanExitEast(x, y)))
                report("map: (%u, %u) has an exit off the grid", x, y);
        }
    }
    // The opposite of each direction, indexed by the direction itself. The order relies on north,
    // south, west and east having the values 0 to 3.
    static constexpr uint32_t kBack[4] = {DIR_SOUTH, DIR_NORTH, DIR_EAST, DIR_WEST};
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        uint32_t x = HoldingGetMapX(h);
        uint32_t y = HoldingGetMapY(h);
        // Holdings off the map are already reported by CheckHoldings, and a cell outside any
        // province has no land exits to judge.
        if (!OnMap(x, y) || MapGridGetProvince(x, y) >= PROVINCE_NONE) continue;
        bool twoWay = false;
        // Stops at the first direction that works, as one way in and out is enough.
        for (uint32_t d = DIR_NORTH; d <= DIR_EAST && !twoWay; ++d) {
            uint32_t nx = x;
            uint32_t ny = y;
            MapStepDirection(&nx, &ny, d);
            // The step is tested first, so the neighbouring cell is read only when it can be
            // reached.
            twoWay = MapGridCanStep(x, y, nx, ny) && MapGridGetProvince(nx, ny) < PROVINCE_NONE &&
                     MapGridCanExit(nx, ny, kBack[d]);
        }
        if (!twoWay) report("map: holding %u at (%u, %u) has no two-way exit", h, x, y);
    }
}

void CheckItemsAndTitles(Report& report) {
    for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
        uint32_t owner = ItemGetOwner(i);
        if (owner != PERSON_NONE && !PersonIdValid(owner)) report("item %u: owner %u out of range", i, owner);
        if (ItemGetCount(i) > 99) report("item %u: count %u above 99", i, ItemGetCount(i));
    }
    uint8_t heldBy[PERSON_COUNT] = {};
    for (uint32_t n = 0; n < COURT_TITLE_COUNT; ++n) {
        uint32_t holder = CourtTitleGetHolder(n);
        if (CourtTitleGetRankLevel(n) >= COURT_RANK_COUNT)
            report("court title %u: rank level %u out of range", n, CourtTitleGetRankLevel(n));
        // A title without a valid holder counts as vacant and is not reported; the test also
        // protects the index into heldBy.
        if (!PersonIdValid(holder)) continue;
        // A person may hold one title. If person 12 holds titles 3 and 8, the line names title 8,
        // the later one.
        if (heldBy[holder]) report("court title %u: person %u holds another title", n, holder);
        heldBy[holder] = 1;
    }
}

}  // namespace

// Returns an empty list when no check found anything. Nothing is repaired; what to do about the
// lines is left to the caller.
std::vector<std::string> CheckWorldInvariants() {
    std::vector<std::string> lines;
    Report report(lines);
    CheckClans(report);
    CheckOfficers(report);
    CheckArmies(report);
    CheckArmyGrid(report);
    CheckArmyTargets(report);
    CheckClanSeats(report);
    CheckHoldings(report);
    CheckMap(report);
    CheckItemsAndTitles(report);
    return lines;
}
