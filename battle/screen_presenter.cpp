/*
 * Turns the battle's presenter calls into work on the screen, largely by forwarding them to free
 * functions and global windows. It keeps little state of its own: the formation and result
 * windows, which live from their Open call to their Close call, and copies of the texts whose
 * pointers go to the message window. AllocGraphics wipes the graphics block even when it already
 * exists, so it belongs before any loading. The prompts leave the caller's fallback answer unused
 * and return what the player chose.
 */
#include "battle/screen_presenter.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "battle/army_summary_window.h"
#include "battle/battle_graphics.h"
#include "battle/battle_menus.h"
#include "battle/battle_panel.h"
#include "battle/battle_prepare.h"
#include "battle/battle_screen_window.h"
#include "battle/battle_speaker.h"
#include "battle/battle_sprites.h"
#include "battle/battle_system_menu.h"
#include "battle/battle_transitions.h"
#include "battle/commander_panel.h"
#include "battle/commander_status_window.h"
#include "battle/formation_info_window.h"
#include "battle/merit_list_window.h"
#include "battle/sortie_choice_window.h"
#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/input.h"
#include "engine/palette.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/number_entry.h"
#include "shell/popup_window.h"
#include "shell/screen_window.h"
#include "shell/selection_menu.h"
#include "shell/yes_no_box.h"

ScreenPresenter theScreenPresenter;

bool ScreenPresenter::AllocGraphics() {
    // A block that is still there is reused rather than allocated twice. False means that there is
    // no block at all, and nothing has been wiped.
    if (theBattleGraphics.Data() == nullptr) {
        theBattleGraphics.Alloc(battle_block::kBytes);
        if (theBattleGraphics.Data() == nullptr) return false;
    }
    std::memset(theBattleGraphics.Data(), 0, theBattleGraphics.Size());
    return true;
}

void ScreenPresenter::LoadGraphics() { BattleLoadGraphics(); }
void ScreenPresenter::ReloadMapGraphics() { BattleReloadMapGraphics(); }

void ScreenPresenter::FreeGraphics() {
    // Nothing may point into the block once it is gone.
    BattleSpriteClearAll();
    BattleForgetTooltip();
    theBattleGraphics.Free();
}

void ScreenPresenter::OpenScreenWindow() { theBattleScreenWindow.Open(); }
void ScreenPresenter::CloseScreenWindow() { theBattleScreenWindow.Close(); }
void ScreenPresenter::CopyScreenSave(uint32_t direction) { BattleCopyScreenSave(direction); }
void ScreenPresenter::RestoreScreen() { BattleCopyScreenSave(0); }
void ScreenPresenter::SetNightPalette(uint32_t night) { BattleSetNightPalette(night); }
void ScreenPresenter::ShowStagePalette() { BattleShowStagePalette(); }
void ScreenPresenter::Opening() { BattleOpening(); }
void ScreenPresenter::ZoomSpeakerToMessage(uint32_t unit) { BattleZoomSpeakerToMessage(unit); }

void ScreenPresenter::BuildScene() { BattleBuildScene(); }
void ScreenPresenter::RebuildScene() { BattleRebuildScene(); }
void ScreenPresenter::RepaintScene() { BattleRepaintScene(); }
void ScreenPresenter::RefreshPanel() { BattleRefreshPanel(); }
void ScreenPresenter::SetPanelLayout(uint32_t layout, uint32_t redraw) { BattleSetPanelLayout(layout, redraw); }
void ScreenPresenter::RefreshUnitSprites(uint32_t unit) { BattleRefreshUnitSprites(unit); }

void ScreenPresenter::ShowUnitSprites(uint32_t unit, uint32_t showUnit, uint32_t showBanner) {
    // Changes the shown bit alone and leaves the other bits of kind as they are; an id without a
    // sprite is passed over.
    auto show = [](int16_t id, uint32_t on) {
        if (BattleSprite* s = BattleSpriteGet(id))
            s->kind = uint16_t(on ? s->kind | SPRITE_SHOWN : s->kind & ~SPRITE_SHOWN);
    };
    show(int16_t(SPRITE_ID_UNIT + unit), showUnit);
    show(int16_t(SPRITE_ID_BANNER + unit), showBanner);
    // The flags draw nothing by themselves. A caller that wants the change seen at once repaints
    // the scene afterwards, as BlinkTurn does.
    BattleMarkSceneDirty();
}

void ScreenPresenter::ShowPlate(uint32_t show, uint32_t n) { BattleShowPlate(show, n); }

