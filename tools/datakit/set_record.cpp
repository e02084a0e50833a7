/*
 * Computes digests and uses them to tell whether a folder of data still matches the program and
 * content that would write it now. CurrentSetRecord gathers the seed and digests, SetRecordText
 * turns a record into lines of text, ReadSetRecord parses them, and StateOfSet compares the stored
 * record with a fresh one. A digest that cannot be made is an empty string, and an empty digest
 * never counts as a match.
 */
#include "tools/datakit/set_record.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

extern "C" {
#include <libavutil/mem.h>
#include <libavutil/sha.h>
}

#include "tools/datakit/content_file.h"

namespace datakit {
namespace {

namespace fs = std::filesystem;

// Owns libavutil's SHA context, so copies are forbidden: two would free the same memory. When the
// allocation fails, Add does nothing and Hex returns an empty string. Hex finishes the hash, so it
// is called once, after the last Add.
class Sha256 {
public:
    Sha256() : sha_(av_sha_alloc()) {
        if (sha_) av_sha_init(sha_, 256);
    }
    ~Sha256() { av_free(sha_); }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (; size > 0 && sha_;) {
            const size_t part = std::min<size_t>(size, 1u << 30);
            av_sha_update(sha_, bytes, part);
            bytes += part, size -= part;
        }
    }
    void Add(const std::string& text) { Add(text.data(), text.size() + 1); }  // with its zero, so texts stay apart
    bool AddFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        // The last read comes up short and fails, but gcount still tells how many bytes arrived,
        // so the tail is hashed too.
        char block[1 << 16];
        while (in.read(block, sizeof block) || in.gcount() > 0) Add(block, size_t(in.gcount()));
        return true;
    }
    std::string Hex() {
        if (!sha_) return {};
        uint8_t digest[32];
        av_sha_final(sha_, digest);
        static const char kHex[] = "0123456789abcdef";
        std::string out;
        for (uint8_t b : digest) out += kHex[b >> 4], out += kHex[b & 15];
        return out;
    }

private:
    AVSHA* sha_;
};

}  // namespace

std::string FolderDigest(const std::string& dir) {
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), dir, ec).generic_string());
    if (ec) return {};
    // Directory iteration has no fixed order; without the sort the same files could give different
    // digests.
    std::sort(files.begin(), files.end());
    Sha256 sha;
    for (const std::string& f : files) {
        sha.Add(f);
        if (!sha.AddFile(fs::path(dir) / f)) return {};
    }
    return sha.Hex();
}

std::string ContentDigest() { return FolderDigest(ContentDir()); }

std::string KitDigest() {
    Sha256 sha;
    return sha.AddFile("/proc/self/exe") ? sha.Hex() : std::string();
}

std::string TextDigest(const std::string& text) {
    Sha256 sha;
    sha.Add(text.data(), text.size());
    return sha.Hex();
}

std::string SetRecordText(const SetRecord& record) {
    std::ostringstream out;
    out << "datakit data set\nseed " << record.seed << "\ncontent " << record.content << "\nkit " << record.kit << "\n";
    for (const std::string& f : record.files) out << "file " << f << "\n";
    return out.str();
}

bool ReadSetRecord(const std::string& dir, SetRecord* record) {
    std::ifstream in(fs::path(dir) / kSetRecordName);
    std::string line;
    if (!in || !std::getline(in, line) || line != "datakit data set") return false;
    *record = SetRecord();
    bool seed = false;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        // Only the first space separates, so paths with spaces stay whole: "file a b.dat" gives
        // the key "file" and the value "a b.dat".
        const std::string key = line.substr(0, space), value = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "seed") {
            const char* end = value.data() + value.size();
            const auto [at, failed] = std::from_chars(value.data(), end, record->seed);
            // The whole value must be a decimal number that fits: "12x" stops before the end and
            // is refused.
            seed = failed == std::errc() && at == end && !value.empty();
        } else if (key == "content") {
            record->content = value;
        } else if (key == "kit") {
            record->kit = value;
        } else if (key == "file" && !value.empty()) {
            record->files.push_back(value);
        }
    }
    return seed && !record->content.empty() && !record->kit.empty();
}

SetRecord CurrentSetRecord(uint32_t seed) {
    SetRecord record;
    record.seed = seed;
    record.content = ContentDigest();
    record.kit = KitDigest();
    return record;
}

SetState StateOfSet(const std::string& dir, uint32_t seed) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) return SetState::kStale;
    SetRecord old;
    if (!ReadSetRecord(dir, &old)) {
        // Without a readable record, the old mark or an empty folder still makes the set stale;
        // otherwise the data counts as foreign.
        if (fs::exists(fs::path(dir) / kOldSetMark, ec) || fs::is_empty(dir, ec)) return SetState::kStale;
        return SetState::kForeign;
    }
    const SetRecord now = CurrentSetRecord(seed);
    bool same = old.seed == now.seed && old.content == now.content && old.kit == now.kit && !now.kit.empty();
    // One listed file missing from the folder makes the set stale; existence is tested, not
    // contents.
    for (const std::string& f : old.files) same = same && fs::exists(fs::path(dir) / f, ec);
    return same ? SetState::kCurrent : SetState::kStale;
}

}  // namespace datakit
