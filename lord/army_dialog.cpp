/*
 * Runs the dialog in which an army is given its commanders and goods before it is launched. A
 * click on the dialog puts the button's id into ModalResult, and RunArmyDialog acts on that id: it
 * asks for a quantity, opens the commander list, or confirms or cancels the launch. Choices are
 * not kept in the window but in the council state and through SetArmyGood, and DrawBody reads them
 * back. The loop therefore repaints after each step to show the new values.
 */
#include "lord/army_dialog.h"

#include <new>

#include "engine/format.h"
#include "info/info_text.h"
#include "info/lord_lists.h"
#include "lord/lord_orders.h"
#include "shell/cancel_handlers.h"
#include "shell/game_buttons.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/number_entry.h"
#include "shell/skin_painters.h"
#include "shell/yes_no_box.h"
#include "world/army.h"
#include "world/council_state.h"
#include "world/officer.h"
#include "world/person.h"

ArmyDialog theArmyDialog;

namespace {

constexpr int kX = 144;
constexpr int kY = 48;
constexpr int kWidth = 352;
constexpr int kHeight = 256;
constexpr int kDrawMode = 4;
constexpr int kTextColour = 10;
constexpr int kBackColour = 17;
constexpr int kButtonHeight = 24;
constexpr uint16_t kAccentedStyle = 1;
constexpr int kLastPlace = -2;
constexpr uint32_t kCommanders = 4;

struct ButtonPlace {
    uint16_t id;
    int x, y, width;
    const char* label;
};
// In creation order.
constexpr ButtonPlace kButtonPlaces[ArmyDialog::kButtons] = {
    {kArmyCommandersButton, 16, 28, 68, "指挥武将"},
    {102, 16, 92, 64, "士兵数"},
    {104, 16, 124, 64, "军费"},
    {106, 16, 156, 64, "军马"},
    {103, 192, 92, 64, "军粮"},
    {105, 192, 124, 64, "洋枪"},
    {107, 192, 156, 64, "大炮"},
    {kArmyConfirmButton, 160, 200, 64, "确定"},
    {uint16_t(kCancelButtonId), 240, 200, 64, "取消"},
};

constexpr Point kCommanderNames[kCommanders] = {{96, 34}, {224, 34}, {96, 58}, {224, 58}};
// Indexed by good, as is kPrompts, and not in the order of the button table. Good 1 belongs to
// button 103, so its value at (272, 98) stands beside that button at (192, 92).
constexpr Point kGoodValues[ARMY_GOOD_COUNT] = {{96, 98}, {272, 98}, {96, 128}, {272, 128}, {96, 160}, {272, 160}};

// A good's number prompt: nothing to take while the home holds no more than
// the minimum; a zero answer (message `zero`, 0 for none) is asked again.
struct QuantityPrompt {
    // Message ids: nothing to take, the question, the reply to a cancelled entry, and the check on
    // a zero answer.
    uint16_t nothing, ask, cancelled, zero;
    const char* title;
    const char* unit;
    // The range offered for the answer; the stock at home lowers the upper end when it is smaller
    // than most.
    uint32_t minimum, most;
};
constexpr QuantityPrompt kPrompts[ARMY_GOOD_COUNT] = {
    {229, 167, 169, 0, "多少人？", "人", ARMY_LEAST_TROOPS, 60000},
    {230, 170, 172, 0, "多少石？", "石", ARMY_LEAST_RICE, 60000},
    {231, 174, 176, 177, "多少贯？", "贯", 0, 60000},
    {232, 178, 180, 181, "多少支？", "支", 0, 60000},
    {233, 182, 184, 185, "多少匹？", "匹", 0, 60000},
    {234, 186, 188, 189, "多少门？", "门", 0, 5},
};
// Rice below a fifth of the troops is asked about once more.
constexpr uint32_t kShortRiceMessage = 173;

void Say(uint32_t id) { theMessageWindow.Say(id); }

}  // namespace

