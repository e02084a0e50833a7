/*
 * Reads the mission kind table: each record is a 16-bit field of packed properties followed by a
 * name. The property getters all go through Bits, which applies one mask to that field.
 * MissionKindGetTargetName uses the target kind found there to decide which table an id belongs
 * to, and asks that module for the text.
 */
#include "world/mission_kind.h"

#include "world/clan.h"
#include "world/holding.h"
#include "world/mission_kinds.h"
#include "world/person.h"
#include "world/province.h"
#include "world/record.h"

namespace {

// Against the masks, 0x1E is minimum rank 6 and target kind 3, a clan.
constexpr auto kFallback = FallbackBuilder<MISSION_KIND_RECORD_SIZE>()
                               .Byte(MISSION_KIND_OFF_BITS, 0x1E)
                               .Text(MISSION_KIND_OFF_NAME, "错误")
                               .Build();
RecordTable<MISSION_KIND_COUNT, MISSION_KIND_RECORD_SIZE> MissionKindTable(kFallback);

const char* const kCategoryNames[4] = {"战争", "军备", "谋略", "内政"};

NameRing<3, 10> gNameRing;
// A name field that fills all its bytes is read through this copy.
char gUnterminatedName[MISSION_KIND_NAME_SIZE];

// The result is shifted down to start at 0, as the target kind switch relies on: 0x0018 under mask
// 0x0038 gives 3.
uint32_t Bits(uint32_t k, uint32_t mask) { return GetFieldBits16(MissionKindRecord(k) + MISSION_KIND_OFF_BITS, mask); }

}  // namespace

uint32_t MissionKindIdValid(uint32_t k) { return k < MISSION_KIND_COUNT; }
uint8_t* MissionKindRecord(uint32_t k) { return MissionKindTable.Record(k); }
std::span<uint8_t> MissionKindTableBytes() { return MissionKindTable.Bytes(); }

// Normally returns a pointer into the record itself, so it follows later changes to the table.
// Only a field without a closing zero is copied, cut to 10 bytes, into a single buffer that the
// next such call overwrites.
const char* MissionKindNameText(uint32_t k) {
    const uint8_t* field = MissionKindRecord(k) + MISSION_KIND_OFF_NAME;
    if (field[MISSION_KIND_NAME_SIZE - 1] == 0) return reinterpret_cast<const char*>(field);
    return CopyNameField(gUnterminatedName, field, MISSION_KIND_NAME_SIZE - 1);
}

const char* MissionKindGetName(uint32_t k) {
    return CopyNameField(gNameRing.Next(), MissionKindRecord(k) + MISSION_KIND_OFF_NAME, MISSION_KIND_NAME_SIZE - 1);
}

uint32_t MissionKindGetMinimumRank(uint32_t k) { return Bits(k, MISSION_BITS_MIN_RANK); }
// Merit weight has no bits of its own; changing a kind's minimum rank changes this as well.
uint32_t MissionKindGetMeritWeight(uint32_t k) { return MissionKindGetMinimumRank(k); }
uint32_t MissionKindGetTargetKind(uint32_t k) { return Bits(k, MISSION_BITS_TARGET_KIND); }
uint32_t MissionKindGetCategory(uint32_t k) { return Bits(k, MISSION_BITS_CATEGORY); }
uint32_t MissionKindSkipsReportPrompt(uint32_t k) { return Bits(k, MISSION_BITS_SKIP_REPORT); }
uint32_t MissionKindIsTownMission(uint32_t k) { return Bits(k, MISSION_BITS_TOWN); }
uint32_t MissionKindHasBudget(uint32_t k) { return Bits(k, MISSION_BITS_BUDGET); }
uint32_t MissionKindGetOfferClass(uint32_t k) { return Bits(k, MISSION_BITS_OFFER_CLASS); }

const char* MissionKindGetTargetName(uint32_t k, uint32_t x) {
    // Tested before the target kind because this mission has a fixed place; x is ignored.
    if (k == MISSION_BUILD_SUNOMATA) return "墨俣";
    // The meaning of x depends on the kind: 5 may be a province, a holding, a clan, a person or a
    // region.
    switch (MissionKindGetTargetKind(k)) {
    case MISSION_TARGET_NONE:
        return "没有";
    case MISSION_TARGET_PROVINCE:
        return ProvinceGetName(x);
    case MISSION_TARGET_HOLDING:
        return HoldingGetLabel(x, 1);
    case MISSION_TARGET_CLAN:
        return ClanGetName(x);
    case MISSION_TARGET_PERSON:
        return PersonGetFullName(x);
    case MISSION_TARGET_REGION:
        return ProvinceGetRegionLabel(x);
    // The three-bit field can also hold 6 and 7, which name no target kind.
    default:
        return "";
    }
}

const char* MissionCategoryName(uint32_t c) { return NameAt(kCategoryNames, c); }
