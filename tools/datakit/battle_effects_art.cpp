/*
 * Draws the frames of the battle effects from discs, lines and boxes in palette colours.
 * DrawBattleEffect picks a routine by effect kind, splits the frame number into a row (facing,
 * sector or variant) and a phase where the effect has rows, and copies the finished canvas to the
 * caller. Later shapes paint over earlier ones, so the order of calls inside a routine is its
 * depth order. Scatter comes from small modular sums of index and phase, so equal arguments give
 * equal pictures and no state passes between frames.
 */
#include "tools/datakit/battle_effects_art.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tools/datakit/battle_graphics_file.h"
#include "tools/datakit/canvas.h"

namespace datakit {
namespace {

namespace bc = battle_colour;

// The shapes do no bounds checks of their own and hand coordinates beyond the edge straight to Put
// and Fill.
struct Fx : PictureCanvas {
    using PictureCanvas::PictureCanvas;

    void Disc(int cx, int cy, int r, uint8_t c) { Oval(cx, cy, r, r, c); }
    // Tests the ellipse equation multiplied out, so no division or rounding is needed. Radii below
    // 1 are raised to 1, which leaves a five-pixel cross as the smallest oval.
    void Oval(int cx, int cy, int rx, int ry, uint8_t c) {
        rx = std::max(rx, 1);
        ry = std::max(ry, 1);
        for (int j = -ry; j <= ry; ++j)
            for (int i = -rx; i <= rx; ++i)
                if (i * i * ry * ry + j * j * rx * rx <= rx * rx * ry * ry) Put(cx + i, cy + j, c);
    }
    // The extra r / 2 fills out the rim. With r 8 and thick 2, squared distances from 36 to 68 are
    // painted; a thickness of r or more gives a solid disc.
    void Ring(int cx, int cy, int r, int thick, uint8_t c) {
        const int inner = std::max(0, r - thick);
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i) {
                const int d = i * i + j * j;
                if (d <= r * r + r / 2 && d >= inner * inner) Put(cx + i, cy + j, c);
            }
    }
    // Steps along the longer axis so the stroke has no gaps. The minimum of 1 keeps the division
    // valid when both ends coincide.
    void Line(int x0, int y0, int x1, int y1, uint8_t c, int thick = 1) {
        const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
        for (int s = 0; s <= steps; ++s)
            Fill(x0 + (x1 - x0) * s / steps - thick / 2, y0 + (y1 - y0) * s / steps - thick / 2, thick, thick, c);
    }
    // A little standing figure, feet at (x, y): head, body, legs apart by stride.
    void Figure(int x, int y, uint8_t body, uint8_t head, int stride) {
        // The legs start in the body's lowest row, y - 5, so the body box drawn next hides the
        // joints.
        Line(x - 1, y - 5, x - 2 - stride, y, body);
        Line(x + 1, y - 5, x + 2 + stride, y, body);
        Fill(x - 2, y - 11, 5, 7, body);
        Disc(x, y - 13, 2, head);
    }
    // Reverses each row in place, which relies on rows of w pixels lying one after another in px.
    void Mirror() {
        for (int y = 0; y < h; ++y) std::reverse(px.begin() + y * w, px.begin() + (y + 1) * w);
    }
};

// The screen directions of the eight shot sectors (0 up, clockwise), scaled by 8.
constexpr int kSector[8][2] = {{0, -8}, {6, -5}, {8, 0}, {6, 5}, {0, 8}, {-6, 5}, {-8, 0}, {-6, -5}};
// The screen directions of the four facings.
constexpr int kFacing[4][2] = {{6, -4}, {6, 4}, {-6, 4}, {-6, -4}};

// Five puffs spread from cx - r to cx + r. With r 8 they sit at -8, -4, 0, 4 and 8 with radius 4,
// and phase shifts each by at most 2 pixels vertically.
void Dust(Fx& a, int cx, int cy, int r, int phase) {
    for (int i = 0; i < 5; ++i)
        a.Disc(cx + (i - 2) * r / 2, cy + ((i * 3 + phase) % 5) - 2, std::max(2, r / 2),
               i % 2 ? bc::kDust : bc::kSmokeGrey);
}

// Five tongues stand on the bottom edge, each 60 to 100 percent of height depending on index and
// phase. For height 50, tongue 1 in phase 0 is 50 * 8 / 10 = 40 high, narrows upward and takes the
// inner colour above row 26.
void Flames(Fx& a, int height, int phase, uint8_t outer, uint8_t inner) {
    const int rmax = a.w / 2 - 2;
    for (int i = 0; i < 5; ++i) {
        const int fx = a.w / 2 - rmax + i * rmax / 2;
        const int fh = std::max(3, height * (6 + (i * 7 + phase * 5) % 5) / 10);
        for (int j = 0; j < fh; ++j)
            a.Fill(fx - (fh - j) / 6, a.h - 1 - j, 1 + (fh - j) / 3, 1, j > fh * 2 / 3 ? inner : outer);
    }
}

void Clash(Fx& a, int phase, bool decisive) {
    const int cx = a.w / 2, cy = a.h / 2;
    const int r = 8 + phase * 6;
    Dust(a, cx, cy + a.h / 4, r, phase);
    // Two blades crossing, and the sparks where they meet.
    const int reach = 10 + phase * 4;
    a.Line(cx - reach, cy - reach / 2, cx + reach, cy + reach / 3, bc::kSteel, 2);
    a.Line(cx - reach, cy + reach / 3, cx + reach, cy - reach / 2, bc::kSteel, 2);
    for (int i = 0; i < 6 + phase * 2; ++i) {
        // Fixed scatter, dx within 11 and dy within 8 of the centre. Spark 1 is (3, -6), and in
        // phase 4 it is doubled to (3, -6) * 6 / 3 = (6, -12).
        const int dx = (i * 37 % 23) - 11, dy = (i * 53 % 17) - 8;
        a.Line(cx, cy, cx + dx * (phase + 2) / 3, cy + dy * (phase + 2) / 3, i % 2 ? bc::kFlash : bc::kFlame);
    }
    if (decisive)
        for (int i = 0; i < 4 + phase; ++i) a.Disc(cx + (i * 29 % 41) - 20, cy + (i * 17 % 21) - 6, 1, bc::kBlood);
    a.Disc(cx, cy, 2 + phase, bc::kFlash);
}

void Shout(Fx& a, int facing, int phase) {
    const int cx = a.w / 2, cy = a.h / 2, r = 18 + phase * 5;
    // The tail toward the unit that shouts: below left for facing 0, and so on.
    static constexpr int kTail[4][2] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
    // Drawn before the burst, which then covers the tail's inner end.
    a.Line(cx, cy, cx + kTail[facing][0] * 30, cy + kTail[facing][1] * 30, bc::kFire, 3);
    for (int i = 0; i < 12; ++i) {
        const int dx = kSector[i % 8][0], dy = kSector[i % 8][1];
        // Odd spikes, the diagonals, reach r and the straight ones two thirds of it: 18 and 12 in
        // phase 0.
        const int len = i % 2 ? r : r * 2 / 3;
        a.Line(cx, cy, cx + dx * len / 8, cy + dy * len / 8, bc::kFire, 2);
    }
    a.Disc(cx, cy, r / 2, bc::kFlash);
    a.Fill(cx - 1, cy - 8, 3, 10, bc::kFire);  // "!"
    a.Fill(cx - 1, cy + 4, 3, 3, bc::kFire);
}

// span is the effect's frame count, so the ring touches rmax in the last frame. On a 40 by 40
// canvas with span 4 the radii are 4, 9, 14 and 19.
void Sparkle(Fx& a, int phase, int span, uint8_t star, uint8_t ring) {
    const int cx = a.w / 2, cy = a.h / 2, rmax = std::min(a.w, a.h) / 2 - 1;
    const int r = std::max(2, rmax * (phase + 1) / span);
    for (int i = 0; i < 6; ++i) {
        const int px = cx + ((i * 37 + phase * 11) % (2 * rmax + 1)) - rmax;
        const int py = cy + ((i * 53 + phase * 7) % (2 * rmax + 1)) - rmax;
        a.Line(px - 2, py, px + 2, py, star);
        a.Line(px, py - 2, px, py + 2, bc::kFlash);
    }
    a.Ring(cx, cy, r, 2, ring);
}

// Positions are fixed pixels and do not scale with the canvas. The glow steps through 5, 7 and 9,
// over a dark halo 3 pixels wider.
void Guard(Fx& a, int phase) {
    const int glow = 5 + (phase % 3) * 2;
    a.Disc(30, 26, glow + 3, bc::kNightBlue);
    a.Disc(30, 26, glow, bc::kFlameOrange);
    a.Disc(30, 26, 2, bc::kFlash);
    a.Figure(20, 44, bc::kArmourDark, bc::kSkin, phase % 2);
    a.Line(21, 33, 30, 24, bc::kWood);  // the lantern's pole
    a.Line(17, 30, 14, 6, bc::kSteel);  // the spear
}

void Sleep(Fx& a, int frame) {
    // Three Zs rising from the tents, one after another.
    for (int z = 0; z < 3; ++z) {
        // Each Z runs the same 19-step rise, 6 steps apart: at frame 0 they are at steps 0, 6 and
        // 12, with sizes 5, 6 and 8.
        const int t = (frame + z * 6) % 19;
        const int s = 5 + t / 4, x = 16 + z * 16 + t / 3, y = a.h - 10 - t * 3 / 2;
        a.Line(x, y, x + s, y, bc::kSky, 2);
        a.Line(x + s, y, x, y + s, bc::kSky, 2);
        a.Line(x, y + s, x + s, y + s, bc::kSky, 2);
    }
}

// Phases 0-5 grow the fire from a seventh to six sevenths of the height, 6-9 burn under smoke, and
// 10-13 die down.
void Fire(Fx& a, int row, int phase) {
    const uint8_t outer = row == 1 ? bc::kFlameOrange : bc::kFire, inner = row == 2 ? bc::kFlash : bc::kFlame;
    if (phase < 6) {
        Flames(a, a.h * (phase + 1) / 7, phase, outer, inner);
    } else if (phase < 10) {
        for (int i = 0; i < 3; ++i) a.Disc(a.w / 2 - 12 + i * 12, a.h / 5 + (i + phase) % 3 * 2, 7, bc::kSmokeGrey);
        Flames(a, a.h - 6, phase, outer, inner);
    } else {
        const int left = 13 - phase;  // 3 down to 0
        for (int i = 0; i < 3; ++i)
            a.Disc(a.w / 2 - 10 + i * 10, a.h / 2 - (phase - 10) * 4 + i * 3, 8, bc::kSmokeGrey);
        // In phase 13 left is 0 and must be skipped, since Flames would still draw tongues of its
        // minimum height, 3.
        if (left > 0) Flames(a, a.h * left / 8, phase, outer, inner);
    }
}

void Works(Fx& a, int phase) {
    // Timbers raised and hammered, dust kicked up.
    for (int i = 0; i < 3; ++i) {
        const int x = 16 + i * 26, lift = (phase + i) % 4;
        // Height shrinks by the same lift that lowers the top, so the foot stays at a.h - 4 and
        // only the upper end moves.
        a.Fill(x, 14 + lift, 4, a.h - 18 - lift, bc::kWood);
    }
    a.Fill(10, 18 + phase % 3, a.w - 20, 3, bc::kWood);
    Dust(a, a.w / 2, a.h - 8, 6 + phase, phase);
    const int hx = 24 + (phase * 9) % 40;
    a.Line(hx, 10, hx + 6, 4 + (phase % 2) * 4, bc::kIron, 2);
}

void Rocks(Fx& a, int phase) {
    for (int i = 0; i < 6; ++i) {
        // Rocks start between y -8 and 11 and fall 9 pixels a phase; the next line drops those
        // that have reached the ground.
        const int y = -8 + phase * 9 + (i * 13) % 20, x = 14 + (i * 23) % 60;
        if (y > a.h - 10) continue;
        a.Disc(x, y, 4 + i % 3, bc::kIronDark);
        a.Disc(x - 1, y - 1, 2 + i % 2, bc::kSmokeGrey);
    }
    if (phase >= 5) Dust(a, a.w / 2, a.h - 12, 6 + (phase - 5) * 3, phase);
}

void MuzzleFlash(Fx& a, int s, int phase) {
    const int cx = a.w / 2, cy = a.h / 2, dx = kSector[s][0], dy = kSector[s][1];
    const int len = 8 + phase * 6;
    if (phase == 2) a.Disc(cx + dx * len / 16, cy + dy * len / 16, 8, bc::kSmoke);
    // Five strokes fan out by adding k times the perpendicular (-dy, dx) to the direction. For
    // sector 2 in phase 0 they end 8 pixels right and at -6, -3, 0, 3 and 6 vertically; the middle
    // one is brightest.
    for (int k = -2; k <= 2; ++k)
        a.Line(cx, cy, cx + (dx * len - dy * k * 3) / 8, cy + (dy * len + dx * k * 3) / 8, k ? bc::kFlame : bc::kFlash,
               2);
    a.Disc(cx, cy, 3 + (phase == 1), bc::kFlash);
}

void Impact(Fx& a, int s, int phase) {
    const int cx = a.w / 2, cy = a.h / 2, r = 6 + phase * 6;
    a.Disc(cx, cy, r, bc::kFire);
    a.Disc(cx, cy, r * 2 / 3, bc::kFlameOrange);
    a.Disc(cx, cy, r / 3, bc::kFlash);
    for (int k = 0; k < 5; ++k) {
        // Adding 6 modulo 8 means two sectors back without a negative index, so the rays cover s -
        // 2 to s + 2. Sector 0 gives 6, 7, 0, 1 and 2.
        const int dx = kSector[(s + k + 6) % 8][0], dy = kSector[(s + k + 6) % 8][1];
        a.Line(cx, cy, cx + dx * (r + 6) / 8, cy + dy * (r + 6) / 8, bc::kFlash);
    }
}

void Party(Fx& a, int direction, int phase) {
    // Four men slipping through the dark; fighting (3-6) with blades flashing,
    // rushing on (7-9).
    const int fx = kFacing[direction][0], fy = kFacing[direction][1];
    a.Oval(a.w / 2, a.h - 8, 22, 6, bc::kNightBlue);
    for (int i = 0; i < 4; ++i) {
        // Two rows of two, the rear row 8 pixels right and up. In phases 7-9 everyone moves by
        // one, two and three thirds of the facing vector.
        const int x = 14 + (i % 2) * 16 + (i / 2) * 8 + (phase >= 7 ? fx * (phase - 6) / 3 : 0);
        const int y = a.h - 4 - (i / 2) * 8 + (phase >= 7 ? fy * (phase - 6) / 3 : 0);
        a.Figure(x, y, bc::kNinja, bc::kArmourDark, phase <= 2 ? phase % 2 : 1);
        if (phase >= 3 && phase <= 6 && (i + phase) % 2 == 0)
            a.Line(x + 2, y - 10, x + 2 + fx, y - 10 + fy - 4, bc::kFlash);
    }
}

void Trap(Fx& a, int phase) {
    const int cx = a.w / 2, cy = a.h / 2 + 10;
    a.Oval(cx, cy, 10 + phase * 5, 5 + phase * 3, bc::kOutline);
    // The stakes come after the pit has opened for two phases, and their tips rise one pixel a
    // phase.
    if (phase >= 2)
        for (int i = 0; i < 5; ++i)
            a.Line(cx - 14 + i * 7, cy + 4, cx - 14 + i * 7 + (i % 2) * 2, cy - 4 - phase, bc::kWood);
    if (phase >= 3) Dust(a, cx, cy - 6, 6 + phase * 2, phase);
}

void Ninja(Fx& a, int phase, bool net) {
    // The first man hops 4 pixels in the middle two phases of every four.
    const int cx = a.w / 2, hop = (phase % 4 == 1 || phase % 4 == 2) ? 4 : 0;
    a.Oval(cx, a.h - 6, 10, 3, bc::kNightBlue);
    a.Figure(cx - 6, a.h - 6 - hop - phase / 2, bc::kNinja, bc::kNinja, phase % 2);
    a.Figure(cx + 8, a.h - 4 - (phase + 2) % 4, bc::kNinja, bc::kNinja, (phase + 1) % 2);
    if (net) {
        // The net is drawn after the men so that it lies over them.
        for (int i = 0; i < 6; ++i) {
            a.Line(4 + i * 9, 4, 4 + i * 9 - 8, a.h - 4, bc::kGold);
            a.Line(4, 4 + i * 9, a.w - 4, 4 + i * 9 - 6, bc::kGold);
        }
        a.Disc(cx, 10, 3 + phase % 3, bc::kFlash);  // the alarm
    }
}

void Climbers(Fx& a, int phase) {
    a.Line(a.w / 2 - 10, a.h - 1, a.w / 2 + 6, 2, bc::kWood);  // the rope
    for (int i = 0; i < 2; ++i) {
        // Each man climbs 3 pixels a phase and wraps to the foot, the second 14 pixels further on.
        // The canvas must be more than 12 high or the modulus is not positive.
        const int y = a.h - 2 - ((phase * 3 + i * 14) % (a.h - 12));
        a.Figure(a.w / 2 - 8 + (a.h - y) / 4 + i * 6, y, bc::kNinja, bc::kNinja, (phase + i) % 2);
    }
}

void CannonMuzzle(Fx& a, int facing, int phase) {
    const int fx = kFacing[facing][0], fy = kFacing[facing][1];
    const int cx = a.w / 2 - fx, cy = a.h / 2 - fy;
    // The flash grows 6, 12, 18 and then shrinks 18, 16, 14, while the smoke keeps drifting along
    // the facing.
    const int r = phase < 3 ? 6 + phase * 6 : 18 - (phase - 3) * 2;
    a.Disc(cx + fx * phase / 2, cy + fy * phase / 2, r + 4, bc::kSmokeGrey);
    if (phase < 4) {
        a.Disc(cx, cy, r, bc::kFlameOrange);
        a.Disc(cx, cy, r / 2, bc::kFlash);
        a.Line(cx, cy, cx + fx * 4, cy + fy * 4, bc::kFlame, 3);
    }
}

void Blast(Fx& a, int phase) {
    // The cap keeps the fireball inside the canvas width; the debris distance below still grows
    // with phase after the radius has stopped.
    const int cx = a.w / 2, cy = a.h / 2, r = std::min(6 + phase * 5, a.w / 2 - 2);
    a.Disc(cx, cy, r, phase > 4 ? bc::kSmokeGrey : bc::kFire);
    a.Disc(cx, cy, r * 2 / 3, phase > 4 ? bc::kSmoke : bc::kFlameOrange);
    if (phase <= 4) a.Disc(cx, cy, r / 3, bc::kFlash);
    for (int i = 0; i < 8; ++i) {
        const int d = r + 2 + phase;
        a.Fill(cx + kSector[i][0] * d / 8, cy + kSector[i][1] * d / 8, 3, 3, bc::kIronDark);
    }
}

void Flood(Fx& a, int phase) {
    const int cx = a.w / 2, cy = a.h / 2;
    a.Fill(4, cy + 8, a.w - 8, 4, bc::kDust);  // the embankment
    // Each ring sits 4 pixels lower and is 3 smaller than the one before. In phase 0 the radii are
    // 6, 3 and 0, the last a single pixel.
    for (int j = 0; j < 3; ++j) a.Ring(cx, cy + j * 4, 6 + phase * 3 - j * 3, 1, j % 2 ? bc::kSky : bc::kWater);
}

}  // namespace

