// The headless backend: no display, a virtual clock, input from a script.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>

#include "platform/core.h"
#include "platform/gbk.h"
#include "platform/headless.h"
#include "platform/headless/drawn_text.h"
#include "platform/headless/png_writer.h"
#include "platform/headless/script.h"

namespace platform {
namespace detail {
namespace {

// A wait for a text looks at a picture that keeps changing (a page being
// written out, a caret) at most this often; before a key and at its end it
// looks at once.
constexpr uint32_t kLookEveryMs = 100;
// A scripted run whose script is used up ends after this long without input.
constexpr uint32_t kScriptedIdleLimitMs = 10 * 60 * 1000;
constexpr uint64_t kDefaultFreeBytes = uint64_t(1) << 30;
constexpr DisplayMode kDefaultDesktop{1024, 768, 32};

// Does not return, so WaitForInput can use its `next` after the call without another check.
[[noreturn]] void EndStuckRun(const char* why) {
    std::fprintf(stderr, "headless: %s\n", why);
    ExitProcess(3);
}

// The kinds that AdvanceTo turns into a running wait instead of delivering.
bool IsTextWait(const ScriptStep& s) {
    return s.kind == ScriptStep::Kind::Await || s.kind == ScriptStep::Kind::Seek || s.kind == ScriptStep::Kind::Aim;
}

// A wait for a text under way: the step, its glyphs, when it runs out, and
// for a seek its next key and the keys left.
struct TextWait {
    ScriptStep step;
    headless::InkMask mask;
    uint32_t deadline = 0;
    // Used only while `keysLeft` is above 0; after the last key the deadline alone counts.
    uint32_t nextKey = 0;
    int keysLeft = 0;
    bool looked = false;  // at the picture since it was last changed where the text may stand
    // Set by Presented and cleared by each look in TextShown.
    bool changed = false;
    uint32_t lookedAt = 0;
    // The text's top-left corner in the client picture, from which EndWait places the cursor for
    // an aim.
    int foundX = 0, foundY = 0;
};

// The calls that pass time lead to AdvanceTo, which moves the clock and hands script steps to the
// message queue; ShowMessageBox alone moves the clock itself. Presented only marks that the
// picture changed, and the running wait looks at it on the next advance.
class HeadlessBackend final : public Backend {
public:
    HeadlessBackend() {
        if (const char* path = std::getenv("ORVANE3_SCRIPT"); path && *path) LoadScriptFile(path);
    }

    // The script named in the environment is not read again, and with `scripted_` cleared the idle
    // limit no longer applies.
    void ResetState() {
        clock_ = 0;
        steps_.clear();
        answers_.clear();
        boxes_.clear();
        desktop_ = kDefaultDesktop;
        freeBytes_ = kDefaultFreeBytes;
        lockHeld_ = false;
        scripted_ = false;
        lastInput_ = 0;
        wait_.reset();
    }

    bool Load(const std::string& text, std::string* error) {
        std::vector<ScriptStep> parsed;
        // New text counts its times from the last step still pending, or from the clock when none
        // is: after a step due at 500 it starts from 500. Parsing goes into a separate list, so a
        // bad script adds no steps.
        uint32_t start = steps_.empty() ? clock_ : steps_.back().due;
        if (!ParseScript(text, start, &parsed, error)) return false;
        steps_.insert(steps_.end(), parsed.begin(), parsed.end());
        return true;
    }

    // A running wait has left `steps_` but is not finished, so it is counted as well.
    size_t Pending() const { return steps_.size() + (wait_ ? 1 : 0); }
    void QueueAnswer(int answer) { answers_.push_back(answer); }
    const std::vector<headless::MessageBoxRecord>& Boxes() const { return boxes_; }
    void SetDesktop(const DisplayMode& mode) { desktop_ = mode; }
    void SetFreeBytes(uint64_t bytes) { freeBytes_ = bytes; }
    void SetLockHeld(bool held) { lockHeld_ = held; }

