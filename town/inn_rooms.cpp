// The landlady's rooms and the inn's keeper menu: the nights are asked,
// paid and slept through in the waiting loop.
#include "shell/message_window.h"
#include "shell/number_entry.h"
#include "shell/place_redraw.h"
#include "town/facility_helpers.h"
#include "town/inn.h"
#include "town/lessons.h"
#include "town/place_menu.h"
#include "world/game_state.h"
#include "world/player_state.h"

// Visible to other sources only because inn.h declares it extern; a const at this level is
// otherwise private to its source.
const FacilityDefinition kInn{SCENE_INN, &InnPeople, &InnGreeting, &InnMenu, 3, &InnArrival};

void SceneInn() { RunFacilityScene(kInn); }

namespace {

constexpr uint32_t kNightOnTheFloorCost = 4;  // health

enum : uint32_t {
    kLongStayBlocked = 7,
    kOffer = 8,
    kFloorOffer = 9,
    kFloorDeclined = 10,
    kHowManyNights = 11,
    kConfirmNights = 12,
    kShowsTheRoom = 13,
    kAskAgain = 14,
    kNoStay = 16,
    kFloorTaken = 54,
};

void Say(uint32_t id) { theMessageWindow.Say(id); }

bool Ask() { return AskPlaceYesNo() == 1; }

// The nights agreed, or 0 when the player changed his mind.
uint32_t AskNights(uint32_t purse) {
    for (;;) {
        Say(kHowManyNights);
        // LetInnRoom comes here only with a purse of 2 or more, so the range from 1 night up is
        // not empty.
        const int n =
            AskNumber(-1, -1, "多少天？", "天", 1, int32_t(InnMaxNights(purse)), 0, platform::GetMainWindow());
        if (n < 1) {
            Say(kNoStay);
            return 0;
        }
        theMessageWindow.SetNumberSlot(0, n);
        SetMoneyTextSlot(INN_NIGHT_PRICE * uint32_t(n), 0);
        Say(kConfirmNights);
        // A refusal leads back to the number entry; only an entry below 1 gives up the stay.
        if (Ask()) return uint32_t(n);
        Say(kAskAgain);
    }
}

// The nights pass; the wake-up line unless a siege or another scene broke
// the stay off.
void Sleep(uint32_t nights) {
    // WaitDaysLoop takes no arguments, so the days and the running phase have to be set before it
    // starts.
    GameStateSetWorkDaysLeft(nights);
    GameStateSetWorkPhase(WORK_PHASE_RUNNING);
    if (WaitDaysLoop() != 0) return;
    SayInnWakeUp();
}

}  // namespace

void LetInnRoom() {
    theMessageWindow.OpenDialogue();
    if (GameStateIsLongStayBlocked()) {
        Say(kLongStayBlocked);
        theMessageWindow.Close();
        return;
    }
    Say(kOffer);
    const uint32_t purse = PlayerStateGetMoney();
    // A night costs 2, so a purse of 0 or 1 falls through to the floor: a single night, paid with
    // 4 health instead of money.
    if (purse > 1) {
        const uint32_t nights = AskNights(purse);
        if (nights == 0) {
            theMessageWindow.Close();
            return;
        }
        Say(kShowsTheRoom);
        theMessageWindow.Close();
        // AskNights allowed at most half the purse in nights, so the money cannot go below zero.
        // It is paid in advance, and Sleep returns nothing when the stay is broken off.
        PlayerStateSubMoney(INN_NIGHT_PRICE * nights);
        RedrawFacilityStatusBar();
        Sleep(nights);
        return;
    }
    Say(kFloorOffer);
    if (!Ask()) {
        Say(kFloorDeclined);
        theMessageWindow.Close();
        return;
    }
    Say(kFloorTaken);
    theMessageWindow.Close();
    PlayerStateSubHealth(kNightOnTheFloorCost);
    Sleep(1);
}

FacilityStep InnMenu(uint32_t cell) {
    switch (cell) {
    case 0:
        LetInnRoom();
        break;
    case 1:
        TravellerNews();
        break;
    default:
        if (!InnTownspersonPresent()) return FACILITY_STAY;
        TownspersonTalk();
        break;
    }
    // A stay may have moved the game to another scene, whose picture the inn's frame must not
    // paint over.
    if (GameStateGetScene() != SCENE_INN) return FACILITY_END;
    RedrawFacilityFrame();
    return FACILITY_STAY;
}
