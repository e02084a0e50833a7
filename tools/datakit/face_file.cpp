#include "tools/datakit/face_file.h"

#include "tools/datakit/palette_file.h"

namespace datakit {
namespace {

uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

struct Look {
    uint8_t skin, hair, cloth, backdrop;
    int hairStyle;   // 0 topknot, 1 long hair, 2 shaved, 3 hood
    int eyeGap;      // half distance of the eyes, per mille of the width
    int mouthWidth;  // per mille
    bool beard;
    int headWidth;  // half width of the head, per mille
};

// The keepers and townsfolk of the castle towns look their part: women
// (the wife in each of her faces, small and large, among them) wear their hair long, monks
// and the tea master are shaved, ninja hooded, the ninja master with a grey
// beard under his hood, the foreigners fair and bearded, the old masters grey.
void RoleLook(uint32_t id, Look* look) {
    enum Role { kWoman, kShaved, kHooded, kOldHooded, kForeigner, kGrey };
    struct RoleOf {
        uint32_t id;
        Role role;
    };
    static constexpr RoleOf kRoles[] = {
        {230, kWoman},     {236, kShaved}, {244, kOldHooded}, {245, kGrey},   {246, kGrey},
        {253, kWoman},     {254, kWoman},  {260, kGrey},      {261, kShaved}, {264, kForeigner},
        {265, kForeigner}, {267, kHooded}, {271, kWoman},     {272, kWoman},  {273, kHooded},
        {278, kWoman},     {280, kWoman},  {339, kWoman},     {346, kWoman},
    };
    for (const RoleOf& r : kRoles) {
        if (r.id != id) continue;
        switch (r.role) {
        case kWoman:
            look->hairStyle = 1;
            look->beard = false;
            look->headWidth = 170;
            // Black or brown hair: the grey and the fair are the old and the foreign.
            if (look->hair >= colour::kHairFirst + 3) look->hair = uint8_t(look->hair - 3);
            break;
        case kShaved:
            look->hairStyle = 2;
            look->beard = false;
            break;
        case kHooded:
        case kOldHooded:
            look->hairStyle = 3;
            look->cloth = colour::kBlack;
            look->beard = r.role == kOldHooded;
            if (r.role == kOldHooded) look->hair = uint8_t(colour::kHairFirst + 3);
            break;
        case kForeigner:
            look->hairStyle = 1;
            look->hair = uint8_t(colour::kHairFirst + 4);
            look->beard = true;
            break;
        case kGrey:
            look->hair = uint8_t(colour::kHairFirst + 3);
            look->beard = true;
            break;
        }
    }
}

// The n-th of `count` entries from `first`, passing over the battle screens' own.
uint8_t FaceEntry(uint8_t first, uint32_t count, uint32_t n) {
    uint32_t usable = 0;
    for (uint32_t e = first; e < first + count; ++e)
        usable += e != colour::kBattleOtherSide && e != colour::kBattleLabel;
    n %= usable;
    for (uint32_t e = first;; ++e) {
        if (e == colour::kBattleOtherSide || e == colour::kBattleLabel) continue;
        if (n-- == 0) return uint8_t(e);
    }
}

Look LookOf(uint32_t id) {
    uint32_t h = Mix(id * 2654435761u + 17);
    Look look;
    look.skin = uint8_t(colour::kSkinFirst + h % 4);
    look.hair = uint8_t(colour::kHairFirst + (h >> 2) % 6);
    look.cloth = FaceEntry(colour::kClothFirst, 12, h >> 5);
    look.backdrop = FaceEntry(colour::kBackdropFirst, 8, h >> 9);
    look.hairStyle = int((h >> 12) % 4);
    look.eyeGap = 80 + int((h >> 14) % 40);
    look.mouthWidth = 50 + int((h >> 20) % 60);
    look.beard = ((h >> 26) % 3) == 0;
    look.headWidth = 170 + int((h >> 28) % 5) * 12;
    RoleLook(id, &look);
    return look;
}

// Inside the ellipse centred (cx, cy) with half axes (rx, ry), per mille.
bool InEllipse(int u, int v, int cx, int cy, int rx, int ry) {
    int64_t du = u - cx, dv = v - cy;
    return du * du * ry * ry + dv * dv * rx * rx <= int64_t(rx) * rx * ry * ry;
}

uint8_t PixelOf(const Look& k, int u, int v) {
    const int cx = 500, cy = 420, ry = 250;
    const int rx = k.headWidth;
    // Eyes and brows.
    for (int side = -1; side <= 1; side += 2) {
        int ex = cx + side * k.eyeGap;
        if (InEllipse(u, v, ex, cy - 20, 34, 24)) return colour::kBlack;
        if (v >= cy - 90 && v < cy - 72 && u > ex - 50 && u < ex + 50) return k.hair;
    }
    // Mouth and beard.
    if (v >= cy + 120 && v < cy + 138 && u > cx - k.mouthWidth && u < cx + k.mouthWidth) return colour::kDarkRed;
    if (k.beard && InEllipse(u, v, cx, cy + 190, rx - 40, 90) && v > cy + 150) return k.hair;
    // Nose.
    if (u >= cx - 10 && u <= cx + 10 && v >= cy + 20 && v < cy + 80) return colour::kBrown;
    // Hair over the head.
    switch (k.hairStyle) {
    case 0:  // topknot
        if (InEllipse(u, v, cx, cy - 300, 50, 70)) return k.hair;
        if (InEllipse(u, v, cx, cy - 150, rx + 10, 120) && v < cy - 110) return k.hair;
        break;
    case 1:  // long hair framing the face
        if (InEllipse(u, v, cx, cy - 20, rx + 60, ry + 70) && !InEllipse(u, v, cx, cy + 30, rx - 10, ry - 10))
            return k.hair;
        break;
    case 3:  // hood
        if (InEllipse(u, v, cx, cy, rx + 70, ry + 80) && !InEllipse(u, v, cx, cy + 40, rx - 20, ry - 40))
            return k.cloth;
        break;
    default:
        break;
    }
    if (InEllipse(u, v, cx, cy, rx, ry)) return k.skin;
    // Neck and shoulders.
    if (u > cx - 70 && u < cx + 70 && v > cy + 200 && v < cy + 330) return k.skin;
    if (v > cy + 300 && InEllipse(u, v, cx, 1000, 430, 300)) {
        // The collar of the kimono: two lines meeting below the neck.
        int d = u - cx;
        if (d < 0) d = -d;
        if (v > cy + 300 + d - 20 && v < cy + 300 + d + 20) return colour::kWhite;
        return k.cloth;
    }
    return k.backdrop;
}

// The large faces the player and his wife change to with the rank, and the
// small faces they change to with it: one person, one look. Large face 280
// is the historical head's (officer 2) in his audiences.
uint32_t LookIdOfLarge(uint32_t id) {
    static constexpr struct {
        uint32_t large, small;
    } kSame[] = {{321, 276}, {327, 277}, {345, 279}, {339, 278}, {346, 280}, {280, 2}};
    for (const auto& s : kSame)
        if (s.large == id) return s.small;
    return id;
}

}  // namespace

std::vector<uint8_t> FacePixels(uint32_t id, uint32_t width, uint32_t height) {
    Look look = LookOf(width == kLargeFaceWidth ? LookIdOfLarge(id) : id);
    std::vector<uint8_t> pixels(width * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            bool edge = x == 0 || y == 0 || x + 1 == width || y + 1 == height;
            pixels[y * width + x] =
                edge ? colour::kBrown : PixelOf(look, int(x * 1000 / width), int(y * 1000 / height));
        }
    return pixels;
}

std::vector<uint8_t> BuildFaceFile() {
    std::vector<uint8_t> bytes;
    bytes.reserve(kFaceFileBytes);
    for (uint32_t id = 0; id < kSmallFaceCount; ++id) {
        std::vector<uint8_t> face = FacePixels(id, kSmallFaceWidth, kSmallFaceHeight);
        bytes.insert(bytes.end(), face.begin(), face.end());
    }
    for (uint32_t id = 0; id < kLargeFaceCount; ++id) {
        std::vector<uint8_t> face = FacePixels(id, kLargeFaceWidth, kLargeFaceHeight);
        bytes.insert(bytes.end(), face.begin(), face.end());
    }
    return bytes;
}

}  // namespace datakit
