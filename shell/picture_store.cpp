/*
 * Serves 8-bit pictures by id from two archives: the low ids point into a buffer that Load fills
 * once, the rest are read on demand into a byte arena. Draw asks ResidentEntry first and otherwise
 * Fetch, which moves a held node to the front or goes through Insert, Allocate and, when room is
 * short, Evict. The arena is packed from its base, so size_ - free_ is the offset of its first
 * unused byte, and each step that adds or drops a block must keep that true. Load must run before
 * drawing, and a node from Fetch may be moved or deleted by the next Fetch.
 */
#include "shell/picture_store.h"

#include <algorithm>
#include <cstring>

#include "engine/text_view.h"
#include "shell/work_buffers.h"
#include "world/record.h"

PictureStore thePictureStore;

namespace {

constexpr uint32_t kEntryBytes = 16;

// Reads 16 bytes without a check of its own; the callers first make sure that the whole directory
// is there.
DatEntry EntryAt(const uint8_t* bytes) {
    return DatEntry{ReadU32LE(bytes), ReadU32LE(bytes + 4), ReadU32LE(bytes + 8), ReadU32LE(bytes + 12)};
}

}  // namespace

DatEntry CheckedEntry(const DatEntry& entry, uint64_t dataBytes) {
    // The product is taken in 64 bits so that it cannot wrap: 65537 × 65536 would come out as
    // 65536 in 32 bits and match an entry of that size.
    uint64_t pixels = uint64_t(entry.width) * entry.height;
    if (pixels != entry.size || uint64_t(entry.offset) + entry.size > dataBytes) return DatEntry{};
    return entry;
}

// ---------------------------------------------------------------------------
// DatArchive

int DatArchive::OpenDirectory(const char* name) {
    // Dropping the old directory first means that a failed open leaves no entries of the previous
    // file behind.
    Close();
    if (!file_.Open(name, FileHandle::READ)) return 0;
    int end = file_.Seek(0, FileHandle::FROM_END);
    uint8_t word[4];
    // Refusing a file shorter than the count also keeps the unsigned end - 4 below from wrapping.
    if (end < 4 || file_.ReadAt(0, word, 4) != 4) {
        Close();
        return 0;
    }
    uint32_t count = ReadU32LE(word);
    uint64_t directoryBytes = uint64_t(count) * kEntryBytes;
    // Tested before the vector is allocated, so a damaged count cannot ask for gigabytes. A file
    // of 100 bytes leaves 96 after the count, room for at most 6 entries.
    if (directoryBytes > uint64_t(end) - 4) {
        Close();
        return 0;
    }
    std::vector<uint8_t> raw(static_cast<size_t>(directoryBytes));
    // A count of 0 needs no read: the archive opens with an empty directory.
    if (count != 0 && file_.ReadAt(4, raw.data(), uint32_t(directoryBytes)) != int(directoryBytes)) {
        Close();
        return 0;
    }
    uint64_t dataBytes = uint64_t(end) - 4 - directoryBytes;
    directory_.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        directory_[i] = CheckedEntry(EntryAt(&raw[size_t(i) * kEntryBytes]), dataBytes);
    return 1;
}

int DatArchive::ReadEntry(uint32_t i, uint8_t* buffer, uint32_t capacity) {
    if (i >= Count() || buffer == nullptr) return 0;
    const DatEntry& entry = directory_[i];
    if (entry.size == 0 || entry.size > capacity) return 0;
    // Entry offsets start behind the directory. With 641 entries, offset 0 is file byte 4 + 641 ×
    // 16 = 10260.
    uint64_t at = 4 + uint64_t(Count()) * kEntryBytes + entry.offset;
    if (at > 0x7FFFFFFF) return 0;
    return file_.ReadAt(uint32_t(at), buffer, entry.size) == int(entry.size) ? 1 : 0;
}

// Either pointer may be null. Entries rejected by CheckedEntry were stored as zeros, so they
// report the same as an index out of range.
uint32_t DatArchive::GetEntryInfo(uint32_t i, uint32_t* width, uint32_t* height) const {
    DatEntry entry = i < Count() ? directory_[i] : DatEntry{};
    if (width != nullptr) *width = entry.width;
    if (height != nullptr) *height = entry.height;
    return entry.size;
}

void DatArchive::Close() {
    file_.Close();
    directory_.clear();
}

// ---------------------------------------------------------------------------
// PictureCache

PictureCache::~PictureCache() = default;

// The base class has no source: it accepts no id, so Fetch returns null before it looks at the
// arena.
bool PictureCache::IsValidId(int) const { return false; }
bool PictureCache::ReadPixels(int, CacheNode&) { return false; }
void PictureCache::OpenSource() {}
void PictureCache::CloseSource() {}

