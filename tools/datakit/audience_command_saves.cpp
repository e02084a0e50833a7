#include "tools/datakit/audience_command_saves.h"

#include <algorithm>

#include "tools/datakit/council_saves.h"
#include "tools/datakit/layouts.h"
#include "tools/datakit/save_image.h"
#include "tools/datakit/table_image.h"

namespace datakit {
namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kHead = 2;  // the head of the player's clan in the historical scenario
constexpr uint32_t kCastle = 0;
constexpr uint32_t kTown = 2;
constexpr uint32_t kTownScene = 21;
constexpr uint32_t kItems = 200;
constexpr uint32_t kDaimyoTitle = 60;

// Status word bits of a person (rank in bits 0-4).
constexpr uint32_t kStoryProtected = 1u << 9;
constexpr uint32_t kAppeared = 1u << 10;
constexpr uint32_t kAcquainted = 1u << 11;
constexpr uint32_t kCharacterKnown = 1u << 14;

uint32_t Kind(const ScenarioWorld& w, uint32_t h) { return w.holdings.Get(h, holding::kFlags) & 3; }
uint32_t Owner(const ScenarioWorld& w, uint32_t h) { return w.holdings.Get(h, holding::kOwner); }
uint32_t ClanOf(const ScenarioWorld& w, uint32_t o) { return w.officers.Get(o, officer::kClan); }
uint32_t HeadOf(const ScenarioWorld& w, uint32_t c) { return w.clans.Get(c, clan::kHead); }

// Rank and status bits, the other bits of the status word kept.
void SetRank(ScenarioWorld& w, uint32_t p, uint32_t rank, uint32_t bits) {
    const uint32_t status = w.persons.Get(p, person::kStatus);
    w.persons.Put(p, person::kStatus, (status & ~0x1Fu) | rank | kAppeared | kAcquainted | bits);
}

void Serve(ScenarioWorld& w, uint32_t o, uint32_t c, uint32_t rank, uint32_t superior, uint32_t home) {
    SetRank(w, o, rank, 0);
    w.officers.Put(o, officer::kClan, c);
    w.officers.Put(o, officer::kSuperior, superior);
    w.officers.Put(o, officer::kResidence, home);
    w.officers.Put(o, officer::kMissionKind, kNone);
    w.officers.Put(o, officer::kFaction, kNone);
    w.officers.Put(o, officer::kLoyalty, 60);
}

void CarryGifts(ScenarioWorld& w) {
    bool used[kItems] = {};
    for (const AudienceGift& g : kAudienceGifts) {
        for (uint32_t i = 0; i < kItems; ++i) {
            const uint32_t bits = w.items.Get(i, item::kKindBits);
            if (used[i] || bits >> 5 != g.item_class || w.items.Get(i, item::kOwner) != kNone) continue;
            used[i] = true;
            w.items.Put(i, item::kKindBits, (bits & ~7u) | g.worth);
            w.items.Put(i, item::kOwner, g.worth >= 5 ? 0 : kNone);
            w.items.Put(i, item::kCountBits, 0x80 | 1);
            break;
        }
    }
}

// A castle that is no clan head's seat, for the player's clan to hold.
uint32_t CastleToGive(const ScenarioWorld& w, uint32_t home) {
    for (uint32_t h = 0; h < kWorldHoldings; ++h) {
        if (h == home || Kind(w, h) != kCastle) continue;
        const uint32_t owner = Owner(w, h);
        if (owner >= kWorldClans || w.holdings.Get(h, holding::kLord) != HeadOf(w, owner)) return h;
    }
    return home;
}

uint32_t HoldingsOf(const ScenarioWorld& w, uint32_t c) {
    uint32_t n = 0;
    for (uint32_t h = 0; h < kWorldHoldings; ++h) n += Owner(w, h) == c && Kind(w, h) != kTown ? 1 : 0;
    return n;
}

// The first other clan whose head lives in a castle of his own.
uint32_t NeighbourClan(const ScenarioWorld& w, uint32_t ours) {
    for (uint32_t c = 0; c < kWorldClans; ++c) {
        const uint32_t head = HeadOf(w, c);
        if (c == ours || head >= kWorldOfficers) continue;
        const uint32_t seat = w.officers.Get(head, officer::kResidence);
        if (seat < kWorldHoldings && Owner(w, seat) == c && w.holdings.Get(seat, holding::kLord) == head) return c;
    }
    return kNone;
}

// Clan c has joined `ours` before: its holdings, its officers, its head
// a castle lord under the player.
void Absorb(ScenarioWorld& w, uint32_t c, uint32_t ours) {
    for (uint32_t h = 0; h < kWorldHoldings; ++h)
        if (Owner(w, h) == c) w.holdings.Put(h, holding::kOwner, ours);
    const uint32_t head = HeadOf(w, c);
    for (uint32_t o = 1; o < kWorldOfficers; ++o) {
        if (ClanOf(w, o) != c) continue;
        w.officers.Put(o, officer::kClan, ours);
        if (o == head) {
            SetRank(w, o, 6, 0);
            w.officers.Put(o, officer::kSuperior, 0);
        }
    }
    w.clans.Put(c, clan::kHead, kNone);
}

// Allies of sentiment s, both ways: the gate lets the player in.
void Ally(ScenarioWorld& w, uint32_t a, uint32_t b, uint32_t s) {
    w.clans.PutByte(a, clan::kRelations, b, uint8_t(s << 2 | 1));
    w.clans.PutByte(b, clan::kRelations, a, uint8_t(s << 2 | 1));
}

}  // namespace

