// A generated save's blocks put into the world tables, as a load does.
#pragma once

#include <cstring>
#include <span>
#include <vector>

#include "world/army.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/save_file.h"

// Copies raw bytes over nine world tables, bypassing the setters and their range checks. The image
// must reach to the end of each block, because the copy length comes from the destination table
// and not from the image. Tables that are not listed here keep their previous contents.
inline void InstallSaveImage(const std::vector<uint8_t>& image) {
    auto put = [&](uint32_t offset, std::span<uint8_t> table) {
        std::memcpy(table.data(), image.data() + offset, table.size());
    };
    put(SAVE_OFF_GAME_STATE, GameStateBytes());
    put(SAVE_OFF_PLAYER_STATE, PlayerStateBytes());
    put(SAVE_OFF_CLANS, ClanTableBytes());
    put(SAVE_OFF_HOLDINGS, HoldingTableBytes());
    put(SAVE_OFF_ARMIES, ArmyTableBytes());
    put(SAVE_OFF_PERSONS, PersonTableBytes());
    put(SAVE_OFF_OFFICERS, OfficerTableBytes());
    put(SAVE_OFF_COURT_TITLES, CourtTitleTableBytes());
    put(SAVE_OFF_ITEMS, ItemTableBytes());
}
