/*
 * Finds message texts in a sectioned file. A place kind is turned into a section number, the
 * directory gives that section's place in the file, and the section is read whole into the
 * caller's buffer. Messages are then looked up in that memory by id, with each offset checked
 * against the bytes actually read.
 */
#include "shell/message_file.h"

#include <algorithm>
#include <cstring>

#include "world/game_state.h"

namespace {

uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace

uint32_t MessageSectionFor(uint32_t kind) {
    const uint32_t chapter = GameStateGetChapter();
    if (!GameStateIsHistoricalMode()) {
        switch (kind) {
        case 0:
            return 46;
        case 6:
            return 43;
        case 19:
            return 45;
        case 20:  // the last chapter keeps the one before's: 43 is the residence's
            return 37 + std::min<uint32_t>(chapter, 5);
        case 21:
            return 44;
        case 22:
            return 47;
        default:
            return kind;
        }
    }
    if (kind == 20) {
        if (chapter == 3) return 27;
        if (chapter == 4) return 28;
        if (chapter == 5) {
            const uint32_t sub = GameStateGetSubChapter();
            return sub == 0 ? 29 : sub == 3 ? 32 : 30;
        }
        if (chapter == 6) return 31;
    }
    if (kind == 6) {
        if (chapter == 2) return 33;
        if (chapter == 3) return 34;
        if (chapter > 3) return 35;
    }
    if (kind == 21 && chapter > 3) return 36;
    // Kinds and chapters without a rule above use the section with the kind's own number.
    return kind;
}

bool ReadMessageDirectory(FileHandle& file, MessageSectionEntry directory[kMessageSectionCount]) {
    uint8_t raw[kMessageDirectoryBytes];
    const bool whole = file.ReadAt(0, raw, sizeof raw) == int(sizeof raw);
    for (uint32_t n = 0; n < kMessageSectionCount; ++n)
        directory[n] = whole ? MessageSectionEntry{Big32(raw + 8 * n), Big32(raw + 8 * n + 4)} : MessageSectionEntry{};
    return whole;
}

int ReadMessageSection(FileHandle& file, const MessageSectionEntry& entry, uint8_t* buffer, uint32_t capacity) {
    // A section larger than the buffer is cut, not refused; messages starting beyond the cut are
    // then turned down by FindMessageOffset.
    const uint32_t size = std::min(entry.size, capacity);
    if (buffer == nullptr) return -1;
    if (size == 0) return 0;
    return file.ReadAt(entry.offset, buffer, size) == int(size) ? int(size) : -1;
}

int32_t FindMessageOffset(const uint8_t* section, uint32_t size, uint32_t id) {
    // The limit on id keeps the table position small and free of overflow.
    if (section == nullptr || id >= 0x8000) return -1;
    // Skips the 16-bit count, then two bytes per message: id 3 has its start at bytes 8 and 9.
    const uint32_t at = 2 + 2 * id;
    if (at + 2 > size) return -1;
    const uint32_t offset = uint32_t(section[at]) << 8 | section[at + 1];
    return offset < size ? int32_t(offset) : -1;
}

bool CopyMessage(const uint8_t* section, uint32_t size, uint32_t id, uint8_t out[kMessageBytes]) {
    std::memset(out, 0, kMessageBytes);
    const int32_t offset = FindMessageOffset(section, size, id);
    if (offset < 0) return false;
    // Copies up to 199 bytes, so the last stays zero. The copy runs on past the message's own end
    // into the texts behind it; readers must stop at the zero.
    const uint32_t n = std::min<uint32_t>(kMessageBytes - 1, size - uint32_t(offset));
    std::memcpy(out, section + offset, n);
    return true;
}
