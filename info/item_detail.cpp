/*
 * Shows the carried items as a list with a detail window beside it, and lets the player drink
 * medicine from it. ShowCarriedItems owns the loop: a row result changes the detail, while the use
 * button closes both windows, runs UseCarriedItem and opens them again. The id array, its count
 * and the current position must change together, since the list window works on the same array.
 */
#include "info/item_detail.h"

#include "engine/random.h"
#include "info/info_services.h"
#include "info/info_text.h"
#include "info/list_window.h"
#include "info/pick_lists.h"
#include "info/work_lists.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "shell/place_redraw.h"
#include "world/item.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/queries.h"

ItemDetailWindow theItemDetailWindow;

namespace {

constexpr int kWidth = 336;
constexpr int kHeight = 184;
constexpr int kItemPictureBase = 686;
constexpr uint32_t kPlayer = 0;
constexpr uint32_t kNoSpeaker = 0xFFFF;
constexpr uint32_t kNoItems = 502;
constexpr uint32_t kDrinkQuestion = 512;
constexpr uint32_t kNothingHappens = 513;
constexpr uint32_t kHealed = 514;
constexpr uint32_t kStillIll = 515;
constexpr uint32_t kCured = 516;
constexpr uint32_t kAlreadyTreated = 517;
constexpr uint32_t kFullHealth = 200;
constexpr uint32_t kSubContext = 5034;
constexpr uint32_t kMenuSubContext = 5001;
constexpr Point kListAt{8, 144};
constexpr Point kDetailAt{264, 176};

bool IsMedicine(uint32_t item) { return ItemGetClass(item) == kMedicineClass; }

void OpenListAndDetail(uint32_t count, uint16_t* ids, uint32_t at) {
    theCarriedItemsWindow.Open(kListAt.x, kListAt.y, count, ids, IsMedicine(ids[at]) ? 1 : 0);
    theItemDetailWindow.Open(kDetailAt.x, kDetailAt.y, ids[at]);
    theItemDetailWindow.ShowItem(ids[at]);
}

void CloseListAndDetail() {
    ClosePlainWindow(theItemDetailWindow);
    CastlePickerWindowClose(theCarriedItemsWindow);
}

}  // namespace

void ItemDetailWindow::Open(int x, int y, uint32_t item) {
    // Stored before the window is shown, because DrawBody reads it.
    item_ = item;
    Create(platform::GetMainWindow(), 0, x, y, kWidth, kHeight, 1);
    Show();
}

void ItemDetailWindow::Close() { ClosePlainWindow(*this); }

void ItemDetailWindow::ShowItem(uint32_t item) {
    item_ = item;
    RepaintWindow(*this);
}

void ItemDetailWindow::DrawBody() {
    const uint32_t m = item_;
    thePictureStore.Draw(211, 0, 0, 0, *this);
    SetStyle(4, 100, 17);
    PrintText(*this, 80, 28, "分类");
    PrintText(*this, 80, 48, "价值");
    SetStyle(4, 10, 17);
    thePictureStore.Draw(kItemPictureBase + int(ItemGetPicture(m)), 8, 8, 0, *this);
    PrintText(*this, 80, 8, ItemGetShownName(m));
    const char* className = ItemGetClassName(ItemGetClass(m));
    if (!ItemIsAppraised(m)) {
        PrintFormat(*this, 120, 28, "%s（？）", className);
        PrintText(*this, 120, 48, "？");
        PrintText(*this, 8, 80, "详细不明");
        // Stops before the message window is touched, so an item not yet appraised shows no
        // description.
        return;
    }
    PrintFormat(*this, 120, 28, "%s（%s）", className, ItemGetKindName(m));
    PrintFormat(*this, 120, 48, "%2u", unsigned(ItemGetWorth(m)));
    MessageWindow& w = theMessageWindow;
    // This is the detail's opening place (264, 176) plus (8, 80), the spot where the notice for an
    // unappraised item goes.
    w.SetTextBox(272, 256, 320, 96);
    w.MoveTo(272, 256);
    w.SetStyle(4, 10, 17);
    w.Say(2 * m);
}

