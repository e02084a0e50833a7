/*
 * Prints messages in a framed box near the foot of the screen, or expands them into a caller's
 * buffer. A message is looked up in the loaded place section or the common one, and Run walks a
 * 200-byte copy of it, obeying its markup and putting in names and slot values. Init must come
 * first, since it reads the directory that LoadSection uses; slots must be set before the message
 * that prints them and keep their values afterwards. Opening saves the screen beneath and closing
 * puts it back. Between messages the window remembers the window stack and the clicks, to tell
 * whether its page still stands.
 */
#include "shell/message_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/application.h"
#include "engine/helpers.h"
#include "engine/host_window.h"
#include "engine/input.h"
#include "engine/line_break.h"
#include "engine/random.h"
#include "shell/dialog_script.h"
#include "shell/face_archive.h"
#include "shell/message_transcript.h"
#include "shell/picture_store.h"
#include "shell/work_buffers.h"
#include "shell/yes_no_box.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/person.h"

MessageWindow theMessageWindow;

namespace {

// Geometry on the screen.
constexpr int kFrameX = 64, kFrameY = 368, kFrameW = 512, kFrameH = 96;
constexpr int kBoxX = 160, kBoxY = 376, kBoxW = 320, kBoxH = 80;
// Dialogue starts 20 pixels below the top of the box, which leaves the first line to the speaker
// plate.
constexpr int kDialogueTextY = 396;
constexpr int kFacePanelX = 176, kFacePanelY = 120, kFacePanelW = 288, kFacePanelH = 248;
constexpr int kFaceX = 180, kFaceY = 120;
constexpr int kCursorX = 496, kCursorY = 400, kCursorW = 32, kCursorH = 48;
// The cursor pictures follow on from 114: a step value of 0 to 8 in the tables below draws picture
// 114 to 122.
constexpr int kDialoguePicture = 113, kNarrationPicture = 112, kCursorPicture = 114;
constexpr int kTextColour = 21, kTextBackground = 17;

// The backdrop buffer: under the cursor, under the frame, under the face panel.
constexpr uint32_t kCursorBackdrop = 0;
// Each offset builds on the one before, so changing a size moves the later areas and raises the
// total that SaveBackdrop asks for.
constexpr uint32_t kFrameBackdrop = kCursorBackdrop + kCursorW * kCursorH;      //  1,536
constexpr uint32_t kFaceBackdrop = kFrameBackdrop + kFrameW * kFrameH;          // 50,688
constexpr uint32_t kBackdropBytes = kFaceBackdrop + kFacePanelW * kFacePanelH;  // 122,112

// The steps of the page cursor, played from left to right. NextPageCursorRow picks the row that
// follows, and a step of 8 ends its row early.
constexpr uint8_t kPageRows[4][8] = {
    {0, 1, 0, 1, 0, 1, 0, 1}, {2, 3, 2, 3, 3, 3, 2, 1}, {2, 3, 4, 5, 6, 7, 8, 8}, {2, 2, 3, 3, 3, 3, 3, 3}};
constexpr uint8_t kTimedCycle[16] = {0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 3, 3, 2, 1};
// The fortieth picture ends the wait as soon as it is drawn, so an undisturbed wait lasts about 39
// × 6 = 234 frames.
constexpr int kTimedWaitSteps = 40;
constexpr int kFramesPerCursorStep = 6;

// Indexed by the argument of markup 'c'; Run checks it against 16, the size of this table.
constexpr uint8_t kMarkupColours[16] = {10, 11, 12, 13, 14, 15, 16, 17, 0, 21, 100, 43, 14, 15, 16, 17};

constexpr int kNameBytes = 100;  // names, numbers and slot texts print at most this many

platform::WindowHandle Window() { return platform::GetMainWindow(); }

uint32_t Big16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

// Bytes of each markup code with its arguments; 0 for bytes that are printed.
int MarkupLength(uint8_t b) {
    // The lengths fix how Run reads the arguments: 4 is the code, a variant byte and a 16-bit id;
    // 3 is the code and an id; 6 is the code, an unused byte and two ids.
    switch (b) {
    case 'a':
    case 'e':
        return 4;
    case 'b':
    case 'c':
    case 'p':
        return 2;
    case 'f':
    case 'j':
    case 's':
        return 3;
    case 'g':
    case 'v':
    case 'w':
    case 'z':
        return 1;
    case 'y':
        return 6;
    default:
        return 0;
    }
}

// The writer's pending state for a text that is only copied: a lead byte
// holds its second byte, ESC its letter, ESC C/B/H/M/S/N one byte more.
struct CopyState {
    int pending = 0;
    bool afterEsc = false;

