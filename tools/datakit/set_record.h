// What a written data set was written from: the seed, a digest of the
// content folder and one of the kit itself, and the files the kit wrote,
// kept in the set's folder so that a later run can tell whether the set is
// still current, and whether a folder is a set the kit wrote at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// The record's file in the set's folder.
inline constexpr const char* kSetRecordName = ".datakit-set";
// The mark the play script put into sets before they kept a record.
inline constexpr const char* kOldSetMark = ".complete";

struct SetRecord {
    uint32_t seed = 0;
    std::string content;             // ContentDigest
    std::string kit;                 // KitDigest
    std::vector<std::string> files;  // the kit's, relative to the set's folder, sorted
};

// SHA-256 in hex of every file below `dir` (its path relative to dir and its
// bytes), in the order of their paths; empty when dir cannot be read.
std::string FolderDigest(const std::string& dir);
// Of the content folder the kit reads.
std::string ContentDigest();
// Of the running kit's program file.
std::string KitDigest();
// SHA-256 in hex of `text`.
std::string TextDigest(const std::string& text);

std::string SetRecordText(const SetRecord& record);
// False when dir holds no record or a broken one.
bool ReadSetRecord(const std::string& dir, SetRecord* record);

// The record of the set the kit would write now for `seed`, without its files.
SetRecord CurrentSetRecord(uint32_t seed);

enum class SetState {
    kCurrent,  // written by this kit from this content for this seed
    kStale,    // written by the kit, from something else (or no folder there)
    kForeign,  // a folder of data the kit did not write
};
SetState StateOfSet(const std::string& dir, uint32_t seed);

}  // namespace datakit
