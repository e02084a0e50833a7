// The headless backend's input script parser on arbitrary text.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/headless.h"

// Resets the headless backend, feeds it the input as script text, and requires that a refused
// script leaves no pending steps and gives a reason.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The backend outlives one call, and the check below counts its pending steps.
    platform::headless::Reset();
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!platform::headless::LoadScript(text, &error)) {
        fuzz::Check(platform::headless::PendingSteps() == 0, "a refused script left steps behind");
        fuzz::Check(!error.empty(), "a refused script gave no reason");
    }
    return 0;
}
