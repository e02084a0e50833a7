/*
 * Runs nested input loops, each ending when a handler writes ModalResult or sets the cancel flag,
 * or when the application exits. RunModalLoop saves the outer level's pair, clears it for its own
 * use and dispatches events, then copies its result before PopModalState overwrites it. Push and
 * pop must stay paired, since all levels share theModalState.
 */
#include "shell/modal_loop.h"

#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/input.h"
#include "shell/dialog_script.h"

ModalState theModalState;
int32_t ModalResult = -1;

void InitModalState() {
    theModalState = ModalState{};
    ModalResult = -1;
}

void PushModalState() {
    ModalState& s = theModalState;
    if (s.depth >= kModalStackDepth) {
        ++s.unsaved;
        return;
    }
    s.savedCancel[s.depth] = s.cancel;
    s.savedResult[s.depth] = ModalResult;
    ++s.depth;
}

void PopModalState() {
    ModalState& s = theModalState;
    // Levels end in reverse order, so those past the tenth end first: with twelve open, two pops
    // lower unsaved before depth leaves 10.
    if (s.unsaved > 0) {
        --s.unsaved;
        return;
    }
    if (s.depth <= 0) return;
    --s.depth;
    s.cancel = s.savedCancel[s.depth];
    ModalResult = s.savedResult[s.depth];
}

namespace {

// Waits until Enter and Esc are up, throwing away the keys queued meanwhile,
// so that a held key that closed a dialog does not repeat into the screen
// below.
void DropHeldKeys(HostWindow* host) {
    for (int vk : {platform::VK_RETURN, platform::VK_ESCAPE}) {
        while ((platform::GetAsyncKeyState(vk) & 0x8000) != 0 && !theApplication.IsExiting()) {
            // The 16 ms limit gets the key state polled again even when no message arrives.
            if (theApplication.PumpMessage() == 0 && (platform::GetAsyncKeyState(vk) & 0x8000) != 0)
                platform::WaitMessageUntil(platform::GetTickCount() + 16);
            host->FlushInput();
        }
    }
    host->FlushInput();
}

}  // namespace

int RunModalLoop(platform::WindowHandle window) {
    HostWindow* host = theApplication.GetHostWindow(window);
    if (host == nullptr) return -1;
    InputWaitIdle(window);
    PushModalState();
    theModalState.cancel = 0;
    ModalResult = -1;
    host->FlushInput();
    theModalState.active = 1;
    if (dialog_script::IsActive()) {
        dialog_script::RunScriptedLoop(host);
    } else {
        while (ModalResult == -1 && !theApplication.IsExiting()) {
            bool pumped = theApplication.PumpMessage() != 0;
            EngineEvent event;
            bool dispatched = host->DispatchEvent(&event) != 0;
            // Checked before the wait, so a cancelling event ends the loop without sleeping until
            // the next tick.
            if (theModalState.cancel != 0) break;
            // Nothing to do until the next message or the next tick.
            if (!pumped && !dispatched && ModalResult == -1) platform::WaitMessageUntil(host->GetNextTickTime());
        }
        InputWaitIdle(window);
        DropHeldKeys(host);
    }
    int result = ModalResult;
    PopModalState();
    return result;
}

int RunModal(platform::WindowHandle window) {
    theModalState.cancel = 0;
    // Cleared before RunModalLoop saves the pair, so the outer level gets back 0 and -1.
    ModalResult = -1;
    return RunModalLoop(window);
}
