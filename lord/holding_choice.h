// The choice of one holding that the lord's commands share: the list mode
// (by province or all castles), a province of the candidates, then the
// castle picker; and the lines the commands say at the player's own castle.
#pragma once

#include <cstdint>
#include <functional>

#include "world/holding.h"

// The mode menu was cancelled.
inline constexpr int32_t kChoiceCancelled = -1;
// The province list was cancelled where the command goes back a step.
inline constexpr int32_t kChoiceBack = -2;

// 0 by province, 1 all castles, -1 cancelled.
int32_t ChooseHoldingListMode();
// The province list over the holdings: the chosen province, or -1.
int32_t PickProvinceOfHoldings(uint32_t count, const uint16_t* holdings);
// The castle picker over the holdings: the chosen holding, or -1.
int32_t PickHoldingFromList(uint32_t count, const uint16_t* holdings);
// The holdings of `list` in the province other than `excluded` (200: none)
// into `output`, ended by 200; their number.
uint32_t FilterHoldingsByProvince(uint32_t province, uint32_t excluded, uint32_t count, const uint16_t* list,
                                  uint16_t* output);

// One holding out of candidates that are rebuilt from the world whenever
// the mode menu comes again.
class HoldingChoice {
public:
    // Fills the list (room for 201 ids) and gives its length.
    using Candidates = std::function<uint32_t(uint16_t* list)>;

    HoldingChoice(uint32_t prompt, Candidates candidates) : prompt_(prompt), candidates_(std::move(candidates)) {}
    // A holding whose lord commands an army is refused: text slot 0 := the
    // label, the message, and the mode menu again.
    HoldingChoice& RefuseArmyLords(const char* label, uint32_t message);
    // Cancelling the province list ends the choice with kChoiceBack.
    HoldingChoice& ProvinceCancelGoesBack();

    // From the prompt and the mode menu: the holding, or kChoiceCancelled /
    // kChoiceBack.
    int32_t Run();
    // Run, unless there is no candidate now: then the line is said and
    // the choice is cancelled.
    int32_t RunUnlessEmpty(uint32_t emptyLine);
    // The castle picker again over the holdings it showed last; cancelling
    // it goes to the mode menu.
    int32_t Resume();
    // How many holdings the castle picker offered when the holding was chosen.
    uint32_t PickedFrom() const { return shownCount_; }

private:
    int32_t Pick();

    uint32_t prompt_;
    Candidates candidates_;
    const char* armyLabel_ = nullptr;
    uint32_t armyMessage_ = 0;
    bool provinceGoesBack_ = false;
    uint16_t all_[HOLDING_COUNT + 1] = {};
    uint16_t shown_[HOLDING_COUNT + 1] = {};
    uint32_t allCount_ = 0;
    uint32_t shownCount_ = 0;
};

// The officer list at (x, y) over the officers: the chosen officer, or
// 255 when cancelled.
uint32_t PickOfficerFromList(int x, int y, uint32_t count, uint16_t* officers);
// A holding's name with its kind.
const char* HoldingLabel(uint32_t h);

// The lines of the lord's commands, said in the dialogue window the lord's
// menu keeps open.
void SayLine(uint32_t id);
// The line, then the yes/no question: true for yes.
bool AskLine(uint32_t id);
// Text slot i := a copy of the text: names come from small rings of
// buffers that the windows between two lines reuse.
void SetSlotText(int i, const char* text);
// The audience's list of the player's retainers read again.
void RefreshRetainers();
// The player's clan.
uint32_t PlayerClan();
