/*
 * Leads the player from a prompt to one holding, and provides the speech helpers that go with it.
 * HoldingChoice::Run fills all_ from the candidates callback, narrows it into shown_ by province
 * or copies it whole, and lets Pick offer shown_ in the castle picker. Both lists end with
 * HOLDING_COUNT behind their last id. Lines and text slots go through the shared theMessageWindow,
 * so a slot must be set before the line that uses it is said.
 */
#include "lord/holding_choice.h"

#include <cstdio>

#include "info/lord_lists.h"
#include "lord/castle_scene.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/selection_menu.h"
#include "shell/yes_no_box.h"
#include "town/castle_picker.h"
#include "world/officer.h"
#include "world/person.h"

namespace {

constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kMenuRows = 10;

}  // namespace

int32_t ChooseHoldingListMode() {
    static const char* const kModes[] = {
        "国"
        "\xA1\x40"
        "别",
        "所有的城",
    };
    const int row =
        RunSelectionMenu(kMenuX, kMenuY, 2, kModes, nullptr, nullptr, 1, platform::GetMainWindow(), 0, kMenuRows);
    // The menu row is itself the mode, so the order of kModes must stay in step with the test in
    // Run.
    return row < 0 ? -1 : row;
}

int32_t PickProvinceOfHoldings(uint32_t count, const uint16_t* holdings) {
    theProvinceListWindow.Open(kMenuX, kMenuY, count, holdings);
    const int32_t p = RunModal(platform::GetMainWindow());
    theProvinceListWindow.Close();
    return p;
}

int32_t PickHoldingFromList(uint32_t count, const uint16_t* holdings) { return CastlePicker(count, holdings); }

// The output needs room for count + 1 ids because of the end mark. If holdings 3, 7 and 9 lie in
// provinces 1, 2 and 1, asking for province 1 without 9 writes 3 and the mark, and returns 1.
uint32_t FilterHoldingsByProvince(uint32_t province, uint32_t excluded, uint32_t count, const uint16_t* list,
                                  uint16_t* output) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (list[i] != excluded && HoldingGetProvince(list[i]) == province) output[n++] = list[i];
    output[n] = uint16_t(HOLDING_COUNT);
    return n;
}

// Only the pointer is kept, so the label must stay valid for as long as the choice can run; a null
// label turns the refusal off.
HoldingChoice& HoldingChoice::RefuseArmyLords(const char* label, uint32_t message) {
    armyLabel_ = label;
    armyMessage_ = message;
    return *this;
}

HoldingChoice& HoldingChoice::ProvinceCancelGoesBack() {
    provinceGoesBack_ = true;
    return *this;
}

int32_t HoldingChoice::Run() {
    for (;;) {
        // Each return to the mode menu asks for the candidates again. They may number at most
        // HOLDING_COUNT, since the end mark takes one more entry.
        allCount_ = candidates_(all_);
        all_[allCount_] = uint16_t(HOLDING_COUNT);
        SayLine(prompt_);
        const int32_t mode = ChooseHoldingListMode();
        if (mode < 0) return kChoiceCancelled;
        if (mode == 0) {
            const int32_t p = PickProvinceOfHoldings(allCount_, all_);
            if (p < 0) {
                if (provinceGoesBack_) return kChoiceBack;
                continue;
            }
            // HOLDING_NO_NEIGHBOUR matches no real holding, so nothing is excluded here.
            shownCount_ = FilterHoldingsByProvince(uint32_t(p), HOLDING_NO_NEIGHBOUR, allCount_, all_, shown_);
        } else {
            // The bound is inclusive so that the end mark is copied too.
            for (uint32_t i = 0; i <= allCount_; ++i) shown_[i] = all_[i];
            shownCount_ = allCount_;
        }
        const int32_t h = Pick();
        if (h >= 0) return h;
    }
}

int32_t HoldingChoice::RunUnlessEmpty(uint32_t emptyLine) {
    // The callback runs here and again inside Run, so it has to bear being called twice in a row.
    if (candidates_(all_) == 0) {
        SayLine(emptyLine);
        return kChoiceCancelled;
    }
    return Run();
}

int32_t HoldingChoice::Resume() {
    // shown_ is not rebuilt here, so this needs an earlier Run that reached the picker.
    const int32_t h = Pick();
    return h >= 0 ? h : Run();
}

// A refusal and a cancelled picker both give -1, so callers handle them alike, by returning to the
// mode menu.
int32_t HoldingChoice::Pick() {
    const int32_t h = PickHoldingFromList(shownCount_, shown_);
    if (h < 0) return -1;
    const uint32_t lord = HoldingGetLord(uint32_t(h));
    if (armyLabel_ != nullptr && PersonIdValid(lord) && PersonIsInArmy(lord)) {
        SetSlotText(0, armyLabel_);
        SayLine(armyMessage_);
        return -1;
    }
    return h;
}

uint32_t PickOfficerFromList(int x, int y, uint32_t count, uint16_t* officers) {
    theOfficerListWindow.Open(x, y, count, officers);
    const int32_t k = RunModal(platform::GetMainWindow());
    theOfficerListWindow.ClosePickList();
    // The loop gives a row index, which is turned into an officer id only when it lies inside the
    // list.
    return k >= 0 && uint32_t(k) < count ? officers[k] : PERSON_NONE;
}

const char* HoldingLabel(uint32_t h) { return HoldingGetNameWithKind(h, 1); }

void SayLine(uint32_t id) {
    theMessageWindow.OpenDialogue();
    theMessageWindow.Say(id);
}

bool AskLine(uint32_t id) {
    SayLine(id);
    return AskYesAtPointer();
}

void SetSlotText(int i, const char* text) {
    // The buffers are static because the window is handed a pointer that has to outlive this call.
    // Each slot keeps at most 63 bytes, and null becomes an empty text.
    static char slots[kMessageSlotCount][64];
    if (i < 0 || i >= kMessageSlotCount) return;
    std::snprintf(slots[i], sizeof slots[i], "%s", text != nullptr ? text : "");
    theMessageWindow.SetTextSlot(i, slots[i]);
}

void RefreshRetainers() { theAudience.retainerCount = OfficerListPlayerSubordinates(theAudience.retainers); }

uint32_t PlayerClan() { return OfficerGetClan(0); }