    void Feed(uint8_t b) {
        if (pending > 0) {
            --pending;
            if (afterEsc) {
                afterEsc = false;
                // strchr also finds the string's closing zero, so a zero byte has to be ruled out
                // separately.
                if (std::strchr("CBHMSN", b) != nullptr && b != 0) pending = 1;
            }
            return;
        }
        if (b == 0x1B) {
            pending = 1;
            afterEsc = true;
        } else if (IsLeadByte(b)) {
            pending = 1;
        }
    }
};

}  // namespace

// One walk over a message: printing (with a transcript entry) or expanding
// into a caller's buffer.
struct MessageWindow::Walk {
    // Exactly one of entry and out is set by the callers. Run uses entry unchecked in its printing
    // branches, so a walk with neither would fail.
    MessageTranscriptEntry* entry = nullptr;  // printing
    char* out = nullptr;                      // expanding
    uint32_t capacity = 0;
    uint32_t length = 0;
    bool full = false;

    bool Expanding() const { return out != nullptr; }
    void Put(const uint8_t* bytes, uint32_t n) {
        if (full) return;
        // Counts the closing zero: with capacity 10 and length 7, two more bytes fit and three do
        // not. Once full, nothing more is added, not even a shorter piece, and Run stops.
        if (length + n + 1 > capacity) {
            full = true;  // the output ends before a piece that does not fit
            return;
        }
        std::memcpy(out + length, bytes, n);
        length += n;
        out[length] = 0;
    }
};

// Resets everything before touching the file, so a failure returns 0 with the window closed and no
// section loaded. CommonMessageBuffer must have its memory by now, since a null buffer counts as a
// failed read.
int MessageWindow::Init() {
    AttachToWindow(Window(), nullptr);
    // Hands over the address of pageText_, not its value, so the yes/no box can follow the area as
    // glyphs are added.
    SetYesNoQuestionText(&pageText_);
    state_ = MESSAGE_CLOSED;
    pageText_.Clear();
    currentSection_ = kNoMessageSection;
    currentSize_ = commonSize_ = 0;
    faceShown_ = 0xFFFF;
    backdropSaved_ = false;
    ClearSlots();
    for (MessageSectionEntry& e : directory_) e = MessageSectionEntry{};
    FileHandle file;
    if (!file.Open("MESSAGE.DAT", FileHandle::READ)) return 0;
    if (!ReadMessageDirectory(file, directory_)) return 0;
    int read = ReadMessageSection(file, directory_[kCommonMessageSection], CommonMessageBuffer.Data(),
                                  CommonMessageBuffer.Size());
    if (read < 0) return 0;
    commonSize_ = uint32_t(read);
    return 1;
}

void MessageWindow::LoadSection(uint32_t kind) {
    const uint32_t n = MessageSectionFor(kind);
    // A section already loaded is not read again, and a number out of range leaves the present one
    // in use.
    if (n >= kMessageSectionCount || n == currentSection_) return;
    // The section is given up before the read, because a failed read may have overwritten part of
    // the buffer. FindMessage then yields empty texts instead of mixed ones.
    currentSection_ = kNoMessageSection;
    currentSize_ = 0;
    FileHandle file;
    if (!file.Open("MESSAGE.DAT", FileHandle::READ)) return;
    int read = ReadMessageSection(file, directory_[n], MessageSectionBuffer.Data(), MessageSectionBuffer.Size());
    if (read < 0) return;
    currentSection_ = uint16_t(n);
    currentSize_ = uint32_t(read);
}