    // Moves the clock to `target`, delivering the steps that fall due on the
    // way; a wait for a text holds back the steps after it until it ends.
    void AdvanceTo(uint32_t target) {
        for (;;) {
            if (wait_) {
                // True means that the wait ended or pressed a key, so the loop goes round again:
                // one long advance can hold several keys and the steps after the wait.
                if (!WaitGoesOn(target)) break;
                continue;
            }
            if (steps_.empty() || !TickReached(target, steps_.front().due)) break;
            // The clock moves first, so that the step is delivered at its own time. An overdue
            // step is delivered at the present time, as Reach never goes back.
            Reach(steps_.front().due);
            ScriptStep step = steps_.front();
            // Taken off before the wait begins, because EndWait shifts every step still in the
            // queue.
            steps_.pop_front();
            if (IsTextWait(step))
                BeginWait(step);
            else
                Deliver(step);
        }
        // Time passes up to the target even when a wait holds back the steps.
        Reach(target);
        CheckIdle();
    }

    // Backend

    uint32_t Now() override { return clock_; }
    // Delivers what is already due without moving the clock.
    void Poll() override { AdvanceTo(clock_); }
    void IdleTick() override { AdvanceTo(clock_ + 1); }
    void WaitUntil(uint32_t deadline) override {
        uint32_t next = 0;
        // The signed difference stays right when the 32-bit clock wraps: for next = 5 and deadline
        // = 0xFFFFFFF0 it is 21, so the deadline comes first.
        if (NextDue(&next) && int32_t(next - deadline) < 0)
            AdvanceTo(next);
        else
            AdvanceTo(deadline);
    }
    // Jumps straight to the next script event. With none left no input could come from the script,
    // so the run ends instead of hanging.
    void WaitForInput() override {
        uint32_t next = 0;
        if (!NextDue(&next)) EndStuckRun("script used up while the program waits for input");
        AdvanceTo(next);
    }
    void SleepFor(uint32_t milliseconds) override { AdvanceTo(clock_ + milliseconds); }

    DisplayMode DesktopMode() override { return desktop_; }
    bool TextInputGivesCharacters() override { return false; }

    int ShowMessageBox(const char* text, const char* caption, unsigned flags) override {
        // The low four bits of the flags hold the set of buttons.
        bool yesNo = (flags & 0xF) == MB_YESNO;
        int answer = yesNo ? IDNO : IDOK;
        auto fits = [&](int a) { return yesNo ? (a == IDYES || a == IDNO) : a == IDOK; };
        // Only the oldest answer is looked at. One that does not fit stays queued for a later box,
        // and while it is there the script's next step is not taken as an answer either.
        if (!answers_.empty() && fits(answers_.front())) {
            answer = answers_.front();
            answers_.pop_front();
        } else if (answers_.empty() && !wait_ && !steps_.empty() && steps_.front().kind == ScriptStep::Kind::Answer &&
                   fits(steps_.front().a)) {
            // The person takes until the scripted answer's time to press the button.
            answer = steps_.front().a;
            // Setting the clock directly skips no step, as this one is at the front of the queue.
            // An overdue answer leaves the clock alone.
            if (int32_t(steps_.front().due - clock_) > 0) clock_ = steps_.front().due;
            steps_.pop_front();
            lastInput_ = clock_;
        }
        boxes_.push_back({text, caption, flags, answer});
        const char* name = answer == IDYES ? "yes" : answer == IDNO ? "no" : "ok";
        std::string line = GbkToUtf8(caption) + ": " + GbkToUtf8(text);
        // Line breaks become spaces, so that each box stays one line on stderr.
        for (char& ch : line)
            if (ch == '\n' || ch == '\r') ch = ' ';
        std::fprintf(stderr, "message box [%u ms] %s -> %s\n", clock_, line.c_str(), name);
        return answer;
    }

