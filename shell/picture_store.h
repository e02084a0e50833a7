// The picture archives and the picture store.
//
// Every picture is an 8-bit block of palette indexes with an id 0-842.
// Ids 0-201 come from KEEPGRP.DAT, read whole at start-up into
// KeepPictureBuffer; ids 202-842 are entries 0-640 of RGRP.DAT, read on
// demand into a fixed arena kept in most-recently-used order. The arena has
// no holes: an eviction slides the later pictures down and moves their
// pointers with them.
//
// Archive layout (little-endian u32): count, then per entry offset (from the
// data start), byte size, width, height; the pixel blocks follow the
// directory. A directory entry whose size is not width × height, or whose
// block lies outside the file, counts as empty: it draws nothing.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "engine/file_handle.h"

class TextView;

inline constexpr int kResidentPictureCount = 202;
inline constexpr int kPictureCount = 843;
inline constexpr uint32_t kKeepPictureFileBytes = 1021412;
inline constexpr const char* kKeepPictureFileName = "KEEPGRP.DAT";
inline constexpr const char* kCachedPictureFileName = "RGRP.DAT";

struct DatEntry {
    uint32_t offset = 0;  // from the data start
    uint32_t size = 0;    // width × height
    uint32_t width = 0;
    uint32_t height = 0;
};

// Checks a directory entry against the bytes that follow the directory:
// size = width × height (no overflow) and the block inside them. A bad
// entry comes back all zero.
DatEntry CheckedEntry(const DatEntry& entry, uint64_t dataBytes);

// The directory of an archive file kept open for reading entries.
class DatArchive {
public:
    // 1 when the file opened and its directory was read. A count that cannot
    // fit the file refuses the file (0, closed).
    int OpenDirectory(const char* name);
    // Reads entry i into the buffer; 0 when i is out of range, the entry is
    // empty, larger than `capacity` or cannot be read whole.
    int ReadEntry(uint32_t i, uint8_t* buffer, uint32_t capacity);
    // Byte size of entry i, with its width and height; 0 and (0, 0) out of range.
    uint32_t GetEntryInfo(uint32_t i, uint32_t* width, uint32_t* height) const;
    void Close();

    uint32_t Count() const { return uint32_t(directory_.size()); }
    FileHandle& File() { return file_; }

private:
    std::vector<DatEntry> directory_;
    FileHandle file_;
};

// A picture held in the arena.
struct CacheNode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t* pixels = nullptr;
    int id = -1;

    bool IsValid() const { return id != -1 && pixels != nullptr && width != 0 && height != 0; }
    uint32_t Bytes() const { return IsValid() ? width * height : 0; }
};

// The arena machinery: a most-recently-used list of nodes over one block.
class PictureCache {
public:
    virtual ~PictureCache();

    virtual bool IsValidId(int id) const;
    // Fills the node's pixels from the source; false when it could not.
    virtual bool ReadPixels(int id, CacheNode& node);
    virtual void OpenSource();
    virtual void CloseSource();
    // Byte size of the picture with its width and height; 0 when none.
    virtual uint32_t GetEntryInfo(int id, uint32_t* width, uint32_t* height);

    // Puts the picture at the head of the list, reading it when it is not
    // held; null when it cannot be had.
    const CacheNode* Fetch(int id);
    // Deletes every node.
    void Clear();

    size_t NodeCount() const { return nodes_.size(); }
    uint32_t FreeBytes() const { return free_; }
    uint32_t ArenaSize() const { return size_; }
    const uint8_t* ArenaBase() const { return arena_; }
    // The ids held, most recent first.
    std::vector<int> HeldIds() const;

protected:
    void SetArena(uint8_t* arena, uint32_t size);

private:
    const CacheNode* Insert(int id);
    uint8_t* Allocate(uint32_t n);
    void Evict(std::list<CacheNode>::iterator node);

    std::list<CacheNode> nodes_;  // most recent first
    uint8_t* arena_ = nullptr;
    uint32_t size_ = 0;
    uint32_t free_ = 0;
};

class PictureStore : public PictureCache {
public:
    ~PictureStore() override;

    bool IsValidId(int id) const override;
    bool ReadPixels(int id, CacheNode& node) override;
    void OpenSource() override;
    void CloseSource() override;
    uint32_t GetEntryInfo(int id, uint32_t* width, uint32_t* height) override;

    // Takes the arena, opens RGRP.DAT and reads KEEPGRP.DAT into
    // KeepPictureBuffer. A missing KEEPGRP.DAT leaves the resident pictures
    // empty.
    void Load(uint8_t* arena, uint32_t size);
    // Deletes every node and closes RGRP.DAT.
    void Free();

    void Draw(int id, int x, int y, int mode, TextView& view);
    // As Draw, with the caller's width (the row length) and height; at most
    // the rows the picture holds are drawn.
    void DrawSized(int id, int x, int y, int width, int height, int mode, TextView& view);
    static void DrawPixels(const uint8_t* pixels, int x, int y, int width, int height, int mode, TextView& view);

    // Resident pictures (ids 0-201): null and 0 for other ids or empty entries.
    const uint8_t* GetResidentPixels(int id) const;
    int GetResidentWidth(int id) const;
    int GetResidentHeight(int id) const;

    // Reads picture 202-842 straight into the buffer, past the cache; 0 for
    // other ids, an entry larger than `capacity` or a failed read.
    int ReadPictureInto(int id, uint8_t* buffer, uint32_t capacity);

    bool IsSourceOpen() { return rgrp_.File().IsOpen(); }

private:
    // The resident entry of id, checked; null when there is none.
    const DatEntry* ResidentEntry(int id) const;

    std::vector<DatEntry> resident_;  // checked entries of KEEPGRP.DAT
    const uint8_t* residentData_ = nullptr;
    DatArchive rgrp_;
};

extern PictureStore thePictureStore;