void MessageWindow::LoadPlaceSection() { LoadSection(GameStateGetPlace()); }

void MessageWindow::SaveBackdrop() {
    uint8_t* buffer = MessageBackdropBuffer.Data();
    // Without a large enough buffer the window still works, but closing it cannot put the screen
    // back.
    backdropSaved_ = buffer != nullptr && MessageBackdropBuffer.Size() >= kBackdropBytes;
    if (!backdropSaved_) return;
    CopyOut(kFrameX, kFrameY, kFrameW, kFrameH, buffer + kFrameBackdrop);
    CopyOut(kFacePanelX, kFacePanelY, kFacePanelW, kFacePanelH, buffer + kFaceBackdrop);
}

void MessageWindow::RestoreBackdrop() {
    if (!backdropSaved_) return;
    uint8_t* buffer = MessageBackdropBuffer.Data();
    Blit(kFrameX, kFrameY, kFrameW, kFrameH, 0, buffer + kFrameBackdrop);
    Blit(kFacePanelX, kFacePanelY, kFacePanelW, kFacePanelH, 0, buffer + kFaceBackdrop);
}

void MessageWindow::Open(int32_t state) {
    BeginUpdate();
    // Going from dialogue to narration or back closes first, which restores the screen, so the
    // save below does not capture the old frame or face. Opening in the same state keeps the first
    // backdrop and just starts a new page.
    if (state_ != MESSAGE_CLOSED && state_ != state) Close();
    if (state_ == MESSAGE_CLOSED) {
        SaveBackdrop();
        plateShown_ = 0xFFFF;
    }
    state_ = state;
    Reframe();
    EndUpdate();
}

uint32_t MessageWindow::StackGeneration() const {
    // Without a host window both counters read 0, so ResumeAfterWindows sees no change and keeps
    // the page.
    const HostWindow* host = theApplication.GetHostWindow(Window());
    return host != nullptr ? host->StackGeneration() : 0;
}

uint32_t MessageWindow::ClickGeneration() const {
    const HostWindow* host = theApplication.GetHostWindow(Window());
    return host != nullptr ? host->ClickGeneration() : 0;
}

void MessageWindow::MarkPageSeen() {
    stackSeen_ = StackGeneration();
    clicksSeen_ = ClickGeneration();
}

void MessageWindow::ResumeAfterWindows() {
    if (state_ == MESSAGE_CLOSED) return;
    // No change in the window stack and no click since MarkPageSeen means the page is still
    // intact, so the text goes on where it stopped and just the style is set again.
    if (StackGeneration() == stackSeen_ && ClickGeneration() == clicksSeen_) {
        SetStyle(GetDrawMode(), GetForeground(), GetBackground());
        return;
    }
    const uint32_t plate = plateShown_;
    // Something may have covered the page, so it starts afresh. Reframe paints over the speaker
    // plate, which dialogue therefore needs drawn again.
    Reframe();
    if (state_ == MESSAGE_DIALOGUE && plate != 0xFFFF) DrawSpeakerPlate(plate);
}

void MessageWindow::OpenDialogue() { Open(MESSAGE_DIALOGUE); }
void MessageWindow::OpenNarration() { Open(MESSAGE_NARRATION); }

void MessageWindow::Close() {
    if (state_ == MESSAGE_CLOSED) return;
    // Gives text drawn later the whole screen again instead of the message box.
    SetTextBox(0, 0, 640, 480);
    state_ = MESSAGE_CLOSED;
    pageText_.Clear();
    faceShown_ = 0xFFFF;
    BeginUpdate();
    // Puts back the frame area and the face panel alike, whether or not a face was shown.
    RestoreBackdrop();
    EndUpdate();
}

