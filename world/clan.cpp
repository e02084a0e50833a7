/*
 * Holds the clans as packed byte records and carries out changes to them, from single fields to
 * the removal of a whole clan. Setters drop or clamp values outside their range. How clan a stands
 * toward clan b sits in one byte of a's record, separate from b's byte toward a. A removal
 * releases officers and armies first, then passes the holdings on through a query callback, and
 * clears the head last; a clan without a valid head is what counts as destroyed.
 */
#include "world/clan.h"

#include "engine/helpers.h"
#include "engine/random.h"
#include "world/army.h"
#include "world/army_grid.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"
#include "world/queries.h"
#include "world/record.h"

namespace {

constexpr auto kFallback = FallbackBuilder<CLAN_RECORD_SIZE>().Byte(CLAN_OFF_HEAD, 255).Build();
RecordTable<CLAN_COUNT, CLAN_RECORD_SIZE> ClanTable(kFallback);

constexpr uint32_t kStrategyCount = 9;
constexpr uint32_t kMaxNonHostility = 5;
constexpr uint32_t kSentimentCount = 7;
constexpr uint32_t kRelationCount = 4;
// The relation and sentiment words follow the seven traits' words.
constexpr uint32_t kRelationWordsAt = 7 * 4;
// The traits take 7 * 4 = 28 words, so relations sit at 28 to 31 and sentiments start at 32.
constexpr uint32_t kSentimentWordsAt = kRelationWordsAt + kRelationCount;
constexpr uint32_t kDayActionDone = 2;
constexpr uint32_t kPhaseField = 1;
constexpr uint32_t kPhaseSiege = 2;

const char* const kStrategyNames[kStrategyCount] = {
    "发展领土", "守卫领土", "攻击敌城", "攻击大名", "统一国内", "守卫国内", "统一地区", "守卫地区", "统一天下",
};

NameRing<3, 10> gNameRing;
char gStrategyText[32];
// The clan a removal hands to (ClanHandOver) or removes (ClanDestroy), for the callbacks.
uint32_t gCallbackClan = CLAN_NONE;

// b isn't checked here, so callers have to keep it below CLAN_COUNT: 4 + 49 = 53 is the last byte
// of the 54-byte record.
uint8_t* RelationByte(uint32_t a, uint32_t b) { return ClanRecord(a) + CLAN_OFF_RELATIONS + b; }

uint32_t GetRelationBits(uint32_t a, uint32_t b, uint8_t mask) { return GetBits8(*RelationByte(a, b), mask); }

void SetRelationBits(uint32_t a, uint32_t b, uint32_t v, uint32_t count, uint8_t mask) {
    // Values out of range are dropped rather than clamped, leaving the old ones in place. The
    // three numbers share the byte: relation 1, sentiment 4 and non-hostility 2 make 1 + 16 + 64 =
    // 0x51.
    if (b >= CLAN_COUNT || v >= count) return;
    SetBits8(RelationByte(a, b), v, mask);
}

// An army turns back from its goal.
void TurnBack(uint32_t a) {
    ArmySetDayAction(a, kDayActionDone);
    ArmySetPhase(a, 0);
    ArmySetChasingArmy(a, 0);
    ArmySetOrderKind(a, ARMY_ORDER_RETURN_HOME);
}

uint32_t ResetOfficerCallback(uint32_t o) {
    ResetOfficerOfRemovedClan(o);
    return 1;
}

uint32_t DisbandArmyCallback(uint32_t a) {
    DisbandArmyOfRemovedClan(a);
    return 1;
}

uint32_t HandOverNearestCallback(uint32_t h) {
    HandOverHoldingToNearestClan(h, gCallbackClan);
    return 1;
}

uint32_t HandOverToCallback(uint32_t h) {
    HandOverHoldingToClan(h, gCallbackClan);
    return 1;
}

// Passes 1 and 2 of a removal: officers and armies.
void ReleaseOfficersAndArmies(uint32_t c) {
    QueryOfficersOfClan(PQ_NOT_PLAYER | PQ_ALLOW_UNAPPEARED, c, ResetOfficerCallback, nullptr);
    QueryArmiesOfClan(0, c, DisbandArmyCallback, nullptr);
}

}  // namespace

