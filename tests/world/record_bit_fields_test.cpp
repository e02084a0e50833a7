// Every bit field of the blocks and tables, set to its maximum in a word of
// zeros and to zero in a word of ones: only the field's own bits may change.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/world/record_fixture.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/record.h"

namespace {

// One id serves three tables, so it has to be in range for persons, officers and holdings alike;
// only then do the tested words lie inside the bytes the fixture zeroes.
constexpr uint32_t kId = 7;

// The accessors are plain function pointers, which the captureless lambdas of the macros convert
// to. The word is found by a call made while the test runs.
struct BitFieldCase {
    const char* field;
    uint8_t* (*word)();  // the word's first byte
    uint32_t bytes;      // width of the word: 1, 2 or 4
    uint32_t mask;       // from the layout tables
    void (*set)(uint32_t);
    uint32_t (*get)();
};

// Low byte first, whatever the host's own order: the bytes 00 0F read as 0x0F00, the military
// mask. A width other than 1 or 2 reads four bytes.
uint32_t ReadWord(const uint8_t* p, uint32_t bytes) {
    return bytes == 1 ? p[0] : bytes == 2 ? ReadU16LE(p) : ReadU32LE(p);
}

uint8_t* PersonStatus() { return PersonRecord(kId) + 18; }
uint8_t* OfficerAbilities() { return OfficerRecord(kId) + 19; }
uint8_t* OfficerSkills() { return OfficerRecord(kId) + 21; }
uint8_t* HoldingIntel() { return HoldingRecord(kId) + 17; }
uint8_t* HoldingFlags() { return HoldingRecord(kId) + 47; }
uint8_t* Settings() { return GameStateBytes().data() + 20; }
uint8_t* Switches() { return GameStateBytes().data() + 141; }

// The expressions are pasted into lambda bodies, so a setExpr has to name its argument v. The
// declared uint32_t result lets getters of other integer types fit the table.
#define FIELD(name, word, bytes, mask, setExpr, getExpr)                                           \
    BitFieldCase {                                                                                 \
        name, word, bytes, mask, [](uint32_t v) { setExpr; }, []() -> uint32_t { return getExpr; } \
    }
// Name is pasted into both accessors: PERSON_FLAG(Ill, 5) uses PersonSetIll and PersonIsIll with
// mask 0x20. Accessors that break the Set/Is pattern, such as PersonHasAppeared, need FIELD.
#define PERSON_FLAG(Name, bit) FIELD(#Name, PersonStatus, 4, 1u << bit, PersonSet##Name(kId, v), PersonIs##Name(kId))
#define HOLDING_FLAG(Name, bit) FIELD(#Name, HoldingFlags, 2, 1u << bit, HoldingSet##Name(kId, v), HoldingIs##Name(kId))
#define SWITCH(Name, bit) FIELD(#Name, Switches, 2, 1u << bit, GameStateSet##Name(v), GameStateIs##Name())
#define SETTING(Name, bit) FIELD(#Name, Settings, 1, 1u << bit, GameStateSet##Name(v), GameStateIs##Name())
// Two bits a skill, so s counts fields and not bits: SKILL(Ninjutsu, 9) has mask 3u << 18, and the
// twelve skills fill bits 0 to 23.
#define SKILL(Name, s) \
    FIELD(#Name, OfficerSkills, 4, 3u << (2 * s), OfficerSet##Name##Skill(kId, v), OfficerGet##Name##Skill(kId))

// The labels are more than message text: MaxValue finds rank, work phase, policy and the intel
// fields by them, so a renamed row can get the wrong maximum. Person bit 8, holding bits 9 to 12
// and switch bits 9 and 12 are in kOneSided.
const BitFieldCase kFields[] = {
    FIELD("rank", PersonStatus, 4, 0x1F, PersonSetRank(kId, v), PersonGetRank(kId)),
    PERSON_FLAG(Ill, 5),
    PERSON_FLAG(Dead, 6),
    PERSON_FLAG(EventHeld, 7),
    PERSON_FLAG(StoryProtected, 9),
    FIELD("appeared", PersonStatus, 4, 1u << 10, PersonSetAppeared(kId, v), PersonHasAppeared(kId)),
    PERSON_FLAG(Acquainted, 11),
    PERSON_FLAG(InArmy, 12),
    PERSON_FLAG(OnMission, 13),
    PERSON_FLAG(CharacterKnown, 14),
    PERSON_FLAG(GiftGiven, 15),
    PERSON_FLAG(Scouted, 16),
    FIELD("policy leaning", PersonStatus, 4, 3u << 17, PersonSetPolicyLeaning(kId, v), PersonGetPolicyLeaning(kId)),
    PERSON_FLAG(ResidenceEventDone, 19),
    PERSON_FLAG(WorkDone, 20),
    PERSON_FLAG(Treated, 21),
    PERSON_FLAG(TeaPartyHeld, 22),

    FIELD("domestic", OfficerAbilities, 2, 0x000F, OfficerSetDomestic(kId, v), OfficerGetDomestic(kId)),
    FIELD("diplomacy", OfficerAbilities, 2, 0x00F0, OfficerSetDiplomacy(kId, v), OfficerGetDiplomacy(kId)),
    FIELD("military", OfficerAbilities, 2, 0x0F00, OfficerSetMilitary(kId, v), OfficerGetMilitary(kId)),
    FIELD("charm", OfficerAbilities, 2, 0xF000, OfficerSetCharm(kId, v), OfficerGetCharm(kId)),
    SKILL(Arithmetic, 0),
    SKILL(Fortification, 1),
    SKILL(Development, 2),
    SKILL(Eloquence, 3),
    SKILL(Etiquette, 4),
    SKILL(TeaCeremony, 5),
    SKILL(MartialArts, 6),
    SKILL(Horsemanship, 7),
    SKILL(Musketry, 8),
    SKILL(Ninjutsu, 9),
    SKILL(Scheming, 10),
    SKILL(Tactics, 11),

    FIELD("intel timer", HoldingIntel, 1, 0x03, HoldingSetIntelTimer(kId, v), HoldingGetIntelTimer(kId)),
    FIELD("intel town", HoldingIntel, 1, 0x0C, HoldingSetIntelTown(kId, v), HoldingGetIntelTown(kId)),
    FIELD("intel garrison", HoldingIntel, 1, 0x30, HoldingSetIntelGarrison(kId, v), HoldingGetIntelGarrison(kId)),
    FIELD("intel stores", HoldingIntel, 1, 0xC0, HoldingSetIntelStores(kId, v), HoldingGetIntelStores(kId)),
    FIELD("kind", HoldingFlags, 2, 0x0003, HoldingSetKind(kId, v), HoldingGetKind(kId)),
    FIELD("scale", HoldingFlags, 2, 0x000C, HoldingSetScale(kId, v), HoldingGetScale(kId)),
    HOLDING_FLAG(InBattle, 4),
    FIELD("policy", HoldingFlags, 2, 0x0060, HoldingSetPolicy(kId, v), HoldingGetPolicy(kId)),
    HOLDING_FLAG(Surveyed, 7),
    HOLDING_FLAG(BuildingBarred, 8),
    HOLDING_FLAG(Visited, 13),
    HOLDING_FLAG(SparedByOthers, 14),
    HOLDING_FLAG(SparedByPlayerClan, 15),

    SETTING(RefreshOn, 0),
    SETTING(MusicOn, 1),
    SETTING(SoundOn, 2),
    SETTING(NinjaReportDetailed, 3),
    SETTING(BattleAnimNormal, 4),
    FIELD("work phase", Switches, 2, 0x0007, GameStateSetWorkPhase(v), GameStateGetWorkPhase()),
    SWITCH(GreetingOff, 3),
    SWITCH(LongStayBlocked, 4),
    SWITCH(PromotionNewsPending, 5),
    SWITCH(KeeperMenuOff, 6),
    SWITCH(ArmyEncounterOff, 7),
    SWITCH(DefeatFatal, 8),
    SWITCH(EventMusic, 10),
    SWITCH(EventAmbient, 11),
    SWITCH(NoExpeditionOrders, 13),
    SWITCH(DutyReminded, 14),
    SWITCH(MissionReminded, 15),
};

#undef FIELD
#undef PERSON_FLAG
#undef HOLDING_FLAG
#undef SWITCH
#undef SETTING
#undef SKILL

// The largest value each field's setter accepts as it is.
uint32_t MaxValue(const BitFieldCase& c) {
    // Five bits could hold 31, but the setter ignores values above 29, so writing 31 would leave
    // the old value and the read-back would fail.
    if (std::strcmp(c.field, "rank") == 0) return 29;
    if (std::strcmp(c.field, "work phase") == 0) return 6;
    if (std::strcmp(c.field, "policy") == 0) return 2;
    // The three intel levels stop at 2 though two bits could hold 3. The timer shares their prefix
    // but takes all of 0 to 3.
    if (std::strncmp(c.field, "intel ", 6) == 0 && std::strcmp(c.field, "intel timer") != 0) return 2;
    // The mask read through itself is the field with all its bits on, shifted down: 0x0C gives 3,
    // 0xF000 gives 15, a single flag gives 1.
    return GetBits32(c.mask, c.mask);
}

using BitFieldTest = CleanWorldTest;

// Both backgrounds are needed: zeros show a setter that writes too much, ones show a setter that
// clears too much.
TEST_F(BitFieldTest, EachFieldTouchesOnlyItsOwnBits) {
    for (const BitFieldCase& c : kFields) {
        uint8_t* word = c.word();
        // Shifting a 32-bit 1 by 32 is undefined, so the full word has its own branch. One byte
        // gives 0xFF, two give 0xFFFF.
        const uint32_t all = c.bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * c.bytes)) - 1;
        const uint32_t max = MaxValue(c);

        std::memset(word, 0, c.bytes);
        c.set(max);
        EXPECT_EQ(c.get(), max) << c.field;
        EXPECT_EQ(ReadWord(word, c.bytes) & ~c.mask, 0u) << c.field << ": spilled into its neighbours";

        std::memset(word, 0xFF, c.bytes);
        c.set(0);
        EXPECT_EQ(c.get(), 0u) << c.field;
        EXPECT_EQ(ReadWord(word, c.bytes), all & ~c.mask) << c.field << ": cleared a neighbour";
        c.set(max);
        // The field itself is masked out because its maximum need not be all ones: rank 29 is
        // 0x1D, with bit 1 clear.
        EXPECT_EQ(ReadWord(word, c.bytes) & ~c.mask, all & ~c.mask) << c.field;
    }
}

