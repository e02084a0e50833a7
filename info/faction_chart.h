// The faction screen: up to six faction leaders' portraits around a pie
// whose wedges are cut from their pictures in proportion to the strength of
// their factions, and the member list of each faction.
#pragma once

#include <cstdint>

#include "info/list_window.h"
#include "shell/popup_window.h"

inline constexpr int kFactionSlots = 6;
inline constexpr uint32_t kNoFactionSlot = 6;
inline constexpr uint32_t kNoSlotLeader = 255;
inline constexpr int kPieSide = 256;
inline constexpr uint32_t kPieBytes = kPieSide * kPieSide;

// By variant (2 × mode, plus 1 when the player is a daimyo) and display
// slot: the leader, his portrait and his name plate (255 none).
extern const uint8_t FactionSlotLeaders[4][kFactionSlots];
extern const uint16_t FactionPortraits[4][kFactionSlots];
extern const uint16_t FactionPlates[4][kFactionSlots];

// The variant of the tables for the current game.
uint32_t FactionVariant();
// The pie slot of a faction leader, kNoFactionSlot for anyone else.
uint32_t FactionWeightSlot(uint32_t leader);

// An officer of the player's clan who heads a faction while factions are
// in play; a follower of the leader being listed.
uint32_t IsFactionHead(uint32_t o);
uint32_t IsFactionFollower(uint32_t o);

// The six slot weights (the sum of their members' squared ranks); the
// total.
uint32_t FactionPieWeights(uint32_t weights[kFactionSlots]);
// Where the ray at share c of w leaves the centre: (sin a, −cos a) × 128√2,
// truncated toward zero.
Point WedgePoint(uint32_t c, uint32_t w);
// The 256 × 256 mask of pie slot s: 0xFF clockwise after the start ray and
// before the end ray, seen from the centre; empty when the rays meet in one
// point.
void BuildWedgeMask(uint32_t s, const uint32_t weights[kFactionSlots], uint32_t total, uint8_t* mask);

class FactionChartWindow : public PopupWindow {
public:
    ~FactionChartWindow() override;
    // The slot leaders; 640 × 480 at (x, y), draggable, no slot hovered,
    // shown.
    void Open(int x, int y);
    void Close() override;
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;

    // The slot whose hover box holds the window point, or kNoFactionSlot.
    uint32_t SlotAt(Point p) const;
    // The member list of the slot's leader when he heads a faction.
    void ShowSlot(uint32_t slot);
    uint32_t GetSlotLeader(int i) const { return slotLeaders_[i]; }
    uint32_t GetHoveredSlot() const { return hovered_; }

private:
    void DrawPortraits(uint32_t v);

    uint32_t slotLeaders_[kFactionSlots] = {};
    uint32_t hovered_ = kNoFactionSlot;
    GameButton* cancel_ = nullptr;
};

// Ten rows of a faction: its leader first, then his followers by rank.
class FactionMemberWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* ids);
    void DrawBody() override;
    int OnLeftButton(EngineEvent& event) override;
};

// The pie over the chart at (192, 112).
void DrawFactionPie(TextView& view);
void ShowFactionMembers(uint32_t leader);

extern FactionChartWindow theFactionChartWindow;
