// The message file reader and the markup walker: the input is MESSAGE.DAT.
// Its directory and common section are read, every place section of both
// scenarios is loaded, and the first messages of each are expanded (the
// walk that printing takes, without its waits).
#include "engine/application.h"
#include "fuzz/fuzz_support.h"
#include "shell/message_window.h"
#include "shell/work_buffers.h"
#include "world/game_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    platform::RegisterWindowClass("FuzzMessages", fuzz::PlainWindowProc);
    platform::WindowHandle window = platform::CreateTopWindow("FuzzMessages", "fuzz", 0, 0, 640, 480);
    static int instance = 0;
    fuzz::Check(window != nullptr && theApplication.Init(&instance, window, 640, 480, nullptr, nullptr) == 1,
                "no window");
    fuzz::Check(MessageSectionBuffer.Alloc(65540) == 1 && CommonMessageBuffer.Alloc(40000) == 1, "no buffers");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Check(fuzz::WriteFile("MESSAGE.DAT", data, size), "cannot write MESSAGE.DAT");
    theMessageWindow.Init();
    theMessageWindow.SetTextSlot(0, "slot");
    char out[256];
    for (uint32_t mode = 0; mode < 2; ++mode) {
        GameStateSetMode(mode);
        for (uint32_t kind = 0; kind < 50; ++kind) {
            GameStateSetChapter(kind % 7);
            theMessageWindow.LoadSection(kind);
            for (uint32_t id = 0; id < 40; ++id) theMessageWindow.ExpandMessage(out, sizeof out, id);
        }
    }
    uint8_t text[kMessageBytes];
    for (uint32_t id = 0; id < 40; ++id) {
        theMessageWindow.FindCommonMessage(id, text);
        theMessageWindow.Expand(out, 7, reinterpret_cast<const char*>(text), false);
    }
    return 0;
}
