// The lord's pick lists over the list-window frame: provinces with their
// market knowledge, persons with their home castle, the provinces of a list
// of holdings, officers with their abilities and skills (plain and with a
// mark column), council persons with the general they support, and the
// provinces of the target pickers. Each Open builds and shows the window; the
// caller runs RunModal on the main window and then always closes it.
#pragma once

#include <cstdint>

#include "info/list_window.h"

inline constexpr uint32_t kConfirmButtonId = 3841;
inline constexpr uint32_t kEveryoneButtonId = 3842;
inline constexpr uint32_t kLordListMaxEntries = 230;

// The value of the loop: the list position of the chosen row.
class MarketListWindow : public ListWindow {
public:
    // kind 0: rice market, 1: horse market.
    void Open(int x, int y, uint32_t count, uint16_t* provinces, int kind);
    void Close() override { ClosePickList(); }
    void DrawBody() override;

private:
    int kind_ = 0;
};

// The value of the loop: the chosen person id. At most 230 entries are taken.
class LordListWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* persons);
    void Close() override { ClosePickList(); }
    // For each listed person, the holdings he is lord of.
    void CountCastles();
    uint32_t CastleCount(uint32_t row) const { return row < kLordListMaxEntries ? castles_[row] : 0; }
    int OnLeftButton(EngineEvent& event) override;
    void DrawBody() override;

private:
    uint8_t castles_[kLordListMaxEntries] = {};
};

// The value of the loop: the chosen province id.
class ProvinceListWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, const uint16_t* holdings);
    void Close() override { ClosePickList(); }
    // The provinces of the holdings with their number of holdings, in
    // province order; the number of rows.
    uint32_t GroupByProvince(uint32_t count, const uint16_t* holdings);
    uint32_t RowProvince(uint32_t row) const { return row < PROVINCE_ROWS ? provinces_[row] : 0; }
    uint32_t RowCount(uint32_t row) const { return row < PROVINCE_ROWS ? counts_[row] : 0; }
    int OnLeftButton(EngineEvent& event) override;
    void DrawBody() override;

private:
    static constexpr uint32_t PROVINCE_ROWS = 64;
    uint16_t provinces_[PROVINCE_ROWS] = {};
    uint8_t counts_[PROVINCE_ROWS] = {};
};

// Officers with rank, four abilities and twelve skills; the list position.
class OfficerListWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* officers);
    int OnMouseMove(EngineEvent& event) override;
    void DrawBody() override;
};

// The officer columns and a mark per entry in the caller's marks; the value
// is 0 after "确定", -1 after a cancel, which clears every mark.
class OfficerPickWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, uint8_t* marks, uint16_t* officers);
    void Close() override { CloseWithButtons(); }
    int OnLeftButton(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    void OnEvent(EngineEvent& event) override;
    void DrawBody() override;

protected:
    void OpenPick(int x, int y, uint32_t count, uint8_t* marks, uint16_t* officers);
    void SetAllMarks(uint8_t value);
    uint8_t* marks_ = nullptr;
};

// As the officer pick list, without "全体人员".
class CommanderPickWindow : public OfficerPickWindow {
public:
    void Open(int x, int y, uint32_t count, uint8_t* marks, uint16_t* officers);
};

// Persons with rank and the general they support; the list position.
class CouncilPersonListWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* persons);
    void DrawBody() override;
};

// Provinces with a holding count; the list position.
class TargetProvinceListWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, uint16_t* provinces);
    void DrawBody() override;
};

// The heads of the six-row officer lists at y 16 (`rankHead` over the rank)
// and an officer's row: name, rank, the four abilities plus one and the
// twelve skills.
void DrawOfficerHeads(TextView& view, const char* rankHead);
void DrawOfficerRow(TextView& view, int y, uint32_t officer);

extern MarketListWindow theMarketListWindow;
extern LordListWindow theLordListWindow;
extern ProvinceListWindow theProvinceListWindow;
extern OfficerListWindow theOfficerListWindow;
extern OfficerPickWindow theOfficerPickWindow;
extern CommanderPickWindow theCommanderPickWindow;
extern CouncilPersonListWindow theCouncilPersonListWindow;
extern TargetProvinceListWindow theTargetProvinceListWindow;

// The number of candidates the target picker started from (the first
// entries of the council's candidates).
extern uint32_t TargetPickerSourceCount;
// Those of the picker's candidates whose province is p, in candidate order,
// into out (null: only counted); their number.
uint32_t HoldingsOfProvince(uint32_t province, uint16_t* out);
