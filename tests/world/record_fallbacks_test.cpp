// What a bad id reads before anything was written through one: the start
// contents of the fallback records that the table tests do not probe.
#include <gtest/gtest.h>

#include "world/army.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/item.h"
#include "world/province.h"
#include "world/town_layout.h"

namespace {

struct FallbackCase {
    const char* field;
    uint32_t (*read)();
    uint32_t expected;
};

// The expression becomes the body of a lambda, so the accessor runs inside the test and not while
// the table is built.
#define FALLBACK(field, expr, expected)                    \
    FallbackCase {                                         \
        field, []() -> uint32_t { return expr; }, expected \
    }

// Small bad ids and huge ones must read alike: commander 0 of army 32 and commander 4 of army
// 0xFFFFFFFF both give 255.
const FallbackCase kFallbacks[] = {
    FALLBACK("army order kind", ArmyGetOrderKind(32), 255),
    FALLBACK("army home holding", ArmyGetHomeHolding(40), 255),
    FALLBACK("army clan", ArmyGetClan(255), 255),
    FALLBACK("army commander 0", ArmyGetCommander(32, 0), 255),
    FALLBACK("army commander 4", ArmyGetCommander(0xFFFFFFFF, 4), 255),
    FALLBACK("army troops", ArmyGetTroops(32), 0),
    FALLBACK("clan head", ClanGetHead(50), 255),
    FALLBACK("province rice price", ProvinceGetRicePrice(64), 1),
    FALLBACK("province horse price", ProvinceGetHorsePrice(255), 1),
    FALLBACK("item owner", ItemGetOwner(200), 255),
    FALLBACK("court title holder", CourtTitleGetHolder(100), 255),
    FALLBACK("town layout slot 9", TownLayoutGetFacility(21, 9), FACILITY_NONE),
};

#undef FALLBACK

// A fallback record keeps what is written through a bad id, and no fixture resets it here. The
// expected values hold only while earlier tests in the same program put back what they wrote
// there.
TEST(RecordFallbacks, BadIdsReadTheStartContents) {
    for (const FallbackCase& c : kFallbacks) EXPECT_EQ(c.read(), c.expected) << c.field;
}

}  // namespace
