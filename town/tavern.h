// Scene 3, the tavern: the hostess pours sake, sells bottles to take away
// and keeps the dice table; a soldier of the garrison sells what he knows of
// the castle for drinks; a drunk passes on gossip of the clan, the town and
// the country, and the drunk woman hints at the story.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"
#include "town/tavern_rules.h"

class GameButton;

void SceneTavern();

// The rules of the dice game, two pages of thirteen lines.
class DiceRulesWindow : public PopupWindow {
public:
    void Show() override;
    void Hide() override;
    void DrawBody() override;
    void OnEvent(EngineEvent& event) override;
    uint32_t Page() const { return page_; }

private:
    uint32_t page_ = 0;
    GameButton* turn_ = nullptr;
    GameButton* close_ = nullptr;
};
extern DiceRulesWindow theDiceRulesWindow;
// Closes the message window and shows the rules until closed.
void ShowDiceRules();
