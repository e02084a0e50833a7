// MESSAGE.DAT: a directory of 48 sections (offset and size, unsigned 32-bit
// big-endian), each section a 16-bit count, a big-endian 16-bit start per
// message counted from the section's start, and zero-ended GBK texts.
#pragma once

#include <cstdint>

#include "engine/file_handle.h"

inline constexpr uint32_t kMessageSectionCount = 48;
inline constexpr uint32_t kMessageDirectoryBytes = kMessageSectionCount * 8;
inline constexpr uint32_t kCommonMessageSection = 26;
inline constexpr uint32_t kMenuMessageSection = 24;
inline constexpr uint32_t kMessageBytes = 200;  // a message is handled as a copy of this many
inline constexpr uint16_t kNoMessageSection = 0xFFFF;

struct MessageSectionEntry {
    uint32_t offset = 0;
    uint32_t size = 0;
};

// The section of a place kind, by scenario mode, chapter and sub-chapter.
uint32_t MessageSectionFor(uint32_t kind);

// Reads the directory from the start of the file. False (and an empty
// directory) when it is short.
bool ReadMessageDirectory(FileHandle& file, MessageSectionEntry directory[kMessageSectionCount]);

// Reads section `entry` into a buffer of `capacity` bytes, its size clamped
// to the buffer; the bytes read, or -1 when the read was short.
int ReadMessageSection(FileHandle& file, const MessageSectionEntry& entry, uint8_t* buffer, uint32_t capacity);

// The start of message id within a section of `size` bytes, or -1 when the
// id's entry or the offset it names lies outside the section.
int32_t FindMessageOffset(const uint8_t* section, uint32_t size, uint32_t id);

// Copies the 200 bytes from the start of message id into out, never past
// the section's end, zero-filled behind it and always zero-ended; a bad id
// gives an empty text. True when the id named a message.
bool CopyMessage(const uint8_t* section, uint32_t size, uint32_t id, uint8_t out[kMessageBytes]);
