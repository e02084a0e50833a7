#include "town/work_technique.h"

#include "shell/message_window.h"
#include "shell/sound.h"
#include "town/facility_helpers.h"
#include "town/lesson_days.h"
#include "world/game_state.h"
#include "world/player_state.h"

namespace {

constexpr int kTechniqueEffect = 13;

void SayLine(uint32_t line) {
    if (line != LESSON_LINE_NONE) theMessageWindow.Say(line);
}

}  // namespace

void RevealTechnique(uint32_t first, uint32_t second, uint32_t narration, uint32_t storyValue) {
    theMessageWindow.Say(first);
    theMessageWindow.Say(second);
    theMessageWindow.Close();
    RevealTechniqueNarration(narration, storyValue);
    theMessageWindow.OpenDialogue();
}

void RevealTechniqueNarration(uint32_t narration, uint32_t storyValue) {
    PlayEffect(kTechniqueEffect);
    ShowMessage(kNarrationSpeaker, narration);
    GameStateSetStoryValue(storyValue, 1);
}

bool QuoteLessonFee(uint32_t fee, uint32_t quote, uint32_t poor, uint32_t poorToo) {
    SetMoneyTextSlot(fee, 0);
    SayLine(quote);
    if (PlayerStateGetMoney() >= fee) return true;
    SayLine(poor);
    SayLine(poorToo);
    return false;
}
