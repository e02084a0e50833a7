// The historical story's slots: the world at the start of each chapter as
// tools/datakit/stories/mevent.inc has made it, along the shortest way
// through its milestones (the way of chapter 5 by the slot).
#include "tools/datakit/layouts.h"
#include "tools/datakit/story_saves.h"

namespace datakit {
namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kHome = 101, kEnemySeat = 159, kProvinceSeat = 99, kHeadSeat = 117;
constexpr uint32_t kHost = 16, kLord = 93, kHead = kHeadMode0, kProvinceLord = 92;
constexpr uint32_t kEnemyClan = 38, kRivalClan = 20;
constexpr uint32_t kEnemyHead = 41, kEnemyRefuge = 111;  // where he flees from his fallen seat
constexpr uint32_t kIll = 1u << 5, kDead = 1u << 6, kProtected = 1u << 9;
constexpr uint32_t kResidenceScene = 6;
// Persons the opening keeps from dying of age: the host, the head, 小梅,
// 岩斋, 辰雄 and the enemy head.
constexpr uint32_t kProtectedPersons[] = {kHost, kHead, 1, 23, 6, 41};

uint32_t Clan(const StoryStart& s) { return s.w.officers.Get(0, officer::kClan); }

void LordOf(StoryStart& s, uint32_t h, uint32_t lord) { s.w.holdings.Put(h, holding::kLord, lord); }

// Chapter 0: the new game's start, in the host's residence.
void FootSoldier(StoryStart& s) {
    s.SetDate(0, 7, 0);
    s.game.Put(0, game_state::kScene, kResidenceScene);
    s.game.Put(0, game_state::kPlace, kResidenceScene);
    s.game.Put(0, game_state::kHost, kHost);
}

// The head takes the player's castle himself; its lord stays as an elder
// and his men serve the head.
void HeadTakesTheCastle(StoryStart& s) {
    s.w.officers.Put(kHead, officer::kResidence, kHome);
    LordOf(s, kHome, kHead);
    s.SetRank(kLord, 5);
    s.w.officers.Put(kLord, officer::kMissionKind, kNone);
    s.w.officers.Put(kLord, officer::kStipend, 40);
    s.w.officers.Put(kLord, officer::kMerit, 4000);
    for (uint32_t o = 0; o < kWorldOfficers; ++o)
        if (o != kLord && s.w.officers.Get(o, officer::kSuperior) == kLord)
            s.w.officers.Put(o, officer::kSuperior, kHead);
}

// Chapter 1: promoted by his host on his work's merit, renamed, of the
// host's faction, a council attended; the head holds the player's castle.
void Captain(StoryStart& s) {
    for (uint32_t p : kProtectedPersons) s.SetPersonBit(p, kProtected, true);
    HeadTakesTheCastle(s);
    s.SetRank(0, 2);
    s.w.officers.Put(0, officer::kFaction, kHost);
    s.w.officers.Put(0, officer::kMerit, 612);
    s.player.PutText(0, player::kFamilyName, "槙村");
    for (uint32_t v = 1; v <= 4; ++v) s.SetStoryValue(v, 1);
    s.SetDate(1, 1, 0);
}

// Chapter 2: the fort at the ford built, its reward paid, promoted at a council.
void Builder(StoryStart& s) {
    Captain(s);
    s.SetRank(0, 3);
    s.w.officers.Put(0, officer::kMerit, 1040);
    s.w.holdings.Put(kHome, holding::kDefence, s.w.holdings.Get(kHome, holding::kDefence) + 20);
    s.player.Put(0, player::kMoney, s.player.Get(0, player::kMoney) + 300);
    s.SetStoryValue(5, 1);
    s.SetStoryValue(6, 3);
    s.SetStoryValue(8, 1);
    s.SetDate(2, 1, 0);
}

// Chapter 3: 云岛 taken for the house and the vanguard's merit paid, 胜村
// fallen; made an elder by the councils since.
void Vanguard(StoryStart& s) {
    Builder(s);
    s.SetRank(0, 5);
    s.w.officers.Put(0, officer::kMerit, 4120);
    const uint32_t clan = Clan(s);
    s.SetRelation(clan, kEnemyClan, 0, 0, 0);
    s.SetRelation(kEnemyClan, clan, 0, 0, 0);
    s.w.holdings.Put(kEnemySeat, holding::kOwner, clan);
    LordOf(s, kEnemySeat, kHead);
    s.w.officers.Put(kEnemyHead, officer::kResidence, kEnemyRefuge);
    s.SetPersonBit(kLord, kDead, true);
    s.w.officers.Put(kLord, officer::kClan, kNone);
    // 胜村's men, the player among them since the war began, serve the head.
    s.w.officers.Put(0, officer::kSuperior, kHead);
    s.SetStoryValue(9, 1);
    s.SetStoryValue(10, 3);
    s.SetStoryValue(11, 1);
    s.SetDate(3, 2, 0);
}

// Chapter 4: lord of the castle for a year, 景定 his retainer, an enemy
// castle held; the head back at his seat.
void CastleLord(StoryStart& s) {
    Vanguard(s);
    s.SetRank(0, 6);
    s.w.officers.Put(0, officer::kMerit, 5120);
    LordOf(s, kHome, 0);
    s.w.officers.Put(kHead, officer::kResidence, kHeadSeat);
    s.w.officers.Put(kHost, officer::kSuperior, 0);
    s.SetStoryValue(12, 1);
    s.SetStoryValue(13, 3);
    s.SetDate(4, 0, 0);
}

// Chapter 5: lord of the province, the head ill, the way chosen.
void ProvinceLord(StoryStart& s, uint32_t way) {
    CastleLord(s);
    s.SetRank(0, 7);
    LordOf(s, kProvinceSeat, 0);
    s.SetRank(kProvinceLord, 5);
    s.w.officers.Put(kProvinceLord, officer::kMerit, 4000);
    s.w.officers.Put(kProvinceLord, officer::kResidence, kHeadSeat);
    s.SetPersonBit(kHead, kIll, true);
    s.SetStoryValue(14, 1);
    s.SetStoryValue(15, 3);
    s.SetStoryValue(31, way);
    s.SetDate(5, 0, 0);
}
template <uint32_t W>
void Way(StoryStart& s) {
    ProvinceLord(s, W);
}

// Chapter 6: head of the house, 岩斋 beaten (the first way), living at the head's seat.
void Head(StoryStart& s) {
    ProvinceLord(s, 0);
    const uint32_t clan = Clan(s);
    s.SetRank(0, 8);
    s.w.clans.Put(clan, clan::kHead, 0);
    s.SetRank(kHead, 5);
    s.SetPersonBit(kHead, kIll, false);
    for (uint32_t h = 0; h < kWorldHoldings; ++h)
        if (s.w.holdings.Get(h, holding::kLord) == kHead) LordOf(s, h, 0);
    s.w.officers.Put(0, officer::kSuperior, kNone);
    s.w.officers.Put(0, officer::kResidence, kHeadSeat);
    s.game.Put(0, game_state::kCurrentTown, kHeadSeat);
    s.game.Put(0, game_state::kLastTown, kHeadSeat);
    s.SetRelation(clan, kRivalClan, 3, 5, 5);
    s.SetRelation(kRivalClan, clan, 2, 5, 5);
    s.SetStoryValue(16, 1);
    s.SetStoryValue(17, 2);
    s.SetStoryValue(18, 1);
    s.SetDate(6, 0, 0);
}

const StorySlot kSlots[] = {
    {0, 0, FootSoldier}, {1, 0, Captain}, {2, 0, Builder}, {3, 0, Vanguard}, {4, 0, CastleLord},
    {5, 0, Way<0>},      {5, 1, Way<1>},  {5, 2, Way<2>},  {5, 3, Way<3>},   {6, 0, Head},
};

}  // namespace

std::span<const StorySlot> HistoricalStorySlots() { return kSlots; }

}  // namespace datakit
