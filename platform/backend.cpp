#include <cstdlib>
#include <cstring>

#include "platform/core.h"

namespace platform::detail {

bool HeadlessSelected() {
    static const bool headless = [] {
        const char* value = std::getenv("ORVANE3_HEADLESS");
        return value && std::strcmp(value, "0") != 0;
    }();
    return headless;
}

Backend& TheBackend() {
    // Never destroyed: the program ends through ExitProcess, and static objects may still ask.
    static Backend* backend = (HeadlessSelected() ? MakeHeadlessBackend() : MakeSdlBackend()).release();
    return *backend;
}

}  // namespace platform::detail
