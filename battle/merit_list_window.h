// The merit list of a battle's generals: each one's name and merit.
#pragma once

#include <cstdint>

#include "battle/battle_closable_window.h"

class MeritListWindow : public BattleClosableWindow {
public:
    // The arrays are not copied: they must outlive the showing.
    void Open(uint32_t count, const uint32_t* officers, const uint32_t* merits);
    void DrawBody() override;

private:
    uint32_t count_ = 0;
    const uint32_t* officers_ = nullptr;
    const uint32_t* merits_ = nullptr;
};

// The list, run until closed; a row of an invalid officer stays blank.
void ShowMeritList(uint32_t count, const uint32_t* officers, const uint32_t* merits);
