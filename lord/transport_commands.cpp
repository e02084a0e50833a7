/*
 * Moves soldiers and stores between the clan's holdings, moves the player and his household to
 * another holding, and renames holdings. In an individual transport the player enters the amounts
 * in TransportGoods, while gathering and distribution work them out by rule. Gathering brings
 * surpluses from rear holdings to the base, and distribution sends supplies from the base to
 * holdings that border a clan without relations. The base is theAudience.holding, so that must be
 * set before either runs. An operation that returns 0 brings RunTransport's menu back; another
 * value ends it.
 */
#include "lord/transport_commands.h"

#include <algorithm>
#include <cstring>

#include "engine/random.h"
#include "lord/audience_commands.h"
#include "lord/castle_scene.h"
#include "lord/holding_choice.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/number_entry.h"
#include "shell/selection_menu.h"
#include "shell/text_entry.h"
#include "town/scene_frame.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/queries.h"

namespace {

constexpr uint32_t kPlayer = 0;
constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kMenuRows = 10;
constexpr int kAtPointer = -3;
constexpr uint32_t kMaxSoldiers = 60000;
constexpr uint32_t kMaxStores = 10000000;  // army rice and war funds
constexpr uint32_t kMaxArms = 60000;       // guns and horses
constexpr uint32_t kMaxCannons = 99;
constexpr uint32_t kWeakGarrison = 3000;
constexpr uint32_t kNameBytes = 8;

uint32_t Base() { return theAudience.holding; }
uint32_t Clan() { return PlayerClan(); }

// The messages and the number entry of one good's button.
struct GoodLines {
    uint32_t empty;  // nothing at the source
    uint32_t full;   // the destination is full
    uint32_t prompt;
    const char* title;
    const char* unit;
};
// Indexed by the number of the good, so the rows must keep the enumeration's order: soldiers, war
// funds, horses, army rice, guns, cannons.
constexpr GoodLines kGoodLines[TRANSPORT_GOODS] = {
    {1392, 1393, 1391, "士兵数", "人"}, {1398, 1399, 1397, "军费", "贯"}, {1404, 1405, 1403, "军马", "匹"},
    {1395, 1396, 1394, "军粮", "石"},   {1401, 1402, 1400, "洋枪", "支"}, {1407, 1408, 1406, "大炮", "门"},
};

bool AnyGoodAt(uint32_t h) {
    for (uint32_t g = 0; g < TRANSPORT_GOODS; ++g)
        if (TransportStock(h, g) != 0) return true;
    return false;
}

// Some good present at s is below its ceiling at d.
bool CanReceiveFrom(uint32_t s, uint32_t d) {
    // Both tests must hold for the same good: a source with nothing but guns cannot serve a
    // holding whose guns are at the ceiling, however much rice it could still take.
    for (uint32_t g = 0; g < TRANSPORT_GOODS; ++g)
        if (TransportStock(s, g) != 0 && TransportStock(d, g) < TransportCeiling(g)) return true;
    return false;
}

// The holdings of the list that pass the test, kept in order.
template <typename Test>
uint32_t KeepWhere(uint16_t* list, uint32_t count, Test test) {
    // Compacts in place: n never passes i, so no entry is overwritten before it is tested. The
    // list needs room for count + 1 ids because of the terminator. If 8 fails the test, 5, 8, 9
    // becomes 5, 9, terminator.
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (test(list[i])) list[n++] = list[i];
    list[n] = uint16_t(HOLDING_COUNT);
    return n;
}

// The clan's holdings not in battle that the player may command.
uint32_t CommandedHoldings(uint16_t* list) {
    return ListHoldingsOfClan(HQ_NOT_FLAG4 | HQ_PLAYER_DAIMYO_OR_LORD, Clan(), list);
}

// His direct holdings other than his home, not in battle.
uint32_t DirectHoldings(uint16_t* list) {
    return ListHoldingsOfClan(HQ_NOT_FLAG4 | HQ_PLAYER_LORD | HQ_NOT_PLAYER_HOME, Clan(), list);
}

bool IsFull(uint32_t h) {
    // All six goods must be at their ceiling; room for a single one lets gathering go ahead.
    return HoldingGetSoldiers(h) >= kMaxSoldiers && HoldingGetArmyRice(h) >= kMaxStores &&
           HoldingGetWarFunds(h) >= kMaxStores && HoldingGetGuns(h) >= kMaxArms && HoldingGetHorses(h) >= kMaxArms &&
           HoldingGetCannons(h) >= kMaxCannons;
}

// Guns or horses from s to B: what s holds above a quarter of its soldiers.
void GatherArms(uint32_t s, uint32_t good, uint32_t m) {
    const uint32_t held = TransportStock(Base(), good);
    const uint32_t there = TransportStock(s, good);
    if (held >= kMaxArms || there <= m / 4) return;
    // With m 4000 and 1500 guns at s, 1000 stay and 500 move, or fewer if the base has less room.
    MoveGood(s, Base(), good, std::min(there - m / 4, kMaxArms - held));
}

// Guns or horses from B to t, up to a quarter of t's soldiers.
void SendArms(uint32_t t, uint32_t good, uint32_t m, uint32_t c) {
    const uint32_t there = TransportStock(t, good);
    // Sending starts below a fifth but fills up to a quarter, so a small shortfall moves nothing.
    // Since m / 5 is never above m / 4, e cannot wrap below zero. With m 1000 and 150 guns there,
    // e is 100.
    if (there >= m / 5) return;
    const uint32_t e = m / 4 - there;
    // All or nothing: the base must be left with more than a quarter of its own c soldiers, or t
    // gets none.
    if (e + c / 4 < TransportStock(Base(), good)) MoveGood(Base(), t, good, e);
}

// The transport's source and destination choices; 0 when it ends.
int ChooseAndTransport() {
    HoldingChoice sources(1376, [](uint16_t* list) {
        // The inner call has filled list by the time KeepWhere filters it in place.
        return KeepWhere(list, CommandedHoldings(list), [](uint32_t h) { return AnyGoodAt(h); });
    });
    int32_t s = sources.Run();
    for (;;) {
        if (s < 0) return 0;
        const uint32_t source = uint32_t(s);
        auto destinations = [source](uint16_t* list) {
            return KeepWhere(list, CommandedHoldings(list),
                             [source](uint32_t h) { return h != source && CanReceiveFrom(source, h); });
        };
        uint16_t list[HOLDING_COUNT + 1];
        if (destinations(list) == 0) {
            SayLine(1382);
            return 0;
        }
        HoldingChoice choice(1386, destinations);
        choice.ProvinceCancelGoesBack();
        for (int32_t d = choice.Run();; d = choice.Run()) {
            // Going back resumes the source choice; the outer loop then checks s and builds the
            // destinations for the new source.
            if (d == kChoiceBack) {
                s = sources.Resume();
                break;
            }
            if (d < 0) return 0;
            // A completed transport ends the command; a cancelled one goes on to ask for a
            // destination again.
            if (TransportGoods(source, uint32_t(d)) != 0) {
                SayLine(1409);
                return 0;
            }
            if (destinations(list) == 0) {
                SayLine(1382);
                return 0;
            }
        }
    }
}

}  // namespace