// Flags with only a getter or only a setter: a file or a save sets them, or
// nothing reads them.
struct OneSidedFlag {
    const char* field;
    uint8_t* (*word)();
    uint32_t bytes;
    // An index counted from 0, not a mask as in BitFieldCase.
    uint32_t bit;
    uint32_t (*get)();      // null when the flag has no getter
    void (*set)(uint32_t);  // null when the flag has no setter
};

const OneSidedFlag kOneSided[] = {
    {"preferred heir", PersonStatus, 4, 8, [] { return PersonIsPreferredHeir(kId); }, nullptr},
    {"farming barred", HoldingFlags, 2, 9, [] { return HoldingIsFarmingBarred(kId); }, nullptr},
    {"commerce barred", HoldingFlags, 2, 10, [] { return HoldingIsCommerceBarred(kId); }, nullptr},
    {"mining barred", HoldingFlags, 2, 11, [] { return HoldingIsMiningBarred(kId); }, nullptr},
    {"sick host talk", Switches, 2, 12, [] { return GameStateIsSickHostTalk(); }, nullptr},
    {"population fell", HoldingFlags, 2, 12, nullptr, [](uint32_t on) { HoldingSetPopulationFell(kId, on); }},
    {"spare flag", Switches, 2, 9, nullptr, [](uint32_t on) { GameStateSetSpareFlag(on); }},
};

