// The free story's slots: the world at the start of each chapter and
// sub-chapter as tools/datakit/stories/fevent.inc has made it, along the
// shortest way through its milestones (the rescue and the heir by the slot).
#include "tools/datakit/layouts.h"
#include "tools/datakit/story_saves.h"

namespace datakit {
namespace {

constexpr uint32_t kNone = 255;
constexpr uint32_t kRyuzaki = 96, kTakayama = 39, kToradani = 41;
constexpr uint32_t kTraitor = 152;
constexpr uint32_t kIll = 1u << 5;
constexpr uint32_t kRonin = 0, kFootSoldier = 1, kGeneral = 3, kSamurai = 4, kCastleLord = 6, kProvinceLord = 7;
constexpr uint32_t kHead = 8, kRetired = 5;

uint32_t House(const StoryStart& s) { return s.w.officers.Get(kLordMode1, officer::kClan); }

void Serve(StoryStart& s, uint32_t superior) {
    s.w.officers.Put(0, officer::kClan, House(s));
    s.w.officers.Put(0, officer::kSuperior, superior);
}

// Chapter 0: the masterless warrior in the castle town, the road's opening seen.
void Ronin(StoryStart& s) {
    s.SetDate(16, 11, 20);
    s.SetStoryValue(40, 1);
}

// Chapter 1: taken into service at the audience the day before.
void FootSoldier(StoryStart& s) {
    s.SetDate(16, 11, 21);
    s.SetStoryValue(40, 3);
    Serve(s, kLordMode1);
    s.SetRank(0, kFootSoldier);
}

// Chapter 2: promoted by the lord, then to foot general at a council, and
// a season's work since.
void General(StoryStart& s) {
    FootSoldier(s);
    s.SetRank(0, kGeneral);
    s.w.officers.Put(0, officer::kMerit, 1850);
    for (uint32_t v : {50u, 51u, 52u}) s.SetStoryValue(v, 1);
    s.SetDate(17, 5, 1);
}

// Chapter 3: Echizen scouted and taken: its castle and temple the lord's.
void Echizen(StoryStart& s) {
    General(s);
    s.SetRank(0, kSamurai);
    s.w.officers.Put(0, officer::kMerit, 2150);
    s.SetStoryValue(60, 3);
    for (uint32_t v : {61u, 62u}) s.SetStoryValue(v, 1);
    // The campaign ended the old alliance with Takayama's house.
    const uint32_t enemy = s.w.holdings.Get(kTakayama, holding::kOwner);
    s.SetRelation(House(s), enemy, 0, 0, 0);
    s.SetRelation(enemy, House(s), 0, 0, 0);
    for (uint32_t h : {kTakayama, kToradani}) {
        // The old lord goes home to his own clan's head as an elder.
        const uint32_t old = s.w.holdings.Get(h, holding::kLord);
        const uint32_t head = s.w.clans.Get(s.w.officers.Get(old, officer::kClan), clan::kHead);
        s.SetRank(old, kRetired);
        s.w.officers.Put(old, officer::kResidence, s.w.officers.Get(head, officer::kResidence));
        s.w.holdings.Put(h, holding::kOwner, House(s));
        s.w.holdings.Put(h, holding::kLord, kLordMode1);
    }
    s.SetDate(18, 0, 2);
}

// Chapter 4: the treason at the temple put down; the lord saved in time or late.
void Temple(StoryStart& s, bool late) {
    Echizen(s);
    s.SetStoryValue(70, 3);
    s.SetStoryValue(71, late ? 1 : 0);
    s.SetStoryValue(72, 1);
    s.SetRank(kTraitor, kRonin);
    s.w.officers.Put(kTraitor, officer::kClan, kNone);
    s.w.officers.Put(kTraitor, officer::kSuperior, kNone);
    s.w.officers.Put(kTraitor, officer::kMerit, 0);
    s.SetPersonBit(kLordMode1, kIll, late);
    s.w.officers.Put(0, officer::kMerit, 2650);
    s.SetDate(18, 2, 1);
}
void Triumph(StoryStart& s) { Temple(s, false); }
void Summons(StoryStart& s) { Temple(s, true); }

// Chapter 5: lord of Takayama at the elders' rank, the conference held.
void Conference(StoryStart& s, bool late) {
    Temple(s, late);
    s.SetRank(0, kCastleLord);
    s.w.officers.Put(0, officer::kMerit, 4300);
    s.w.officers.Put(0, officer::kResidence, kTakayama);
    s.w.holdings.Put(kTakayama, holding::kLord, 0);
    for (uint32_t v = 80; v <= 85; ++v) s.SetStoryValue(v, 1);
    s.SetRank(kLordMode1, kRetired);
    s.SetDate(20, 0, 2);
}
void Matsuya(StoryStart& s) {
    Conference(s, false);
    s.SetStoryValue(31, 0);
    const uint32_t house = House(s);
    s.w.clans.Put(house, clan::kHead, kHeirMode1);
    s.SetRank(kHeirMode1, kHead);
    s.w.officers.Put(kHeirMode1, officer::kResidence, kRyuzaki);
    s.w.officers.Put(kHeirMode1, officer::kSuperior, kNone);
    s.w.holdings.Put(kRyuzaki, holding::kLord, kHeirMode1);
    s.w.holdings.Put(kToradani, holding::kLord, 0);
    s.SetRank(0, kProvinceLord);
    s.w.officers.Put(0, officer::kSuperior, kHeirMode1);
    s.w.officers.Put(kLordMode1, officer::kSuperior, kHeirMode1);
}
void Tsurujumaru(StoryStart& s) {
    Conference(s, true);
    s.SetStoryValue(31, 1);
    s.w.clans.Put(House(s), clan::kHead, 0);
    s.SetRank(0, kHead);
    s.w.officers.Put(0, officer::kSuperior, kNone);
    s.w.officers.Put(0, officer::kResidence, kRyuzaki);
    for (uint32_t h : {kRyuzaki, kToradani}) s.w.holdings.Put(h, holding::kLord, 0);
    s.w.officers.Put(kLordMode1, officer::kSuperior, 0);
}

// Chapter 6: years under the new head, his own province kept.
void Ending(StoryStart& s) {
    Matsuya(s);
    for (uint32_t v = 121; v <= 125; ++v) s.SetStoryValue(v, 1);
    s.SetDate(21, 0, 1);
}

const StorySlot kSlots[] = {
    {0, 0, Ronin},   {1, 0, FootSoldier}, {2, 0, General},     {3, 0, Echizen}, {4, 0, Triumph},
    {4, 1, Summons}, {5, 0, Matsuya},     {5, 1, Tsurujumaru}, {6, 0, Ending},
};

}  // namespace

std::span<const StorySlot> FreeStorySlots() { return kSlots; }

}  // namespace datakit