void MoveGood(uint32_t s, uint32_t d, uint32_t good, uint32_t n) {
    // n is taken as given, so callers must keep it within the stock at s. An unknown good moves
    // nothing.
    switch (good) {
    case TRANSPORT_SOLDIERS:
        HoldingMoveSoldiers(s, d, n);
        break;
    case TRANSPORT_WAR_FUNDS:
        HoldingSubWarFunds(s, n);
        HoldingAddWarFunds(d, n);
        break;
    case TRANSPORT_HORSES:
        HoldingSubHorses(s, n);
        HoldingAddHorses(d, n);
        break;
    case TRANSPORT_ARMY_RICE:
        HoldingSubArmyRice(s, n);
        HoldingAddArmyRice(d, n);
        break;
    case TRANSPORT_GUNS:
        HoldingSubGuns(s, n);
        HoldingAddGuns(d, n);
        break;
    case TRANSPORT_CANNONS:
        HoldingSubCannons(s, n);
        HoldingAddCannons(d, n);
        break;
    default:
        break;
    }
}

uint32_t IsRearHolding(uint32_t h) {
    const uint32_t owner = HoldingGetOwnerClan(h);
    for (uint32_t i = 0; i < HOLDING_NEIGHBOURS; ++i) {
        const uint32_t n = HoldingGetNeighbour(h, i);
        if (!HoldingIdValid(n)) continue;
        const uint32_t other = HoldingGetOwnerClan(n);
        // Only a neighbour owned by another valid clan with relation 0 puts h at the front.
        // Ownerless neighbours do not count, and a holding with no valid neighbour is a rear one.
        if (ClanIdValid(other) && other != owner && ClanGetRelation(other, owner) == 0) return 0;
    }
    return 1;
}

