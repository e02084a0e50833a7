// A headless main window with its host window, and panels that record what
// they receive, for the input, host window and widget tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/host_window.h"
#include "engine/surface.h"
#include "engine/widget.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace engine_io_test {

// Messages that reached the window procedure.
inline int& DispatchedMessages() {
    static int count = 0;
    return count;
}

inline intptr_t TestWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ++DispatchedMessages();
    return theApplication.HandleMessage(window, message, wParam, lParam);
}

// One line per thing that happened, in order: "A 6" (event type 6 reached
// panel A), "A paint" (A drew its body), "A tick".
struct EventLog {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
    void Clear() { lines.clear(); }
};

// A panel that fills its area with one colour and logs its events. Paint
// events (5) are not logged: every paint is logged as "paint" instead.
class TestPanel : public WidgetWindow {
public:
    TestPanel(std::string name, EventLog* log, uint8_t colour) : name_(std::move(name)), log_(log), colour_(colour) {}

    void DrawBody() override {
        DrawRect(0, 0, bounds.size.x, bounds.size.y, BOX_FILL, RASTER_COPY, colour_);
        log_->Add(name_ + " paint");
    }
    void OnEvent(EngineEvent& event) override {
        events.push_back(event);
        if (event.type != EVENT_PAINTED) log_->Add(name_ + " " + std::to_string(event.type));
        if (onEvent) onEvent(event);
    }
    void OnTick(EngineEvent& event) override {
        ticks.push_back(event);
        log_->Add(name_ + " tick");
        if (onTick) onTick(event);
    }

    int OnKey(EngineEvent& event) override { return refuseKeys ? 0 : WidgetWindow::OnKey(event); }

    bool refuseKeys = false;
    std::vector<EngineEvent> events;  // every event delivered, paints included
    std::vector<EngineEvent> ticks;
    std::function<void(EngineEvent&)> onEvent;
    std::function<void(EngineEvent&)> onTick;

    // The last delivered event of a type, or an event of type 0.
    EngineEvent Last(int32_t type) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->type == type) return *it;
        return EngineEvent{};
    }

private:
    std::string name_;
    EventLog* log_;
    uint8_t colour_;
};

class HostWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetApplicationForTests();
        platform::headless::Reset();
        platform::RegisterWindowClass("EngineIoTest", &TestWindowProc);
        window = platform::CreateTopWindow("EngineIoTest", "test", 0, 0, 640, 480);
        ASSERT_NE(window, nullptr);
        static int instance = 0;
        ASSERT_EQ(theApplication.Init(&instance, window, 640, 480, nullptr, nullptr), 1);
        host = theApplication.GetHostWindow(window);
        ASSERT_NE(host, nullptr);
        DrainQueue();
        DispatchedMessages() = 0;
    }

    void TearDown() override { ResetApplicationForTests(); }

    // Pumps until the queue and the script are empty (the clock moves 1 ms
    // per empty pump).
    void DrainQueue() {
        for (int i = 0; i < 1000; ++i) {
            platform::Message m;
            if (!platform::PeekMessage(&m)) {
                if (platform::headless::PendingSteps() == 0) return;
                continue;
            }
            platform::DispatchMessage(m);
        }
    }

    void Script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(platform::headless::LoadScript(text, &error)) << error;
    }

    void Post(uint32_t message, int x = 0, int y = 0, uintptr_t wParam = 0) {
        platform::PostMessage(window, message, wParam, platform::MakePointLParam(x, y));
    }

    void MakePanel(TestPanel& panel, uint16_t id, uint16_t flags, int x, int y, int w, int h) {
        panel.Create(id, window, flags, x, y, w, h);
    }

    struct PanelSetup {
        TestPanel* panel;
        uint16_t id;
        uint16_t flags;
        int x, y, w, h;
    };
    // Creates the panels and opens them in this order: the last ends on top.
    void OpenPanels(std::initializer_list<PanelSetup> setups) {
        for (const PanelSetup& s : setups) {
            MakePanel(*s.panel, s.id, s.flags, s.x, s.y, s.w, s.h);
            s.panel->Open();
        }
    }

    uint8_t Pixel(int x, int y) { return host->GetSurface().GetPixel(x, y); }

    // The stack from the top down, by the panels' ids.
    std::vector<uint16_t> StackIds() const {
        std::vector<uint16_t> ids;
        for (WidgetWindow* p = host->GetTopPanel(); p != nullptr; p = p->GetBelow()) ids.push_back(p->GetId());
        return ids;
    }

    platform::WindowHandle window = nullptr;
    HostWindow* host = nullptr;
    EventLog log;
};

}  // namespace engine_io_test