void ScreenPresenter::SetTextSlot(uint32_t slot, const char* text) {
    // Ties the array's size in the header to the message window's slot count: changing one without
    // the other stops the build.
    static_assert(std::extent_v<decltype(textSlots_)> == kMessageSlotCount);
    if (slot >= kMessageSlotCount) return;
    // Null must not reach the string assignment below, which needs a real C string. The window is
    // told of the null and the old copy simply stays behind.
    if (text == nullptr) {
        theMessageWindow.SetTextSlot(int(slot), nullptr);
        return;
    }
    // The copy is made before the pointer is handed on, so the caller's text may be a temporary.
    // The pointer stays good until this slot is set again.
    textSlots_[slot] = text;
    theMessageWindow.SetTextSlot(int(slot), textSlots_[slot].c_str());
}
void ScreenPresenter::SetNumberSlot(uint32_t slot, int32_t value) { theMessageWindow.SetNumberSlot(int(slot), value); }
void ScreenPresenter::SetPersonSlot(uint32_t slot, uint32_t person) {
    theMessageWindow.SetPersonSlot(int(slot), person);
}
void ScreenPresenter::SpeakerOpen(uint32_t person, uint32_t markUnit) { theBattleSpeaker.Open(person, markUnit); }
void ScreenPresenter::SpeakerSay(uint32_t message) { theBattleSpeaker.Say(message); }
void ScreenPresenter::SpeakerSayAs(uint32_t person, uint32_t message) { theBattleSpeaker.SayAs(person, message); }
void ScreenPresenter::SpeakerClose() { theBattleSpeaker.Close(); }
void ScreenPresenter::NarrationOpen() { BattleNarrationOpen(); }
void ScreenPresenter::NarrationSay(uint32_t message) { BattleSay(message); }
void ScreenPresenter::NarrationClose() { BattleNarrationClose(); }
bool ScreenPresenter::NarrationIsOpen() { return BattleNarrationIsOpen(); }
void ScreenPresenter::WaitPage() { theMessageWindow.WaitPage(); }
// The leading :: picks the free function; without it the member would call itself without end. The
// same holds for the other forwards to a function of their own name.
void ScreenPresenter::ShowMessage(uint32_t speaker, uint32_t message) { ::ShowMessage(speaker, message); }

int ScreenPresenter::AskYesNo(int) { return ::AskYesNo(-3, -3, platform::GetMainWindow()); }

int ScreenPresenter::PopupMenu(int x, int y, uint32_t count, const char* const* labels, uint32_t framed,
                               uint32_t lastIsCancel, int) {
    const platform::WindowHandle host = platform::GetMainWindow();
    const Point pointer = PointerInHost(host);
    // Each coordinate is tested by itself, so a menu can have a fixed x and still open at the
    // pointer's height.
    if (x == BATTLE_AT_POINTER) x = pointer.x;
    if (y == BATTLE_AT_POINTER) y = pointer.y;
    return BattlePopupMenu(x, y, count, labels, framed, lastIsCancel, host);
}

int ScreenPresenter::PickUnit(uint32_t count, const uint32_t* units, uint32_t columns, uint32_t cancellable, int) {
    return PickBattleUnit(count, units, columns, cancellable);
}

void ScreenPresenter::InspectBattlefield() { ::InspectBattlefield(); }

int ScreenPresenter::SelectionMenu(int x, int y, uint32_t count, const char* const* labels, int) {
    return RunSelectionMenu(x, y, int(count), labels, nullptr, nullptr, 1, platform::GetMainWindow(), 0,
                            int(count) + 1);
}

int ScreenPresenter::AskNumber(const char* title, const char* unit, int32_t minimum, int32_t maximum, int32_t start,
                               int) {
    return ::AskNumber(-2, -2, title, unit, minimum, maximum, start, platform::GetMainWindow());
}

void ScreenPresenter::OrganizeOpen(uint32_t side, uint32_t editable) {
    // An earlier screen that was never closed is destroyed by this assignment, before the new one
    // is opened.
    formation_ = std::make_unique<UnitFormationScreen>();
    formation_->Open(side, editable);
}

void ScreenPresenter::OrganizeRun() {
    if (formation_) formation_->Run();
}

void ScreenPresenter::OrganizeClose() { formation_.reset(); }

void ScreenPresenter::ResultOpen(uint32_t kind, uint32_t balance, uint32_t a, uint32_t b) {
    result_ = std::make_unique<BattleResultWindow>();
    result_->Open(kind, balance, a, b);
}

void ScreenPresenter::ResultAnimateBalance(uint32_t target) {
    if (result_) result_->AnimateBalance(target);
}

void ScreenPresenter::ResultRun() {
    if (result_) result_->Run();
}

void ScreenPresenter::ResultClose() {
    // The window is closed while the object still exists and destroyed after that. From then on
    // ResultRun and ResultAnimateBalance do nothing until the next ResultOpen.
    if (result_) result_->Close();
    result_.reset();
}

