// The id lists the information screens fill in WorkBuffer. Each list has
// room for every id of its table and the end marker the queries write, so
// that a full holding list never runs into the clan or province list.
#pragma once

#include <cstdint>

#include "shell/work_buffers.h"

// 200 holding ids and the marker: 402 bytes from byte 0.
inline constexpr uint32_t kHoldingListOffset = 0;
// The clan or province list beside it.
inline constexpr uint32_t kSideListOffset = 512;

inline uint16_t* WorkList(uint32_t offset) {
    uint8_t* bytes = WorkBuffer.Data();
    return bytes != nullptr ? reinterpret_cast<uint16_t*>(bytes + offset) : nullptr;
}
inline uint16_t* HoldingListArea() { return WorkList(kHoldingListOffset); }
inline uint16_t* SideListArea() { return WorkList(kSideListOffset); }
