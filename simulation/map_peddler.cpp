/*
 * Plays the rare meeting with a peddler: MapPeddlerEncounter tests party, purse and luck,
 * PeddlerPickItem draws the ware, and a chain of messages leads to a sale or a refusal. While the
 * price is asked, UnappraisedItemWindow shows the item with its class and worth still in doubt.
 * Money and item change hands only after the last yes.
 */
#include "simulation/map_peddler.h"

#include <cstdio>
#include <cstring>

#include "engine/random.h"
#include "platform/platform.h"
#include "shell/message_window.h"
#include "shell/picture_store.h"
#include "simulation/map_machine.h"
#include "world/army.h"
#include "world/item.h"
#include "world/player_state.h"
#include "world/queries.h"

UnappraisedItemWindow theUnappraisedItemWindow;

namespace {

constexpr uint32_t kPeddler = 274;
constexpr uint32_t kLeastMoney = 1000;
constexpr uint16_t kWindowId = 0x0E11;
constexpr int kWidth = 224, kHeight = 80;
constexpr int kBackground = 212, kFirstItemPicture = 686;
constexpr uint8_t kText = 10, kCaption = 100;

uint32_t WareScore(uint32_t i) {
    // 0 shuts an item out, so the + 1 keeps an eligible item that draws 0 in the running.
    if (ItemGetOwner(i) != 255 || ItemGetCount(i) != 0 || ItemGetClass(i) > 3 || ItemIsAppraised(i)) return 0;
    return Random(100) + 1;
}

}  // namespace

void UnappraisedItemWindow::Open(uint32_t item) {
    item_ = item;
    Create(platform::GetMainWindow(), kWindowId, 16, 144, kWidth, kHeight, 0);
    Show();
}

void UnappraisedItemWindow::DrawBody() {
    thePictureStore.Draw(kBackground, 0, 0, 0, *this);
    thePictureStore.Draw(int(kFirstItemPicture + ItemGetPicture(item_)), 8, 8, 0, *this);
    SetStyle(4, kText, kText);
    PrintAt(80, 8, "未鉴定品", int(std::strlen("未鉴定品")));
    SetStyle(4, kCaption, kCaption);
    PrintAt(80, 28, "分类", int(std::strlen("分类")));
    PrintAt(80, 48, "价值", int(std::strlen("价值")));
    SetStyle(4, kText, kText);
    char kind[48];
    std::snprintf(kind, sizeof kind, "%s（？）", ItemGetClassName(ItemGetClass(item_)));
    PrintAt(120, 28, kind, int(std::strlen(kind)));
    PrintAt(120, 48, "？", int(std::strlen("？")));
}

uint32_t PeddlerPickItem() {
    QueryItems(QUERY_PICK_HIGHEST, 255, WareScore, nullptr);
    return QueryPicks.items.highest < ITEM_COUNT ? QueryPicks.items.highest : ITEM_NONE;
}

void MapPeddlerEncounter() {
    // The purse test also covers the price: with b at 49, the top of a draw below 50, it is 10 *
    // 49 + 500 = 990.
    if (ArmyHasTroops(0) || PlayerStateGetMoney() < kLeastMoney) return;
    if (Random(100) != 0) return;
    const uint32_t item = PeddlerPickItem();
    if (item == ITEM_NONE) return;
    ShowMessage(kPeddler, 100);
    if (AskMessage(kPeddler, 101)) {
        // A first yes goes straight to the offer; a first no gets a second question, and only a
        // second no ends the meeting.
        ShowMessage(kPeddler, 102);
    } else if (!AskMessage(kPeddler, 103)) {
        ShowMessage(kPeddler, 104);
        return;
    }
    const uint32_t b = Random(50);
    theUnappraisedItemWindow.Open(item);
    // With b = 20 the slots read 140 and 70, and the sale below takes 700, ten times the second
    // number.
    theMessageWindow.SetNumberSlot(0, int32_t(2 * b + 100));
    theMessageWindow.SetNumberSlot(1, int32_t(b + 50));
    theMessageWindow.SetTextSlot(0, ItemGetClassName(ItemGetClass(item)));
    const int yes = AskMessage(kPeddler, 105);
    theUnappraisedItemWindow.Hide();
    if (!yes) {
        ShowMessage(kPeddler, 107);
        return;
    }
    ShowMessage(kPeddler, 106);
    PlayerStateSubMoney(10 * b + 500);
    // The raised count alone keeps the item out of later draws, since WareScore wants a count of
    // 0.
    ItemAddCount(item, 1);
    if (ItemGetWorth(item) > 4) ItemSetOwner(item, 0);
}