ArmyDialog::~ArmyDialog() {
    for (GameButton*& b : buttons_) DeleteChild(*this, b);
}

int ArmyDialog::Open() {
    // Reopening first deletes the old buttons, whose pointers would otherwise be overwritten
    // below.
    Close();
    Create(platform::GetMainWindow(), 0, kX, kY, kWidth, kHeight, 1);
    for (int i = 0; i < kButtons; ++i) {
        const ButtonPlace& p = kButtonPlaces[i];
        const bool cancel = p.id == kCancelButtonId;
        buttons_[i] = new (std::nothrow)
            TextBarButton(p.id, p.x, p.y, p.width, kButtonHeight, p.label, cancel ? kAccentedStyle : 0);
        // A button that could not be allocated is left out and the dialog opens without it.
        if (buttons_[i] != nullptr) AddChild(buttons_[i]);
    }
    Show();
    return 1;
}

void ArmyDialog::Close() {
    for (GameButton*& b : buttons_) DeleteChild(*this, b);
    Hide();
}

void ArmyDialog::Repaint() {
    BeginUpdate();
    Paint();
    EndUpdate();
}

void ArmyDialog::DrawBody() {
    DrawPanel(*this, 0, 0, kWidth, kHeight);
    SetStyle(kDrawMode, kTextColour, kBackColour);
    // Stops at the four name places even if the count were higher. An invalid id leaves its place
    // blank.
    for (uint32_t i = 0; i < kCommanders && i < CouncilCommanderCount; ++i)
        if (OfficerIdValid(Council.commanders[i]))
            PrintText(*this, kCommanderNames[i].x, kCommanderNames[i].y, PersonGetFullName(Council.commanders[i]));
    for (uint32_t g = 0; g < ARMY_GOOD_COUNT; ++g) {
        char value[16];
        FormatText(value, "%5d", ArmyGoodInArmy(g));
        PrintText(*this, kGoodValues[g].x, kGoodValues[g].y, value);
    }
}

void ArmyDialog::OnEvent(EngineEvent& event) {
    // Button codes pass through unchanged, so a new button needs a branch in RunArmyDialog.
    if (event.type == EVENT_LEFT_BUTTON) ModalResult = int32_t(event.code);
}

int ArmyDialog::OnRightButton(EngineEvent& event) { return RightClickCancels(*this, event); }

// Sets one good from the player's answer. Cancelling the entry leaves the amount set before, while
// answering no to a check asks for the number again.
void AskArmyQuantity(uint32_t button) {
    if (button < kArmyFirstGoodButton || button >= kArmyFirstGoodButton + ARMY_GOOD_COUNT) return;
    const uint32_t good = button - kArmyFirstGoodButton;
    const QuantityPrompt& q = kPrompts[good];
    theMessageWindow.OpenDialogue();
    const uint32_t home = ArmyGoodAtHome(good);
    // Past this test the home holds more than the minimum, so there is something to choose from.
    if (home <= q.minimum) {
        Say(q.nothing);
        return;
    }
    // With 9 cannon at home the limit is 5, with 3 it is 3.
    const uint32_t most = home < q.most ? home : q.most;
    for (;;) {
        Say(q.ask);
        const int n = AskNumber(kLastPlace, kLastPlace, q.title, q.unit, int32_t(q.minimum), int32_t(most), 0,
                                platform::GetMainWindow());
        if (n < 0) {
            Say(q.cancelled);
            return;
        }
        const uint32_t amount = uint32_t(n);
        // Compares with the troops set so far, so it matters which is entered first. The division
        // rounds down: for 5003 troops, 1000 rice passes and 999 is questioned.
        if (good == ARMY_GOOD_RICE && amount < ArmyGetTroops(0) / 5) {
            Say(kShortRiceMessage);
            if (!AskYesAtPointer()) continue;
        }
        if (amount == 0 && q.zero != 0) {
            Say(q.zero);
            if (!AskYesAtPointer()) continue;
        }
        SetArmyGood(good, amount);
        return;
    }
}