void MessageWindow::Reframe() {
    if (state_ == MESSAGE_CLOSED) return;
    BeginUpdate();
    thePictureStore.Draw(state_ == MESSAGE_DIALOGUE ? kDialoguePicture : kNarrationPicture, kFrameX, kFrameY, 4, *this);
    SetStyle(4, kTextColour, kTextBackground);
    SetTextBox(kBoxX, kBoxY, kBoxW, kBoxH);
    MoveTo(kBoxX, state_ == MESSAGE_DIALOGUE ? kDialogueTextY : kBoxY);
    EndUpdate();
    // The new page has no glyphs yet; DrawGlyph grows the area again from nothing.
    pageText_.Clear();
    MarkPageSeen();
}

void MessageWindow::DrawGlyph(int x, int y, int code) {
    TextView::DrawGlyph(x, y, code);
    // Text drawn while the window is closed does not belong to a page and is left out of the area.
    if (state_ == MESSAGE_CLOSED) return;
    // A two-byte character is 16 pixels wide and others are 8; the lead byte sits in the high half
    // of the code.
    const Rect glyph{{x, y}, {IsLeadByte(uint8_t(code >> 8)) ? 16 : 8, 16}};
    if (pageText_.IsEmpty()) {
        pageText_ = glyph;
        return;
    }
    // The far edges are worked out before the origin moves, because the size is measured from the
    // old origin. A 16×16 area at (160, 396) joined by an 8-pixel glyph at (176, 396) becomes
    // 24×16.
    const int right = std::max(pageText_.origin.x + pageText_.size.x, glyph.origin.x + glyph.size.x);
    const int bottom = std::max(pageText_.origin.y + pageText_.size.y, glyph.origin.y + glyph.size.y);
    pageText_.origin.x = std::min(pageText_.origin.x, glyph.origin.x);
    pageText_.origin.y = std::min(pageText_.origin.y, glyph.origin.y);
    pageText_.size.Set(right - pageText_.origin.x, bottom - pageText_.origin.y);
}

void MessageWindow::ShowFace(uint32_t face) {
    // The face already on screen is not drawn again; Close resets faceShown_, so a reopened window
    // draws it anew.
    if (face == faceShown_) return;
    BeginUpdate();
    faceShown_ = 0xFFFF;
    // Wipes the previous face with the saved screen, so that nothing of it shows around the new
    // one.
    if (state_ != MESSAGE_CLOSED && backdropSaved_)
        Blit(kFacePanelX, kFacePanelY, kFacePanelW, kFacePanelH, 0, MessageBackdropBuffer.Data() + kFaceBackdrop);
    theFaceArchive.DrawLarge(face, kFaceX, kFaceY, *this);
    faceShown_ = uint16_t(face);
    EndUpdate();
}

// An index out of range reads as 0 here and is ignored by the setters below.
uint32_t MessageWindow::GetPersonSlot(int i) const { return i >= 0 && i < kMessageSlotCount ? personSlots_[i] : 0; }
void MessageWindow::SetPersonSlot(int i, uint32_t person) {
    if (i >= 0 && i < kMessageSlotCount) personSlots_[i] = person;
}
void MessageWindow::SetNumberSlot(int i, int32_t value) {
    if (i >= 0 && i < kMessageSlotCount) numberSlots_[i] = value;
}
void MessageWindow::SetTextSlot(int i, const char* text) {
    // Stores the pointer alone, so the text must stay alive until the message that prints it
    // starts; Run takes its copy then.
    if (i >= 0 && i < kMessageSlotCount) textSlots_[i] = text;
}
void MessageWindow::ClearSlots() {
    std::fill(std::begin(personSlots_), std::end(personSlots_), 0u);
    std::fill(std::begin(numberSlots_), std::end(numberSlots_), 0);
    std::fill(std::begin(textSlots_), std::end(textSlots_), nullptr);
}

bool MessageWindow::FindMessage(uint32_t id, uint8_t out[kMessageBytes]) const {
    // With no section loaded the buffer may still hold old bytes, so it is not searched.
    if (currentSection_ == kNoMessageSection) {
        std::memset(out, 0, kMessageBytes);
        return false;
    }
    return CopyMessage(MessageSectionBuffer.Data(), currentSize_, id, out);
}

bool MessageWindow::FindCommonMessage(uint32_t id, uint8_t out[kMessageBytes]) const {
    return CopyMessage(CommonMessageBuffer.Data(), commonSize_, id, out);
}

