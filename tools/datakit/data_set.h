// The table of every data file the kit can write, and the command that
// writes them all into a folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace datakit {

struct DataFile {
  const char* name;
  std::vector<uint8_t> (*build)();
};

// Every file the kit knows, in the order they are written.
std::span<const DataFile> DataFiles();

// The bytes of one file by its name (exact, upper case); empty when unknown.
std::vector<uint8_t> BuildDataFile(const std::string& name);

// Writes bytes into dir/name. False with a reason on failure.
bool WriteFileBytes(const std::string& dir, const char* name, const std::vector<uint8_t>& bytes,
                    std::string* error);

// Writes every file of DataFiles into an existing dir.
bool WriteWorldFiles(const std::string& dir, std::string* error);

// One writer of a group of files; the data set is every group in turn.
struct DataSetWriter {
  const char* what;
  bool (*write)(const std::string& dir, std::string* error);
};
std::span<const DataSetWriter> DataSetWriters();

// Creates dir (and its parents) and runs every writer of DataSetWriters.
bool WriteDataSet(const std::string& dir, std::string* error);

}  // namespace datakit
