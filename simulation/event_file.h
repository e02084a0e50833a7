// The event file (MEVENT.DAT in mode 0, FEVENT.DAT in mode 1): a big-endian
// directory of ten chapter chunks, each an index part of little-endian
// offsets and a script part. Only the chunk of the current chapter is held.
#pragma once

#include <cstdint>

constexpr uint32_t EVENT_FILE_CHUNKS = 10;
constexpr uint32_t EVENT_FILE_HEADER_SIZE = 160;
constexpr uint32_t EVENT_INDEX_MAX = 32768;
constexpr uint32_t EVENT_SCRIPT_MAX = 40960;
constexpr uint32_t EVENT_OFFSETS = 101;  // header, 20 step blocks, 80 command blocks
constexpr uint32_t EVENT_STEPS = 20;
constexpr uint32_t EVENT_LABELS = 80;
constexpr uint32_t EVENT_ENTRY_SIZE = 2 * EVENT_OFFSETS;
constexpr uint8_t EVENT_LIST_END = 0xFF;
constexpr uint32_t EVENT_STATE_OFF = 255;

struct EventFileEntry {
    uint32_t indexOffset;
    uint32_t scriptOffset;
    uint32_t indexSize;
    uint32_t scriptSize;
};
// The converted directory of the event file.
extern EventFileEntry EventFileDirectory[EVENT_FILE_CHUNKS];

// The name of the current mode's event file.
const char* EventFileName();

// Events in the cached chunk (0 when none is held).
uint32_t EventCount();
// Script offsets of an event's header, step block s and command block
// `label`; 0xFFFF when the event, step or label does not exist or the offset
// lies outside the script part.
uint32_t GetEventHeader(uint32_t e);
uint32_t GetEventStep(uint32_t e, uint32_t s);
uint32_t GetEventCommandBlock(uint32_t e, uint32_t label);

// The script part of the cached chunk.
const uint8_t* EventScript();
uint32_t EventScriptSize();

// Forgets the cached chunk (tests and load).
void ForgetEventChunk();