// Returns 0 when the player wants to leave the army dialog and 1 to go on with it. The arrays run
// in parallel: marks[i] belongs to the officer idle[i].
uint32_t PickCommanders() {
    static uint16_t idle[COUNCIL_HOLDINGS];
    static uint8_t marks[COUNCIL_HOLDINGS];
    const uint32_t p = IdleAttendees(idle);
    theMessageWindow.OpenDialogue();
    // Nobody is chosen and nobody can be. Yes to the first question goes on without commanders; no
    // and then yes leaves the dialog; no to both also goes on.
    if (CouncilCommanderCount == 0 && p == 0) {
        Say(162);
        if (!AskYesAtPointer()) {
            Say(163);
            if (AskYesAtPointer()) {
                theMessageWindow.Close();
                return 0;
            }
        }
        CouncilCommanderCount = 0;
        return 1;
    }
    for (;;) {
        Say(164);
        // Each round starts unmarked, so neither a rejected choice nor the present commanders
        // appear marked.
        for (uint8_t& m : marks) m = 0;
        theCommanderPickWindow.Open(16, 80, p, marks, idle);
        const int result = RunModal(platform::GetMainWindow());
        theCommanderPickWindow.Close();
        // Backing out of the list keeps the commanders chosen earlier.
        if (result < 0) return 1;
        uint32_t marked = 0;
        for (uint32_t i = 0; i < p; ++i) marked += marks[i] != 0 ? 1 : 0;
        // Asks again before anything is stored; more than four marks would write beyond the four
        // commander places used here.
        if (marked > kCommanders) continue;
        if (marked == 0) {
            Say(165);
            if (!AskYesAtPointer()) continue;
        }
        // Packs the marked officers to the front in list order. Marks 0, 1, 0, 1 store idle[1] and
        // idle[3], set the count to 2 and empty places 2 and 3. With no marks the earlier
        // commanders are all cleared.
        uint32_t n = 0;
        for (uint32_t i = 0; i < p; ++i)
            if (marks[i] != 0) Council.commanders[n++] = idle[i];
        CouncilCommanderCount = n;
        for (uint32_t i = n; i < kCommanders; ++i) Council.commanders[i] = COUNCIL_NO_OFFICER;
        return 1;
    }
}

// Returns 1 to launch the army and 0 when the player gives up. Launch is set just before leaving
// through the confirm button, so the other ways out return 0.
uint32_t RunArmyDialog() {
    theMessageWindow.Close();
    theArmyDialog.Open();
    uint32_t launch = 0;
    for (bool done = false; !done;) {
        // Clears what the last step left in the message window and shows its new values before the
        // main prompt returns.
        theMessageWindow.Close();
        theArmyDialog.Repaint();
        theMessageWindow.OpenNarration();
        Say(190);
        const int id = RunModal(platform::GetMainWindow());
        if (id >= kArmyFirstGoodButton && id < kArmyFirstGoodButton + int(ARMY_GOOD_COUNT)) {
            AskArmyQuantity(uint32_t(id));
        } else if (id == kArmyCommandersButton) {
            done = PickCommanders() == 0;
        } else if (id == kArmyConfirmButton) {
            // Goes ahead without a question if there are commanders, or if no idle attendee is
            // left who could be one. Otherwise the player must accept going without, and a no
            // leads straight to the commander list.
            if (CouncilCommanderCount != 0 || IdleAttendees(nullptr) == 0) {
                launch = 1;
                done = true;
                continue;
            }
            theMessageWindow.OpenDialogue();
            Say(165);
            if (AskYesAtPointer()) {
                launch = 1;
                done = true;
            } else {
                done = PickCommanders() == 0;
            }
        } else if (id < 0 || id == int(kCancelButtonId)) {
            theMessageWindow.OpenDialogue();
            Say(191);
            done = AskYesAtPointer();
        }
    }
    theMessageWindow.Close();
    theArmyDialog.Close();
    return launch;
}