uint32_t ClanIdValid(uint32_t c) { return c < CLAN_COUNT; }
uint8_t* ClanRecord(uint32_t c) { return ClanTable.Record(c); }
std::span<uint8_t> ClanTableBytes() { return ClanTable.Bytes(); }

uint32_t ClanGetHead(uint32_t c) { return ClanRecord(c)[CLAN_OFF_HEAD]; }
void ClanSetHead(uint32_t c, uint32_t o) {
    if (OfficerIdValid(o) || o == OFFICER_NONE) ClanRecord(c)[CLAN_OFF_HEAD] = static_cast<uint8_t>(o);
}
void ClanClearHead(uint32_t c) { ClanRecord(c)[CLAN_OFF_HEAD] = OFFICER_NONE; }
uint32_t ClanIsDestroyed(uint32_t c) { return OfficerIdValid(ClanGetHead(c)) ? 0 : 1; }

uint32_t ClanGetCourtContribution(uint32_t c) { return ClanRecord(c)[CLAN_OFF_COURT]; }
void ClanSetCourtContribution(uint32_t c, uint32_t v) {
    ClanRecord(c)[CLAN_OFF_COURT] = static_cast<uint8_t>(ClampTo(v, 255));
}
// Stops at 255 and returns what was stored, not the sum: 250 plus 10 gives 255.
uint32_t ClanAddCourtContribution(uint32_t c, uint32_t n) {
    ClanSetCourtContribution(c, AddClamped(ClanGetCourtContribution(c), n, 255));
    return ClanGetCourtContribution(c);
}
uint32_t ClanSubCourtContribution(uint32_t c, uint32_t n) {
    ClanSetCourtContribution(c, SubSaturated(ClanGetCourtContribution(c), n));
    return ClanGetCourtContribution(c);
}

uint32_t ClanGetStrategy(uint32_t c) { return ClanRecord(c)[CLAN_OFF_STRATEGY]; }
void ClanSetStrategy(uint32_t c, uint32_t s) {
    if (s < kStrategyCount) ClanRecord(c)[CLAN_OFF_STRATEGY] = static_cast<uint8_t>(s);
}
uint32_t ClanGetStrategyTarget(uint32_t c) { return ClanRecord(c)[CLAN_OFF_TARGET]; }
void ClanSetStrategyTarget(uint32_t c, uint32_t t) {
    ClanRecord(c)[CLAN_OFF_TARGET] = static_cast<uint8_t>(ClampTo(t, 255));
}

uint32_t ClanGetRelation(uint32_t a, uint32_t b) {
    return b < CLAN_COUNT ? GetRelationBits(a, b, CLAN_REL_MASK_RELATION) : CLAN_RELATION_NONE;
}
void ClanSetRelation(uint32_t a, uint32_t b, uint32_t r) {
    SetRelationBits(a, b, r, kRelationCount, CLAN_REL_MASK_RELATION);
}
uint32_t ClanGetSentiment(uint32_t a, uint32_t b) {
    return b < CLAN_COUNT ? GetRelationBits(a, b, CLAN_REL_MASK_SENTIMENT) : SENTIMENT_NEUTRAL;
}
void ClanSetSentiment(uint32_t a, uint32_t b, uint32_t v) {
    SetRelationBits(a, b, v, kSentimentCount, CLAN_REL_MASK_SENTIMENT);
}
// The 255 for an invalid b is non-zero, so ClanGetStance answers STANCE_NON_HOSTILE toward such an
// id.
uint32_t ClanGetNonHostility(uint32_t a, uint32_t b) {
    return b < CLAN_COUNT ? GetRelationBits(a, b, CLAN_REL_MASK_NON_HOSTILITY) : 255;
}
void ClanSetNonHostility(uint32_t a, uint32_t b, uint32_t v) {
    SetRelationBits(a, b, v, kMaxNonHostility + 1, CLAN_REL_MASK_NON_HOSTILITY);
}

