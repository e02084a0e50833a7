/*
 * Wraps the shared selection menu and yes/no box with the position and row count that facility
 * scenes use.
 */
#include "town/place_menu.h"

#include "platform/platform.h"
#include "shell/message_transcript.h"
#include "shell/selection_menu.h"
#include "shell/yes_no_box.h"

namespace {

constexpr int kMenuX = 16;
constexpr int kMenuY = 128;
constexpr int kVisibleRows = 10;
constexpr int kAtPointer = -3;

}  // namespace

int RunPlaceMenu(const char* const* rows, int count) {
    const int row =
        RunSelectionMenu(kMenuX, kMenuY, count, rows, nullptr, nullptr, 1, platform::GetMainWindow(), 0, kVisibleRows);
    // Any result outside the rows counts as cancelled: with 2 rows, a result of 2 becomes -1.
    return row >= 0 && row < count ? row : -1;
}

int AskPlaceYesNo() {
    const int yes = AskYesNo(kAtPointer, kAtPointer, platform::GetMainWindow());
    // Without a transcript entry the answer is returned but not noted.
    if (MessageTranscriptEntry* entry = LatestMessageTranscriptEntry()) entry->answers.push_back(yes);
    return yes;
}