uint32_t PictureCache::GetEntryInfo(int, uint32_t* width, uint32_t* height) {
    if (width != nullptr) *width = 0;
    if (height != nullptr) *height = 0;
    return 0;
}

// The arena stays the caller's memory. A null one counts as size 0, so no picture finds room in
// it.
void PictureCache::SetArena(uint8_t* arena, uint32_t size) {
    nodes_.clear();
    arena_ = arena;
    size_ = arena != nullptr ? size : 0;
    free_ = size_;
}

// The old pixels stay in the arena; with all of it counted as free, the next block starts at the
// base and overwrites them.
void PictureCache::Clear() {
    nodes_.clear();
    free_ = size_;
}

std::vector<int> PictureCache::HeldIds() const {
    std::vector<int> ids;
    for (const CacheNode& node : nodes_) ids.push_back(node.id);
    return ids;
}

const CacheNode* PictureCache::Fetch(int id) {
    if (!IsValidId(id)) return nullptr;
    auto found = std::find_if(nodes_.begin(), nodes_.end(), [id](const CacheNode& node) { return node.id == id; });
    if (found == nodes_.end()) return Insert(id);
    // Splicing relinks the node without copying it, so its address and its pixels pointer stay the
    // same.
    if (found != nodes_.begin()) nodes_.splice(nodes_.begin(), nodes_, found);
    return &nodes_.front();
}

const CacheNode* PictureCache::Insert(int id) {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t size = GetEntryInfo(id, &width, &height);
    // An empty or missing entry has nothing to draw: no node is kept for it.
    if (size == 0) return nullptr;
    uint8_t* pixels = Allocate(size);
    if (pixels == nullptr) return nullptr;
    // The node is listed before the read because ReadPixels takes the target and the size from it.
    nodes_.push_front(CacheNode{width, height, pixels, id});
    if (!ReadPixels(id, nodes_.front())) {
        // A short read: the block is the last one in the arena, so giving it
        // back keeps the arena contiguous.
        nodes_.pop_front();
        free_ += size;
        return nullptr;
    }
    return &nodes_.front();
}

// Evicts from the least recently used end until n bytes are free. With 1000 bytes holding 500 and
// an older 400, a request for 300 finds 100 free, evicts the 400, and gets its block at offset
// 500. A request larger than the whole arena empties the cache and still returns null.
uint8_t* PictureCache::Allocate(uint32_t n) {
    while (free_ < n && !nodes_.empty()) Evict(std::prev(nodes_.end()));
    if (free_ < n) return nullptr;
    uint8_t* block = arena_ + (size_ - free_);
    free_ -= n;
    return block;
}

// Closes the gap the block leaves. With blocks at 0-99, 100-299 and 300-349, evicting the middle
// one moves 50 bytes from 300 to 100 and lowers the last picture's pointer by 200.
void PictureCache::Evict(std::list<CacheNode>::iterator node) {
    uint32_t bytes = node->Bytes();
    uint8_t* start = node->pixels;
    if (bytes != 0) {
        // The end of the used bytes must be taken before free_ grows. The move may overlap itself
        // when more bytes follow than the block held, hence memmove.
        uint8_t* used = arena_ + (size_ - free_);
        std::memmove(start, start + bytes, size_t(used - (start + bytes)));
        free_ += bytes;
        // Blocks are compared by address because the list is ordered by use, not by place in the
        // arena.
        for (CacheNode& other : nodes_)
            if (other.pixels > start) other.pixels -= bytes;
    }
    nodes_.erase(node);
}

// ---------------------------------------------------------------------------
// PictureStore

PictureStore::~PictureStore() = default;

bool PictureStore::IsValidId(int id) const { return id >= 0 && id < kPictureCount; }

bool PictureStore::ReadPixels(int id, CacheNode& node) {
    // The lower bound must be tested before the subtraction: id 202 becomes entry 0, but 201 would
    // wrap to a huge index.
    if (id < kResidentPictureCount || !IsValidId(id)) return false;
    return rgrp_.ReadEntry(uint32_t(id - kResidentPictureCount), node.pixels, node.width * node.height) != 0;
}

void PictureStore::OpenSource() { rgrp_.OpenDirectory(kCachedPictureFileName); }

void PictureStore::CloseSource() { rgrp_.Close(); }

uint32_t PictureStore::GetEntryInfo(int id, uint32_t* width, uint32_t* height) {
    if (id < kResidentPictureCount || !IsValidId(id)) return PictureCache::GetEntryInfo(id, width, height);
    return rgrp_.GetEntryInfo(uint32_t(id - kResidentPictureCount), width, height);
}

