// The sets of generated saves `datakit saves DIR SET` writes into a save
// folder's slots 0-9, one set at a time.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace datakit {

struct SaveSet {
    const char* name;
    const char* about;
    // At most ten images, slot 0 first.
    std::vector<std::vector<uint8_t>> (*images)(uint32_t seed);
};

std::span<const SaveSet> SaveSets();
// The set of that name, or null.
const SaveSet* FindSaveSet(const std::string& name);

}  // namespace datakit
