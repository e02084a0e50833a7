// The sortie choice: when the player commands a besieged castle he picks the
// four generals who sally out with him. The window lists the castle's
// candidates beside a panel naming the commander and the chosen; a click on
// a candidate shows his sheet and asks whether to take him along or leave
// him. The sortie list is theSideMuster.sortie, the player in slot 0.
#pragma once

#include <cstdint>
#include <functional>

#include "battle/commander_panel.h"
#include "shell/popup_window.h"

class ScrollBar;
class TextBarButton;

// 1 when the officer is in one of the five sortie slots.
uint32_t SortieIsChosen(uint32_t officer);
// Moves the valid ids to the front in order, fills the rest with 255 and
// returns how many there are.
uint32_t CompactSortieList();
// Leaves a chosen officer behind, or takes an unchosen one into the first
// empty slot (nothing when none is); then compacts.
void ToggleSortie(uint32_t officer);

// The list as a choice starts: the player alone.
void StartSortieList();

// The answer to a click on a candidate: his sheet, then the player's own
// row refused (52), a chosen officer left behind (54), a sixth refused (55)
// or an officer taken along (53), each question with yes/no. Nothing for an
// invalid id. Through the battle's presenter.
void SortieAnswerRow(uint32_t officer);
// "确定": the question (51); true on yes, else the prompt (50) again.
bool SortieConfirm();
// The choice without a window: each pick is a candidate's index, any other
// value the "确定" button, until it is confirmed.
void ChooseSortieByPicks(uint32_t count, const uint32_t* list, const std::function<int()>& pick);

// The sortie window: five rows of 20 pixels from y 32, x 8 to 231; a scroll
// bar with more than five candidates. Open, RunModal, Close; the caller then
// reads the sortie list.
class SortieChoiceWindow : public PopupWindow {
public:
    static constexpr uint16_t kOkId = 512;
    static constexpr uint16_t kRowClick = 768;
    static constexpr uint32_t kRows = 5;

    ~SortieChoiceWindow() override;

    void Open(uint32_t count, const uint32_t* list);
    void Close() override;
    void Hide() override;
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    int OnMouseMove(EngineEvent& event) override;
    int OnLeftButton(EngineEvent& event) override;

    uint32_t Top() const { return top_; }
    uint32_t Highlighted() const { return highlighted_; }
    const ScrollBar* GetScrollBar() const { return scrollBar_; }
    const PlainPanel& SidePanel() const { return sidePanel_; }

private:
    // Rows that show an entry: min(5, count).
    uint32_t ShownRows() const;
    // The row under a window point, or kRows.
    uint32_t RowAt(Point p) const;
    void Follow(Point p);
    void Repaint();
    void DrawSidePanel();

    uint32_t count_ = 0;
    const uint32_t* list_ = nullptr;
    uint32_t top_ = 0;
    uint32_t highlighted_ = 0;
    PlainPanel sidePanel_;
    int width_ = 0, height_ = 0;
    TextBarButton* okButton_ = nullptr;
    ScrollBar* scrollBar_ = nullptr;
};

// The full-screen picture behind the player's sortie choice, with its
// palette.
void ShowSortieBackdrop();