void PictureStore::Load(uint8_t* arena, uint32_t size) {
    SetArena(arena, size);
    // Cleared before anything can fail, so each early return below leaves the resident pictures
    // empty.
    resident_.clear();
    residentData_ = nullptr;
    OpenSource();  // RGRP.DAT's pictures do not depend on KEEPGRP.DAT
    uint8_t* keep = KeepPictureBuffer.Data();
    FileHandle file;
    if (keep == nullptr || !file.Open(kKeepPictureFileName, FileHandle::READ)) return;
    uint32_t capacity = std::min(KeepPictureBuffer.Size(), kKeepPictureFileBytes);
    int read = file.Read(keep, capacity);
    file.Close();
    if (read < 4) return;
    uint32_t count = ReadU32LE(keep);
    uint64_t dataStart = 4 + uint64_t(count) * kEntryBytes;
    // The directory must lie within the bytes read; for 202 entries the data starts at 4 + 202 ×
    // 16 = 3236.
    if (dataStart > uint64_t(read)) return;
    // Only the bytes the file gave are used: a short file leaves its missing
    // pictures empty instead of showing whatever the buffer held.
    uint64_t dataBytes = uint64_t(read) - dataStart;
    // Entries beyond the resident ids are ignored, but dataStart still counts them, since the
    // pixels follow the full directory.
    uint32_t kept = std::min<uint32_t>(count, kResidentPictureCount);
    resident_.resize(kept);
    for (uint32_t i = 0; i < kept; ++i) resident_[i] = CheckedEntry(EntryAt(keep + 4 + i * kEntryBytes), dataBytes);
    residentData_ = keep + dataStart;
}

void PictureStore::Free() {
    Clear();
    CloseSource();
}

const DatEntry* PictureStore::ResidentEntry(int id) const {
    if (id < 0 || id >= int(resident_.size()) || residentData_ == nullptr) return nullptr;
    const DatEntry& entry = resident_[size_t(id)];
    return entry.size != 0 ? &entry : nullptr;
}

void PictureStore::Draw(int id, int x, int y, int mode, TextView& view) {
    if (const DatEntry* entry = ResidentEntry(id)) {
        view.Blit(x, y, int(entry->width), int(entry->height), mode, residentData_ + entry->offset);
        return;
    }
    // A resident id with an empty entry draws nothing and does not reach the cache.
    if (id < kResidentPictureCount) return;
    const CacheNode* node = Fetch(id);
    if (node != nullptr) view.Blit(x, y, int(node->width), int(node->height), mode, node->pixels);
}

void PictureStore::DrawSized(int id, int x, int y, int width, int height, int mode, TextView& view) {
    if (width <= 0 || height <= 0) return;
    const uint8_t* pixels = nullptr;
    uint32_t bytes = 0;
    if (const DatEntry* entry = ResidentEntry(id)) {
        pixels = residentData_ + entry->offset;
        bytes = entry->size;
    } else if (id >= kResidentPictureCount) {
        if (const CacheNode* node = Fetch(id)) {
            pixels = node->pixels;
            bytes = node->Bytes();
        }
    }
    if (pixels == nullptr) return;
    // Limits the rows to those the bytes can fill: 1000 bytes at width 100 and height 20 give
    // min(20, 10) = 10 rows. A last partial row is dropped.
    int rows = std::min<uint32_t>(uint32_t(height), bytes / uint32_t(width));
    if (rows > 0) view.Blit(x, y, width, rows, mode, pixels);
}

// The buffer's length is unknown here, so the caller must supply width × height bytes.
void PictureStore::DrawPixels(const uint8_t* pixels, int x, int y, int width, int height, int mode, TextView& view) {
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    view.Blit(x, y, width, height, mode, pixels);
}

// The pointer leads into KeepPictureBuffer and is good only as long as that buffer is.
const uint8_t* PictureStore::GetResidentPixels(int id) const {
    const DatEntry* entry = ResidentEntry(id);
    return entry != nullptr ? residentData_ + entry->offset : nullptr;
}

int PictureStore::GetResidentWidth(int id) const {
    const DatEntry* entry = ResidentEntry(id);
    return entry != nullptr ? int(entry->width) : 0;
}

int PictureStore::GetResidentHeight(int id) const {
    const DatEntry* entry = ResidentEntry(id);
    return entry != nullptr ? int(entry->height) : 0;
}

// Leaves the arena alone, so nodes obtained from Fetch stay valid across this call.
int PictureStore::ReadPictureInto(int id, uint8_t* buffer, uint32_t capacity) {
    if (id < kResidentPictureCount || !IsValidId(id)) return 0;
    return rgrp_.ReadEntry(uint32_t(id - kResidentPictureCount), buffer, capacity);
}