uint32_t IsSupplyTarget(uint32_t h) {
    const bool full = HoldingGetSoldiers(h) >= kMaxSoldiers && HoldingGetArmyRice(h) >= kMaxStores &&
                      HoldingGetWarFunds(h) >= kMaxStores;
    // One of the three below its ceiling is enough. Guns, horses and cannons are not looked at, so
    // a holding short of guns alone is no target.
    return IsRearHolding(h) == 0 && !full ? 1 : 0;
}

uint32_t IsRenamable(uint32_t h) {
    return PersonGetRank(kPlayer) == RANK_DAIMYO || HoldingGetLord(h) == kPlayer ? 1 : 0;
}

int RunTransport() {
    static const char* const kRows[] = {"个别输送", "集结", "分配"};
    // Same order as kRows, since the row picks the function. The count of 1 for anyone but a
    // daimyo leaves just the individual transport in reach.
    static constexpr int (*kOperations[])() = {TransportIndividual, GatherGoods, DistributeGoods};
    const int count = PersonGetRank(kPlayer) == RANK_DAIMYO ? 3 : 1;
    for (;;) {
        SayLine(1285);
        const int row = RunSelectionMenu(kMenuX, kMenuY, count, kRows, nullptr, nullptr, 1, platform::GetMainWindow(),
                                         0, kMenuRows);
        if (row < 0) return 0;
        if (const int r = kOperations[row](); r != 0) return r;
    }
}

int TransportGoods(uint32_t s, uint32_t d) {
    TransportAmounts amounts;
    for (;;) {
        theMessageWindow.OpenNarration();
        theMessageWindow.Say(1389);
        theTransportWindow.Open(104, 56, s, d, &amounts);
        const int32_t r = RunModal(platform::GetMainWindow());
        theTransportWindow.Close();
        // The window answers 0 to carry out the amounts and 1 to TRANSPORT_GOODS for a good's
        // button; other values leave. Nothing moves before the 0, so leaving drops whatever was
        // entered.
        if (r == 0) {
            for (uint32_t g = 0; g < TRANSPORT_GOODS; ++g) MoveGood(s, d, g, amounts.amounts[g]);
            return 1;
        }
        if (r < 0 || r > int32_t(TRANSPORT_GOODS)) return 0;
        const uint32_t good = uint32_t(r - 1);
        const GoodLines& lines = kGoodLines[good];
        const uint32_t stock = TransportStock(s, good);
        const uint32_t held = TransportStock(d, good);
        const uint32_t ceiling = TransportCeiling(good);
        if (stock == 0) {
            SayLine(lines.empty);
        } else if (held >= ceiling) {
            SayLine(lines.full);
        } else {
            SayLine(lines.prompt);
            // The upper bound is the smaller of stock and remaining room: 5000 guns at s and 58000
            // at d under a ceiling of 60000 allow 2000. A negative answer keeps the amount entered
            // earlier.
            const int value = AskNumber(kAtPointer, kAtPointer, lines.title, lines.unit, 0,
                                        int32_t(std::min(stock, ceiling - held)), 0, platform::GetMainWindow());
            if (value >= 0) amounts.amounts[good] = uint32_t(value);
        }
    }
}

int TransportIndividual() {
    uint16_t list[HOLDING_COUNT + 1];
    const uint32_t n = CommandedHoldings(list);
    // With fewer than two holdings there is no pair to move between, and the 1 ends RunTransport's
    // menu. The check after it returns 0, which keeps the menu up.
    if (n < 2) {
        SayLine(1370);
        return 1;
    }
    if (KeepWhere(list, n, [](uint32_t h) { return AnyGoodAt(h); }) == 0) {
        SayLine(1370);
        return 0;
    }
    return ChooseAndTransport();
}

