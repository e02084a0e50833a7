// MESSAGE.DAT: 48 sections of numbered GBK texts with the message markup.
//
// Layout: a directory of 48 × (offset, size), unsigned 32-bit big-endian;
// then the sections. A section is a 16-bit message count, a 16-bit start
// offset per message (big-endian, from the section's start) and the texts,
// each ended by a zero byte and at most 200 bytes with its end.
//
// Texts are written in a notation that keeps binary markup readable:
//   {a:ID} {as:ID} {am:ID}   person's full, family or given name
//   {e:ID} {es:ID}           holding name with or without its kind
//   {b:I} {p:I}              number slot I, text slot I (0-4)
//   {c:I}                    text colour I (0-15)
//   {f:ID} {s:ID}            large face; speaker plate (800-804: slot person)
//   {j:ID}                   continue with message ID
//   {y:YES:NO}               yes/no question, continue with YES or NO
//   {g} {v} {w} {z}          page wait, report wait, short pause, new frame
//   \n                       line break
// Text printed after a wait or a question goes on where the last ended: a
// new page starts with {z}, which redraws the frame.
// Any other lower-case markup letter outside a two-byte character is refused,
// so a stray letter never turns into markup. A number out of its markup's
// range is refused: persons 0-249 and the roles 250-275 ({as:} and {am:} the
// persons alone), holdings 0-199, slots 0-4, colours 0-15, speakers a
// person, a role, the drunkard 276 or a slot's person 800-804.
//
// The texts of the data set are content files (see message_content.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace datakit {

inline constexpr uint32_t kMessageSectionCount = 48;
inline constexpr uint32_t kMessageDirectoryBytes = kMessageSectionCount * 8;
inline constexpr uint32_t kCommonSection = 26;
inline constexpr uint32_t kMenuSection = 24;
inline constexpr uint32_t kCommonSectionMaxBytes = 40000;
inline constexpr uint32_t kSectionMaxBytes = 65540;
inline constexpr uint32_t kMessageMaxBytes = 200;  // with the ending zero
// The markup's slots and the speakers beside the persons: slots 0-4, the
// speaker plate of slot I's person 800 + I, the drunkard 276.
inline constexpr uint32_t kMarkupSlotCount = 5;
inline constexpr uint32_t kMarkupSlotSpeaker = 800;
inline constexpr uint32_t kMarkupDrunkard = 276;

struct MessageText {
    uint16_t section;
    uint16_t number;
    const char* text;  // GBK in the notation above
};

// The bytes of one message (without its zero); false and a reason, "what
// is wrong in: TEXT", when the notation is wrong or the text is too long.
bool EncodeMessage(const char* text, std::vector<uint8_t>* out, std::string* error);

// A section from its encoded messages: numbers without a text get `filler`
// (when empty, an empty text). Messages of equal bytes share one copy.
std::vector<uint8_t> BuildMessageSection(const std::vector<std::vector<uint8_t>>& messages,
                                         const std::vector<uint8_t>& filler);

// The file from the given sections (48 at most; missing ones are empty).
std::vector<uint8_t> BuildMessageFileFromSections(const std::vector<std::vector<uint8_t>>& sections);

// The file from texts in the notation; false and a reason when a text is bad,
// a number is given twice or a section outgrows its buffer.
bool BuildMessageFile(std::span<const std::span<const MessageText>> tables, std::vector<uint8_t>* out,
                      std::string* error);

// Every text of the content folder's message files, as one table (a broken
// file stops the program with its error).
std::span<const std::span<const MessageText>> MessageTables();
// The data set's MESSAGE.DAT (empty when a table is bad; the test of the
// tables names the fault).
std::vector<uint8_t> MessageFile();

}  // namespace datakit