    void Presented(int x, int y, int width, int height) override {
        if (!wait_) return;
        TextWait& w = *wait_;
        const auto& a = w.step.area;
        // The text's corner inside the area: it reaches a glyph line further right and down.
        const bool whole = a.width <= 0;
        // With an area at x = 100, 50 wide, and a mask 17 wide, a present starting at x = 160
        // still counts: a text with its corner at 149 reaches column 165.
        if (whole ||
            (x < a.x + a.width + w.mask.width && x + width > a.x && y < a.y + a.height + 16 && y + height > a.y))
            w.changed = true;
    }

    uint64_t FreePageFileBytes() override { return freeBytes_; }
    bool InstanceLock(const char*) override { return !lockHeld_; }

private:
    void LoadScriptFile(const char* path) {
        std::string text, error;
        if (std::FILE* in = std::fopen(path, "rb")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
            if (std::ferror(in)) error = "cannot be read";  // a folder, say
            std::fclose(in);
        } else {
            error = "cannot be read";
        }
        if (error.empty()) Load(text, &error);
        if (!error.empty()) {
            std::fprintf(stderr, "headless: script %s: %s\n", path, error.c_str());
            std::fflush(stderr);
            // _Exit runs no exit handlers or static destructors and need not flush streams, hence
            // the fflush before it.
            std::_Exit(2);
        }
        // Set only for a script from the environment; steps added through LoadScript alone never
        // bring in the idle limit.
        scripted_ = true;
    }

    // Never moves the clock back. The signed difference holds across the wrap while the two times
    // are less than 2^31 ms apart.
    void Reach(uint32_t time) {
        if (int32_t(time - clock_) > 0) clock_ = time;
    }

    // When the script next does something: a step, or the running wait's
    // next key or end. False when it has nothing left.
    bool NextDue(uint32_t* due) const {
        // During a wait the steps behind it do not count, since they are held until it ends.
        if (wait_)
            *due = wait_->keysLeft > 0 ? wait_->nextKey : wait_->deadline;
        else if (!steps_.empty())
            *due = steps_.front().due;
        else
            return false;
        return true;
    }

    void BeginWait(const ScriptStep& step) {
        wait_.emplace();
        wait_->step = step;
        wait_->mask = headless::InkOf(headless::GlyphsOf(step.bytes));
        const bool seek = step.kind == ScriptStep::Kind::Seek;
        // For a seek the limit is the pause after each key. Five keys at 200 ms fall at 0, 200,
        // 400, 600 and 800 ms from the start, and the wait runs out at 1000.
        wait_->deadline = clock_ + (seek ? step.limit * uint32_t(step.count) : step.limit);
        wait_->nextKey = clock_;
        wait_->keysLeft = seek ? step.count : 0;
    }

    // True when the text stands in the picture; looks again only when a
    // present has changed it where the text may stand.
    bool TextShown(bool now) {
        TextWait& w = *wait_;
        // The first look always happens. After that an unchanged picture is not searched again,
        // and a changed one only once 100 ms have passed, unless `now` asks for it at once.
        if (w.looked && (!w.changed || (!now && int32_t(clock_ - w.lookedAt) < int32_t(kLookEveryMs)))) return false;
        w.looked = true;
        w.changed = false;
        w.lookedAt = clock_;
        const ClientPicture& p = MainClientPicture();
        const auto colour = [&p](int x, int y) { return p.pixels[size_t(y) * size_t(p.width) + size_t(x)]; };
        const headless::Area area{w.step.area.x, w.step.area.y, w.step.area.width, w.step.area.height};
        return headless::FindDrawnText(colour, p.width, p.height, w.mask, area, &w.foundX, &w.foundY);
    }

