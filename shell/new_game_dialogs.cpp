/*
 * Leads the player through starting a new game: scenario, names for scenario 1, character type,
 * then the start date and place. RunNewGame holds the outer loop, and backing out of a later step
 * returns to the scenario choice, while cancelling that choice ends the dialogue. Both windows
 * live on the stack for one modal run and answer through ModalResult. Prompts go to the narration
 * window, which RunNewGame opens first and closes last.
 */
#include "shell/new_game_dialogs.h"

#include <cstring>

#include "shell/cancel_handlers.h"
#include "shell/face_archive.h"
#include "shell/game_buttons.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/name_dialog.h"
#include "shell/picture_store.h"
#include "shell/selection_menu.h"
#include "shell/yes_no_box.h"
#include "world/data_files.h"
#include "world/game_state.h"
#include "world/new_game.h"
#include "world/player_state.h"

namespace {

constexpr uint32_t kChooseScenarioMessage = 63;
constexpr uint32_t kNameMessage = 64;
constexpr uint32_t kConfirmNameMessage = 65;
constexpr uint32_t kTypeMessage = 66;
// Base of a run indexed by the menu row: row 2 asks with message 69.
constexpr uint32_t kTypeConfirmMessage = 67;
// Base of a pair: 74 asks about scenario 0, 75 about scenario 1.
constexpr uint32_t kScenarioConfirmMessage = 74;
constexpr int kScenarioPicture = 682;
constexpr int kTitlePicture = 684;
constexpr int kOutlineInner = 17;
constexpr int kOutlineOuter = 10;
constexpr const char* kCancelLabel = "取\xA1\x40消";
constexpr uint32_t kNameCapacity = 7;  // the name dialog's buffer
constexpr const char* kConfirmLabel = "决\xA1\x40定";

// A common message on a fresh page of the open narration window.
void SayInFrame(uint32_t id) {
    theMessageWindow.Reframe();
    theMessageWindow.SayCommon(id);
}

// Gives 33 and 329. ScenarioAt has the matching areas written out as numbers, so change both
// together.
int ScenarioX(int i) { return 33 + 296 * i; }

// The caller keeps the returned pointer and has to release it with DropButton.
GameButton* AddButton(PopupWindow& window, uint16_t id, int x, int y, int w, const char* label) {
    GameButton* b = ConstructLabelButton(id, x, y, w, 24, label);
    window.AddChild(b);
    return b;
}

// The button leaves the window's children before it is deleted, so the window never holds a
// dangling pointer. A null button is skipped, which suits confirm_, as it may not exist.
void DropButton(PopupWindow& window, GameButton*& b) {
    if (b == nullptr) return;
    window.RemoveChild(b);
    delete b;
    b = nullptr;
}

void Repaint(PopupWindow& window) {
    window.BeginUpdate();
    window.Paint();
    window.EndUpdate();
}

}  // namespace

void ScenarioChooser::Open(platform::WindowHandle host) {
    hovered_ = kNone;
    Create(host, 0, 0, 0, 640, 360, 0);
    // The scenarios end at y 327, so the button at 336 lies outside both click areas.
    cancel_ = AddButton(*this, kCancelButtonId, 288, 336, 64, kCancelLabel);
    Show();
}

void ScenarioChooser::Close() {
    Hide();
    DropButton(*this, cancel_);
}

void ScenarioChooser::DrawBody() {
    DrawSavedScreen();  // the game menu's picture shows around the scenarios
    for (int i = 0; i < 2; ++i) {
        const int x = ScenarioX(i);
        thePictureStore.Draw(kTitlePicture + i, x + 43, 8, 0, *this);
        thePictureStore.Draw(kScenarioPicture + i, x - 1, 80, 0, *this);
        if (i != hovered_) continue;
        // Three nested frames, each one pixel inside the next: two in the inner colour and one in
        // the outer. For scenario 0 their left edges are at 33, 34 and 32.
        DrawRect(x, 81, 278, 246, BOX_OUTLINE, RASTER_COPY, kOutlineInner);
        DrawRect(x + 1, 82, 276, 244, BOX_OUTLINE, RASTER_COPY, kOutlineInner);
        DrawRect(x - 1, 80, 280, 248, BOX_OUTLINE, RASTER_COPY, kOutlineOuter);
    }
}

// The areas cover exactly the outer outline: x - 1 = 32 with width 280 ends at 311, and y 80 with
// height 248 ends at 327. The gap from 312 to 327 belongs to neither scenario.
int ScenarioChooser::ScenarioAt(Point p) {
    if (p.y < 80 || p.y > 327) return kNone;
    if (p.x >= 32 && p.x <= 311) return 0;
    if (p.x >= 328 && p.x <= 607) return 1;
    return kNone;
}

int ScenarioChooser::OnMouseMove(EngineEvent& event) {
    const int taken = PopupWindow::OnMouseMove(event);
    // A move the base class does not take clears the hover. The repaint below runs only on a
    // change, so going from x 100 to 200 draws nothing, while 311 to 312 removes the outline.
    const int now = taken ? ScenarioAt(event.point) : kNone;
    if (now != hovered_) {
        hovered_ = now;
        Repaint(*this);
    }
    return taken;
}

int ScenarioChooser::OnLeftButton(EngineEvent& event) {
    const int taken = PopupWindow::OnLeftButton(event);
    // The scenario comes from the last mouse move, not from the click's own point. Cancel clicks
    // are left to OnEvent.
    if (!taken || event.code == kCancelButtonId || hovered_ == kNone) return taken;
    SayInFrame(kScenarioConfirmMessage + uint32_t(hovered_));
    if (AskYesNo(-3, -3, platform::GetMainWindow()))
        ModalResult = hovered_;
    else
        SayInFrame(kChooseScenarioMessage);
    return taken;
}

