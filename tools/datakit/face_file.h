// FACE.DAT: 281 small faces of 56 × 56 and then 354 large faces of
// 280 × 248, 8-bit palette indexes, rows top to bottom, no header.
#pragma once

#include <cstdint>
#include <vector>

namespace datakit {

inline constexpr uint32_t kSmallFaceCount = 281;
inline constexpr uint32_t kLargeFaceCount = 354;
inline constexpr uint32_t kSmallFaceWidth = 56, kSmallFaceHeight = 56;
inline constexpr uint32_t kLargeFaceWidth = 280, kLargeFaceHeight = 248;
inline constexpr uint32_t kSmallFaceBytes = kSmallFaceWidth * kSmallFaceHeight;  //  3,136
inline constexpr uint32_t kLargeFaceBytes = kLargeFaceWidth * kLargeFaceHeight;  // 69,440
inline constexpr uint32_t kLargeFacesOffset = kSmallFaceCount * kSmallFaceBytes;
inline constexpr uint32_t kFaceFileBytes = kLargeFacesOffset + kLargeFaceCount * kLargeFaceBytes;

// The portrait of face id at a size: a head and shoulders on a backdrop,
// the look (skin, hair, clothes, features) chosen by the id, so that every
// id has a face of its own and the small and large faces of one id agree.
std::vector<uint8_t> FacePixels(uint32_t id, uint32_t width, uint32_t height);
// The whole of FACE.DAT (25,462,976 bytes).
std::vector<uint8_t> BuildFaceFile();

}  // namespace datakit
