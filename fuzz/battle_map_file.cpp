// The battle map file WATR.DAT on an arbitrary file: each record of every
// set and stage loads whole or not at all, and the grid's queries over
// whatever terrain, heights and points it holds stay on the map.
#include <cstring>

#include "battle/battle_map.h"
#include "battle/battle_records.h"
#include "fuzz/fuzz_support.h"

// The input is written under a relative name, so the scratch folder must be current before the
// first run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // When the write fails the input is skipped, since the checks below compare the loaded map
    // with these very bytes.
    if (!fuzz::WriteFile("WATR.DAT", data, size)) return 0;
    for (uint32_t record : {0u, 3u, 8u, 13u, 20u, 43u, 44u}) {
        BattleClearRecords();
        const uint32_t mode = record < 4 ? BATTLE_MODE_FIELD : BATTLE_MODE_SIEGE;
        BattleSetMode(mode);
        // The mode sets the grid: 5 x 11 = 55 cells for the records below 4, 7 x 7 = 49 for the
        // others.
        BattleMapSetWidth(mode == BATTLE_MODE_FIELD ? 5 : 7);
        BattleMapSetHeight(mode == BATTLE_MODE_FIELD ? 11 : 7);
        BattleMapSetSet(record);
        const uint32_t loaded = BattleLoadMapRecord();
        // Records lie end to end, so record 3 needs four full record sizes in the file; one byte
        // less and the load must answer 0.
        const bool whole = record < BATTLE_MAP_RECORDS && size >= (record + 1) * BATTLE_MAP_RECORD_SIZE;
        fuzz::Check(loaded == (whole ? 1u : 0u), "a record loaded that the file does not hold whole");
        // The guard also keeps the comparison from reading past the end of the input.
        if (whole)
            fuzz::Check(std::memcmp(theBattleMap.terrain, data + record * BATTLE_MAP_RECORD_SIZE, 55) == 0,
                        "the terrain is not the record's");
        // The queries run after a refused load too, on whatever the map then holds.
        const BattleCell keep = BattleKeepCell();
        fuzz::Check(keep == BATTLE_NO_CELL || BattleCellValid(keep), "the keep lies off the map");
        for (uint32_t i = 0; i < 5; ++i) {
            const BattleCell cells[] = {BattleMapEnclosePoint(i), BattleMapDefenderPoint(i), BattleMapAttackerPoint(i),
                                        BattleMapSiegePostPoint(i), BattleMapFloodPoint(i)};
            for (BattleCell c : cells) {
                // The points go in unchecked and most results are dropped: the calls themselves
                // are the test, and a crash is the failure.
                BattleCellTerrain(c);
                BattleCellSetObject(c, 11);
                const BattleCell p = BattleCellToScreen(c);
                const BattleCell back = BattleScreenToCell(p);
                // The round trip need not return to c, only to a valid cell or to none.
                fuzz::Check(back == BATTLE_NO_CELL || BattleCellValid(back), "a screen point maps off the map");
                BattleDirectionTo(c, keep);
                BattleStepCell(c, i);
            }
        }
        BattleHasFloodPoints();
        BattleDefendersAllAtKeep();
    }
    return 0;
}
