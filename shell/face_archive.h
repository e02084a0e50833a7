// Portraits from FACE.DAT: 281 small faces (56 × 56) and 354 large ones
// (280 × 248), with the ten small and five large most recently drawn faces
// kept in FaceCacheBuffer. Ids are remapped before lookup: the player's
// portrait and a few story portraits follow the scenario and his rank.
#pragma once

#include <cstdint>

#include "engine/file_handle.h"

class TextView;

inline constexpr uint32_t kSmallFaceCount = 281;
inline constexpr uint32_t kLargeFaceCount = 354;
inline constexpr int kSmallFaceSize = 56;
inline constexpr int kLargeFaceWidth = 280;
inline constexpr int kLargeFaceHeight = 248;
inline constexpr uint32_t kSmallFaceBytes = 56 * 56;
inline constexpr uint32_t kLargeFaceBytes = 280 * 248;
inline constexpr uint32_t kLargeFacesOffset = kSmallFaceCount * kSmallFaceBytes;
inline constexpr uint32_t kFaceFileBytes = kLargeFacesOffset + kLargeFaceCount * kLargeFaceBytes;
inline constexpr int kSmallFaceSlots = 10;
inline constexpr int kLargeFaceSlots = 5;

// Reads face id of FACE.DAT into a buffer of its size. 1 when the whole face
// was read; 0 for an id out of range (nothing read) or a short read (the
// buffer is then blank, colour 0 throughout).
int ReadSmallFace(FileHandle& file, uint32_t id, uint8_t* buffer);
int ReadLargeFace(FileHandle& file, uint32_t id, uint8_t* buffer);

class FaceArchive {
public:
    // Empties the slots.
    void Init();
    // Opens FACE.DAT, kept open until Close. 1 when it opened and has
    // exactly the size of 281 small and 354 large faces; 0 otherwise (the
    // file is then closed).
    int Open();
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }

    static uint32_t MapSmallId(uint32_t id);
    static uint32_t MapLargeId(uint32_t id);

    void DrawSmall(uint32_t id, int x, int y, TextView& view);
    void DrawLarge(uint32_t id, int x, int y, TextView& view);
    // The remapped small face straight into a caller's 3,136 bytes.
    int ReadSmallFaceInto(uint32_t id, uint8_t* buffer);

    // The remapped id a slot holds (0xFFFF empty).
    uint16_t SmallSlot(int k) const { return small_[k]; }
    uint16_t LargeSlot(int k) const { return large_[k]; }

private:
    // The pixels of the remapped id, from its slot or read into the next one;
    // null without a cache or for an id beyond the file.
    const uint8_t* Lookup(uint32_t id, bool large);

    FileHandle file_;
    uint16_t small_[kSmallFaceSlots] = {};
    uint16_t large_[kLargeFaceSlots] = {};
    uint8_t nextSmall_ = 0;
    uint8_t nextLarge_ = 0;
};

extern FaceArchive theFaceArchive;