void ScreenPresenter::ShowCommanderStatus(uint32_t unit) { ::ShowCommanderStatus(unit); }
void ScreenPresenter::ShowArmySummary(uint32_t view) { ::ShowArmySummary(view); }
void ScreenPresenter::ShowMeritList(uint32_t count, const uint32_t* officers, const uint32_t* merits) {
    ::ShowMeritList(count, officers, merits);
}
void ScreenPresenter::ShowFormationInfo(uint32_t formation) { ::ShowFormationInfo(formation); }
void ScreenPresenter::HideFormationInfo() { ::HideFormationInfo(); }
void ScreenPresenter::ShowCommanderPanel(uint32_t officer) { ::ShowCommanderPanel(officer); }
void ScreenPresenter::HideCommanderPanel() { ::HideCommanderPanel(); }
void ScreenPresenter::ShowSortieBackdrop() { ::ShowSortieBackdrop(); }

void ScreenPresenter::ChooseSortie(uint32_t count, const uint32_t* candidates, uint32_t* chosen) {
    SortieChoiceWindow window;
    window.Open(count, candidates);
    RunModal(platform::GetMainWindow());
    window.Close();
    // The choice comes back through theSideMuster, not through the window. All BATTLE_SIDE_UNITS
    // entries are copied, however small count is, so chosen must have room for them.
    std::copy(theSideMuster.sortie, theSideMuster.sortie + BATTLE_SIDE_UNITS, chosen);
}

// The menu runs only when its keys are pressed; otherwise the answer is 0 at once, which suits a
// call made again and again.
uint32_t ScreenPresenter::PollSystemKeys() { return BattleSystemKeysPressed() ? BattleSystemMenu() : 0; }

void ScreenPresenter::DefeatScreen() {
    const platform::WindowHandle window = platform::GetMainWindow();
    // The screen is blackened between the fades, so the player does not see the picture being
    // wiped.
    PaletteFadeOut(window);
    theScreenWindow.DrawRect(0, 0, 640, 480, 0, 0, 0);
    PaletteFadeIn(window);
}

void ScreenPresenter::FadePause(uint32_t frames) {
    const platform::WindowHandle window = platform::GetMainWindow();
    PaletteFadeOut(window);
    // The wait lies between the two fades, so frames counts the dark time alone and the whole
    // pause lasts longer.
    WaitFrames(int(frames));
    PaletteFadeIn(window);
}

// Blinks the unit and its banner for up to 8 phases of 6 frames, 48 in all, while a plate counts
// from 0 to 3, two phases to a number. A left press ends it with 1, a right press or the end of
// the time with 0.
int ScreenPresenter::BlinkTurn(uint32_t unit, int) {
    HostWindow* host = theApplication.GetHostWindow(platform::GetMainWindow());
    auto left = [host] { return host != nullptr && host->IsLeftDown() != 0; };
    auto right = [host] {
        return host != nullptr && host->Mouse().RightDown(host->GetWindow(), host->GetWidth(), host->GetHeight()) != 0;
    };
    auto shown = [](int16_t id) {
        const BattleSprite* s = BattleSpriteGet(id);
        return s != nullptr && (s->kind & SPRITE_SHOWN) != 0 ? 1u : 0u;
    };
    // The blink can stop in either phase, so the visibility found here is put back at the end; a
    // banner that was hidden before must not stay on the map.
    const uint32_t unitShown = shown(int16_t(SPRITE_ID_UNIT + unit)),
                   bannerShown = shown(int16_t(SPRITE_ID_BANNER + unit));
    // A button held since the turn began counts only once released.
    bool waitRelease = left() || right();
    bool menu = false, ended = false;
    for (uint32_t i = 0; i < 8 && !ended; ++i) {
        BattleShowPlate(1, i / 2);
        // Even phases hide both sprites and odd ones show them.
        ShowUnitSprites(unit, i % 2, i % 2);
        BattleRepaintScene();
        for (int frame = 0; frame < 6 && !ended; ++frame) {
            WaitFrames(1);
            const bool l = left(), r = right();
            if (waitRelease) {
                // Both buttons must be up in the same frame before a press counts, else the click
                // that began the turn would also end it.
                waitRelease = l || r;
            } else if (l || r) {
                // When both buttons go down together the left one wins.
                menu = l;
                ended = true;
            }
        }
    }
    BattleShowPlate(0, 0);
    ShowUnitSprites(unit, unitShown, bannerShown);
    BattleRepaintScene();
    // A left press while the right button stays held still asks for the menu.
    while (!menu && right()) {
        // The loop also keeps the function from returning while the right button is down, even
        // when the time has run out, so the same press is not read again by whatever polls next.
        menu = left();
        if (!menu) WaitFrames(1);
    }
    return menu ? 1 : 0;
}

void InstallBattleScreen() { BattleSetPresenter(&theScreenPresenter); }
