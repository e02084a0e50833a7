// The presenter of a battle with no screen: every operation is one line of
// a transcript, and every choice takes the next scripted answer, else the
// fallback its caller passes (the rule's default or the AI's pick). Tests
// and the soak read the transcript.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "battle/battle_presenter.h"

class HeadlessPresenter : public BattlePresenter {
public:
    // Answers for the next choices, in order.
    void Script(std::initializer_list<int> answers) { answers_.insert(answers_.end(), answers); }
    void ClearScript() {
        answers_.clear();
        clicks_.clear();
    }
    const std::vector<std::string>& Transcript() const { return lines_; }
    void ClearTranscript() { lines_.clear(); }
    // Lines that start with prefix.
    uint32_t Count(const std::string& prefix) const;
    // The system keys answer a quit at the next poll.
    void QuitAtNextPoll() { quit_ = true; }

    void LoadGraphics() override;
    void FreeGraphics() override;
    void OpenScreenWindow() override;
    void CloseScreenWindow() override;
    void CopyScreenSave(uint32_t direction) override;
    void RestoreScreen() override;
    void SetNightPalette(uint32_t night) override;
    void ShowStagePalette() override;
    void Opening() override;
    void ReloadMapGraphics() override;
    void ZoomSpeakerToMessage(uint32_t unit) override;
    void BuildScene() override;
    void RebuildScene() override;
    void RefreshPanel() override;
    void RefreshUnitSprites(uint32_t unit) override;
    void ShowUnitSprites(uint32_t unit, uint32_t showUnit, uint32_t showBanner) override;
    void ShowPlate(uint32_t show, uint32_t n) override;

    void PlaySceneMusic() override;
    void PlayMusic(uint32_t music) override;
    void StopMusic() override;
    void PlayEffect(uint32_t effect) override;
    void StopSoundEffects() override;

    // One transcript line per animation: "anim", its name and its arguments.
    void Animated(const BattleAnimTrace& trace) override;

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
    bool NarrationIsOpen() override { return narration_; }
    void WaitPage() override;
    void ShowMessage(uint32_t speaker, uint32_t message) override;

    int AskYesNo(int fallback) override;
    int PopupMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed, uint32_t lastIsCancel,
                  int fallback) override;
    int SelectionMenu(int x, int y, uint32_t count, const char* const* labels, int fallback) override;
    int PickUnit(uint32_t count, const uint32_t* units, uint32_t columns, uint32_t cancellable, int fallback) override;
    void ChooseSortie(uint32_t count, const uint32_t* candidates, uint32_t* chosen) override;
    // The formation screen's clicks, in order: its commands (an inspect
    // click: 1, then the panel). Its menus and questions answer from the
    // script. With no click left it confirms; a refused confirmation then
    // ends the run as it stands.
    void ScriptFormation(std::initializer_list<int> clicks) { clicks_.insert(clicks_.end(), clicks); }

    void OrganizeOpen(uint32_t side, uint32_t editable) override;
    void OrganizeRun() override;
    void OrganizeClose() override;
    int AskNumber(const char* title, const char* unit, int32_t minimum, int32_t maximum, int32_t start,
                  int fallback) override;
    void InspectBattlefield() override;

    void ResultOpen(uint32_t kind, uint32_t balance, uint32_t a, uint32_t b) override;
    void ResultAnimateBalance(uint32_t target) override;
    void ResultRun() override;
    void ResultClose() override;
    void ShowArmySummary(uint32_t view) override;
    void ShowMeritList(uint32_t count, const uint32_t* officers, const uint32_t* merits) override;
    void ShowCommanderStatus(uint32_t unit) override;
    void ShowFormationInfo(uint32_t formation) override;
    void HideFormationInfo() override;
    void ShowCommanderPanel(uint32_t officer) override;
    void HideCommanderPanel() override;
    void ShowSortieBackdrop() override;
    void DefeatScreen() override;
    void FadePause(uint32_t frames) override;

    uint32_t PollSystemKeys() override;
    int BlinkTurn(uint32_t unit, int fallback) override;
    void EventsRan(uint32_t trigger) override;

    // Appends one line of the transcript.
    void Log(const std::string& line) { lines_.push_back(line); }

private:
    // The next scripted answer, else fallback; logged after the choice's line.
    int Answer(const std::string& what, int fallback);

    std::deque<int> answers_;
    std::deque<int> clicks_;
    std::vector<std::string> lines_;
    bool quit_ = false;
    bool narration_ = false;
    uint32_t organizeSide_ = 0, organizeEditable_ = 0;
};
