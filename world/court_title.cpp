/*
 * Keeps 100 court titles as 13-byte records and reads each field straight from the record bytes. A
 * holder is a person id in one byte, with 255 for none, and assigning a person here takes them off
 * every title they held before. Rank levels index the name list and decide which title counts as
 * highest.
 */
#include "world/court_title.h"

#include "world/person.h"
#include "world/record.h"

namespace {

constexpr auto kFallback = FallbackBuilder<COURT_TITLE_RECORD_SIZE>()
                               .Byte(COURT_TITLE_OFF_HOLDER, 255)
                               .Text(COURT_TITLE_OFF_NAME, "错误")
                               .Build();
RecordTable<COURT_TITLE_COUNT, COURT_TITLE_RECORD_SIZE> CourtTitleTable(kFallback);

// A holder stored as such that counts as unheld.
constexpr uint32_t kHolderReserved = 254;

// Ordered from lowest to highest, which lets CourtTitleFindHighestOf compare levels as plain
// numbers.
const char* const CourtRankNames[COURT_RANK_COUNT] = {
    "正六位下", "从五位下", "从五位上", "正五位下", "正五位上", "从四位下", "从四位上", "正四位下",
    "正四位上", "从三位",   "正三位",   "从二位",   "正二位",   "从一位",   "正一位",
};

NameRing<3, 10> gNameRing;

}  // namespace

uint32_t CourtTitleIdValid(uint32_t n) { return n < COURT_TITLE_COUNT; }
uint8_t* CourtTitleRecord(uint32_t n) { return CourtTitleTable.Record(n); }
std::span<uint8_t> CourtTitleTableBytes() { return CourtTitleTable.Bytes(); }

uint32_t CourtTitleGetHolder(uint32_t n) { return CourtTitleRecord(n)[COURT_TITLE_OFF_HOLDER]; }

void CourtTitleSetHolder(uint32_t n, uint32_t p) {
    if (PersonIdValid(p)) {
        // Clearing covers title n too, so the write at the end leaves the person with exactly one
        // title.
        for (uint32_t t = 0; t < COURT_TITLE_COUNT; ++t)
            if (CourtTitleGetHolder(t) == p) CourtTitleRecord(t)[COURT_TITLE_OFF_HOLDER] = 255;
    } else if (p != kHolderReserved) {
        p = 255;
    }
    CourtTitleRecord(n)[COURT_TITLE_OFF_HOLDER] = static_cast<uint8_t>(p);
}

const char* CourtTitleGetName(uint32_t n) {
    return CopyNameField(gNameRing.Next(), CourtTitleRecord(n) + COURT_TITLE_OFF_NAME, COURT_TITLE_NAME_SIZE - 1);
}

uint32_t CourtTitleGetRankLevel(uint32_t n) { return CourtTitleRecord(n)[COURT_TITLE_OFF_RANK]; }

const char* CourtTitleGetRankName(uint32_t n) { return NameAt(CourtRankNames, CourtTitleGetRankLevel(n)); }

uint32_t CourtTitleFindHighestOf(uint32_t p) {
    uint32_t best = 255;
    for (uint32_t t = 0; t < COURT_TITLE_COUNT; ++t) {
        if (CourtTitleGetHolder(t) != p) continue;
        // On equal levels the later title wins: titles 4 and 9 both at level 7 give 9. The test
        // for 255 comes first because 255 is no title index.
        if (best == 255 || CourtTitleGetRankLevel(t) >= CourtTitleGetRankLevel(best)) best = t;
    }
    return best;
}