// Writes both directions, since each clan keeps its own byte. The relation bits stay as they are,
// so an existing alliance still makes ClanGetStance answer STANCE_RELATED.
void ClanBreakOffRelations(uint32_t a, uint32_t b) {
    if (a == b) return;
    ClanSetSentiment(a, b, SENTIMENT_BROKEN);
    ClanSetNonHostility(a, b, 0);
    ClanSetSentiment(b, a, SENTIMENT_BROKEN);
    ClanSetNonHostility(b, a, 0);
}

// Reads a's side alone, so swapping the arguments can change the answer. A relation outranks
// non-hostility.
uint32_t ClanGetStance(uint32_t a, uint32_t b) {
    if (a == b) return STANCE_SAME_CLAN;
    if (ClanGetRelation(a, b) != CLAN_RELATION_NONE) return STANCE_RELATED;
    if (ClanGetNonHostility(a, b) != 0) return STANCE_NON_HOSTILE;
    return STANCE_HOSTILE;
}

const char* ClanRelationName(uint32_t r) { return r < kRelationCount ? TraitWords[kRelationWordsAt + r] : ""; }
const char* ClanSentimentName(uint32_t v) { return v < kSentimentCount ? TraitWords[kSentimentWordsAt + v] : ""; }
const char* ClanStrategyName(uint32_t s) { return NameAt(kStrategyNames, s); }

const char* ClanGetName(uint32_t c) {
    // Buffers are reused in turn, so a returned name has to be used or copied before later calls
    // come round to it.
    char* buffer = gNameRing.Next();
    if (ClanIdValid(c) && !ClanIsDestroyed(c)) {
        StrCopyN(buffer, PersonGetFamilyName(ClanGetHead(c)), 8);
        StrAppend(buffer, 11, "家");
    } else {
        StrCopy(buffer, 11, "灭亡");
    }
    return buffer;
}

// The strategy decides what the target byte means: a holding, a clan or a province, the last also
// for region labels. The text lives in one static buffer that the next call overwrites.
const char* ClanGetStrategyText(uint32_t c) {
    uint32_t s = ClanGetStrategy(c);
    uint32_t x = ClanGetStrategyTarget(c);
    const char* verb = "";
    const char* object = "";
    switch (s) {
    case CLAN_ATTACK_HOLDING:
        verb = "攻击";
        object = HoldingGetNameWithKind(x, 1);
        break;
    case CLAN_ATTACK_CLAN:
        verb = "攻击";
        object = ClanGetName(x);
        break;
    case CLAN_UNIFY_PROVINCE:
        verb = "统一";
        object = ProvinceGetName(x);
        break;
    case CLAN_GUARD_PROVINCE:
        verb = "守备";
        object = ProvinceGetName(x);
        break;
    case CLAN_UNIFY_REGION:
        verb = "统一";
        object = ProvinceGetRegionLabel(x);
        break;
    case CLAN_GUARD_REGION:
        verb = "守备";
        object = ProvinceGetRegionLabel(x);
        break;
    default:
        verb = ClanStrategyName(s);
        break;
    }
    StrCopy(gStrategyText, verb);
    StrAppend(gStrategyText, object);
    return gStrategyText;
}

uint32_t ClanGetHoldingSharePercent(uint32_t c) {
    uint32_t all = ListAllHoldings(0, nullptr);
    uint32_t own = ListHoldingsOfClan(0, c, nullptr);
    return MulDiv(own, 100, all);
}

void ResetOfficerOfRemovedClan(uint32_t o) {
    OfficerSetMerit(o, 0);
    OfficerSetClan(o, CLAN_NONE);
    OfficerSetStipend(o, 0);
    OfficerSetSuperior(o, OFFICER_NONE);
    OfficerSetFactionLeader(o, OFFICER_NONE);
    OfficerSetLoyalty(o, 0);
    PersonSetRank(o, RANK_RONIN);
    PersonSetScouted(o, 0);
}

