// Kinds of missions and orders an officer can be given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

constexpr uint32_t MISSION_KIND_COUNT = 40;
// Two bytes of packed bits and 11 bytes of name make 13.
constexpr uint32_t MISSION_KIND_RECORD_SIZE = 13;
constexpr uint32_t MISSION_KIND_OFF_BITS = 0;
constexpr uint32_t MISSION_KIND_OFF_NAME = 2;
constexpr uint32_t MISSION_KIND_NAME_SIZE = 11;

// The masks split one 16-bit field without overlap and cover bits 0 to 12. A new property must
// take a free bit, or it would change the reading of existing records.
constexpr uint16_t MISSION_BITS_MIN_RANK = 0x0007;
constexpr uint16_t MISSION_BITS_TARGET_KIND = 0x0038;
constexpr uint16_t MISSION_BITS_CATEGORY = 0x00C0;
constexpr uint16_t MISSION_BITS_SKIP_REPORT = 0x0100;
constexpr uint16_t MISSION_BITS_TOWN = 0x0200;
constexpr uint16_t MISSION_BITS_OFFER_CLASS = 0x0C00;
constexpr uint16_t MISSION_BITS_BUDGET = 0x1000;

// Tells which table a mission's target id belongs to; the values are those stored in the record's
// three target bits.
enum MissionTargetKind : uint32_t {
    MISSION_TARGET_NONE = 0,
    MISSION_TARGET_PROVINCE = 1,
    MISSION_TARGET_HOLDING = 2,
    MISSION_TARGET_CLAN = 3,
    MISSION_TARGET_PERSON = 4,
    MISSION_TARGET_REGION = 5,
};

// Two bits hold exactly these four values, which also index the category names.
enum MissionCategory : uint32_t {
    MISSION_WAR = 0,
    MISSION_ARMAMENT = 1,
    MISSION_STRATAGEM = 2,
    MISSION_DOMESTIC = 3,
};

uint32_t MissionKindIdValid(uint32_t k);
uint8_t* MissionKindRecord(uint32_t k);
std::span<uint8_t> MissionKindTableBytes();

// The record's name field itself (always ends within the field).
const char* MissionKindNameText(uint32_t k);
// Copies into a rotating buffer, unlike MissionKindNameText, so the text must be used soon.
const char* MissionKindGetName(uint32_t k);
uint32_t MissionKindGetMinimumRank(uint32_t k);
uint32_t MissionKindGetMeritWeight(uint32_t k);
uint32_t MissionKindGetTargetKind(uint32_t k);
uint32_t MissionKindGetCategory(uint32_t k);
uint32_t MissionKindSkipsReportPrompt(uint32_t k);
uint32_t MissionKindIsTownMission(uint32_t k);
uint32_t MissionKindHasBudget(uint32_t k);
uint32_t MissionKindGetOfferClass(uint32_t k);
// x is an id of whatever the kind targets; it is not used for kinds without a target.
const char* MissionKindGetTargetName(uint32_t k, uint32_t x);
// "战争", "军备", "谋略", "内政"; empty text out of range.
const char* MissionCategoryName(uint32_t c);
