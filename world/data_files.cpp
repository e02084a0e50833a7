/*
 * Fills the world tables from files in two passes: all images are read into memory and
 * size-checked, then copied over the live tables. Each table is reached through a function that
 * gives its byte span, and the size of that span is the size the file must have. The static and
 * scenario sets share one loader; the scenario names first get the letter of the mode.
 */
#include "world/data_files.h"

#include <cstring>
#include <span>
#include <vector>

#include "engine/file_handle.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/map_grid.h"
#include "world/mission_kind.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/province.h"
#include "world/town_layout.h"

namespace {

struct TableFile {
    // An array rather than a pointer to a literal, so the letter can be overwritten; "QLODATA.DAT"
    // is 11 characters and its closing zero takes the 12th place.
    char name[12];  // the first letter is the mode's for scenario files
    std::span<uint8_t> (*table)();
};

TableFile static_files[] = {
    {"CODATA.DAT", ProvinceTableBytes},
    {"TODATA.DAT", TownLayoutTableBytes},
    {"JODATA.DAT", MissionKindTableBytes},
    {"MAP.DAT", MapGridBytes},
};

TableFile scenario_files[] = {
    {"QLODATA.DAT", ClanTableBytes},    {"QCADATA.DAT", HoldingTableBytes},    {"QPEDATA.DAT", PersonTableBytes},
    {"QBUDATA.DAT", OfficerTableBytes}, {"QRADATA.DAT", CourtTitleTableBytes}, {"QITDATA.DAT", ItemTableBytes},
};

// Reads a file that must hold exactly size bytes.
WorldFileStatus ReadExact(const char* name, std::vector<uint8_t>& out, size_t size) {
    FileHandle file;
    if (!file.Open(name, FileHandle::READ)) return WorldFileStatus::kMissing;
    out.assign(size + 1, 0);  // one byte more shows a file that is too long
    int n = file.Read(out.data(), static_cast<uint32_t>(out.size()));
    file.Close();
    // A 1300-byte table asks for 1301 bytes: a longer file returns 1301, a short one less than
    // 1300, and both fail here.
    if (n < 0 || static_cast<size_t>(n) != size) return WorldFileStatus::kWrongSize;
    out.resize(size);
    return WorldFileStatus::kOk;
}

// All files first, then all tables: nothing changes unless every file is good.
WorldFileResult LoadSet(std::span<TableFile> files) {
    std::vector<std::vector<uint8_t>> images(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        WorldFileStatus status = ReadExact(files[i].name, images[i], files[i].table().size());
        // The name points into the static file list, so it outlives this call, but a later
        // scenario load can change its first letter.
        if (status != WorldFileStatus::kOk) return WorldFileResult{status, files[i].name};
    }
    for (size_t i = 0; i < files.size(); ++i) {
        std::span<uint8_t> table = files[i].table();
        std::memcpy(table.data(), images[i].data(), table.size());
    }
    return WorldFileResult{};
}

char ModeLetter(uint32_t mode) { return mode == 0 ? 'Q' : 'F'; }

}  // namespace

WorldFileResult LoadStaticWorldFiles() { return LoadSet(static_files); }

WorldFileResult LoadScenarioWorldFiles(uint32_t mode) {
    for (TableFile& f : scenario_files) f.name[0] = ModeLetter(mode);
    return LoadSet(scenario_files);
}

WorldFileResult LoadScenarioWorldFiles() { return LoadScenarioWorldFiles(GameStateGetMode()); }