int GatherGoods() {
    if (IsFull(Base())) {
        SayLine(1363);
        return 0;
    }
    uint16_t sources[HOLDING_COUNT + 1];
    const uint32_t n = KeepWhere(sources, DirectHoldings(sources), [](uint32_t h) { return IsRearHolding(h) != 0; });
    SetSlotText(0, HoldingLabel(Base()));
    if (n == 0) {
        SayLine(1364);
        return 0;
    }
    if (!AskLine(1365)) return 0;
    SayLine(1366);
    // Soldiers leave first, so GatherStoresFrom measures rice, guns and horses against the smaller
    // garrison that remains, and more of them counts as surplus.
    for (uint32_t i = 0; i < n; ++i) {
        GatherSoldiersFrom(sources[i]);
        GatherStoresFrom(sources[i]);
    }
    return 1;
}

void GatherSoldiersFrom(uint32_t s) {
    const uint32_t b = Base();
    const uint32_t here = HoldingGetSoldiers(b);
    const uint32_t there = HoldingGetSoldiers(s);
    if (here >= kMaxSoldiers || there < 1500) return;
    // Starts from the room at the base. With 58000 here and 8000 there, 2000 move. With 10000 here
    // the room exceeds 7000, so s keeps 1000 plus the draw and sends the rest. The minimum of 1500
    // covers that reserve with a draw of up to 500.
    uint32_t n = kMaxSoldiers - here;
    if (there - 1000 < n) n = there - Random(500) - 1000;
    HoldingMoveSoldiers(s, b, n);
}

void GatherStoresFrom(uint32_t s) {
    const uint32_t b = Base();
    const uint32_t m = HoldingGetSoldiers(s);
    const uint32_t rice = HoldingGetArmyRice(s);
    // s keeps two rice per remaining soldier: with 1200 men and 5000 rice, 2600 can go.
    if (HoldingGetArmyRice(b) < kMaxStores && rice > 2 * m)
        MoveGood(s, b, TRANSPORT_ARMY_RICE, std::min(rice - 2 * m, kMaxStores - HoldingGetArmyRice(b)));
    const uint32_t funds = HoldingGetWarFunds(s);
    if (HoldingGetWarFunds(b) < kMaxStores && funds > 7000) {
        uint32_t n = kMaxStores - HoldingGetWarFunds(b);
        // s keeps 4000 plus the draw: of 20000, a draw of 1000 sends 15000. The 7000 threshold
        // covers the reserve and the largest draw.
        if (funds - 7000 < n) n = funds - Random(3000) - 4000;
        MoveGood(s, b, TRANSPORT_WAR_FUNDS, n);
    }
    GatherArms(s, TRANSPORT_GUNS, m);
    GatherArms(s, TRANSPORT_HORSES, m);
    // Cannons have no reserve: s gives up all it has, as far as the base has room.
    const uint32_t cannons = HoldingGetCannons(s);
    if (HoldingGetCannons(b) < kMaxCannons && cannons > 0)
        MoveGood(s, b, TRANSPORT_CANNONS, std::min(cannons, kMaxCannons - HoldingGetCannons(b)));
}

int DistributeGoods() {
    uint16_t targets[HOLDING_COUNT + 1];
    const uint32_t n = KeepWhere(targets, DirectHoldings(targets), [](uint32_t h) { return IsSupplyTarget(h) != 0; });
    if (n == 0) {
        SayLine(1367);
        return 0;
    }
    SetSlotText(0, HoldingLabel(Base()));
    if (!AskLine(1368)) return 0;
    SayLine(1366);
    DistributeSupplies(targets, n);
    return 1;
}