    // Moves the running wait on towards `target`: true when it did something
    // (ended, or pressed its key), false when it waits on past `target`.
    bool WaitGoesOn(uint32_t target) {
        TextWait& w = *wait_;
        if (TextShown(false)) {
            EndWait();
            return true;
        }
        if (w.keysLeft > 0) {
            if (!TickReached(target, w.nextKey)) return false;
            // The look above may have been put off by the 100 ms limit; without this one a key
            // could be pressed although the text already stands there.
            if (TextShown(true)) {
                EndWait();
                return true;
            }
            Reach(w.nextKey);
            --w.keysLeft;
            // Counted from the planned time and not from the clock, so the keys keep their
            // spacing.
            w.nextKey += w.step.limit;
            // The key or click is made up as an ordinary step, so Deliver queues it and notes the
            // input time as for a scripted one.
            ScriptStep press;
            press.kind = w.step.clicks ? ScriptStep::Kind::Click : ScriptStep::Kind::Key;
            press.a = w.step.a;
            press.b = w.step.b;
            press.here = w.step.here;
            Deliver(press);
            return true;
        }
        if (!TickReached(target, w.deadline)) return false;
        // A last look before giving up, for a change that the 100 ms limit has held back.
        if (TextShown(true)) {
            EndWait();
            return true;
        }
        Reach(w.deadline);
        const std::string text = GbkToUtf8(w.step.bytes);
        if (w.step.kind == ScriptStep::Kind::Seek && w.step.clicks)
            std::fprintf(stderr, "headless: line %d: \"%s\" not drawn after %d clicks\n", w.step.line, text.c_str(),
                         w.step.count);
        else if (w.step.kind == ScriptStep::Kind::Seek)
            std::fprintf(stderr, "headless: line %d: \"%s\" not drawn after %d presses of key 0x%02X\n", w.step.line,
                         text.c_str(), w.step.count, w.step.a);
        else
            std::fprintf(stderr, "headless: line %d: \"%s\" not drawn within %u ms\n", w.step.line, text.c_str(),
                         w.step.limit);
        ExitProcess(4);
    }

    // The wait is over: the steps after it move by the time it took.
    void EndWait() {
        // Copied, because the reset destroys the wait while its step and position are still
        // needed.
        const TextWait w = *wait_;
        wait_.reset();
        // Counted from the step's planned time, so a late start is included. A wait due at 1000
        // that ends at 1350 moves a step due at 1200 to 1550.
        const uint32_t took = clock_ - w.step.due;
        for (ScriptStep& s : steps_) s.due += took;
        if (w.step.kind == ScriptStep::Kind::Aim) {
            lastInput_ = clock_;
            // Half the mask's width and half the 16 rows: two wide glyphs make a mask of 33, so
            // the cursor goes 16 right and 8 down.
            QueueCursor(w.foundX + w.mask.width / 2, w.foundY + 8);
        }
    }

    void CheckIdle() {
        // A running wait is left out because its own deadline ends it.
        if (scripted_ && steps_.empty() && !wait_ && int32_t(clock_ - lastInput_) > int32_t(kScriptedIdleLimitMs))
            EndStuckRun("script used up and no input for ten minutes of virtual time");
    }

    void Deliver(const ScriptStep& s) {
        // Every delivered step restarts the idle time, even a capture or an answer.
        lastInput_ = clock_;
        using Kind = ScriptStep::Kind;
        switch (s.kind) {
        case Kind::Key:
            // The modifiers go down before the key and come up after it in reverse order, so they
            // are held during both key messages.
            if (s.shift) QueueKey(VK_SHIFT, true);
            if (s.control) QueueKey(VK_CONTROL, true);
            if (s.alt) QueueKey(VK_MENU, true);
            QueueKey(s.a, true);
            QueueKey(s.a, false);
            if (s.alt) QueueKey(VK_MENU, false);
            if (s.control) QueueKey(VK_CONTROL, false);
            if (s.shift) QueueKey(VK_SHIFT, false);
            break;
        case Kind::Chars:
            QueueChars(s.bytes);
            break;
        case Kind::Move:
            QueueCursor(s.a, s.b);
            break;
        case Kind::Click:
        case Kind::Press:
            // Without a position of its own the click falls where the cursor already is.
            if (!s.here) QueueCursor(s.a, s.b);
            QueueButton(s.right, true);
            if (s.kind == Kind::Click) QueueButton(s.right, false);  // the queue shows the press to the program first
            break;
        case Kind::Release:
            QueueButton(s.right, false);
            break;
        case Kind::Wheel:
            QueueWheel(s.a);
            break;
        case Kind::Leave:
            QueueCursorLeave();
            break;
        case Kind::Close:
            UserClose();
            break;
        case Kind::Command:
            PostMessage(GetMainWindow(), WM_COMMAND, uintptr_t(s.a), 0);
            break;
        case Kind::Minimize:
            UserMinimize();
            break;
        case Kind::Restore:
            UserRestore();
            break;
        case Kind::Answer:
            // Kept until a message box that it fits takes it.
            answers_.push_back(s.a);
            break;
        case Kind::Capture:
            Capture(s);
            break;
        case Kind::Await:
        case Kind::Seek:
        case Kind::Aim:
            break;  // begun by AdvanceTo
        }
    }

