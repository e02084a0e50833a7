/*
 * Formats a text into a buffer on the stack and shows it in a modal box over the main window.
 * WarningBox and ErrorBox share ShowFormatted and differ in caption and buffer size; the
 * out-of-memory report picks its warning by the kind of failure.
 */
#include "shell/message_boxes.h"

#include <cstdarg>
#include <cstdio>

#include "engine/format.h"
#include "engine/heap_buffer.h"
#include "platform/platform.h"
#include "shell/program.h"

namespace {

void ShowFormatted(const char* caption, char* buffer, size_t capacity, const char* format, va_list args) {
    // A text too long for the buffer is cut to capacity - 1 bytes and still zero-ended, so
    // ErrorBox shows at most 127 bytes.
    std::vsnprintf(buffer, capacity, format, args);
    platform::MessageBox(platform::GetMainWindow(), buffer, caption,
                         platform::MB_OK | platform::MB_ICONWARNING | platform::MB_TASKMODAL);
}

}  // namespace

void WarningBox(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    ShowFormatted("OrvaneⅢ", buffer, sizeof buffer, format, args);
    va_end(args);
}

void ErrorBox(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    ShowFormatted("OrvaneⅢ执行错误。", buffer, sizeof buffer, format, args);
    va_end(args);
}

void FatalErrorCallback(const char* text) {
    char buffer[512];
    FormatPlain(buffer, "%s错误！\n请告知档名和行序号。", text);
    platform::MessageBox(platform::GetMainWindow(), buffer, "错误表示",
                         platform::MB_OK | platform::MB_ICONERROR | platform::MB_TASKMODAL);
    platform::PostMessage(platform::GetMainWindow(), platform::WM_CLOSE, 0, 0);
}

void ReportOutOfMemory() {
    if (GetMemoryFailureKind() == 0) {
        WarningBox("游戏所需记忆体不足，\n请马上记录并结束。");
        return;
    }
    // The box comes before ShutDown, so the player reads the reason while the main window still
    // exists.
    WarningBox("无法确保必要的记忆体，结束游戏。");
    ShutDown(kExitFailure);
}
