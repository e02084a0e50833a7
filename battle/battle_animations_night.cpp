// The animations of a field battle's night: the camps, the raids, the
// rumours, the marching party and the guards.
#include <algorithm>
#include <array>

#include "battle/battle_anim_parts.h"
#include "battle/battle_animations.h"

using namespace battle_anim;

namespace {

// The picture of the night party marching in a direction, for frame f.
uint32_t PartyFrame(uint32_t f, uint32_t direction) { return f + 10 * (direction <= 3 ? direction : 0); }

// The march and the clash both place the party through this one offset, so a clash from the cell
// where a march ended starts on the same spot.
Point PartyAt(BattleCell cell) { return Anchor(cell) - Point{27, 27}; }

// Six 45-step patterns of a rumour's puff (255: not shown): each rises
// through the nine frames after its own delay and fades back.
constexpr uint8_t kRumourHidden = 255;
// A puff lives 32 steps after its delay: 18 rising two steps to a frame, 6 held, 8 falling from 8
// to 1. The longest delay, 13, ends at step 45, just filling the table; a longer one would cut the
// fade short. With delay 3, step 10 gives k = 7 and frame 3.
constexpr std::array<std::array<uint8_t, 45>, 6> MakeRumourPatterns() {
    std::array<std::array<uint8_t, 45>, 6> t{};
    constexpr uint8_t kDelay[6] = {0, 5, 10, 3, 8, 13};
    for (size_t p = 0; p < 6; ++p)
        for (size_t i = 0; i < 45; ++i) {
            const int k = int(i) - kDelay[p];
            // 0-8 rising, held at 8, falling back from 8 over the last frames.
            uint8_t f = kRumourHidden;
            if (k >= 0 && k < 18)
                f = uint8_t(k / 2);
            else if (k >= 18 && k < 24)
                f = 8;
            else if (k >= 24 && k < 32)
                f = uint8_t(8 - (k - 24));
            t[p][i] = f;
        }
    return t;
}
constexpr std::array<std::array<uint8_t, 45>, 6> kRumourPatterns = MakeRumourPatterns();

}  // namespace

