// The rumours the player has heard, by topic and page: each entry's subject,
// and its text once heard.
#pragma once

#include <cstdint>

#include "shell/popup_window.h"

class GameButton;

struct RumourTopic {
    const char* name;  // the button's text
    Point button;
    uint32_t pages;
    uint32_t entries;
    uint32_t firstMessage;
};
inline constexpr int kRumourTopicCount = 8;
extern const RumourTopic RumourTopics[kRumourTopicCount];
inline constexpr uint32_t kRumourEntriesPerPage = 4;

// Entries on page `page` of a topic (0 to 4).
uint32_t RumourEntriesOnPage(uint32_t topic, uint32_t page);
// The subject message of entry i; its text is the next one.
uint32_t RumourMessage(uint32_t topic, uint32_t page, uint32_t i);
// The story flag set once the player heard the rumour of a subject message.
uint32_t RumourFlag(uint32_t message);

class RumourWindow : public PopupWindow {
public:
    ~RumourWindow() override;
    // Topic 0, page 0; 384 × 448 at (x, y), draggable, shown.
    void Open(int x, int y);
    void Close() override;
    void OnEvent(EngineEvent& event) override;
    int OnRightButton(EngineEvent& event) override;
    void DrawBody() override;

    uint32_t GetTopic() const { return topic_; }
    uint32_t GetPage() const { return page_; }
    uint32_t GetPages() const { return pages_; }
    bool HasPreviousButton() const { return previous_ != nullptr; }
    bool HasNextButton() const { return next_ != nullptr; }

private:
    void PlacePageButtons();

    uint32_t topic_ = 0;
    uint32_t page_ = 0;
    uint32_t pages_ = 0;
    GameButton* topics_[kRumourTopicCount] = {};
    GameButton* previous_ = nullptr;
    GameButton* next_ = nullptr;
    GameButton* cancel_ = nullptr;
};

extern RumourWindow theRumourWindow;
