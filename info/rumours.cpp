/*
 * Shows rumours four to a page under eight topic buttons. Clicks change the topic or page and end
 * in a repaint, and DrawBody then rebuilds the page from those two numbers, including which page
 * buttons exist. Message ids link everything: topic, page and entry give a subject message, the
 * next id is its text, and the subject's id also gives the story flag that decides whether the
 * text is shown. The texts are written through the shared message window, while this window draws
 * the background, the headings and the dots.
 */
#include "info/rumours.h"

#include <new>

#include "info/info_services.h"
#include "info/info_text.h"
#include "info/list_window.h"
#include "shell/cancel_handlers.h"
#include "shell/game_buttons.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "world/game_state.h"

// The page count has to equal the entries divided by four, rounded up: 18 entries need 5 pages.
// Changing a first message also changes the story flags its rumours are tied to. The order gives
// the topic buttons their ids, 256 to 263.
const RumourTopic RumourTopics[kRumourTopicCount] = {
    {"能力", {16, 8}, 2, 6, 520},   {"技能", {96, 8}, 3, 12, 536},   {"城镇", {176, 8}, 2, 8, 564},
    {"场所", {256, 8}, 5, 18, 590}, {"任务", {16, 40}, 8, 32, 634},  {"经济", {96, 40}, 3, 10, 704},
    {"社会", {176, 40}, 1, 3, 734}, {"战争", {256, 40}, 4, 14, 754},
};

RumourWindow theRumourWindow;

namespace {

constexpr int kWidth = 384;
constexpr int kHeight = 448;
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 24;
constexpr int kAccentedStyle = 1;
constexpr uint32_t kFirstTopicButton = 256;
constexpr uint32_t kPreviousButton = 512;
constexpr uint32_t kNextButton = 513;
constexpr uint32_t kFirstRumour = 520;
constexpr int kSubject = 43;
constexpr int kText = 10;
constexpr int kUnheard = 12;
constexpr int kAfter = 21;
constexpr Rect kTextBox{{176, 108}, {320, 320}};

GameButton* NewButton(uint32_t id, int x, int y, const char* label, uint16_t style = 0) {
    return new (std::nothrow) TextBarButton(uint16_t(id), x, y, kButtonWidth, kButtonHeight, label, style);
}

}  // namespace

// With 6 entries, page 0 has 4, page 1 has 2 and page 2 has none. The comparison before the
// subtraction keeps the unsigned difference from wrapping on a page past the end.
uint32_t RumourEntriesOnPage(uint32_t topic, uint32_t page) {
    if (topic >= uint32_t(kRumourTopicCount)) return 0;
    const uint32_t entries = RumourTopics[topic].entries;
    const uint32_t done = kRumourEntriesPerPage * page;
    const uint32_t left = entries > done ? entries - done : 0;
    return left < kRumourEntriesPerPage ? left : kRumourEntriesPerPage;
}

// A page takes 8 ids because each of its 4 entries has a subject and a text. Topic 0, page 1,
// entry 1 gives 520 + 8 + 2 = 530. The topic is not checked here and must be below 8.
uint32_t RumourMessage(uint32_t topic, uint32_t page, uint32_t i) {
    return RumourTopics[topic].firstMessage + 8 * page + 2 * i;
}

// Message 530 gives flag 5. The message must not be below 520, or the unsigned subtraction wraps.
uint32_t RumourFlag(uint32_t message) { return (message - kFirstRumour) / 2; }

RumourWindow::~RumourWindow() { Close(); }

void RumourWindow::Open(int x, int y) {
    // Deletes the buttons of an earlier opening before their pointers are overwritten. The page
    // buttons are left to the first paint.
    Close();
    topic_ = 0;
    page_ = 0;
    pages_ = RumourTopics[0].pages;
    Create(platform::GetMainWindow(), 0, x, y, kWidth, kHeight, 1);
    for (int t = 0; t < kRumourTopicCount; ++t) {
        const RumourTopic& topic = RumourTopics[t];
        topics_[t] = NewButton(kFirstTopicButton + uint32_t(t), topic.button.x, topic.button.y, topic.name);
        AddChild(topics_[t]);
    }
    cancel_ = NewButton(kCancelButtonId, 304, 416, "取消", kAccentedStyle);
    AddChild(cancel_);
    Show();
}