void MessageWindow::Say(uint32_t id) {
    uint8_t text[kMessageBytes];
    // An unknown id gives an empty text: nothing is printed, but the transcript still gets an
    // entry.
    FindMessage(id, text);
    Walk walk;
    walk.entry = &BeginMessageTranscriptEntry();
    walk.entry->section = currentSection_;
    walk.entry->number = id;
    Run(walk, text, true, true);
}

void MessageWindow::SayCommon(uint32_t id) {
    uint8_t text[kMessageBytes];
    FindCommonMessage(id, text);
    Walk walk;
    walk.entry = &BeginMessageTranscriptEntry();
    walk.entry->section = kCommonMessageSection;
    walk.entry->number = id;
    // The last argument makes jumps inside the message look in the common section as well.
    Run(walk, text, true, false);
}

void MessageWindow::Print(const char* text, bool fromCurrent) {
    Walk walk;
    walk.entry = &BeginMessageTranscriptEntry();
    walk.entry->section = fromCurrent ? currentSection_ : kCommonMessageSection;
    // 0xFFFF marks a text that came from the caller and has no message number.
    walk.entry->number = 0xFFFF;
    Run(walk, reinterpret_cast<const uint8_t*>(text), false, fromCurrent);
}

void MessageWindow::Expand(char* out, uint32_t capacity, const char* text, bool fromCurrent) {
    if (out == nullptr || capacity == 0) return;
    // Zero-ended from the start and after each piece, so the result is a valid string even when
    // nothing fits.
    out[0] = 0;
    Walk walk;
    walk.out = out;
    walk.capacity = capacity;
    Run(walk, reinterpret_cast<const uint8_t*>(text), false, fromCurrent);
}

void MessageWindow::ExpandMessage(char* out, uint32_t capacity, uint32_t id) {
    if (out == nullptr || capacity == 0) return;
    out[0] = 0;
    uint8_t text[kMessageBytes];
    FindMessage(id, text);
    Walk walk;
    walk.out = out;
    walk.capacity = capacity;
    Run(walk, text, true, true);
}

