/*
 * Builds a whole data set from one seed and swaps it into a folder in one go. A SeedScope puts the
 * seed in a global, the table of files maps each name to a builder without arguments, and those
 * builders read that seed and share worlds that are generated once per seed and kept. WriteDataSet
 * runs the writers in turn into a hidden folder beside the target, records what they wrote, brings
 * over what else the old set held and at last exchanges the two folders.
 */
#include "tools/datakit/data_set.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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
#include "tools/datakit/set_record.h"
#include "tools/datakit/shell_files.h"
#include "tools/datakit/sounds.h"
#include "tools/datakit/world_gen.h"

namespace datakit {
namespace {

// Global because the builders are plain function pointers that take no arguments. It is read when
// a builder runs, without a lock, so sets of different seeds must be built one after another.
uint32_t gSeed = kDefaultSeed;

// The worlds of the seed being written, built once per seed.
const StaticWorld& Static() {
    // References into a std::map stay good when more seeds are added, so a caller may hold the
    // result while another seed is built.
    static std::map<uint32_t, StaticWorld> worlds;
    auto it = worlds.find(gSeed);
    if (it == worlds.end()) it = worlds.emplace(gSeed, GenerateStaticWorld(gSeed)).first;
    return it->second;
}

const ScenarioWorld& Scenario(uint32_t mode) {
    // One map for each mode, so mode must be 0 or 1.
    static std::map<uint32_t, ScenarioWorld> worlds[2];
    auto it = worlds[mode].find(gSeed);
    if (it == worlds[mode].end()) it = worlds[mode].emplace(gSeed, GenerateScenario(mode, gSeed)).first;
    return it->second;
}

// Mode and table are template arguments so that each pair becomes its own function without
// parameters, which is what DataFile::build can point at.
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

// The scenario tables come twice, Q names from mode 0 and F names from mode 1. The lambdas capture
// nothing, as they must to become function pointers, and look up gSeed at each call rather than
// when the table is set up.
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

// The old seed is saved before the new one is set, so scopes can nest and each restores what it
// found.
SeedScope::SeedScope(uint32_t seed) : previous_(gSeed) { gSeed = seed; }
SeedScope::~SeedScope() { gSeed = previous_; }

std::span<const DataFile> DataFiles() { return kFiles; }

uint32_t DataSetSeed() { return gSeed; }

const ScenarioWorld& DataSetScenario(uint32_t mode) { return Scenario(mode); }

std::vector<uint8_t> BuildDataFile(const std::string& name, uint32_t seed) {
    // Lives until the return value is built, so the builder sees this seed and the caller gets its
    // own back.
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
    // An empty vector may hand out a null pointer, so fwrite is skipped; 0 written then equals
    // size 0 and an empty file counts as success.
    size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close.
    // Closing before the check also keeps a short write from leaving the file open.
    bool closed = std::fclose(f) == 0;
    if (written != bytes.size() || !closed) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool WriteWorldFiles(const std::string& dir, std::string* error) {
    // All three worlds are checked before the first file is written, so an inconsistent seed
    // leaves dir untouched.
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
    // Stops at the first file that fails. Those written before it stay in dir; WriteDataSet throws
    // them away with its writing folder.
    for (const DataFile& f : kFiles)
        if (!WriteFileBytes(dir, f.name, f.build(), error)) return false;
    return true;
}

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// WriteDataSet runs these from top to bottom into one folder, and the first that fails keeps the
// later ones from running.
const DataSetWriter kWriters[] = {
    {"world data files", WriteWorldFiles},
    {"movies and subtitle scripts", WriteMovieDataSet},
    {"faces, palettes and messages", WriteShellFiles},
    {"picture archives", WritePictureArchives},
    {"sound effects and the music tracks of the disc", WriteSounds},
    {"battle graphics", WriteBattleGraphics},
};

}  // namespace

std::span<const DataSetWriter> DataSetWriters() { return kWriters; }

namespace {

namespace fs = std::filesystem;

// The files below dir, relative to it, sorted.
std::vector<std::string> FilesBelow(const fs::path& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code forms report instead of throwing: a folder that cannot be opened gives an
    // empty list. Folders are not listed themselves, so an empty one leaves no trace.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (!it->is_directory(ec)) files.push_back(fs::relative(it->path(), dir, ec).generic_string());
    // CarryOver does a binary search on this list, which needs it sorted.
    std::sort(files.begin(), files.end());
    return files;
}

// Puts what the old set holds that the kit did not write (the player's saves
// and settings) into the new one beside the kit's files.
bool CarryOver(const fs::path& old, const fs::path& fresh, std::string* error) {
    SetRecord record;
    const bool recorded = ReadSetRecord(old.string(), &record);
    // Taken before anything is brought over, so it holds just the files of the new set.
    const std::vector<std::string> written = FilesBelow(fresh);
    std::error_code ec;
    for (const std::string& f : FilesBelow(old)) {
        if (std::binary_search(written.begin(), written.end(), f)) continue;
        // A file the old record names was made by the kit, so one that the new set no longer has
        // is dropped. Without a readable record this cannot be told, and the file is kept.
        if (recorded && std::find(record.files.begin(), record.files.end(), f) != record.files.end()) continue;
        if (f == kOldSetMark) continue;
        fs::create_directories((fresh / f).parent_path(), ec);
        // A link costs no copying and leaves the old file as it is. Where links are refused the
        // next line copies. A folder that could not be made shows up here too, as ec is set anew.
        fs::create_hard_link(old / f, fresh / f, ec);
        if (ec) fs::copy(old / f, fresh / f, fs::copy_options::copy_symlinks, ec);
        if (ec) {
            if (error) *error = "cannot keep " + (old / f).string() + " in the new set: " + ec.message();
            return false;
        }
    }
    return true;
}

// Puts the folder `fresh` where `target` is; the old target is removed.
bool PutInPlace(const fs::path& fresh, const fs::path& target, std::string* error) {
    std::error_code ec;
    // With nothing at the target a plain rename is enough. Otherwise Linux is asked to exchange
    // the two folders in one step, so that the target's name is at no moment without a set.
    if (!fs::exists(target, ec)) {
        fs::rename(fresh, target, ec);
    } else if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        fs::remove_all(fresh, ec);  // the old set, now in the writing folder
        // The new set is already in place, so leftovers of the old one do not make this a failure.
        ec.clear();
    } else {
        // Reached when the exchange is refused. A rename cannot replace a folder that holds files,
        // so the old set is moved aside first, after clearing what may be left under that name.
        const fs::path old = fresh.string() + ".old";
        fs::remove_all(old, ec);
        fs::rename(target, old, ec);
        if (!ec) fs::rename(fresh, target, ec);
        if (!ec) fs::remove_all(old, ec);
    }
    if (ec && error) *error = "cannot put the new set in place of " + target.string() + ": " + ec.message();
    return !ec;
}

}  // namespace

bool WriteDataSet(const std::string& dir, std::string* error, uint32_t seed) {
    SeedScope scope(seed);
    std::error_code ec;
    fs::path target = fs::absolute(dir, ec).lexically_normal();
    // A trailing slash leaves the last part empty: for "out/" the parent is "out" itself, whose
    // name the writing folder needs.
    if (!ec && target.filename().empty()) target = target.parent_path();
    if (!ec) fs::create_directories(target.parent_path(), ec);
    if (ec || target.filename().empty() || (fs::exists(target, ec) && !fs::is_directory(target, ec))) {
        if (error) *error = "cannot write a data set into " + dir + (ec ? ": " + ec.message() : ": not a folder");
        return false;
    }
    // Written beside the target, and put in place only when whole.
    const fs::path writing =
        target.parent_path() / ("." + target.filename().string() + ".writing-" + std::to_string(getpid()));
    // The process number in the name keeps two running processes apart; a leftover of an earlier
    // one with the same number is cleared here.
    fs::remove_all(writing, ec);
    fs::create_directory(writing, ec);
    if (ec) {
        if (error) *error = "cannot create " + writing.string() + ": " + ec.message();
        return false;
    }
    bool ok = true;
    for (const DataSetWriter& w : kWriters) ok = ok && w.write(writing.string(), error);
    if (ok) {
        SetRecord record = CurrentSetRecord(seed);
        // Listed before CarryOver adds the player's files, so the record names just what the
        // writers made. The next run relies on that to know which old files it may drop.
        record.files = FilesBelow(writing);
        // The record goes in first, so CarryOver finds it among the new files and does not bring
        // over the old one. PutInPlace comes last because it is the step that replaces the target.
        ok = WriteFileBytes(writing.string(), kSetRecordName, Bytes(SetRecordText(record)), error) &&
             (!fs::exists(target, ec) || CarryOver(target, writing, error)) && PutInPlace(writing, target, error);
    }
    if (!ok) fs::remove_all(writing, ec);
    return ok;
}

}  // namespace datakit