void DisbandArmyOfRemovedClan(uint32_t a) {
    // The phase decides what this id means: an army in the field phase, a holding in the siege
    // phase. It is read before ArmyDisband releases the army.
    uint32_t target = ArmyGetTargetHolding(a);
    switch (ArmyGetPhase(a)) {
    case kPhaseField:
        if (target != 0 && ArmyIdValid(target)) TurnBack(target);
        break;
    case kPhaseSiege:
        // The battle flag is kept when the besieged holding is the player's castle and also the
        // current town.
        if (!(HoldingIsPlayerCastle(target) && GameStateGetCurrentTown() == target)) HoldingSetInBattle(target, 0);
        break;
    default:
        break;
    }
    ArmyDisband(a);  // clears the commanders' in-army flags
}

void CancelArmyAgainstHolding(uint32_t h) {
    // The phase test is needed because the target may be an army id: army 0 in the field against
    // army 12 must not pass for a siege of holding 12.
    if (ArmyIsActive(0) && ArmyGetPhase(0) == kPhaseSiege && ArmyGetTargetHolding(0) == h) TurnBack(0);
}

void HandOverHoldingToClan(uint32_t h, uint32_t n) {
    HoldingSetOwnerClan(h, n);
    if (n == OfficerGetClan(0)) {
        HoldingSetIntelTimer(h, 3);
        HoldingSetIntelTown(h, INTEL_EXACT);
        HoldingSetIntelGarrison(h, INTEL_EXACT);
        HoldingSetIntelStores(h, INTEL_EXACT);
    }
    HoldingSetLord(h, ClanGetHead(n));
    // At 60 or below support is untouched and no random number is drawn; above it the loss is 20
    // plus the draw.
    if (HoldingGetSupportPercent(h) > 60) HoldingSubSupport(h, Random(10) + 20);
    if (HoldingIsInBattle(h)) {
        HoldingSetInBattle(h, 0);
        CancelArmyAgainstHolding(h);
    }
}

void HandOverHoldingToNearestClan(uint32_t h, uint32_t c) {
    uint16_t* field = WorldScratchDistances();
    // Army id 255 is invalid, so no clan's holdings bar this flood, and distance follows provinces
    // and exits alone.
    MapFloodDistances(HoldingGetMapX(h), HoldingGetMapY(h), field, 255);
    uint32_t best = HOLDING_COUNT;
    uint32_t bestDistance = DIST_BLOCKED;
    for (uint32_t g = 0; g < HOLDING_COUNT; ++g) {
        uint32_t owner = HoldingGetOwnerClan(g);
        if (!ClanIdValid(owner) || owner == c || HoldingGetKind(g) == HOLDING_TOWN) continue;
        uint32_t x = HoldingGetMapX(g);
        uint32_t y = HoldingGetMapY(g);
        uint32_t d = (x < 128 && y < 64) ? field[MapCellIndex(x, y)] : DIST_BLOCKED;
        // Being strict, this keeps the lower holding id on a tie. A cell the flood didn't reach
        // holds 0xFFFE, still below the starting 0xFFFF, so such a holding is picked when no
        // reached one exists.
        if (d < bestDistance) {
            best = g;
            bestDistance = d;
        }
    }
    if (best < HOLDING_COUNT) {
        HandOverHoldingToClan(h, HoldingGetOwnerClan(best));
    } else {
        HoldingSetOwnerClan(h, CLAN_NONE);
        HoldingSetLord(h, PERSON_NONE);
    }
}

// A clan id of 50 or more would match every record in the queries below, so
// removing it is refused.
void ClanDestroy(uint32_t c) {
    if (!ClanIdValid(c)) return;
    ReleaseOfficersAndArmies(c);
    gCallbackClan = c;
    QueryHoldingsOfClan(0, c, HandOverNearestCallback, nullptr);
    gCallbackClan = CLAN_NONE;
    ClanClearHead(c);
}

// The id in to isn't checked, and that clan's head becomes lord of each holding passed on, so it
// needs to be a living clan.
void ClanHandOver(uint32_t c, uint32_t to) {
    if (!ClanIdValid(c)) return;
    ReleaseOfficersAndArmies(c);
    gCallbackClan = to;
    QueryHoldingsOfClan(0, c, HandOverToCallback, nullptr);
    gCallbackClan = CLAN_NONE;
    ClanClearHead(c);
}
