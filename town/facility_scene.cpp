/*
 * Runs a visit to a castle-town facility from set-up to the scene that follows. RunFacilityScene
 * resets the stay flag, fills the present-person slots, runs the opening events and opens the
 * frame, then hands over to a loop that turns each modal result into a face click or a frame
 * button. Events, menus and the facility's callbacks may move the game to another scene, so the
 * loop compares the scene with the facility's own after them and returns on a difference. At the
 * end the handler switches to the town only if the scene is unchanged and the stay flag is still
 * zero.
 */
#include "town/facility_scene.h"

#include "engine/random.h"
#include "platform/platform.h"
#include "shell/command_menus.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/sound.h"
#include "simulation/events.h"
#include "town/facility_helpers.h"
#include "town/scene_frame.h"
#include "town/status_bar.h"
#include "world/game_state.h"
#include "world/person.h"

namespace {

constexpr uint32_t kTownScene = 21;
constexpr uint32_t kNoPerson = 0xFFFF;
constexpr uint32_t kFaceCells = 9;
constexpr uint32_t kKeeperSpeaker = 0;

uint32_t stayFlag = 0;

// One of two persons, even odds.
uint32_t EitherOf(uint32_t a, uint32_t b) { return Random(2) == 0 ? a : b; }

// The end of a visit that a greeting or keeper menu asked for; true when
// the loop must return.
bool EndsVisit(FacilityStep step) {
    // The leave events run here, before the callers compare scenes, so a scene chosen by these
    // events is still in place when the handler decides what follows.
    if (step == FACILITY_END_AFTER_LEAVING) RunEvents(TRIGGER_SCENE_LEFT);
    return step != FACILITY_STAY;
}

void RunFacilityLoop(const FacilityDefinition& facility) {
    const uint32_t scene = facility.scene;
    // The result flags are kept because both the arrival callback and the greeting test need them.
    const uint32_t entered = RunEvents(TRIGGER_SCENE_ENTERED);
    if (GameStateGetScene() != scene) return;
    PaintSceneFrame();
    if (facility.arrival != nullptr && (EndsVisit(facility.arrival(entered)) || GameStateGetScene() != scene)) return;
    // A scene the entry ran has received the player: no greeting after it.
    if (!GameStateIsGreetingOff() && (entered & EVENT_RESULT_MESSAGE) == 0) {
        const FacilityStep step = facility.greeting != nullptr ? facility.greeting() : SayPoliteGreeting();
        if (EndsVisit(step) || GameStateGetScene() != scene) return;
    }
    for (;;) {
        const int32_t c = RunModal(platform::GetMainWindow());
        if (c >= 0 && uint32_t(c) < kFaceCells) {
            theSceneFrame.HideNameLabel();
            // The clicked cell is turned into a person first, so the command events run with that
            // choice already set.
            SetEventChoice(GameStateFindPresentPerson(uint32_t(c)));
            const uint32_t f = RunEvents(TRIGGER_COMMAND_CHOSEN);
            if (GameStateGetScene() != scene) return;
            PaintSceneFrame();
            // Cells from servedCells on still get their command events, but no keeper menu or
            // keeper line follows.
            if (uint32_t(c) >= facility.servedCells) continue;
            if (GameStateIsKeeperMenuOff() || facility.keeperMenu == nullptr) {
                // A message already shown by the events takes the place of the keeper's line.
                if ((f & EVENT_RESULT_MESSAGE) == 0) ShowMessage(kKeeperSpeaker, FacilityKeeperOffLine(scene));
                continue;
            }
            if (EndsVisit(facility.keeperMenu(uint32_t(c))) || GameStateGetScene() != scene) return;
            continue;
        }
        uint32_t value = 0;
        switch (RunFrameButton(c, &value)) {
        case FRAME_ENDED_BY_MENU:
            // The value is nonzero in this case, so the handler will not switch to the town. The
            // leave cell does not touch the flag.
            SetSceneStayFlag(value);
            return;
        case FRAME_LEFT:
            return;
        case FRAME_GOES_ON:
            break;
        }
    }
}

}  // namespace