void ScenarioChooser::OnEvent(EngineEvent& event) { CloseOnCancelButton(event); }

void NameEntryWindow::Open(int x, int y) {
    // strncpy writes no terminator when a name fills the limit. The last byte is left out of the
    // copy and is zero from the member's initialiser, which ends the string.
    std::strncpy(family_, PlayerStateGetFamilyName(), sizeof(family_) - 1);
    std::strncpy(given_, PlayerStateGetGivenName(), sizeof(given_) - 1);
    Create(platform::GetMainWindow(), 0, x, y, 304, 336, 0);
    familyButton_ = AddButton(*this, kFamilyButton, 56, 264, 32, "姓");
    givenButton_ = AddButton(*this, kGivenButton, 168, 264, 32, "名");
    cancel_ = AddButton(*this, kCancelButtonId, 232, 304, 64, kCancelLabel);
    // With both names already stored, the confirm button is there from the start.
    UpdateConfirmButton();
    Show();
}

void NameEntryWindow::Close() {
    Hide();
    for (GameButton** b : {&familyButton_, &givenButton_, &confirm_, &cancel_}) DropButton(*this, *b);
}

void NameEntryWindow::DrawBody() {
    DrawSavedScreen();  // the game menu's picture shows around the face and the names
    theFaceArchive.DrawLarge(0, 8, 8, *this);
    SetStyle(4, kOutlineInner, kOutlineOuter);
    // Each name starts 8 pixels right of its button: 56 + 32 + 8 = 96 and 168 + 32 + 8 = 208.
    PrintAt(96, 268, family_, int(std::strlen(family_)));
    PrintAt(208, 268, given_, int(std::strlen(given_)));
}

// May be called after every change: the null test prevents a second button, whose creation would
// lose the pointer to the first.
void NameEntryWindow::UpdateConfirmButton() {
    const bool filled = family_[0] != '\0' && given_[0] != '\0';
    if (filled && confirm_ == nullptr) confirm_ = AddButton(*this, kConfirmButton, 152, 304, 64, kConfirmLabel);
    if (!filled) DropButton(*this, confirm_);
}

// The result of the question is not needed: a cancelled AskName zeroes the buffer and an accepted
// name is never empty, so the first byte tells them apart. An accepted name reaches the player
// state here, before the window is confirmed.
void NameEntryWindow::EnterName(bool family) {
    // Both names are asked into 7 bytes; an empty entry keeps the stored name.
    char* name = family ? family_ : given_;
    if (family)
        AskFamilyName(name);
    else
        AskGivenName(name);
    if (name[0] != '\0') {
        if (family)
            PlayerStateSetFamilyName(name);
        else
            PlayerStateSetGivenName(name);
    } else {
        // At most 6 bytes go into a buffer just zeroed for 7, so the name stays terminated.
        std::strncpy(name, family ? PlayerStateGetFamilyName() : PlayerStateGetGivenName(), kNameCapacity - 1);
    }
    UpdateConfirmButton();
    Repaint(*this);
}

void NameEntryWindow::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    switch (event.code) {
    case kFamilyButton:
        EnterName(true);
        break;
    case kGivenButton:
        EnterName(false);
        break;
    case kConfirmButton:
        SayInFrame(kConfirmNameMessage);
        if (AskYesNo(-3, -3, platform::GetMainWindow()))
            ModalResult = 0;
        else
            SayInFrame(kNameMessage);
        break;
    default:
        CloseOnCancelButton(event);
        break;
    }
}

uint32_t RunNameEntry() {
    NameEntryWindow window;
    SayInFrame(kNameMessage);
    window.Open(168, 16);
    const int result = RunModal(platform::GetMainWindow());
    window.Close();
    return result == 0 ? 1 : 0;
}

// Returns 0 only with the scene set to the game menu, which RunNewGame relies on when it simply
// stops. Declining a scenario's question never gets here, as the chooser stays open for that.
uint32_t ChooseScenario() {
    for (;;) {
        ScenarioChooser chooser;
        SayInFrame(kChooseScenarioMessage);
        chooser.Open(platform::GetMainWindow());
        const int result = RunModal(platform::GetMainWindow());
        chooser.Close();
        if (result < 0 || result > 1) {
            GameStateSetScene(SCENE_GAME_MENU);
            return 0;
        }
        // The world is read before names are asked. A failed file ends the new game instead of
        // offering the scenarios again.
        if (const WorldFileResult world = LoadScenarioWorld(uint32_t(result)); !world.ok()) {
            ShowFileErrorNotice(world.file);
            GameStateSetScene(SCENE_GAME_MENU);
            return 0;
        }
        // Cancelling the names goes back to a fresh chooser, and the next choice loads its world
        // again.
        if (result == 1 && !RunNameEntry()) continue;
        return 1;
    }
}

// Declining the confirmation shows the list again; leaving the list returns 0, which sends
// RunNewGame back to the scenarios. A 0 from ApplyCharacterType has the same effect.
uint32_t ChooseCharacterType() {
    for (;;) {
        SayInFrame(kTypeMessage);
        const int row = RunSelectionMenu(-1, -1, int(CharacterTypeCount()), CharacterTypeNames, nullptr, nullptr, 1,
                                         platform::GetMainWindow(), 0, 10);
        if (row < 0) return 0;
        SayInFrame(kTypeConfirmMessage + uint32_t(row));
        if (AskYesNo(-3, -3, platform::GetMainWindow())) return ApplyCharacterType(uint32_t(row));
    }
}

void RunNewGame() {
    theMessageWindow.OpenNarration();
    while (ChooseScenario()) {
        if (ChooseCharacterType()) {
            SetStartDateAndPlace();
            break;
        }
    }
    theMessageWindow.Close();
}
