/*
 * Shows the haggling menu and turns the chosen row into a DealChoice; a negative row means the
 * player cancelled.
 */
#include "town/deal_menu.h"

#include "platform/platform.h"
#include "shell/selection_menu.h"

namespace {

constexpr const char* kHaggleMenu[] = {"杀价", "成交"};
constexpr const char* kLastOfferMenu[] = {"成交"};
constexpr int kMenuX = 264;
constexpr int kMenuY = 192;
constexpr int kMenuRows = 10;

}  // namespace

DealChoice AskDealOrPlea(bool lastOffer) {
    const platform::WindowHandle window = platform::GetMainWindow();
    const int row = lastOffer
                        ? RunSelectionMenu(kMenuX, kMenuY, 1, kLastOfferMenu, nullptr, nullptr, 1, window, 0, kMenuRows)
                        : RunSelectionMenu(kMenuX, kMenuY, 2, kHaggleMenu, nullptr, nullptr, 1, window, 0, kMenuRows);
    if (row < 0) return DEAL_CANCELLED;
    // In the one-row menu row 0 accepts, in the two-row menu row 1 does, so only row 0 of the
    // latter is a plea.
    return lastOffer || row == 1 ? DEAL_ACCEPTED : DEAL_PLEA;
}
