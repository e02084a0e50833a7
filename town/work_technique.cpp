/*
 * Plays the talks of teaching places: greeting, fee quote and the revealing of a technique. They
 * share the one message window, so each function leaves it in a set state: SayMasterGreeting
 * closes it, RevealTechnique leaves it open.
 */
#include "town/work_technique.h"

#include "shell/message_window.h"
#include "shell/sound.h"
#include "town/facility_helpers.h"
#include "town/lesson_days.h"
#include "town/trade_rules.h"
#include "world/game_state.h"
#include "world/person.h"
#include "world/player_state.h"

namespace {

constexpr int kTechniqueEffect = 13;

void SayLine(uint32_t line) {
    if (line != LESSON_LINE_NONE) theMessageWindow.Say(line);
}

}  // namespace

// The narration needs the window closed; it is opened again so that the caller can go on speaking.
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

// The text slot is filled before the quote is spoken. A purse equal to the fee is enough, and
// nothing is deducted here.
bool QuoteLessonFee(uint32_t fee, uint32_t quote, uint32_t poor, uint32_t poorToo) {
    SetMoneyTextSlot(fee, 0);
    SayLine(quote);
    if (PlayerStateGetMoney() >= fee) return true;
    SayLine(poor);
    SayLine(poorToo);
    return false;
}

// technique has to be set whenever atMaster is, as an acquainted master's branch calls it.
void SayMasterGreeting(const MasterGreeting& g) {
    constexpr uint32_t kFriendlyIntimacy = 70;
    MessageWindow& window = theMessageWindow;
    window.SetPersonSlot(0, g.keeper);
    window.OpenDialogue();
    if (!g.atMaster) {
        window.Say(12 + PolitenessLevel());
    } else if (PersonIsAcquainted(g.master)) {
        if (PersonGetIntimacy(g.master) >= kFriendlyIntimacy) {
            window.SetTextSlot(0, ClanHeadFamilyName(0));
            window.Say(9 + RankTier());
        } else {
            window.Say(6 + RankTier());
        }
        g.technique();
    } else {
        window.Say(0);
        if (g.namesOnFirstVisit && PersonGetRank(0) < RANK_DAIMYO) {
            window.SetTextSlot(0, ClanHeadFamilyName(0));
            window.SetTextSlot(1, PersonGetRankName(0));
        }
        window.Say(2);
        window.Say(3 + RankTier());
        // Sends the next visit to the acquainted branch, the only one that runs the technique
        // check.
        PersonSetAcquainted(g.master, 1);
        if (g.firstIntimacy) PersonSetIntimacy(g.master, 1);
    }
    window.Close();
}
