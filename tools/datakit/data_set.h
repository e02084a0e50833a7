// The table of every data file the kit can write, and the command that
// writes them all into a folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/datakit/country.h"

namespace datakit {

struct DataFile {
    const char* name;
    std::vector<uint8_t> (*build)();
};

// Every file the kit knows, in the order they are written.
std::span<const DataFile> DataFiles();

// The seed of the data set being built; kDefaultSeed unless a SeedScope says otherwise.
uint32_t DataSetSeed();
// Makes seed the data set's seed while it lives.
class SeedScope {
public:
    explicit SeedScope(uint32_t seed);
    ~SeedScope();
    SeedScope(const SeedScope&) = delete;
    SeedScope& operator=(const SeedScope&) = delete;

private:
    uint32_t previous_;
};

// The scenario world of a mode for the data set's seed, built once per seed.
struct ScenarioWorld;
const ScenarioWorld& DataSetScenario(uint32_t mode);

// The bytes of one file by its name (exact, upper case) for a seed; empty when unknown.
std::vector<uint8_t> BuildDataFile(const std::string& name, uint32_t seed = kDefaultSeed);

// Writes bytes into dir/name. False with a reason on failure.
bool WriteFileBytes(const std::string& dir, const char* name, const std::vector<uint8_t>& bytes, std::string* error);

// Writes every file of DataFiles into an existing dir.
bool WriteWorldFiles(const std::string& dir, std::string* error);

// One writer of a group of files; the data set is every group in turn.
struct DataSetWriter {
    const char* what;
    bool (*write)(const std::string& dir, std::string* error);
};
std::span<const DataSetWriter> DataSetWriters();

// Writes the data set of a seed into dir (creating its parents): every
// writer of DataSetWriters and the set's record (set_record.h) into a folder
// beside dir, which takes dir's place only when it is whole; what the old
// set held that the kit did not write (the player's saves) is kept. A failed
// write leaves dir as it was.
bool WriteDataSet(const std::string& dir, std::string* error, uint32_t seed = kDefaultSeed);

}  // namespace datakit
