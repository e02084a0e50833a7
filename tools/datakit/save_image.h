// The parts every generated save is made of: the game state, the player
// block and the army table of a quiet world, put together with the world's
// tables into the save file's bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datakit/layouts.h"
#include "tools/datakit/table_image.h"
#include "tools/datakit/world_gen.h"

namespace datakit {

// No army out: no order, no place, no commanders, home or clan.
TableImage QuietArmies();
// The third month's first day in `town`, in `scene`, with no event, host,
// music or errand destination set and the duty `countdown` days away.
TableImage SaveGameState(uint32_t mode, uint32_t town, uint32_t scene, uint32_t countdown);
// 织田信长 in good health with 5,000 文, no aide, displeasure 10.
TableImage SavePlayer();

// Another castle of the clan than its lord's seat (the seat when there is none).
uint32_t SecondCastleOf(const ScenarioWorld& w, uint32_t clan, uint32_t seat);

// The whole save file (32398 bytes).
std::vector<uint8_t> AssembleSave(const TableImage& game, const TableImage& player, const StaticWorld& world,
                                  const ScenarioWorld& scenario, const TableImage& armies);

// The tables of a save image, in the file's order.
struct SaveTables {
    TableImage game{kGameStateKind}, player{kPlayerKind}, provinces{kProvinceKind}, clans{kClanKind},
        holdings{kHoldingKind}, armies{kArmyKind}, persons{kPersonKind}, officers{kOfficerKind},
        titles{kCourtTitleKind}, items{kItemKind};

    std::array<TableImage*, 10> All() {
        return {&game, &player, &provinces, &clans, &holdings, &armies, &persons, &officers, &titles, &items};
    }
};
// A save image's tables, and an image with the tables put back.
SaveTables SplitSave(const std::vector<uint8_t>& image);
std::vector<uint8_t> JoinSave(SaveTables& tables, std::vector<uint8_t> image);

// R8SAVE_n.DAT in dir for each image n.
bool WriteSaveSlots(const std::string& dir, const std::vector<std::vector<uint8_t>>& images, std::string* error);

}  // namespace datakit
