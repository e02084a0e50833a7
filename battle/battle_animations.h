// The battle's animations: every visible action of a battle played on the
// battle screen as a short run of frames, each paced by the frame clock
// (battle/battle_anim_clock.h). An animation moves the unit and banner
// sprites, adds effect sprites of the graphics block's effect kinds, plays
// its sounds and returns when done; it changes nothing of the battle's
// records. Every sprite it adds it removes again, and the units it moved
// stand at their cells' origins with step 0, except where a member says
// otherwise (the night party of a march and the night guards stay until
// asked to go).
//
// Sprite ids: 800 + j pop-up number j, 900 + j effect sprite j, 920 the
// moving party of a field night, 930 and 931 the night guards.
#pragma once

#include <cstdint>

#include "battle/battle_presenter.h"

inline constexpr int16_t SPRITE_ID_NIGHT_PARTY = 920;
inline constexpr int16_t SPRITE_ID_GUARDS = 930;  // and 931

// Pop-up styles: a unit's soldiers on the player's side, on the other side,
// and morale.
enum BattlePopStyle : uint32_t { POP_OWN_SOLDIERS = 0, POP_OTHER_SOLDIERS = 1, POP_MORALE = 2 };

// The unit's sprite at (x, y) with the picture of its type, step and facing
// (above 3: its own), and its banner at (x + 13, y - 4); a missing sprite is
// skipped.
void BattlePlaceUnitSprites(uint32_t unit, int x, int y, uint32_t step, uint32_t facing);
// Frame 0-9 of pop-up slot at (x, y): added on frame 0, risen by frame,
// removed on frame 9.
void BattleAnimPopStep(uint32_t style, uint32_t frame, int x, int y, uint32_t value, uint32_t slot);
// Removes a sprite when present, and repaints.
void BattleRemoveSprite(int16_t id);

// The screen sector (0 up, clockwise to 7 up-left) of a shot from one cell
// to another; 0 for the same cell, an invalid cell or a difference outside
// -10..10.
uint32_t BattleShotDirection(BattleCell from, BattleCell to);

// One frame of a clash effect (kind 0 or 1) centred at (x, y) in slot: added
// on the first, frame e while e is at most 4, removed above.
void BattleAnimClash(uint32_t first, uint32_t kind, uint32_t facing, uint32_t e, int x, int y, uint32_t slot);
// One frame of a muzzle flash of direction s: frame k, removed for k above 2.
void BattleAnimGunFlash(uint32_t k, uint32_t s, int x, int y, uint32_t slot);

// The presenter that plays the animations on the battle screen; the screen
// presenter derives from it.
class BattleAnimatingPresenter : public BattlePresenter {
public:
    void RemoveSprite(uint32_t id) override;
    void AnimPause(uint32_t frames) override;
    // 2 × times frames of ms each: the shown ones of the unit's two sprites
    // hidden on even frames and shown on odd ones.
    void AnimBlinkUnit(uint32_t unit, uint32_t ms, uint32_t times) override;
    // Four blinks, 80, 60, 40 and 20 ms, then both sprites removed.
    void AnimRemoveUnit(uint32_t unit) override;
    // Value j above the unit origin of cells[j], all at once, rising and
    // settling over ten frames of 40 ms, with a pause of 30 frames before
    // they go. At most ten.
    void AnimPopNumbers(uint32_t count, const uint32_t* values, const uint32_t* styles,
                        const BattleCell* cells) override;
    void AnimStep(uint32_t unit, BattleCell from, BattleCell to, uint32_t frames) override;
    void AnimGroupMove(const BattleMove* moves, uint32_t count, uint32_t frames) override;
    void AnimMelee(uint32_t attacker, uint32_t defender, uint32_t decisive) override;
    void AnimFenceAttack(uint32_t unit, BattleCell cell) override;
    void AnimGunfire(uint32_t shooter, uint32_t target, uint32_t heavy) override;
    void AnimMorale(uint32_t unit, uint32_t success) override;
    void AnimTaunt(uint32_t unit, uint32_t target, uint32_t success) override;
    void AnimWithdraw(uint32_t unit, uint32_t facing) override;
    void AnimCampBanquet(BattleCell cell, uint32_t times) override;
    void AnimCampAsleep(BattleCell cell, uint32_t times) override;
    void AnimRaidStrike(BattleCell from, BattleCell to) override;
    void AnimRumour(BattleCell cell, uint32_t pattern) override;
    void AnimRockfall(uint32_t unit) override;
    void AnimTrap(uint32_t unit) override;
    void AnimCastleWorks() override;
    void AnimFireStart() override;
    void AnimFireBurn() override;
    void AnimFireOut() override;
    void AnimNightMarch(BattleCell from, BattleCell to, uint32_t remove) override;
    void AnimNightClash(BattleCell from, BattleCell to) override;
    // side 0 the player's side's guards, 1 the other side's.
    void AnimGuards(uint32_t side, uint32_t times, uint32_t remove) override;
    void AnimFloodWorks(uint32_t unit, uint32_t facing) override;
    void AnimNinja(uint32_t unit, uint32_t kind) override;
    void AnimAssaultKeep(uint32_t unit, BattleCell wall) override;
    void AnimGroupMorale(uint32_t count, const uint32_t* units) override;
    void AnimGroupBanquet(uint32_t count, const uint32_t* units) override;
    void AnimNightRaidLunge(uint32_t count, const uint32_t* units) override;
    void AnimBombard(uint32_t unit, BattleCell keep) override;
    void AnimCannonFire(uint32_t unit) override;
    void AnimVolleyAtKeep(uint32_t unit, BattleCell keep) override;
    void AnimWatchtower(uint32_t unit) override;
};
