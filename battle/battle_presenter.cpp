#include "battle/battle_presenter.h"

#include "platform/platform.h"
#include "shell/sound.h"

namespace {

BattlePresenter gQuiet;
BattlePresenter* gCurrent = &gQuiet;

}  // namespace

void BattlePresenter::PlaySceneMusic() { ::PlaySceneMusic(); }
void BattlePresenter::PlayMusic(uint32_t music) { ::PlayCdTrack(music, 1); }
void BattlePresenter::StopMusic() { ::StopCdTrack(); }
void BattlePresenter::PlayEffect(uint32_t effect) { ::PlayEffect(int(effect)); }
void BattlePresenter::StopSoundEffects() { ::StopSoundEffects(); }
uint32_t BattlePresenter::Ticks() { return platform::GetTickCount(); }

BattlePresenter& BattleGetPresenter() { return *gCurrent; }

BattlePresenter* BattleSetPresenter(BattlePresenter* presenter) {
    BattlePresenter* previous = gCurrent == &gQuiet ? nullptr : gCurrent;
    gCurrent = presenter != nullptr ? presenter : &gQuiet;
    return previous;
}

void BattlePresentSpeech(uint32_t person, uint32_t message, uint32_t markUnit) {
    BattlePresenter& p = BattleGetPresenter();
    p.SpeakerOpen(person, markUnit);
    p.SpeakerSay(message);
    p.SpeakerClose();
}

void BattlePresentNarration(uint32_t message) {
    BattlePresenter& p = BattleGetPresenter();
    p.NarrationOpen();
    p.NarrationSay(message);
    p.NarrationClose();
}