void MessageWindow::Run(Walk& walk, const uint8_t* text, bool wholeCopy, bool fromCurrent) {
    MessageTranscriptEntry* entry = walk.entry;
    // Expanding does not touch the screen, so it leaves the page alone.
    if (!walk.Expanding()) ResumeAfterWindows();
    if (entry != nullptr) {
        entry->style = state_;
        std::copy(std::begin(personSlots_), std::end(personSlots_), entry->personSlots);
        std::copy(std::begin(numberSlots_), std::end(numberSlots_), entry->numberSlots);
    }
    // The slot texts as they stand now: a name of the message can reuse the
    // buffer a slot points into.
    char slotTexts[kMessageSlotCount][kNameBytes + 1] = {};
    for (int i = 0; i < kMessageSlotCount; ++i) {
        if (textSlots_[i] != nullptr) StrCopyN(slotTexts[i], textSlots_[i], kNameBytes);
        if (entry != nullptr) entry->textSlots[i] = slotTexts[i];
    }
    // The message is handled as a copy: continuations copy over it.
    uint8_t buffer[kMessageBytes] = {};
    // A stored message is copied whole because its markup arguments may hold zero bytes: person 5
    // is the bytes 0, 5. A caller's text ends at its first zero, even one within an argument, and
    // is cut at 199 bytes.
    if (wholeCopy)
        std::memcpy(buffer, text, kMessageBytes);
    else
        for (uint32_t i = 0; i + 1 < kMessageBytes && text != nullptr && text[i] != 0; ++i) buffer[i] = text[i];

    uint32_t i = 0;  // the walk's place in the buffer
    // The closing punctuation at buffer[at]: it stays on the line of what
    // comes before it.
    auto closersAt = [&](uint32_t at) { return at < kMessageBytes ? ClosingRun(buffer + at, kMessageBytes - at) : 0; };
    // Names, numbers and slot texts: printed wrapped, each kept whole on a
    // line where one holds it, or copied.
    auto putText = [&](const char* s) {
        char piece[kNameBytes + 1] = {};
        if (s != nullptr) StrCopyN(piece, s, kNameBytes);
        if (walk.Expanding()) {
            walk.Put(reinterpret_cast<const uint8_t*>(piece), uint32_t(std::strlen(piece)));
        } else {
            // By now i stands behind the markup, so closersAt(i) measures the punctuation that
            // follows the name in the message.
            KeepTextWhole(piece, closersAt(i));
            PrintWrapped(piece, closersAt(i));
            entry->text += piece;
        }
    };
    // Continues with message id of the current or the common section; false
    // when there is nothing to continue with.
    auto continueWith = [&](uint32_t id, bool current) {
        // The lookup clears the buffer even when it fails, and the id is recorded either way.
        // Later jumps stay in the section chosen here.
        bool found = current ? FindMessage(id, buffer) : FindCommonMessage(id, buffer);
        if (entry != nullptr) entry->continued.push_back(id);
        fromCurrent = current;
        return found;
    };

    CopyState copy;
    bool done = false;
    int hops = 0;
    int steps = 0;
    while (!done && i < kMessageBytes && steps < int(kMessageBytes) && !walk.full) {
        const uint8_t b = buffer[i];
        if (b == 0) break;
        ++steps;
        // The second byte of a character or an escape's argument can have the value of a markup
        // letter, such as 'a', and must go to the writer unread.
        const bool pending = walk.Expanding() ? copy.pending > 0 : GetEscapeState() != ESCAPE_PLAIN;
        const int length = pending ? 0 : MarkupLength(b);
        if (length == 0) {  // to the writer
            if (walk.Expanding()) {
                // A two-byte character is copied whole or not at all.
                const uint32_t n = !pending && IsLeadByte(b) && i + 1 < kMessageBytes && buffer[i + 1] != 0 ? 2 : 1;
                for (uint32_t k = 0; k < n; ++k) copy.Feed(buffer[i + k]);
                walk.Put(buffer + i, n);
                i += n;
                continue;
            }
            // The transcript keeps what shows: no escapes, a break as '\n'.
            const int before = GetEscapeState();
            PutCharWrapped(b, closersAt(i + 1));
            // In the plain state everything but ESC shows. A state of 0x80 or more is a lead byte
            // waiting for its second half, which shows too; lower states are swallowing an
            // escape's bytes.
            const bool shown = before == ESCAPE_PLAIN ? b != 0x1B : before >= 0x80;
            if (shown) entry->text += (before == ESCAPE_PLAIN && b == 'n') ? '\n' : char(b);
            ++i;
            continue;
        }
        if (i + uint32_t(length) > kMessageBytes) break;  // arguments cut off by the copy's end
        const uint8_t* arg = buffer + i + 1;
        // In the four-byte codes the id comes after the variant byte: 'a', 's', 1, 2 names person
        // 258 by family name.
        const uint32_t id = length >= 3 ? Big16(length == 4 ? arg + 1 : arg) : 0;
        i += uint32_t(length);
        switch (b) {
        case 'a':
            putText(arg[0] == 's'   ? PersonGetFamilyName(id)
                    : arg[0] == 'm' ? PersonGetGivenName(id)
                                    : PersonGetFullName(id));
            continue;
        case 'e':
            putText(HoldingGetNameWithKind(id, arg[0] != 's'));
            continue;
        case 'b':
            // A slot number out of range prints nothing, and the walk goes on.
            if (arg[0] < kMessageSlotCount) {
                char number[16];
                std::snprintf(number, sizeof number, "%d", numberSlots_[arg[0]]);
                putText(number);
            }
            continue;
        case 'p':
            if (arg[0] < kMessageSlotCount) putText(slotTexts[arg[0]]);
            continue;
        case 'j':
            // Ends a chain of jumps that might never stop. Printing resets the count at each page
            // wait, report wait and question, so long talks with pauses are allowed; expanding has
            // no such resets and counts over the whole text.
            done = ++hops > kMaxMessageHops || !continueWith(id, fromCurrent);
            // The new message has replaced the buffer, so the walk starts at its first byte and
            // the rest of the old one is gone.
            i = 0;
            steps = 0;
            continue;
        default:
            break;
        }
        if (walk.Expanding()) {  // the other markup is copied as it stands
            // i has already passed the markup, so its first byte lies length bytes back.
            walk.Put(buffer + i - uint32_t(length), uint32_t(length));
            continue;
        }
        switch (b) {
        case 'c':
            if (arg[0] < 16) SetStyle(4, kMarkupColours[arg[0]], kTextBackground);
            break;
        case 'f':
            ShowFace(id);
            break;
        case 's': {
            uint32_t person = id;
            // Ids in this range name a person slot instead of a person: kFirstSlotSpeaker + 2
            // speaks as personSlots_[2]. Such speakers bring their face along; for the others the
            // message shows it with 'f'.
            if (id >= kFirstSlotSpeaker && id < kFirstSlotSpeaker + kMessageSlotCount) {
                person = personSlots_[id - kFirstSlotSpeaker];
                ShowFace(person);
            }
            DrawSpeakerPlate(person);
            if (entry->speaker == 0xFFFF) entry->speaker = person;
            break;
        }
        case 'g':
            WaitPage();
            entry->waits.push_back('g');
            hops = 0;
            break;
        case 'v':
            // A detailed report waits for the player, while a brief one moves on by itself after
            // the timed cycle.
            if (GameStateIsNinjaReportDetailed())
                WaitPage();
            else
                TimedWait();
            entry->waits.push_back('v');
            hops = 0;
            break;
        case 'w':
            WaitFrames(20);
            entry->waits.push_back('w');
            break;
        case 'z':
            Reframe();
            break;
        case 'y': {
            const int yes = AskYesNo(-3, -3, Window());
            // If the question box changed the window stack or took a click, the reply starts on a
            // fresh page.
            ResumeAfterWindows();
            entry->answers.push_back(yes);
            hops = 0;
            // Yes takes the first id and no the second: 'y', x, 0, 7, 0, 9 goes on with message 7
            // or 9. Both are looked up in the place section, even when a common message asked.
            done = !continueWith(yes ? Big16(arg + 1) : Big16(arg + 3), true);
            i = 0;
            steps = 0;
            break;
        }
        default:
            break;
        }
    }
    if (entry != nullptr) entry->face = faceShown_;
    // Takes in the clicks that turned this message's pages, so the next message does not mistake
    // them for a disturbance and wipe the page.
    if (!walk.Expanding()) MarkPageSeen();
}