std::vector<uint8_t> CommandSaveImage(CommandSave which, uint32_t seed) {
    const StaticWorld world = GenerateStaticWorld(seed);
    ScenarioWorld w = GenerateScenario(0, seed);
    const uint32_t ours = ClanOf(w, kHead);
    const uint32_t home = w.officers.Get(kHead, officer::kResidence);
    w.clans.Put(ours, clan::kHead, kHead);
    w.holdings.Put(home, holding::kLord, kHead);
    const std::vector<uint32_t> spare = CouncilSeatOfficers(0, seed);
    uint32_t town = home;
    uint32_t money = 3000, treasury = 0;

    Serve(w, 0, ours, 3, kHead, home);
    w.officers.Put(0, officer::kMerit, 900);
    CarryGifts(w);
    switch (which) {
    case CommandSave::kBeforeLord:
        // Two men of the player's faction the lord may give as aide.
        SetRank(w, kHead, 8, kCharacterKnown);
        for (size_t i = 0; i < 2 && i < spare.size(); ++i) {
            Serve(w, spare[i], ours, uint32_t(1 + i), kHead, home);
            w.officers.Put(spare[i], officer::kFaction, 0);
        }
        break;
    case CommandSave::kDaimyoAbroad: {
        // The player heads his clan; clans joined it until it holds twenty
        // holdings and four times the neighbour's.
        const uint32_t theirs = NeighbourClan(w, ours);
        SetRank(w, 0, 8, 0);
        w.officers.Put(0, officer::kSuperior, kNone);
        w.clans.Put(ours, clan::kHead, 0);
        w.holdings.Put(home, holding::kLord, 0);
        Serve(w, kHead, ours, 7, 0, home);
        for (uint32_t c = 0; c < kWorldClans && theirs != kNone; ++c) {
            const uint32_t need = std::max(20u, 4 * HoldingsOf(w, theirs));
            if (HoldingsOf(w, ours) >= need) break;
            if (c != ours && c != theirs && HeadOf(w, c) < kWorldOfficers) Absorb(w, c, ours);
        }
        if (theirs == kNone) break;
        const uint32_t daimyo = HeadOf(w, theirs);
        town = w.officers.Get(daimyo, officer::kResidence);
        SetRank(w, daimyo, 8, kCharacterKnown);
        w.persons.Put(daimyo, person::kIntimacy, 60);
        // Greedy, so that profit is the good approach, and titled while the
        // player holds none: the titles' distance speaks for the player.
        w.officers.Put(daimyo, officer::kTraits, w.officers.Get(daimyo, officer::kTraits) & ~0x30u);
        for (uint32_t t = 0; t < 100; ++t)
            if (w.court_titles.Get(t, court_title::kHolder) == daimyo)
                w.court_titles.Put(t, court_title::kHolder, kNone);
        w.court_titles.Put(kDaimyoTitle, court_title::kHolder, daimyo);
        Ally(w, theirs, ours, 5);
        // A man of the neighbour's whom no one wins over.
        for (uint32_t o = 1; o < kWorldOfficers; ++o) {
            if (o == daimyo || ClanOf(w, o) != theirs) continue;
            SetRank(w, o, w.persons.Get(o, person::kStatus) & 0x1F, kStoryProtected);
            break;
        }
        break;
    }
    case CommandSave::kOwnCastle:
        // A castle lord at home: two retainers and a comrade of the clan.
        town = SecondCastleOf(w, ours, home);
        if (town == home) town = CastleToGive(w, home);
        w.holdings.Put(town, holding::kOwner, ours);
        Serve(w, 0, ours, 6, kHead, town);
        w.holdings.Put(town, holding::kLord, 0);
        for (size_t i = 0; i < 3 && i < spare.size(); ++i) {
            Serve(w, spare[i], ours, uint32_t(1 + i), i < 2 ? 0 : kHead, town);
            w.persons.Put(spare[i], person::kIntimacy, 5 + 45 * uint32_t(i));
        }
        money = 2000;
        treasury = 8000;
        break;
    }

    TableImage game = SaveGameState(0, town, kTownScene, 40);
    game.Put(0, game_state::kDay, 10);
    game.Put(0, game_state::kWorkDays, 255);
    TableImage player = SavePlayer();
    player.Put(0, player::kLordRegard, 40);
    player.Put(0, player::kHealth, 120);
    player.Put(0, player::kMoney, money);
    player.Put(0, player::kTreasury, treasury);
    return AssembleSave(game, player, world, w, QuietArmies());
}

}  // namespace datakit
