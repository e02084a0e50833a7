// The lord's four dialog windows: a holding's new name and kind, the
// results of finished missions with the merit earned, the officers just
// promoted, and the six goods of a transport. Each is one static window of
// the list-window family (open, modal loop, close by the caller); none of
// them selects rows.
#pragma once

#include <cstdint>

#include "info/list_window.h"
#include "shell/popup_window.h"

class FramedTextButton;
class GameButton;

inline constexpr uint16_t kMaximumButtonId = 3845;
inline constexpr uint16_t kKindUpButtonId = 3843;
inline constexpr uint16_t kKindDownButtonId = 3844;
// "士兵数" to "大炮": the goods buttons 3846-3851.
inline constexpr uint16_t kFirstGoodsButtonId = 3846;

// The holding name the window edits: eight bytes and the terminator.
inline constexpr int kHoldingNameCapacity = 9;

// Typing a holding's new name and choosing its kind 0-3 ("城", "寺", "镇",
// "馆"; kind 2 can never be chosen). The caller attaches the text entry
// field to the name and begins text entry before Open, and ends it before
// Close. The value of the loop: 0 a valid name confirmed, -1 cancelled.
class HoldingNameWindow : public PopupWindow {
public:
    ~HoldingNameWindow() override;
    // Kind := 0, name emptied; the window shown at (x, y), the text entry
    // field placed at its name box.
    void Open(int x, int y, char* name, uint32_t* kind);
    void Close();
    // Repaints the name box and the kind suffix of the open window; the text
    // entry field calls it whenever the typed text changes.
    static void DrawFields();
    // 1 when the name may be used; else the notice says why and 0.
    int CheckName() const;
    // CheckName with the caret hidden and the fields redrawn first.
    int Confirm();

    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    int OnKey(EngineEvent& event) override;

    uint32_t GetKind() const { return kind_ != nullptr ? *kind_ : 0; }

private:
    void DrawFieldBoxes();
    void StepKind(bool up);
    void AfterDrag();

    uint32_t* kind_ = nullptr;
    char* name_ = nullptr;
    GameButton* buttons_[4] = {};
};

// The next kind of " ∧ " (up) or " ∨ ": 0 → 3 → 1 → 0 and 0 → 1 → 3 → 0.
uint32_t NextHoldingKind(uint32_t kind, bool up);
// "城", "寺", "镇", "馆" for kinds 0-3; the empty text otherwise.
const char* HoldingKindSuffix(uint32_t kind);

// Finished missions: officer, mission, target, result and merit per row,
// ten rows. The officers' mission fields are read live: the caller shows
// the window before clearing the missions. Closed by Close (the market
// list's close). The value of the loop is -1.
class MissionReportWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, const uint16_t* officers, const uint16_t* merits);
    int OnLeftButton(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;
    void DrawBody() override;

private:
    const uint16_t* merits_ = nullptr;
};

// The officers just promoted with their new rank, abilities and skills, six
// rows. The value of the loop is -1.
class NewRankWindow : public ListWindow {
public:
    void Open(int x, int y, uint32_t count, const uint16_t* officers);
    void Close() override { ClosePickList(); }
    int OnLeftButton(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;
    void DrawBody() override;
};

// The six goods of a transport, in this order.
enum TransportGood : uint32_t {
    TRANSPORT_SOLDIERS = 0,
    TRANSPORT_WAR_FUNDS = 1,
    TRANSPORT_HORSES = 2,
    TRANSPORT_ARMY_RICE = 3,
    TRANSPORT_GUNS = 4,
    TRANSPORT_CANNONS = 5,
    TRANSPORT_GOODS = 6,
};

struct TransportAmounts {
    uint32_t amounts[TRANSPORT_GOODS] = {};
};

// A holding's stock of a good, and the most a holding may hold of it.
uint32_t TransportStock(uint32_t holding, uint32_t good);
uint32_t TransportCeiling(uint32_t good);
// "最大": every amount the source's stock, at most what the destination
// has room for.
void TransportMaximum(uint32_t source, uint32_t destination, TransportAmounts& amounts);

// The goods of a transport between two holdings. The value of the loop: 0
// "确定", 1-6 a goods button (soldiers to cannons), -1 cancel.
class TransportWindow : public PopupWindow {
public:
    ~TransportWindow() override;
    void Open(int x, int y, uint32_t source, uint32_t destination, TransportAmounts* amounts);
    void Close();
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;

private:
    void Repaint();

    uint32_t source_ = 0;
    uint32_t destination_ = 0;
    TransportAmounts* amounts_ = nullptr;
    GameButton* buttons_[9] = {};
};

extern HoldingNameWindow theHoldingNameWindow;
extern MissionReportWindow theMissionReportWindow;
extern NewRankWindow theNewRankWindow;
extern TransportWindow theTransportWindow;

// The mission report window over the officers and merits at (x, y): open,
// one modal run, closed.
void ShowMissionReports(int x, int y, uint32_t count, const uint16_t* officers, const uint16_t* merits);

// The result of officer o's mission of `kind` at target t as the report
// window shows it, in one buffer that the next call overwrites.
const char* MissionResultText(uint32_t officer, uint32_t kind, uint32_t target);