    void Capture(const ScriptStep& s) {
        std::string path = s.bytes;
        if (const char* dir = std::getenv("ORVANE3_CAPTURE_DIR"); dir && *dir) path = std::string(dir) + "/" + path;
        const ClientPicture& p = MainClientPicture();
        std::error_code ignored;  // a folder that cannot be made fails the write below
        if (auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
            std::filesystem::create_directories(folder, ignored);
        // A failed capture is only reported; the run goes on.
        if (!WriteRgbPng(path, p.width, p.height, p.pixels))
            std::fprintf(stderr, "headless: line %d: capture %s could not be written\n", s.line, path.c_str());
    }

    uint32_t clock_ = 0;
    std::deque<ScriptStep> steps_;
    std::deque<int> answers_;
    std::vector<headless::MessageBoxRecord> boxes_;
    DisplayMode desktop_ = kDefaultDesktop;
    uint64_t freeBytes_ = kDefaultFreeBytes;
    bool lockHeld_ = false;
    // True when the script came from the environment; turns on the idle limit in CheckIdle.
    bool scripted_ = false;
    // Virtual time of the last delivered step, aimed cursor move or scripted box answer.
    uint32_t lastInput_ = 0;
    // Set while a wait for a text runs; the steps in `steps_` are held for that time.
    std::optional<TextWait> wait_;
};

// The cast holds only when the headless backend is the selected one. Otherwise this is null, and
// the functions below that use it do nothing or return an empty result or false.
HeadlessBackend* Headless() { return HeadlessSelected() ? static_cast<HeadlessBackend*>(&TheBackend()) : nullptr; }

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace detail

namespace headless {

using detail::Headless;

void Reset() {
    // The core is reset whichever backend is selected; the script, clock and boxes only for the
    // headless one.
    detail::ResetCore();
    if (auto* h = Headless()) h->ResetState();
}

bool LoadScript(const std::string& text, std::string* error) {
    auto* h = Headless();
    if (!h) {
        if (error) *error = "not the headless backend";
        return false;
    }
    return h->Load(text, error);
}

size_t PendingSteps() { return Headless() ? Headless()->Pending() : 0; }

void QueueMessageBoxAnswer(int answer) {
    if (auto* h = Headless()) h->QueueAnswer(answer);
}

const std::vector<MessageBoxRecord>& MessageBoxes() {
    // A static empty list, so that the returned reference stays valid without the headless
    // backend.
    static const std::vector<MessageBoxRecord> none;
    return Headless() ? Headless()->Boxes() : none;
}

void SetDesktopMode(const DisplayMode& mode) {
    if (auto* h = Headless()) h->SetDesktop(mode);
}

void SetFreePageFileBytes(uint64_t bytes) {
    if (auto* h = Headless()) h->SetFreeBytes(bytes);
}

void SetInstanceLockHeld(bool held) {
    if (auto* h = Headless()) h->SetLockHeld(held);
}

void AdvanceClock(uint32_t milliseconds) {
    // Steps that fall due on the way are delivered, just as when the program itself waits.
    if (auto* h = Headless()) h->AdvanceTo(h->Now() + milliseconds);
}

const Frame& LastFrame() { return detail::LastIndexedFrame(); }

}  // namespace headless
}  // namespace platform