// Worth 2 gives 5 × 4 + 1 = 21, so a drink adds 21 to 25 with the roll.
uint32_t MedicineHealthBase(uint32_t worth) { return 5 * worth * worth + 1; }

uint32_t UseCarriedItem(uint32_t item) {
    theMessageWindow.SetTextSlot(0, ItemGetName(item));
    if (AskMessage(kNoSpeaker, kDrinkQuestion) == 0) return 0;
    const uint32_t w = ItemGetWorth(item);
    if (PersonIsIll(kPlayer)) {
        PlayerStateAddHealth(MedicineHealthBase(w) + Random(5));
        ShowMessage(kNoSpeaker, kHealed);
        // Worth 3 and up cures outright. Below that a roll of 0 leaves him ill: one value in two
        // for worth 0, one in four for worth 2.
        if (w > 2 || Random(w + 2) != 0) {
            ShowMessage(kNoSpeaker, kCured);
            PersonSetIll(kPlayer, 0);
        } else {
            ShowMessage(kNoSpeaker, kStillIll);
        }
    } else if (PlayerStateGetHealth() < kFullHealth) {
        PlayerStateAddHealth(MedicineHealthBase(w) + Random(5));
        ShowMessage(kNoSpeaker, kHealed);
    } else {
        ShowMessage(kNoSpeaker, kNothingHappens);
    }
    // Set even when nothing happened, so any accepted drink blocks the next one in
    // ShowCarriedItems.
    PersonSetTreated(kPlayer, 1);
    RedrawCurrentScreen();
    return 1;
}

uint32_t RemoveListEntry(uint16_t* ids, uint32_t count, uint32_t at) {
    if (count == 0 || at >= count) return 0;
    // The last step reads ids[count], so the array must have one readable entry past the list;
    // that entry moves down too.
    for (uint32_t i = at; i + 1 <= count; ++i) ids[i] = ids[i + 1];
    const uint32_t left = count - 1;
    // The position stays put, where the following entry now lies, unless the last one went:
    // removing 2 of 3 gives 1. The caller lowers the count itself.
    return left == 0 ? 0 : at < left ? at : left - 1;
}

void ShowCarriedItems() {
    SetHelpSubContext(kSubContext);
    uint16_t* ids = HoldingListArea();
    uint32_t n = ids != nullptr ? ListAllItems(IQ_IN_USE, ids) : 0;
    if (n == 0) {
        ShowMessage(kNoSpeaker, kNoItems);
        SetHelpSubContext(kMenuSubContext);
        return;
    }
    uint32_t a = 0;
    OpenListAndDetail(n, ids, a);
    for (;;) {
        theCarriedItemsWindow.Raise();
        const int r = RunModal(platform::GetMainWindow());
        // Tested before the range check, which would otherwise take the button's id for a row or a
        // cancel.
        if (r == kUseButtonId) {
            CloseListAndDetail();
            if (PersonIsTreated(kPlayer)) {
                ShowMessage(kPlayer, kAlreadyTreated);
            } else if (UseCarriedItem(ids[a]) != 0 && ItemSubCount(ids[a], 1) == 0) {
                // Needs the old count, so n is lowered afterwards.
                a = RemoveListEntry(ids, n, a);
                if (--n == 0) {
                    ShowMessage(kNoSpeaker, kNoItems);
                    break;
                }
            }
            OpenListAndDetail(n, ids, a);
            continue;
        }
        if (r < 0 || uint32_t(r) >= n) {
            CloseListAndDetail();
            break;
        }
        a = uint32_t(r);
        theItemDetailWindow.ShowItem(ids[a]);
        theCarriedItemsWindow.SetUseButton(IsMedicine(ids[a]) ? 1 : 0);
    }
    SetHelpSubContext(kMenuSubContext);
}
