// The presenter that draws the battle on the screen: the graphics block and
// the battle window, the sprite list and the status panel, the palettes and
// the opening, the speech, the battle menus and the unit roster, the result,
// summary, merit, status and formation windows and the system menu; the
// animations are its base's (battle/battle_animations.h).
#pragma once

#include <memory>
#include <string>

#include "battle/battle_animations.h"
#include "battle/battle_result_window.h"
#include "battle/unit_formation_screen.h"

// The presenter for a real screen. Its private members serve the calls that span several steps;
// the other methods act at once and keep nothing. The instance must outlive its use by the battle,
// since InstallBattleScreen hands over its address.
class ScreenPresenter : public BattleAnimatingPresenter {
public:
    // False when the block cannot be had; on success its bytes are all 0, also when it existed
    // before.
    bool AllocGraphics() override;
    void LoadGraphics() override;
    void ReloadMapGraphics() override;
    // Sprites and tooltip are cleared with it, so they have to be built again after the next
    // AllocGraphics.
    void FreeGraphics() override;

    void OpenScreenWindow() override;
    void CloseScreenWindow() override;
    void CopyScreenSave(uint32_t direction) override;
    void RestoreScreen() override;
    void SetNightPalette(uint32_t night) override;
    void ShowStagePalette() override;
    void Opening() override;
    void ZoomSpeakerToMessage(uint32_t unit) override;

    void BuildScene() override;
    void RebuildScene() override;
    void RepaintScene() override;
    void RefreshPanel() override;
    void SetPanelLayout(uint32_t layout, uint32_t redraw) override;
    void RefreshUnitSprites(uint32_t unit) override;
    void ShowUnitSprites(uint32_t unit, uint32_t showUnit, uint32_t showBanner) override;
    void ShowPlate(uint32_t show, uint32_t n) override;

    // The text is copied, so the caller may free it afterwards. A slot beyond the last is ignored.
    void SetTextSlot(uint32_t slot, const char* text) override;
    void SetNumberSlot(uint32_t slot, int32_t value) override;
    void SetPersonSlot(uint32_t slot, uint32_t person) override;
    void SpeakerOpen(uint32_t person, uint32_t markUnit) override;
    void SpeakerSay(uint32_t message) override;
    void SpeakerSayAs(uint32_t person, uint32_t message) override;
    void SpeakerClose() override;
    void NarrationOpen() override;
    void NarrationSay(uint32_t message) override;
    void NarrationClose() override;
    bool NarrationIsOpen() override;
    void WaitPage() override;
    void ShowMessage(uint32_t speaker, uint32_t message) override;

    // Here and in the other prompts fallback goes unused, because a player is there to answer.
    int AskYesNo(int fallback) override;
    // Either coordinate may be BATTLE_AT_POINTER, which stands for the mouse position at the time
    // of the call.
    int PopupMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed, uint32_t lastIsCancel,
                  int fallback) override;
    int PickUnit(uint32_t count, const uint32_t* units, uint32_t columns, uint32_t cancellable, int fallback) override;
    void InspectBattlefield() override;
    int SelectionMenu(int x, int y, uint32_t count, const char* const* labels, int fallback) override;
    int AskNumber(const char* title, const char* unit, int32_t minimum, int32_t maximum, int32_t start,
                  int fallback) override;
    // Open, Run and Close belong together in this order; Run without an open screen returns at
    // once.
    void OrganizeOpen(uint32_t side, uint32_t editable) override;
    void OrganizeRun() override;
    void OrganizeClose() override;
    // chosen receives BATTLE_SIDE_UNITS entries whatever count is.
    void ChooseSortie(uint32_t count, const uint32_t* candidates, uint32_t* chosen) override;

    // Must come before the other Result calls, which do nothing without a window.
    void ResultOpen(uint32_t kind, uint32_t balance, uint32_t a, uint32_t b) override;
    void ResultAnimateBalance(uint32_t target) override;
    void ResultRun() override;
    void ResultClose() override;
    void ShowCommanderStatus(uint32_t unit) override;
    void ShowArmySummary(uint32_t view) override;
    void DefeatScreen() override;
    void FadePause(uint32_t frames) override;
    // 1 when a left press asks for the menu, 0 after a right press or when the blink has run its
    // time.
    int BlinkTurn(uint32_t unit, int fallback) override;
    void ShowMeritList(uint32_t count, const uint32_t* officers, const uint32_t* merits) override;
    void ShowFormationInfo(uint32_t formation) override;
    void HideFormationInfo() override;
    void ShowCommanderPanel(uint32_t officer) override;
    void HideCommanderPanel() override;
    void ShowSortieBackdrop() override;

    uint32_t PollSystemKeys() override;

private:
    // Null except between ResultOpen and ResultClose.
    std::unique_ptr<BattleResultWindow> result_;
    // One string for each slot of the message window, which is given pointers into them: change a
    // string only through SetTextSlot, which passes the new pointer on.
    std::string textSlots_[5];
    // Null except between OrganizeOpen and OrganizeClose.
    std::unique_ptr<UnitFormationScreen> formation_;
};

extern ScreenPresenter theScreenPresenter;

// Makes the screen presenter the battle's and the battle screen the place's
// redraw.
void InstallBattleScreen();
