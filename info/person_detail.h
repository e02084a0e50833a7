// The page of one person: name, age, rank and court title; for officers an
// abilities page (clan, home, superior, faction, merit, stipend, the four
// abilities as a diamond, the twelve skills) and a person page with the
// biography. And the person entries that open it over their lists.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

class GameButton;

// The four corners of the ability diamond for domestic, military, diplomacy
// and charm as stored: top, left, right, bottom.
struct AbilityDiamond {
    Point top, left, right, bottom;
};
AbilityDiamond AbilityDiamondOf(uint32_t domestic, uint32_t military, uint32_t diplomacy, uint32_t charm);

// The biography message of a person in section 25.
uint32_t BiographyMessage(uint32_t p);

class PersonDetailWindow : public PopupWindow {
public:
    static constexpr uint32_t kAbilitiesPage = 1;
    static constexpr uint32_t kPersonPage = 0;

    ~PersonDetailWindow() override;
    // 512 × 392 at (x, y), draggable, shown; officers open on their
    // abilities with the two page buttons.
    void Open(int x, int y, uint32_t person);
    void Close() override;
    void OnEvent(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    void DrawBody() override;

    uint32_t GetPerson() const { return person_; }
    uint32_t GetPage() const { return page_; }
    bool HasPageButtons() const { return abilities_ != nullptr; }

private:
    void DrawAbilities(uint32_t p);
    void DrawBiography(uint32_t p);

    uint32_t person_ = 0;
    uint32_t page_ = 0;
    uint32_t title_ = 0;  // the court title shown, or none
    GameButton* person_button_ = nullptr;
    GameButton* abilities_ = nullptr;
    GameButton* cancel_ = nullptr;
};

extern PersonDetailWindow thePersonDetailWindow;

// The detail at (64, 80) for the person, run until closed.
void RunPersonDetail(uint32_t person);

// The player's direct subordinates.
uint32_t IsPlayerSubordinate(uint32_t o);