// Writes the value only for the two menus and the leave cell; the information menus and unknown
// codes leave it alone, so the caller should pass in a defined value. A menu result of 0 keeps the
// visit going.
FrameButtonStep RunFrameButton(int32_t c, uint32_t* value) {
    switch (c) {
    case FRAME_SYSTEM_BUTTON:
    case -1:
        *value = c == -1 ? RunGeneralMenu() : RunSystemMenu();
        return *value != 0 ? FRAME_ENDED_BY_MENU : FRAME_GOES_ON;
    case FRAME_WORLD_INFO_BUTTON:
        RunWorldInfoMenu();
        return FRAME_GOES_ON;
    case FRAME_PEOPLE_INFO_BUTTON:
        RunPeopleInfoMenu();
        return FRAME_GOES_ON;
    case FRAME_CASTLE_INFO_BUTTON:
        RunCastleInfoMenu();
        return FRAME_GOES_ON;
    case FRAME_LEAVE_CELL:
        *value = RunEvents(TRIGGER_SCENE_LEFT);
        return FRAME_LEFT;
    default:
        return FRAME_GOES_ON;
    }
}

void AddFacilityPeople(uint32_t scene) {
    const uint32_t town = GameStateGetCurrentTown();
    const uint32_t host = GameStateGetHost();
    switch (scene) {
    case 1:
        GameStateAddPresentPerson(251);
        break;
    case 2:
        GameStateAddPresentPerson(252);
        break;
    case 3:
        GameStateAddPresentPerson(253);
        GameStateAddPresentPerson(268);
        GameStateAddPresentPerson(EitherOf(270, 271));
        break;
    case 4:
        GameStateAddPresentPerson(254);
        GameStateAddPresentPerson(269);
        GameStateAddPresentPerson(EitherOf(257, 258));
        break;
    case 5:
        // Without a valid host, 255 or 256 stands in here, while scene 6 adds nobody in that case.
        GameStateAddPresentPerson(PersonIdValid(host) ? host : EitherOf(255, 256));
        break;
    case 6:
        if (PersonIdValid(host)) GameStateAddPresentPerson(host);
        break;
    case 7:
        GameStateAddPresentPerson(town == 128 ? 247 : town == 185 ? 248 : 259);
        break;
    case 8:
        GameStateAddPresentPerson(260);
        break;
    case 9:
        GameStateAddPresentPerson(236);
        break;
    case 10:
        GameStateAddPresentPerson(261);
        break;
    case 11:
        GameStateAddPresentPerson(town == 107 ? 245 : 262);
        break;
    case 12:
        GameStateAddPresentPerson(town == 87 ? 246 : 263);
        break;
    case 13:
        GameStateAddPresentPerson(244);
        break;
    case 14:
        GameStateAddPresentPerson(264);
        break;
    case 15:
        GameStateAddPresentPerson(265);
        break;
    case 16:
        GameStateAddPresentPerson(237);
        break;
    case 17:
        GameStateAddPresentPerson(266);
        break;
    case SCENE_OWN_RESIDENCE_FACILITY:
        // At player rank 1 this table leaves the residence empty.
        if (PersonGetRank(0) != 1) GameStateAddPresentPerson(230);
        break;
    default:
        break;
    }
}

void RunFacilityScene(const FacilityDefinition& facility) {
    const uint32_t scene = facility.scene;
    SetHelpContext(FacilityHelpContext(scene));
    SetSceneStayFlag(0);
    GameStateSetPlace(scene);
    // The slots are emptied before either branch adds people, so the lists of two places do not
    // mix.
    GameStateClearPresentSlots();
    if (facility.addPeople != nullptr)
        facility.addPeople();
    else
        AddFacilityPeople(scene);
    // Runs once the people are in place and before any sound starts, since its flags can hold back
    // the ambience and the music separately.
    const uint32_t r = RunEvents(TRIGGER_SCREEN_OPENED);
    if ((r & EVENT_RESULT_AMBIENCE) == 0) PlaySceneAmbience();
    if ((r & EVENT_RESULT_MUSIC) == 0) PlaySceneMusic();
    theMessageWindow.LoadSection(scene);
    theSceneFrame.Open();
    RunFacilityLoop(facility);
    StopAllEffects();
    theSceneFrame.Close();
    if (GameStateGetScene() != scene || SceneStayFlag() != 0) return;
    GameStateSetScene(kTownScene);
}

uint32_t SceneStayFlag() { return stayFlag; }
void SetSceneStayFlag(uint32_t value) { stayFlag = value; }

FacilityStep SayPoliteGreeting() {
    ShowMessage(kKeeperSpeaker, PolitenessLevel());
    return FACILITY_STAY;
}

FacilityStep NoGreeting() { return FACILITY_STAY; }

void RedrawFacilityStatusBar() {
    if (theSceneFrame.IsOpen()) DrawStatusBar(theSceneFrame, GameStateGetCurrentTown());
}