// out must have room for the whole canvas, since px.size() bytes are copied at the end. Frames
// count from 0, and a kind with no case of its own, such as 16, gets the blast.
void DrawBattleEffect(int kind, int w, int h, int frame, uint8_t* out) {
    Fx a(w, h, 0);
    switch (kind) {
    case 0:
    case 1:
        Clash(a, frame % 5, kind == 1);
        if (frame >= 5) a.Mirror();  // the second row for the other facings
        break;
    case 2:
        // Two phases per facing, so frame 5 is facing 2, phase 1. The clamp here and in the
        // similar cases keeps a high frame from indexing past the direction tables.
        Shout(a, std::min(frame / 2, 3), frame % 2);
        break;
    case 3:
        Sparkle(a, frame, 4, bc::kRally, bc::kRally);
        // The pole gains 6 pixels a frame: its top is at h - 10 in frame 0 and h - 22 in frame 2,
        // with the fan just below the tip.
        a.Line(w / 2, h - 4, w / 2, h - 10 - frame * 6, bc::kGold, 2);  // a war fan raised
        a.Oval(w / 2, h - 12 - frame * 6, 6, 4, bc::kGold);
        break;
    case 4:
        Sparkle(a, frame, 4, bc::kFire, bc::kFire);
        break;
    case 5:
        Guard(a, frame);
        break;
    case 6:
        Sleep(a, frame);
        break;
    case 7:
        // Fourteen phases per row, the row choosing the flame colours: frame 30 is row 2, phase 2.
        Fire(a, std::min(frame / 14, 2), frame % 14);
        break;
    case 8:
        Works(a, frame);
        break;
    case 9:
        Rocks(a, frame);
        break;
    case 10:
        for (int i = 0; i < 3; ++i)
            a.Disc(w / 2 - 6 + i * 6, h / 2 + (i % 2) * 3, 3 + frame / 2, i % 2 ? bc::kSmokeGrey : bc::kSmoke);
        for (int i = 0; i < 3 && frame >= 4; ++i) a.Fill(w / 2 - 6 + i * 5, h / 2, 2, 2, bc::kOutline);
        break;
    case 11:
        MuzzleFlash(a, std::min(frame / 3, 7), frame % 3);
        break;
    case 12:
        Impact(a, std::min(frame / 3, 7), frame % 3);
        break;
    case 13:
        Sparkle(a, frame, 3, bc::kGold, bc::kGold);
        a.Fill(w / 2 - 3, h - 14, 6, 10, bc::kParchment);  // the sake jar
        a.Fill(w / 2 - 1, h - 17, 2, 3, bc::kParchment);
        break;
    case 14:
    case 15:
        // The height climbs from 2/8 to 7/8 of h over six frames and starts again, while the full
        // frame number varies the tongues.
        Flames(a, h * (frame % 6 + 2) / 8, frame, bc::kFire, bc::kFlame);
        break;
    case 17:
        Party(a, std::min(frame / 10, 3), frame % 10);
        break;
    case 18:
        Trap(a, frame);
        break;
    case 19:
        Ninja(a, frame, true);
        break;
    case 20:
        CannonMuzzle(a, std::min(frame / 6, 3), frame % 6);
        break;
    case 21:
        Blast(a, frame);
        break;
    case 22:
        // Shares the drawing of kind 19 without net or alarm, repeating after 12 frames.
        Ninja(a, frame % 12, false);
        break;
    case 23:
        Climbers(a, frame);
        break;
    case 24:
        Flood(a, frame);
        break;
    default:
        Blast(a, frame % 7);
        break;
    }
    std::memcpy(out, a.px.data(), a.px.size());
}

}  // namespace datakit
