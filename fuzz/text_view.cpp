// The text view's escape-state machine: arbitrary bytes printed into a
// surface. The first input byte picks the printer (low three bits) and the
// draw mode; the next four place the text box, which may reach past the
// surface on any side.
#include <string>

#include "engine/surface.h"
#include "engine/text_view.h"
#include "fuzz/fuzz_support.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

Surface* surface = nullptr;
TextView* view = nullptr;

const FormatArg kArgs[] = {FormatArg(42),
                           FormatArg("\xB5\xDA\x1B"
                                     "C7x"),
                           FormatArg(-1), FormatArg("n")};
const FormatArgs kArgList{kArgs, sizeof kArgs / sizeof kArgs[0]};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    platform::RegisterWindowClass("FuzzText", fuzz::PlainWindowProc);
    platform::WindowHandle window = platform::CreateTopWindow("FuzzText", "text", 0, 0, 640, 480);
    surface = new Surface;
    fuzz::Check(window && surface->Create(window, 320, 200, 1) == 1, "no surface");
    view = new TextView;
    view->AttachToWindow(window, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const int printer = data[0] & 7;
    const int mode = data[0] >> 3 & 3;
    view->SetEscapeState(ESCAPE_PLAIN);
    view->SetStyle(mode, 15, 0);
    const int x = int8_t(data[1]), y = int8_t(data[2]);
    view->SetTextBox(x, y, data[3] * 2, data[4] * 2);
    view->MoveTo(x, y);
    data += 5;
    size -= 5;
    const std::string text(reinterpret_cast<const char*>(data), size);  // ends at its first zero
    if (printer >= 4 && fuzz::HasHugeCount(text)) return 0;
    switch (printer) {
    case 0:
        for (size_t i = 0; i < size; ++i) view->PutChar(data[i]);
        break;
    case 1:
        for (size_t i = 0; i < size; ++i) view->PutCharWrapped(data[i]);
        break;
    case 2:
        view->PrintN(text.c_str(), int(size));
        break;
    case 3:
        view->PrintWrapped(text.c_str());
        break;
    case 4:
        view->PrintfArgs(text.c_str(), kArgList);
        break;
    default:
        view->PrintfAtArgs(x + 3, y + 5, text.c_str(), kArgList);
        break;
    }
    return 0;
}