void DistributeSupplies(uint16_t* targets, uint32_t count) {
    const uint32_t b = Base();
    uint32_t weak = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (HoldingGetSoldiers(targets[i]) < kWeakGarrison) ++weak;
    // Puts the lowest war funds first, so the poorest targets are served before the base's stock
    // runs down. This reorders the caller's array.
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t j = i + 1; j < count; ++j)
            if (HoldingGetWarFunds(targets[j]) < HoldingGetWarFunds(targets[i])) std::swap(targets[i], targets[j]);
    // One draw and one share for every weak target, before any is sent.
    const uint32_t soldiers = HoldingGetSoldiers(b);
    const bool rear = IsRearHolding(b) != 0;
    uint32_t share = 0;
    // A rear base keeps 5000 plus the draw, a front one 10000 plus the draw. With 9000 soldiers at
    // a rear base, a draw of 400 and three weak targets, each gets 3600 / 3 = 1200. Below the
    // thresholds the share stays 0.
    if (weak != 0 && rear && soldiers > 6999) share = (soldiers - Random(1000) - 5000) / weak;
    if (weak != 0 && !rear && soldiers > 11999) share = (soldiers - Random(1000) - 10000) / weak;
    // Sending to one target does not change the others' garrisons, so as many pass this test as
    // were counted in weak. A lone target with 2999 men given 55000 from a base of 60000 reaches
    // 57999, still under the ceiling.
    if (share != 0)
        for (uint32_t i = 0; i < count; ++i)
            if (HoldingGetSoldiers(targets[i]) < kWeakGarrison) HoldingMoveSoldiers(b, targets[i], share);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t t = targets[i];
        const uint32_t c = HoldingGetSoldiers(b);
        // Read after the shares have gone out, so rice, guns and horses are fitted to the
        // strengthened garrison.
        const uint32_t m = HoldingGetSoldiers(t);
        const uint32_t rice = HoldingGetArmyRice(t);
        if (rice < m) {
            // Rice below one per soldier is raised to two, provided the base keeps more than two
            // per soldier of its own. With m 3000 and 1000 rice, e is 5000; a base of 10000 men
            // must then hold more than 25000.
            const uint32_t e = 2 * m - rice;
            if (e + 2 * c < HoldingGetArmyRice(b)) MoveGood(b, t, TRANSPORT_ARMY_RICE, e);
        }
        const uint32_t funds = HoldingGetWarFunds(t);
        // Funds are raised to 7000 if the base still has more than 7000 afterwards: a target with
        // 1000 gets 6000, which needs over 13000 at the base.
        if (funds < 3000 && HoldingGetWarFunds(b) > 14000 - funds) MoveGood(b, t, TRANSPORT_WAR_FUNDS, 7000 - funds);
        SendArms(t, TRANSPORT_GUNS, m, c);
        SendArms(t, TRANSPORT_HORSES, m, c);
    }
}

int MoveBase() {
    auto candidates = [](uint16_t* list) {
        return ListHoldingsOfClan(HQ_NOT_FLAG4 | HQ_NOT_PLAYER_HOME | HQ_LORD_NOT_RANK7, Clan(), list);
    };
    HoldingChoice choice(1330, candidates);
    const int32_t a = choice.RunUnlessEmpty(1324);
    if (a < 0) return 0;
    // The swap is complete, including the optional transport, before the scene changes to the
    // town.
    MoveBaseTo(uint32_t(a));
    SayLine(1361);
    SayLine(1123);
    GameStateSetScene(SCENE_TOWN);
    return 1;
}

