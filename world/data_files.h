// Readers of the world data files: each file is a plain image of one table,
// read whole from the current directory. A set of files is read and checked
// completely (every file present, every size exact) before any table is
// touched, so a missing, short or long file leaves the world as it was.
#pragma once

#include <cstdint>

enum class WorldFileStatus : uint8_t {
    kOk,
    kMissing,    // the file cannot be opened
    kWrongSize,  // the file is not exactly the size of its table
};

struct WorldFileResult {
    WorldFileStatus status = WorldFileStatus::kOk;
    const char* file = nullptr;  // the file that failed; null when all were read

    bool ok() const { return status == WorldFileStatus::kOk; }
};

// The notice shown when a data file cannot be read.
inline constexpr const char* kWorldFileErrorText = "错误∶无法打开档案。";

// CODATA.DAT, TODATA.DAT, JODATA.DAT and MAP.DAT: provinces, town layouts,
// mission kinds and the map grid.
WorldFileResult LoadStaticWorldFiles();

// The six scenario files of a mode (first letter 'Q' for mode 0, 'F' for
// mode 1): clans, holdings, persons, officers, court titles and items.
WorldFileResult LoadScenarioWorldFiles(uint32_t mode);
// The same for the mode of the game state.
WorldFileResult LoadScenarioWorldFiles();
