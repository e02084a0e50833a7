// The battle graphics file WGRP.DAT cut short at any length: the loader
// fills the block from what is there and leaves the rest of it clear, for
// a field battle and for a siege slot with its castle; a preparation
// picture it cannot give whole comes black.
#include "battle/battle_graphics.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    theBattleGraphics.Alloc(battle_block::kBytes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::WriteFile(kBattleGraphicsFileName, data, size)) return 0;
    BattleGraphicsPlan plan;
    plan.mapX = size > 0 ? data[0] : 0;
    plan.mapY = size > 1 ? data[1] : 0;
    plan.slot = size > 2 ? data[2] % 50 : 0;
    plan.siege = plan.slot >= 4;
    plan.bannerSet[0] = size > 3 ? data[3] % 24 : 0;
    plan.bannerSet[1] = size > 4 ? data[4] % 24 : 1;
    const int whole = BattleLoadGraphicsFor(plan);
    fuzz::Check(whole == 0 || size >= wgrp::kPanel, "a short file loaded whole");
    const uint8_t* panel = BattleBlockAt(battle_block::kPanel);
    fuzz::Check(size > wgrp::kPanel || panel[0] == 0, "panel pieces the file does not hold");
    BattleReloadMapGraphicsFor(plan);
    // A preparation picture: a short one comes black.
    static uint8_t slot[wgrp::kSlotBytes];
    const uint32_t n = size > 5 ? data[5] % 5 : 3;
    const int picture = BattleReadPreparationPicture(n, slot);
    fuzz::Check(picture == 0 || size >= wgrp::kPreparation + (n + 1) * wgrp::kSlotBytes,
                "a short preparation picture read whole");
    fuzz::Check(picture != 0 || slot[wgrp::kPaletteBytes + wgrp::kScreenBytes - 1] == 0,
                "pixels the file does not hold");
    return 0;
}
