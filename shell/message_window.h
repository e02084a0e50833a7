// The dialogue and narration window at the bottom of the screen: message
// sections of MESSAGE.DAT, the markup printer, the speaker plate, the large
// face above the frame, page waits with an animated cursor, yes/no branches
// and five person, number and text slots.
//
// Markup (a byte outside a two-byte character or an escape):
//   a k id(2)  person name: k 's' family, 'm' given, else full
//   b i        number slot i            c i     text colour i (0-15)
//   e k id(2)  holding name, with its kind unless k is 's'
//   f id(2)    large face               j id(2) continue with message id
//   p i        text slot i              s id(2) speaker plate (800-804: slot person, with face)
//   g page wait   v report wait   w short pause   z new frame
//   y x yes(2) no(2)  yes/no question, continue with yes or no of the current section
//   n          line break; anything else is printed.
#pragma once

#include <cstdint>

#include "engine/text_view.h"
#include "shell/message_file.h"

inline constexpr uint32_t kFirstSlotSpeaker = 800;
inline constexpr int kMessageSlotCount = 5;
inline constexpr uint32_t kDrunkardSpeaker = 276;
inline constexpr uint32_t kNarrationSpeaker = 0xFFFF;
// At most this many continuations follow one another with no wait or
// question between them.
inline constexpr int kMaxMessageHops = 64;

enum MessageWindowState : int32_t { MESSAGE_CLOSED = 0, MESSAGE_DIALOGUE = 1, MESSAGE_NARRATION = 2 };

class MessageWindow : public TextView {
public:
    // Attaches to the main window; closed, nothing loaded, slots cleared;
    // reads the directory and the common section. 1 when both were read
    // whole; 0 when MESSAGE.DAT is missing or short (nothing is loaded then).
    int Init();

    // Loads the section of a place kind unless it is the current one. A
    // section number beyond the directory loads nothing; a failed read
    // leaves no section current.
    void LoadSection(uint32_t kind);
    void LoadPlaceSection();
    uint16_t CurrentSection() const { return currentSection_; }
    const MessageSectionEntry& DirectoryEntry(uint32_t n) const { return directory_[n]; }

    void OpenDialogue();
    void OpenNarration();
    void Close();
    void Reframe();
    void ShowFace(uint32_t face);
    int32_t State() const { return state_; }
    uint16_t FaceShown() const { return faceShown_; }

    uint32_t GetPersonSlot(int i) const;
    void SetPersonSlot(int i, uint32_t person);
    void SetNumberSlot(int i, int32_t value);
    void SetTextSlot(int i, const char* text);
    void ClearSlots();

    // Prints message id of the current section / of the common section.
    void Say(uint32_t id);
    void SayCommon(uint32_t id);
    // Copies of a message (200 bytes, zero-ended; empty for a bad id).
    bool FindMessage(uint32_t id, uint8_t out[kMessageBytes]) const;
    bool FindCommonMessage(uint32_t id, uint8_t out[kMessageBytes]) const;

    // Prints a text with markup; `fromCurrent` says which section its
    // continuations come from.
    void Print(const char* text, bool fromCurrent);
    // The same walk into `out` (at most `capacity` bytes with the ending
    // zero): names, numbers and slot texts in place, continuations
    // followed, the other markup copied as it stands.
    void Expand(char* out, uint32_t capacity, const char* text, bool fromCurrent);
    void ExpandMessage(char* out, uint32_t capacity, uint32_t id);

    void WaitPage();
    void TimedWait();
    void DrawSpeakerPlate(uint32_t person);

    // What the open window's page shows of its text, the plate included:
    // the place a question's yes/no box keeps clear of. Empty when closed.
    const Rect& PageText() const { return pageText_; }
    void DrawGlyph(int x, int y, int code) override;

private:
    struct Walk;
    // `text` is a 200-byte message copy (wholeCopy) or a zero-ended text.
    void Run(Walk& walk, const uint8_t* text, bool wholeCopy, bool fromCurrent);
    void Animate(bool timed);
    void Open(int32_t state);
    // A page printed before a window opened or closed over the screen, or
    // before the player clicked a window (a list, a menu), is gone from
    // view, answered or in that window's colours: a fresh page in the
    // window's own style, under the plate of the last speaker. The window's
    // own colours go back on the shared surface either way.
    void ResumeAfterWindows();
    uint32_t StackGeneration() const;
    uint32_t ClickGeneration() const;
    void MarkPageSeen();
    void SaveBackdrop();
    void RestoreBackdrop();

    MessageSectionEntry directory_[kMessageSectionCount] = {};
    uint16_t currentSection_ = kNoMessageSection;
    uint16_t faceShown_ = 0xFFFF;
    int32_t state_ = MESSAGE_CLOSED;
    uint32_t personSlots_[kMessageSlotCount] = {};
    int32_t numberSlots_[kMessageSlotCount] = {};
    const char* textSlots_[kMessageSlotCount] = {};
    uint32_t currentSize_ = 0;  // bytes of the current section
    uint32_t commonSize_ = 0;   // bytes of the common section
    bool backdropSaved_ = false;
    uint32_t stackSeen_ = 0;        // the panel stack's generation when the page was last printed
    uint32_t clicksSeen_ = 0;       // the host's click generation then
    uint32_t plateShown_ = 0xFFFF;  // the speaker of the last plate since opening
    Rect pageText_;
};

extern MessageWindow theMessageWindow;

// The page cursor's next animation row after `row` was played through, with
// `steps` cursor frames drawn so far: 0 after rows 1-3; after row 0, row 1,
// and from 96 steps on row 2 by a chance of (steps + 1) / 1000. On day 6 of a
// month the pointer over the cursor's left side asks for row 3, over its
// bottom for row 2.
int NextPageCursorRow(int row, int steps, uint32_t day, Point pointer);

// A speaker above 275 (0xFFFF included) opens narration, others dialogue.
void OpenMessageWindowFor(uint32_t speaker);
void ShowMessage(uint32_t speaker, uint32_t id);
// 1 yes, 0 no.
int AskMessage(uint32_t speaker, uint32_t id);

// Bytes of a markup code with its arguments, as the window reads a message;
// 0 for a byte that is printed.
int MessageMarkupLength(uint8_t b);
void ShowCommonMessage(uint32_t speaker, uint32_t id);
