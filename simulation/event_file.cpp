/*
 * Holds one chapter's events in memory at a time. LoadEventFileHeader fills EventFileDirectory,
 * LoadEventChunk then reads the chunk the game state names, and the getters look up script offsets
 * in its index. The index lies in EventWorkBuffer and the script in EventScriptBuffer, with
 * chunkEvents and chunkScriptSize bounding what is valid in them. The header must be read first,
 * since a zeroed directory entry makes the chunk load fail.
 */
#include "simulation/event_file.h"

#include "engine/file_handle.h"
#include "shell/work_buffers.h"
#include "simulation/events.h"
#include "world/game_state.h"

EventFileEntry EventFileDirectory[EVENT_FILE_CHUNKS];

namespace {

char eventFileName[] = "MEVENT.DAT";
uint32_t chunkEvents = 0;
uint32_t chunkScriptSize = 0;

uint32_t ReadBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint32_t ReadLittle16(const uint8_t* p) { return p[0] | (uint32_t{p[1]} << 8); }

// Growing a buffer drops its old contents, so this suits only buffers about to be refilled. The
// size is tested again afterwards to catch a failed allocation.
bool EnsureBuffer(HeapBuffer& buffer, uint32_t size) {
    if (buffer.Size() >= size) return true;
    buffer.Free();
    buffer.Alloc(size);
    return buffer.Size() >= size;
}

void ClearChunk() {
    chunkEvents = 0;
    chunkScriptSize = 0;
}

// Reads chunk c into the two buffers; false leaves the chunk empty.
bool ReadChunk(uint32_t c) {
    ClearChunk();
    if (c >= EVENT_FILE_CHUNKS) return false;
    const EventFileEntry& d = EventFileDirectory[c];
    if (d.indexSize < 2 || d.indexSize > EVENT_INDEX_MAX || d.scriptSize > EVENT_SCRIPT_MAX) return false;
    if (!EnsureBuffer(EventWorkBuffer, EVENT_INDEX_MAX) || !EnsureBuffer(EventScriptBuffer, EVENT_SCRIPT_MAX))
        return false;
    FileHandle file;
    if (!file.Open(EventFileName(), FileHandle::READ)) return false;
    if (file.ReadAt(d.indexOffset, EventWorkBuffer.Data(), d.indexSize) != static_cast<int>(d.indexSize)) return false;
    if (d.scriptSize > 0 &&
        file.ReadAt(d.scriptOffset, EventScriptBuffer.Data(), d.scriptSize) != static_cast<int>(d.scriptSize))
        return false;
    const uint32_t n = ReadLittle16(EventWorkBuffer.Data());
    // Each event takes a word in the unread table and its 101 offsets.
    if (2 + (2 + EVENT_ENTRY_SIZE) * n > d.indexSize) return false;
    // Set last, after the checks and reads, so a failure above leaves zero events and the getters
    // find nothing.
    chunkEvents = n;
    chunkScriptSize = d.scriptSize;
    return true;
}

// Entry 0 is the header, 1 to 20 the steps, 21 to 100 the command blocks. With 3 events, step 1 of
// event 1 is read at byte 2 + 6 + 202 + 4 = 214.
uint32_t EventOffset(uint32_t e, uint32_t entry) {
    if (e >= chunkEvents) return EVENT_ID_NONE;
    const uint8_t* p = EventWorkBuffer.Data() + 2 + 2 * chunkEvents + EVENT_ENTRY_SIZE * e + 2 * entry;
    const uint32_t offset = ReadLittle16(p);
    return offset < chunkScriptSize ? offset : EVENT_ID_NONE;
}

}  // namespace

const char* EventFileName() {
    eventFileName[0] = GameStateGetMode() == 0 ? 'M' : 'F';
    return eventFileName;
}

uint32_t LoadEventFileHeader() {
    // Both modes use the same chunk numbers, so without this LoadEventChunk could keep a chunk of
    // the other mode's file.
    CachedEventChunk = EVENT_CHUNK_NONE;
    ClearChunk();
    for (EventFileEntry& d : EventFileDirectory) d = {};
    uint8_t header[EVENT_FILE_HEADER_SIZE];
    FileHandle file;
    if (!file.Open(EventFileName(), FileHandle::READ)) return 0;
    if (file.Read(header, sizeof header) != static_cast<int>(sizeof header)) return 0;
    // Offset pairs fill the first 80 bytes and size pairs the next 80: chunk 3 has its pairs at
    // bytes 24 and 104.
    for (uint32_t c = 0; c < EVENT_FILE_CHUNKS; ++c) {
        EventFileDirectory[c].indexOffset = ReadBigEndian32(header + 8 * c);
        EventFileDirectory[c].scriptOffset = ReadBigEndian32(header + 4 + 8 * c);
        EventFileDirectory[c].indexSize = ReadBigEndian32(header + 80 + 8 * c);
        EventFileDirectory[c].scriptSize = ReadBigEndian32(header + 84 + 8 * c);
    }
    return 1;
}

void LoadEventChunk() {
    const uint32_t c = GameStateGetEventChunk();
    if (c == CachedEventChunk) return;
    // A chunk that fails to load stays empty and is tried again next time.
    CachedEventChunk = ReadChunk(c) ? c : EVENT_CHUNK_NONE;
}

void ForgetEventChunk() {
    CachedEventChunk = EVENT_CHUNK_NONE;
    ClearChunk();
}

uint32_t EventCount() { return chunkEvents; }
uint32_t GetEventHeader(uint32_t e) { return EventOffset(e, 0); }
uint32_t GetEventStep(uint32_t e, uint32_t s) { return s < EVENT_STEPS ? EventOffset(e, 1 + s) : EVENT_ID_NONE; }
uint32_t GetEventCommandBlock(uint32_t e, uint32_t label) {
    return label < EVENT_LABELS ? EventOffset(e, 1 + EVENT_STEPS + label) : EVENT_ID_NONE;
}
const uint8_t* EventScript() { return EventScriptBuffer.Data(); }
uint32_t EventScriptSize() { return chunkScriptSize; }