void RumourWindow::Close() {
    Hide();
    for (GameButton*& b : topics_) DeleteChild(*this, b);
    DeleteChild(*this, previous_);
    DeleteChild(*this, next_);
    DeleteChild(*this, cancel_);
}

void RumourWindow::OnEvent(EngineEvent& event) {
    if (event.type != EVENT_LEFT_BUTTON) return;
    const uint32_t code = event.code;
    if (code == kCancelButtonId) {
        theModalState.cancel = 1;
        return;
    }
    if (code >= kFirstTopicButton && code < kFirstTopicButton + uint32_t(kRumourTopicCount)) {
        topic_ = code - kFirstTopicButton;
        page_ = 0;
        pages_ = RumourTopics[topic_].pages;
    } else if (code == kPreviousButton && page_ > 0) {
        --page_;
    } else if (code == kNextButton && page_ + 1 < pages_) {
        ++page_;
    } else {
        return;
    }
    RepaintWindow(*this);
}

int RumourWindow::OnRightButton(EngineEvent& event) { return RightClickCancels(*this, event); }

// Runs on each paint, so it creates a button just when its pointer is null and deletes it at the
// first or last page. A topic with one page, such as the seventh, gets neither.
void RumourWindow::PlacePageButtons() {
    if (page_ > 0 && previous_ == nullptr) {
        previous_ = NewButton(kPreviousButton, 160, 416, "前页");
        AddChild(previous_);
    } else if (page_ == 0) {
        DeleteChild(*this, previous_);
    }
    if (page_ + 1 >= pages_) {
        DeleteChild(*this, next_);
    } else if (next_ == nullptr) {
        next_ = NewButton(kNextButton, 232, 416, "下页");
        AddChild(next_);
    }
}

void RumourWindow::DrawBody() {
    BeginUpdate();
    thePictureStore.Draw(213, 0, 0, 0, *this);
    SetStyle(4, kText, 17);
    PlacePageButtons();
    PrintFormat(*this, 336, 16, "%u／%u", unsigned(page_ + 1), unsigned(pages_));
    SetStyle(4, 100, 17);
    PrintFormat(*this, 16, 72, "关于%s", RumourTopics[topic_].name);
    SetStyle(4, kText, 17);
    MessageWindow& m = theMessageWindow;
    m.SetTextBox(kTextBox.origin.x, kTextBox.origin.y, kTextBox.size.x, kTextBox.size.y);
    // The message window's y does not count from this window's top, but PrintText's does, so
    // windowY is taken off for the dot. With the window at y 16, the first dot goes to 128 − 16 −
    // 20 = 92, level with its subject at 108.
    const int windowY = GetPosition().y;
    for (uint32_t i = 0, k = RumourEntriesOnPage(topic_, page_); i < k; ++i) {
        const uint32_t q = RumourMessage(topic_, page_, i);
        const int y = 128 + 80 * int(i);
        SetStyle(4, kSubject, 17);
        PrintText(*this, 32, y - windowY - 20, "·");
        SetStyle(4, kText, 17);
        m.SetStyle(4, kSubject, 17);
        m.MoveTo(176, y - 20);
        m.Say(q);
        m.MoveTo(176, y);
        // The subject is shown either way; an unset flag replaces the text with a placeholder in
        // another colour.
        if (GameStateGetStoryFlag(RumourFlag(q)) != 0) {
            m.SetStyle(4, kText, 17);
            m.Say(q + 1);
        } else {
            m.SetStyle(4, kUnheard, 17);
            m.Print("没有得到情报", true);
        }
        m.SetStyle(4, kAfter, 17);
    }
    EndUpdate();
}

// The modal result is not needed: whatever ends the loop, the window closes and the help context
// is put back.
void ShowRumours() {
    SetHelpSubContext(5035);
    theRumourWindow.Open(128, 16);
    RunModal(platform::GetMainWindow());
    theRumourWindow.Close();
    SetHelpSubContext(5001);
}
