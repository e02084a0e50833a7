/*
 * Draws portraits by turning a requested id into the one that suits the game mode and rank, then
 * finding its pixels in a small cache or reading them from the file. DrawSmall and DrawLarge map
 * first and pass the result to Lookup, so the slots hold mapped ids and a change of rank simply
 * leads to another slot. Both sizes share one cache buffer, small faces first, but each has its
 * own slot table and next position. Init must run before the first draw, because the tables start
 * as zeros, which would pass for face 0.
 */
#include "shell/face_archive.h"

#include <cstring>

#include "engine/text_view.h"
#include "shell/work_buffers.h"
#include "world/game_state.h"
#include "world/person.h"

FaceArchive theFaceArchive;

namespace {

// Above the highest id of either size (353), so no id that passes the range check in Lookup can
// match an empty slot.
constexpr uint16_t kEmpty = 0xFFFF;
constexpr uint32_t kLargeCacheOffset = kSmallFaceSlots * kSmallFaceBytes;  // 31,360

int ReadFace(FileHandle& file, uint32_t offset, uint32_t bytes, uint8_t* buffer) {
    if (file.ReadAt(offset, buffer, bytes) == int(bytes)) return 1;
    std::memset(buffer, 0, bytes);  // a blank face rather than a torn one
    return 0;
}

// The portrait of the player or of person 14 by rank: 8 the lord's,
// 6 and 7 the castle lord's, below 6 the plain one.
uint32_t ByRank(uint32_t rank, uint32_t plain, uint32_t lord, uint32_t head) {
    if (rank == 8) return head;
    return rank < 6 ? plain : lord;
}

}  // namespace

int ReadSmallFace(FileHandle& file, uint32_t id, uint8_t* buffer) {
    if (id >= kSmallFaceCount) return 0;
    return ReadFace(file, id * kSmallFaceBytes, kSmallFaceBytes, buffer);
}

int ReadLargeFace(FileHandle& file, uint32_t id, uint8_t* buffer) {
    if (id >= kLargeFaceCount) return 0;
    // The large faces follow the 281 small ones: face 0 starts at byte 881,216 and face 1 at
    // 950,656.
    return ReadFace(file, kLargeFacesOffset + id * kLargeFaceBytes, kLargeFaceBytes, buffer);
}

void FaceArchive::Init() {
    std::fill(std::begin(small_), std::end(small_), kEmpty);
    std::fill(std::begin(large_), std::end(large_), kEmpty);
    nextSmall_ = 0;
    nextLarge_ = 0;
}

int FaceArchive::Open() {
    file_.Close();
    if (!file_.Open("FACE.DAT", FileHandle::READ)) return 0;
    // Seeking to the end yields the size. The position left behind does not matter, since the
    // faces are read at explicit offsets.
    if (file_.Seek(0, FileHandle::FROM_END) != int(kFaceFileBytes)) {
        file_.Close();
        return 0;
    }
    return 1;
}

void FaceArchive::Close() { file_.Close(); }

uint32_t FaceArchive::MapSmallId(uint32_t id) {
    const bool historical = GameStateIsHistoricalMode() != 0;
    const uint32_t rank = PersonGetRank(0);
    if (id == 0) id = historical ? ByRank(rank, 0, 276, 277) : 279;
    // Has to follow the id 0 step: person 14's plain portrait is face 0, which would otherwise be
    // turned into 279.
    if (!historical && id == 14) id = ByRank(PersonGetRank(14), 0, 276, 277);
    if (id == 230) id = historical ? (rank < 6 ? 230 : 278) : 280;
    return id;
}

uint32_t FaceArchive::MapLargeId(uint32_t id) {
    const bool historical = GameStateIsHistoricalMode() != 0;
    const uint32_t rank = PersonGetRank(0);
    if (id == 0) id = historical ? ByRank(rank, 0, 321, 327) : 345;
    // In historical mode these six ids move as a block: 317 becomes 323 at rank 6 or 7 and 329 at
    // rank 8. In the other mode they shrink to three faces.
    if (id >= 315 && id <= 320) {
        if (historical)
            id += rank == 8 ? 12 : rank >= 6 ? 6 : 0;
        else
            id = id == 316 ? 347 : id == 318 ? 348 : 345;
    }
    if (!historical && id == 14) id = ByRank(PersonGetRank(14), 0, 321, 327);
    if (id == 230) id = historical ? (rank < 6 ? 230 : 339) : 346;
    if (id >= 334 && id <= 338) {
        if (historical)
            id += rank >= 6 ? 5 : 0;
        else
            id = id == 335 ? 349 : 346;
    }
    return id;
}

const uint8_t* FaceArchive::Lookup(uint32_t id, bool large) {
    uint8_t* cache = FaceCacheBuffer.Data();
    // An id beyond the file shows no face (and never matches an empty slot).
    if (cache == nullptr || id >= (large ? kLargeFaceCount : kSmallFaceCount)) return nullptr;
    uint16_t* slots = large ? large_ : small_;
    const int count = large ? kLargeFaceSlots : kSmallFaceSlots;
    uint8_t& next = large ? nextLarge_ : nextSmall_;
    auto pixels = [&](int k) {
        return large ? cache + kLargeCacheOffset + k * kLargeFaceBytes : cache + k * kSmallFaceBytes;
    };
    // Runs downwards so that next ends on the lowest empty slot and the table fills from 0. Once
    // it is full, next goes round in a ring and replaces the face loaded longest ago; a hit does
    // not renew a face's place. The returned pixels stay valid only until their slot is reused.
    for (int k = count - 1; k >= 0; --k) {
        if (slots[k] == id) return pixels(k);
        if (slots[k] == kEmpty) next = uint8_t(k);
    }
    const int k = next;
    uint8_t* into = pixels(k);
    if (large)
        ReadLargeFace(file_, id, into);
    else
        ReadSmallFace(file_, id, into);
    slots[k] = uint16_t(id);
    next = uint8_t((k + 1) % count);
    return into;
}

void FaceArchive::DrawSmall(uint32_t id, int x, int y, TextView& view) {
    if (const uint8_t* pixels = Lookup(MapSmallId(id), false))
        view.Blit(x, y, kSmallFaceSize, kSmallFaceSize, 4, pixels);
}

void FaceArchive::DrawLarge(uint32_t id, int x, int y, TextView& view) {
    if (const uint8_t* pixels = Lookup(MapLargeId(id), true))
        view.Blit(x, y, kLargeFaceWidth, kLargeFaceHeight, 4, pixels);
}

int FaceArchive::ReadSmallFaceInto(uint32_t id, uint8_t* buffer) {
    // Goes past the cache, so it neither needs FaceCacheBuffer nor pushes out a cached face.
    return ReadSmallFace(file_, MapSmallId(id), buffer);
}