// Raw bytes stand in for the accessor a flag lacks: a getter is given a word written by hand, a
// setter is checked with ReadWord.
TEST_F(BitFieldTest, OneSidedFlagsUseTheirOwnBit) {
    for (const OneSidedFlag& c : kOneSided) {
        uint8_t* word = c.word();
        const uint32_t all = c.bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * c.bytes)) - 1;
        const uint32_t bit = 1u << c.bit;
        if (c.get != nullptr) {
            std::memset(word, 0, c.bytes);
            // Bit 12 is bit 4 of the second byte, so word[1] becomes 0x10, which matches the
            // low-byte-first order of ReadWord.
            word[c.bit / 8] = static_cast<uint8_t>(1u << (c.bit % 8));
            EXPECT_EQ(c.get(), 1u) << c.field;
            std::memset(word, 0xFF, c.bytes);
            word[c.bit / 8] &= static_cast<uint8_t>(~(1u << (c.bit % 8)));
            EXPECT_EQ(c.get(), 0u) << c.field;
        }
        if (c.set != nullptr) {
            std::memset(word, 0, c.bytes);
            c.set(1);
            EXPECT_EQ(ReadWord(word, c.bytes), bit) << c.field;
            std::memset(word, 0xFF, c.bytes);
            c.set(0);
            EXPECT_EQ(ReadWord(word, c.bytes), all & ~bit) << c.field;
        }
    }
}

// A flag setter has to test for nonzero before it stores; cutting the value to one bit would turn
// all three of these into 0.
TEST_F(BitFieldTest, FlagSettersTakeAnySwitchValue) {
    PersonSetGiftGiven(kId, 0x100);  // nonzero, though its low bits are clear
    EXPECT_EQ(PersonIsGiftGiven(kId), 1u);
    HoldingSetSurveyed(kId, 2);
    EXPECT_EQ(HoldingIsSurveyed(kId), 1u);
    GameStateSetDefeatFatal(0x80000000u);
    EXPECT_EQ(GameStateIsDefeatFatal(), 1u);
    // The work phase shares its word with the flag at bit 8 and must still be the zero the fixture
    // left.
    EXPECT_EQ(GameStateGetWorkPhase(), 0u);
}

}  // namespace
