// The three lists of persons: every person the player knows (seven sort
// keys), the residents of the current town for a visit (five keys), and the
// player's subordinates with their missions. Also the home and the faction
// that every information screen shows for a person.
#pragma once

#include <cstdint>

#include "info/list_window.h"

// Homes that are not holdings.
inline constexpr uint32_t kNoHome = 200;
inline constexpr uint32_t kDeadHome = 201;
inline constexpr uint32_t kNoFaction = 255;

// The holding shown as a person's home: kNoHome when none, kDeadHome for the
// dead.
uint32_t PersonHomeHolding(uint32_t p);
// The faction leader of an officer of the player's clan, or kNoFaction.
uint32_t FactionLeaderOf(uint32_t p);
// "%s派" with the family name of p's faction leader, written into line; nullptr
// when p has no faction or its leader has no family name yet.
const char* FactionName(uint32_t p, char* line, int size);

// Sort keys (key(a) − key(b) orders them).
uint32_t PersonClanSortKey(uint32_t p);
uint32_t SubordinateSortKey(uint32_t p);
uint32_t GiftSortKey(uint32_t p);
uint32_t TeaPartySortKey(uint32_t p);
uint32_t CompareRankKey(uint32_t p);
uint32_t VisitSortKey(uint32_t p);
// Orders ids by CompareRankKey, highest rank first, keeping equals in order.
void SortByRank(uint32_t count, uint16_t* ids);

// The days-left text of a mission.
const char* MissionDaysText(uint32_t days, char* line, int size);

// A list that sorts by keys with their own remembered direction: the first
// sort by a key keeps its direction, sorting again by the active key flips it.
class SortedListWindow : public ListWindow {
public:
    static constexpr uint32_t kNoKey = 255;
    static constexpr int kMaxKeys = 7;
    using KeyFunction = uint32_t (*)(uint32_t);

    uint32_t GetActiveKey() const { return activeKey_; }
    uint32_t IsDescending(int key) const { return descending_[key]; }

protected:
    // Sorts by key slot k (0 …) and repaints when the window is shown.
    void SortBy(int slot, uint32_t key);
    void ResetSort(const uint32_t* descending, const KeyFunction* keys, int count);

private:
    uint32_t descending_[kMaxKeys] = {};
    KeyFunction keys_[kMaxKeys] = {};
    int keyCount_ = 0;
    uint32_t activeKey_ = kNoKey;
};

// Sort buttons 256 to 262; ten rows from y 60, 576 × 296.
class PersonListWindow : public SortedListWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* ids);
    void OnEvent(EngineEvent& event) override;
    void Close() override { CloseWithButtons(); }
    void DrawBody() override;
};

// Sort buttons 257 to 261 (keys 1 to 5); ten rows from y 60, 440 × 296.
class VisitListWindow : public SortedListWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* ids);
    void OnEvent(EngineEvent& event) override;
    void Close() override { CloseWithButtons(); }
    void DrawBody() override;
    // No row hovered, repainted: after a refused pick.
    void Refresh();
};

// The subordinates in rank order; 472 × 264.
class SubordinateMissionWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* ids);
    void DrawBody() override;
};

extern PersonListWindow thePersonListWindow;
extern VisitListWindow theVisitListWindow;
extern SubordinateMissionWindow theSubordinateMissionWindow;
