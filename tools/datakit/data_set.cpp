#include "tools/datakit/data_set.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "tools/datakit/battle_graphics_file.h"
#include "tools/datakit/battle_maps.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/japan_map.h"
#include "tools/datakit/movies.h"
#include "tools/datakit/pictures.h"
#include "tools/datakit/shell_files.h"
#include "tools/datakit/sounds.h"
#include "tools/datakit/world_gen.h"

namespace datakit {
namespace {

uint32_t gSeed = kDefaultSeed;

// The worlds of the seed being written, built once per seed.
const StaticWorld& Static() {
    static std::map<uint32_t, StaticWorld> worlds;
    auto it = worlds.find(gSeed);
    if (it == worlds.end()) it = worlds.emplace(gSeed, GenerateStaticWorld(gSeed)).first;
    return it->second;
}

const ScenarioWorld& Scenario(uint32_t mode) {
    static std::map<uint32_t, ScenarioWorld> worlds[2];
    auto it = worlds[mode].find(gSeed);
    if (it == worlds[mode].end()) it = worlds[mode].emplace(gSeed, GenerateScenario(mode, gSeed)).first;
    return it->second;
}

template <uint32_t Mode, TableImage ScenarioWorld::*Table>
std::vector<uint8_t> ScenarioTable() {
    return (Scenario(Mode).*Table).bytes();
}

template <TableImage StaticWorld::*Table>
std::vector<uint8_t> StaticTable() {
    return (Static().*Table).bytes();
}

std::vector<uint8_t> MapGrid() { return Static().map; }

// The settings file: windowed, nothing else set.
std::vector<uint8_t> Settings() { return {0, 0}; }

const DataFile kFiles[] = {
    {"CODATA.DAT", StaticTable<&StaticWorld::provinces>},
    {"TODATA.DAT", StaticTable<&StaticWorld::town_layouts>},
    {"JODATA.DAT", StaticTable<&StaticWorld::mission_kinds>},
    {"MAP.DAT", MapGrid},
    {"QLODATA.DAT", ScenarioTable<0, &ScenarioWorld::clans>},
    {"QCADATA.DAT", ScenarioTable<0, &ScenarioWorld::holdings>},
    {"QPEDATA.DAT", ScenarioTable<0, &ScenarioWorld::persons>},
    {"QBUDATA.DAT", ScenarioTable<0, &ScenarioWorld::officers>},
    {"QRADATA.DAT", ScenarioTable<0, &ScenarioWorld::court_titles>},
    {"QITDATA.DAT", ScenarioTable<0, &ScenarioWorld::items>},
    {"FLODATA.DAT", ScenarioTable<1, &ScenarioWorld::clans>},
    {"FCADATA.DAT", ScenarioTable<1, &ScenarioWorld::holdings>},
    {"FPEDATA.DAT", ScenarioTable<1, &ScenarioWorld::persons>},
    {"FBUDATA.DAT", ScenarioTable<1, &ScenarioWorld::officers>},
    {"FRADATA.DAT", ScenarioTable<1, &ScenarioWorld::court_titles>},
    {"FITDATA.DAT", ScenarioTable<1, &ScenarioWorld::items>},
    {"R8SYS.DAT", Settings},
    {"MEVENT.DAT", [] { return BuildEventFile(0, gSeed); }},
    {"FEVENT.DAT", [] { return BuildEventFile(1, gSeed); }},
    {"JAPAN.DAT", [] { return BuildJapanMap(CountryOf(gSeed)); }},
    {"WATR.DAT", BuildBattleMapFile},
};

}  // namespace

SeedScope::SeedScope(uint32_t seed) : previous_(gSeed) { gSeed = seed; }
SeedScope::~SeedScope() { gSeed = previous_; }

std::span<const DataFile> DataFiles() { return kFiles; }

uint32_t DataSetSeed() { return gSeed; }

std::vector<uint8_t> BuildDataFile(const std::string& name, uint32_t seed) {
    SeedScope scope(seed);
    for (const DataFile& f : kFiles)
        if (name == f.name) return f.build();
    return {};
}

bool WriteFileBytes(const std::string& dir, const char* name, const std::vector<uint8_t>& bytes, std::string* error) {
    std::filesystem::path path = std::filesystem::path(dir) / name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        if (error) *error = "cannot create " + path.string();
        return false;
    }
    size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    bool closed = std::fclose(f) == 0;
    if (written != bytes.size() || !closed) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool WriteWorldFiles(const std::string& dir, std::string* error) {
    if (!Static().Ok() || !Scenario(0).Ok() || !Scenario(1).Ok()) {
        if (error) {
            *error = "generated world is not consistent: ";
            for (const TableImage* t : {&Static().provinces, &Static().town_layouts, &Static().mission_kinds})
                if (!t->Ok()) *error += t->FirstError();
            for (uint32_t mode = 0; mode < 2; ++mode) {
                const ScenarioWorld& s = Scenario(mode);
                for (const TableImage* t : {&s.clans, &s.holdings, &s.persons, &s.officers, &s.court_titles, &s.items})
                    if (!t->Ok()) *error += t->FirstError();
            }
        }
        return false;
    }
    for (const DataFile& f : kFiles)
        if (!WriteFileBytes(dir, f.name, f.build(), error)) return false;
    return true;
}

namespace {

bool WriteMovies(const std::string& dir, std::string* error) {
    if (WriteMovieDataSet(dir)) return true;
    if (error) *error = "cannot write the movies into " + dir;
    return false;
}

const DataSetWriter kWriters[] = {
    {"world data files", WriteWorldFiles},
    {"movies and subtitle scripts", WriteMovies},
    {"faces, palettes and messages", WriteShellFiles},
    {"picture archives", WritePictureArchives},
    {"sound effects and the music tracks of the disc", WriteSounds},
    {"battle graphics", WriteBattleGraphics},
};

}  // namespace

std::span<const DataSetWriter> DataSetWriters() { return kWriters; }

bool WriteDataSet(const std::string& dir, std::string* error, uint32_t seed) {
    SeedScope scope(seed);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        if (error) *error = "cannot create " + dir + ": " + ec.message();
        return false;
    }
    for (const DataSetWriter& w : kWriters)
        if (!w.write(dir, error)) return false;
    return true;
}

}  // namespace datakit