void MessageWindow::DrawSpeakerPlate(uint32_t person) {
    // Kept so that ResumeAfterWindows can draw the plate again on a new page.
    plateShown_ = person;
    MoveTo(kBoxX, kBoxY);
    // The plate's sign is narrow in its cell: a narrow blank before the
    // closing one evens the gaps on both sides of the name.
    if (person == kDrunkardSpeaker)
        PrintWrapped("§醉鬼 §");
    else
        Printf("§%s §", PersonGetFullName(person));
    // The text starts on the line below the plate, however long the name is.
    MoveTo(kBoxX, kDialogueTextY);
}

int NextPageCursorRow(int row, int steps, uint32_t day, Point pointer) {
    int next;
    // Row 0 comes back after each other row. From 96 steps on, row 2 grows likelier the longer the
    // player waits: if Random(1000) gives 0 to 999, its chance at 96 steps is 97 in 1000.
    if (row != 0)
        next = 0;
    else if (steps < 96)
        next = 1;
    else
        next = Random(1000) <= uint32_t(steps) ? 2 : 1;
    // On day 6 the pointer overrides the choice above: the 16-pixel strip left of the cursor gives
    // row 3, and the lowest 16 pixels of the cursor itself give row 2.
    if (day == 6) {
        if (pointer.x >= 480 && pointer.x < 496 && pointer.y >= 400 && pointer.y < 448)
            next = 3;
        else if (pointer.x >= 496 && pointer.x < 528 && pointer.y >= 432 && pointer.y < 448)
            next = 2;
    }
    return next;
}

