// Items for the town's tests: records written byte by byte, on the
// information windows' fixture (message window, pictures, the text log).
#pragma once

#include <cstring>

#include "tests/info/info_fixture.h"
#include "town/items.h"
#include "world/item.h"
#include "world/player_state.h"

class ItemTest : public InfoTest {
protected:
    void TearDown() override {
        theItemListWindow.Close();
        theItemInfoWindow.Close();
        SetPriceWarning(false);
        InfoTest::TearDown();
    }

    // An item of a class and worth at a base price, appraised or not.
    static void MakeItem(uint32_t i, const char* name, uint32_t itemClass, uint32_t worth, uint32_t price,
                         bool appraised = true, uint32_t picture = 0) {
        uint8_t* r = ItemRecord(i);
        r[ITEM_OFF_OWNER] = 255;
        r[ITEM_OFF_PICTURE] = uint8_t(picture);
        r[ITEM_OFF_BITS] = uint8_t((itemClass << 5) | (worth & ITEM_MASK_WORTH));
        r[ITEM_OFF_COUNT] = 1;
        std::memset(r + ITEM_OFF_NAME, 0, ITEM_NAME_SIZE);
        std::memcpy(r + ITEM_OFF_NAME, name, std::min<size_t>(std::strlen(name), ITEM_NAME_SIZE - 1));
        r[ITEM_OFF_PRICE] = uint8_t(price & 0xFF);
        r[ITEM_OFF_PRICE + 1] = uint8_t(price >> 8);
        ItemSetAppraised(i, appraised ? 1 : 0);
    }
};