// One round is three frames of 200 ms, so times 2 shows 0, 1, 2, 0, 1, 2 in 1.2 seconds.
void BattleAnimatingPresenter::AnimCampBanquet(BattleCell cell, uint32_t times) {
    PlaySound(35);
    const Point at = Anchor(cell) - Point{28, 68};
    Frames(times * 3, 200, [&](uint32_t i) { Effect(EffectId(0), 13, i % 3, at); });
    RemoveEffect(EffectId(0));
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimCampAsleep(BattleCell cell, uint32_t times) {
    const Point at = Anchor(cell) - Point{38, 63};
    Frames(times * 19, 120, [&](uint32_t i) {
        // The sound starts again with each round of 19 frames: at i = 0, 19, 38 and so on, each
        // time together with frame 0.
        if (i % 19 == 0) PlaySound(42);
        Effect(EffectId(0), 6, i % 19, at);
    });
    RemoveEffect(EffectId(0));
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimRaidStrike(BattleCell from, BattleCell to) {
    // Frames 0 and 1 play once as the lead-in, then 2 to 5 loop four times: 2 + 16 = 18 entries,
    // matching the frame count below.
    static constexpr uint8_t kBlaze[18] = {0, 1, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 4, 5};
    // Direction 0 has its own offset; any other result shares the second one.
    const bool ahead = BattleDirectionTo(from, to) == 0;
    const Point strike = Anchor(from) - (ahead ? Point{8, 48} : Point{54, 20});
    PlaySound(37);
    Frames(13, 120, [&](uint32_t i) { Effect(EffectId(0), 14, i, strike); });
    // The strike and the fire use the same effect slot, so the first is removed before the second
    // begins.
    RemoveEffect(EffectId(0));
    PlaySound(37);
    const Point fire = Anchor(to) - Point{16, 57};
    Frames(18, 150, [&](uint32_t i) { Effect(EffectId(0), 15, kBlaze[i], fire); });
    RemoveEffect(EffectId(0));
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimRumour(BattleCell cell, uint32_t pattern) {
    static constexpr Point kPuffs[4] = {{-7, -25}, {19, -41}, {42, -32}, {34, -12}};
    const Point base = Anchor(cell) - Point{40, 24};
    PlaySound(28);
    Frames(45, 90, [&](uint32_t i) {
        for (uint32_t k = 0; k < 4; ++k) {
            // The four puffs take four neighbouring patterns, wrapping at six: pattern 4 uses 4,
            // 5, 0 and 1, with delays 8, 13, 0 and 5.
            const uint8_t f = kRumourPatterns[(pattern + k) % 6][i];
            const int16_t id = EffectId(k);
            if (f == kRumourHidden) {
                // Outside its life a puff is only hidden, not removed. Before its first shown
                // frame it has no sprite yet, hence the null check.
                if (BattleSprite* s = BattleSpriteGet(id)) s->kind &= uint16_t(~SPRITE_SHOWN);
            } else {
                Effect(id, 10, f, base + kPuffs[k]);
            }
        }
    });
    for (uint32_t k = 0; k < 4; ++k) RemoveEffect(EffectId(k));
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimNightMarch(BattleCell from, BattleCell to, uint32_t remove) {
    static constexpr uint8_t kStride[4] = {0, 1, 2, 1};
    const uint32_t direction = BattleDirectionTo(from, to);
    // Four steps to a cell, and the loop includes both ends: a distance of 2 gives 8 steps and 9
    // frames, with the sound at steps 0 and 8.
    const int steps = int(4 * BattleCellDistance(from, to));
    const Point a = PartyAt(from), b = PartyAt(to);
    for (int i = 0; i <= steps; ++i)
        Frame(80, [&] {
            if (i % 8 == 0) PlaySound(26);
            Effect(SPRITE_ID_NIGHT_PARTY, 17, PartyFrame(kStride[i % 4], direction), Lerp(a, b, i, steps));
        });
    // Without remove the party stays on the map, and AnimNightClash carries on with the same
    // sprite id and removes it at its end.
    if (remove) RemoveEffect(SPRITE_ID_NIGHT_PARTY);
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimNightClash(BattleCell from, BattleCell to) {
    static constexpr uint8_t kFight[8] = {3, 4, 5, 6, 5, 6, 5, 6};
    static constexpr uint8_t kRush[9] = {7, 7, 8, 8, 8, 9, 9, 9, 9};
    const uint32_t direction = BattleDirectionTo(from, to);
    const Point a = PartyAt(from), b = PartyAt(to);
    // The party first fights on the spot for eight frames, then rushes. PartyFrame gives each
    // direction ten frames, so entries in these tables must stay below 10.
    Frames(8, 150, [&](uint32_t i) { Effect(SPRITE_ID_NIGHT_PARTY, 17, PartyFrame(kFight[i], direction), a); });
    PlaySound(27);
    Frames(9, 120, [&](uint32_t i) {
        // Nine frames over eight parts: i = 0 stands at the start and i = 8 at the target.
        Effect(SPRITE_ID_NIGHT_PARTY, 17, PartyFrame(kRush[i], direction), Lerp(a, b, int(i), 8));
    });
    RemoveEffect(SPRITE_ID_NIGHT_PARTY);
    BattleRepaintScene();
}

void BattleAnimatingPresenter::AnimGuards(uint32_t side, uint32_t times, uint32_t remove) {
    static constexpr BattleCell kPosts[2][2] = {{{1, 9}, {3, 9}}, {{3, 1}, {1, 1}}};
    // Indexed by side, guard and frame. The two guards of a side run through their three pictures
    // in different orders, so they do not turn in step: on side 1 frame 1 shows 4 and 3.
    static constexpr uint8_t kLook[2][2][3] = {{{0, 1, 2}, {1, 2, 0}}, {{3, 4, 5}, {4, 3, 5}}};
    // Any nonzero side becomes 1, which keeps it inside the two-row tables.
    side = side ? 1 : 0;
    Frames(times * 3, 120, [&](uint32_t i) {
        for (uint32_t g = 0; g < 2; ++g)
            Effect(int16_t(SPRITE_ID_GUARDS + g), 5, kLook[side][g][i % 3], Anchor(kPosts[side][g]) - Point{22, 33});
    });
    if (remove)
        for (uint32_t g = 0; g < 2; ++g) RemoveEffect(int16_t(SPRITE_ID_GUARDS + g));
    BattleMarkSceneDirty();
    BattleRepaintScene();
}
