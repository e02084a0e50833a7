// Clans: the daimyo houses, their heads, strategies and relations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

constexpr uint32_t CLAN_COUNT = 50;
constexpr uint32_t CLAN_RECORD_SIZE = 54;
constexpr uint32_t CLAN_NONE = 255;

// Byte offsets of a clan record.
constexpr uint32_t CLAN_OFF_HEAD = 0;
constexpr uint32_t CLAN_OFF_COURT = 1;
constexpr uint32_t CLAN_OFF_STRATEGY = 2;
constexpr uint32_t CLAN_OFF_TARGET = 3;
constexpr uint32_t CLAN_OFF_RELATIONS = 4;

// Masks of a relation byte.
constexpr uint8_t CLAN_REL_MASK_RELATION = 0x03;
constexpr uint8_t CLAN_REL_MASK_SENTIMENT = 0x1C;
constexpr uint8_t CLAN_REL_MASK_NON_HOSTILITY = 0xE0;

enum ClanRelation : uint32_t {
    CLAN_RELATION_NONE = 0,
    CLAN_RELATION_ALLIANCE = 1,
    CLAN_RELATION_SUBMITS = 2,
    CLAN_RELATION_DOMINATES = 3,
};

enum ClanSentiment : uint32_t {
    SENTIMENT_BROKEN = 0,
    SENTIMENT_HOSTILE = 1,
    SENTIMENT_INIMICAL = 2,
    SENTIMENT_NEUTRAL = 3,
    SENTIMENT_FRIENDLY = 4,
    SENTIMENT_CLOSE = 5,
    SENTIMENT_ALLIED = 6,
};

enum ClanStrategy : uint32_t {
    CLAN_DEVELOP_TERRITORY = 0,
    CLAN_GUARD_TERRITORY = 1,
    CLAN_ATTACK_HOLDING = 2,
    CLAN_ATTACK_CLAN = 3,
    CLAN_UNIFY_PROVINCE = 4,
    CLAN_GUARD_PROVINCE = 5,
    CLAN_UNIFY_REGION = 6,
    CLAN_GUARD_REGION = 7,
    CLAN_UNIFY_COUNTRY = 8,
};

enum ClanStance : uint32_t {
    STANCE_SAME_CLAN = 0,
    STANCE_RELATED = 1,
    STANCE_NON_HOSTILE = 2,
    STANCE_HOSTILE = 3,
};

uint32_t ClanIdValid(uint32_t c);
uint8_t* ClanRecord(uint32_t c);
// The whole table as stored in data files and saves.
std::span<uint8_t> ClanTableBytes();

uint32_t ClanGetHead(uint32_t c);
void ClanSetHead(uint32_t c, uint32_t o);
void ClanClearHead(uint32_t c);
uint32_t ClanIsDestroyed(uint32_t c);

uint32_t ClanGetCourtContribution(uint32_t c);
void ClanSetCourtContribution(uint32_t c, uint32_t v);
uint32_t ClanAddCourtContribution(uint32_t c, uint32_t n);
uint32_t ClanSubCourtContribution(uint32_t c, uint32_t n);

uint32_t ClanGetStrategy(uint32_t c);
void ClanSetStrategy(uint32_t c, uint32_t s);
uint32_t ClanGetStrategyTarget(uint32_t c);
void ClanSetStrategyTarget(uint32_t c, uint32_t t);

uint32_t ClanGetRelation(uint32_t a, uint32_t b);
void ClanSetRelation(uint32_t a, uint32_t b, uint32_t r);
uint32_t ClanGetSentiment(uint32_t a, uint32_t b);
void ClanSetSentiment(uint32_t a, uint32_t b, uint32_t v);
uint32_t ClanGetNonHostility(uint32_t a, uint32_t b);
void ClanSetNonHostility(uint32_t a, uint32_t b, uint32_t v);
void ClanBreakOffRelations(uint32_t a, uint32_t b);
uint32_t ClanGetStance(uint32_t a, uint32_t b);

// Words of a relation ("同盟") and of a sentiment ("友好"); empty text out of range.
const char* ClanRelationName(uint32_t r);
const char* ClanSentimentName(uint32_t v);
// The fixed name of a strategy; empty text out of range.
const char* ClanStrategyName(uint32_t s);

const char* ClanGetName(uint32_t c);
const char* ClanGetStrategyText(uint32_t c);
uint32_t ClanGetHoldingSharePercent(uint32_t c);

// Officer of a removed clan becomes masterless.
void ResetOfficerOfRemovedClan(uint32_t o);
// Releases an army of a removed clan.
void DisbandArmyOfRemovedClan(uint32_t a);
// Take-over steps of holding h by clan n.
void HandOverHoldingToClan(uint32_t h, uint32_t n);
// Gives holding h (of clan c) to the nearest other clan.
void HandOverHoldingToNearestClan(uint32_t h, uint32_t c);
// Army 0 turns back when it besieges holding h.
void CancelArmyAgainstHolding(uint32_t h);

void ClanDestroy(uint32_t c);
void ClanHandOver(uint32_t c, uint32_t to);