void MessageWindow::WaitPage() { Animate(false); }
void MessageWindow::TimedWait() { Animate(true); }

void MessageWindow::Animate(bool timed) {
    // A dialog script answers every wait at once, as the player would.
    if (dialog_script::IsActive()) return;
    platform::WindowHandle window = Window();
    HostWindow* host = theApplication.GetHostWindow(window);
    uint8_t* saved = MessageBackdropBuffer.Data() != nullptr ? MessageBackdropBuffer.Data() + kCursorBackdrop : nullptr;
    // Waits until the press that ended the last wait is let go, or it would end this one at once.
    InputWaitRelease(window);
    if (saved != nullptr) CopyOut(kCursorX, kCursorY, kCursorW, kCursorH, saved);
    // frames starts above the six needed for a step, so the first picture is drawn without delay.
    int row = 0, column = 0, steps = 0, frames = 31;
    while (!InputKeyHit(window) && !InputButtonDown(window)) {
        if (frames >= kFramesPerCursorStep) {
            frames = 0;
            const int picture = timed ? kTimedCycle[steps % 16] : kPageRows[row][column];
            BeginUpdate();
            // Clears the previous picture first, as parts of it could otherwise remain around the
            // next one.
            if (saved != nullptr) Blit(kCursorX, kCursorY, kCursorW, kCursorH, 0, saved);
            thePictureStore.Draw(kCursorPicture + picture, kCursorX, kCursorY, 4, *this);
            EndUpdate();
            ++column;
            ++steps;
            if (timed && steps >= kTimedWaitSteps) break;
            // Also keeps column inside the eight entries of a row.
            if (!timed && (picture == 8 || column == 8)) {
                column = 0;
                // Stays outside both pointer areas of NextPageCursorRow when there is no host
                // window to ask.
                Point pointer{-1, -1};
                if (host != nullptr) pointer = host->Mouse().GetPos(window, host->GetWidth(), host->GetHeight());
                row = NextPageCursorRow(row, steps, GameStateGetDay(), pointer);
            }
        }
        // The frames to the next cursor step in one wait, cut short by input.
        frames += WaitFramesForInput(kFramesPerCursorStep - frames, window);
    }
    // The key or button must come up and the queued input go, so that the press which turned the
    // page does not also act on whatever follows.
    InputWaitRelease(window);
    if (host != nullptr) {
        host->FlushInput();
        host->ClearMouse();
    }
    if (saved != nullptr) {
        BeginUpdate();
        Blit(kCursorX, kCursorY, kCursorW, kCursorH, 0, saved);
        EndUpdate();
    }
}

void OpenMessageWindowFor(uint32_t speaker) {
    // Speaker 275 still opens the dialogue frame; 276 and above open the narration one.
    if (speaker > 275)
        theMessageWindow.OpenNarration();
    else
        theMessageWindow.OpenDialogue();
}

int MessageMarkupLength(uint8_t b) { return MarkupLength(b); }

void ShowMessage(uint32_t speaker, uint32_t id) {
    OpenMessageWindowFor(speaker);
    theMessageWindow.Say(id);
    // Closes as soon as the walk ends, so only waits within the message keep its last page on
    // screen.
    theMessageWindow.Close();
}

int AskMessage(uint32_t speaker, uint32_t id) {
    OpenMessageWindowFor(speaker);
    theMessageWindow.Say(id);
    // Asked before Close, so the question's text stays in view beside the box.
    const int yes = AskYesNo(-3, -3, Window());
    // The latest entry is the one Say began; this answer goes behind those given to the message's
    // own questions.
    if (MessageTranscriptEntry* entry = LatestMessageTranscriptEntry()) entry->answers.push_back(yes);
    theMessageWindow.Close();
    return yes;
}

void ShowCommonMessage(uint32_t speaker, uint32_t id) {
    OpenMessageWindowFor(speaker);
    theMessageWindow.SayCommon(id);
    theMessageWindow.Close();
}