int MoveBaseTo(uint32_t a) {
    const uint32_t b = Base();
    // Read now because HoldingSetLord below replaces him, and he may have to take over b.
    const uint32_t e = HoldingGetLord(a);
    const uint32_t g = HoldingGetDeputy(b);
    if (PersonIdValid(g)) {
        SetSlotText(0, HoldingLabel(b));
        SetSlotText(1, PersonGetFullName(g));
        SetSlotText(2, HoldingLabel(a));
        if (AskLine(g == theAudience.companion ? 1124 : 1338)) {
            SayLine(1217);
            HoldingSetDeputy(a, g);
        } else {
            SayLine(1204);
        }
        // b is left without a deputy whichever answer was given; the yes branch has already
        // installed him at a.
        HoldingSetDeputy(b, PERSON_NONE);
    }
    // Both households are listed before either moves.
    uint16_t inB[OFFICER_COUNT], inA[OFFICER_COUNT];
    uint32_t nB = 0, nA = 0;
    for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
        if (OfficerGetResidence(o) == b) inB[nB++] = uint16_t(o);
        if (OfficerGetResidence(o) == a) inA[nA++] = uint16_t(o);
    }
    HoldingSetLord(a, kPlayer);
    // If the player already led a, there is no one to exchange with: he stays lord of b as well,
    // and the residents of a stay where they are.
    if (e != kPlayer) HoldingSetLord(b, e);
    // If a's residents were looked up only after this loop, the newcomers from b would be among
    // them and be sent straight back.
    for (uint32_t i = 0; i < nB; ++i) OfficerSetResidence(inB[i], a);
    if (e != kPlayer)
        for (uint32_t i = 0; i < nA; ++i) OfficerSetResidence(inA[i], b);
    // Cancelling the transport window asks the question again; a no or a completed transport ends
    // the loop.
    for (;;) {
        if (!AskLine(1341)) {
            SayLine(1204);
            break;
        }
        if (TransportGoods(b, a) != 0) break;
    }
    return 3;
}

int RenameHolding() {
    auto candidates = [](uint16_t* list) { return ListHoldingsOfClan(HQ_PLAYER_DAIMYO_OR_LORD, Clan(), list); };
    const bool castleLord = PersonGetRank(kPlayer) == RANK_CASTLE_LORD;
    for (;;) {
        uint16_t list[HOLDING_COUNT + 1];
        const uint32_t n = candidates(list);
        if (n == 0) return 0;
        // A castle lord gets no picker: the first holding listed is taken, and the command ends
        // after one round.
        int32_t h = list[0];
        if (!castleLord) {
            HoldingChoice choice(1463, candidates);
            h = choice.Run();
            if (h < 0) return 0;
        }
        // The dialogue answers 2 to be run again and 3 when the name is set or the attempt given
        // up.
        while (NameHoldingDialogue(uint32_t(h)) != 3) {}
        // With two or more holdings to choose from, the choice comes back after each naming until
        // it is cancelled.
        if (castleLord || n < 2) return 0;
    }
}

bool HoldingNameTaken(const char* name, uint32_t kind) {
    // Every holding is compared, the one being renamed included. Names equal in their first
    // kNameBytes bytes count as the same, but the same name under another kind is free.
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
        if (HoldingGetKind(h) == kind && std::strncmp(HoldingGetName(h), name, kNameBytes) == 0) return true;
    return false;
}

int NameHoldingDialogue(uint32_t h) {
    SayLine(1465);
    // Static, so the pointer handed to the entry field stays valid after the return; it is cleared
    // because it would otherwise still hold the previous entry.
    static char name[kHoldingNameCapacity];
    std::memset(name, 0, sizeof name);
    uint32_t kind = HOLDING_CASTLE;
    theTextEntryField.ResetCaret();
    // The field is attached to the buffer and the done flag cleared before the modal loop runs, so
    // no state from an earlier entry carries over.
    theTextEntryField.Attach(reinterpret_cast<uint8_t*>(name), kHoldingNameCapacity);
    TextEntryDone = 0;
    theHoldingNameWindow.Open(216, 112, name, &kind);
    BeginTextEntry(1);
    const int32_t r = RunModal(platform::GetMainWindow());
    EndTextEntry(1);
    theHoldingNameWindow.Close();
    // Cancelling needs a confirmation: yes gives up with 3, no returns 2 and the entry starts over
    // with an empty name.
    if (r < 0) {
        SetSlotText(0, HoldingLabel(h));
        return AskLine(1466) ? 3 : 2;
    }
    if (HoldingNameTaken(name, kind)) {
        SayLine(1470);
        return 2;
    }
    SetSlotText(0, name);
    SetSlotText(1, HoldingKindSuffix(kind));
    if (!AskLine(1467)) return 2;
    SayLine(1204);
    HoldingSetName(h, name);
    HoldingSetKind(h, kind);
    // The message window is closed while the scene frame is repainted and opened again afterwards
    // for the lines that follow.
    theMessageWindow.Close();
    PaintSceneFrame();
    theMessageWindow.OpenDialogue();
    return 3;
}
