// The event assembler: writes an event file (MEVENT.DAT, FEVENT.DAT) from
// its readable text form, and the generated stories of both modes.
//
// The text form, one statement a line ('#' starts a comment):
//
//   chunk 3                          the chunk the following events belong to (0-9)
//   event                            a new event of the chunk (a name may follow)
//   header all 21 CondInTown 12      list mode (all/any), place, conditions
//   step 0                           a step block (0-19), then its clauses:
//   clause greet all 6 CondStoryValueIs 5 0
//                                    label, list mode, trigger, conditions
//   block greet                      a command block: commands, one a line,
//   CmdSayNarration w:1001           ended by "end 0", "end 1" or "end 2"
//   end 0
//
// Conditions and commands are named as in the game's tables, or written
// "@n" by opcode. Arguments are bytes, "w:n" little-endian words and
// "d:n" double words; their sizes must add up to the opcode's length. In
// place of a number an argument may be a name the content declares (a
// person, holding, clan, story value or message: CmdSetLord 花原 纲正,
// CmdSayNarration w:NAME), which stands for its number. "x:NAME" and
// "y:NAME" are bytes too: the column and the row of the map cell of holding
// NAME in the country being written, so that a cell follows the seed
// (CmdRaiseArmy ... x:鹰山 y:鹰山 x:雪津 y:雪津 ...: it marches from 雪津 on 鹰山).
// Labels are numbers 0-79 or names, numbered in the order they first appear
// in the event.
//
// Layout rules the assembler settles: a condition list holds one to eight
// conditions (SkipAction where none is given); a step block at most fifteen
// clauses; a command block at most 29 commands before its end code; at most
// 100 events a chunk. Unused steps and labels point at one shared block
// 00 00 00 00 FF FF at the start of every script part: as a step one clause
// that never fires (trigger 0), as a command block end code 0. Unused index
// words are 0; a chunk with no events is a two-byte index and no script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datakit/content_file.h"
#include "tools/datakit/content_names.h"
#include "tools/datakit/country.h"

namespace datakit {

struct MessageContent;

struct EventOpcode {
    const char* name;
    uint32_t length;
    // The kind of each argument where it is known, one letter an argument:
    // p person, h holding, c clan, v story value, m message, '.' any other.
    // A name of another kind is refused there.
    const char* kinds = nullptr;
};
inline constexpr uint32_t kEventConditionCount = 118;
inline constexpr uint32_t kEventCommandCount = 188;
extern const EventOpcode kEventConditions[kEventConditionCount];
extern const EventOpcode kEventCommands[kEventCommandCount];
// True when a condition or a command is named so.
bool IsEventOpcodeName(const std::string& name);

// Assembles the text into a whole event file, its names read from *names
// (none when null), its holdings' cells from *country (no cell can be named
// when null). False with the line and what is wrong in *error.
bool AssembleEvents(const std::string& text, const ContentNames* names, std::vector<uint8_t>* out, LineError* error,
                    const Country* country = nullptr);
// The same, the error written "line N: what".
bool AssembleEventFile(const std::string& text, std::vector<uint8_t>* out, std::string* error,
                       const ContentNames* names = nullptr, const Country* country = nullptr);

// The story of a mode (0 historical, 1 free) as the content holds it: the
// names file and the story's file in the content folder.
inline constexpr const char* kNamesFile = "names.txt";
const char* EventStoryFile(uint32_t mode);  // "stories/historical.txt", "stories/free.txt"

struct EventStory {
    std::string text;  // GBK, a line of the file a line
    ContentNames names;
    std::vector<uint8_t> bytes;  // the assembled event file
};
// Reads and assembles the story of a mode from folder dir (the content
// folder when empty), with the names of names.txt and of the messages (none
// when null), on the country of the seed. False with the file, the line and
// what is wrong.
bool LoadEventStory(uint32_t mode, const MessageContent* messages, EventStory* out, ContentError* error,
                    const std::string& dir = {}, uint32_t seed = kDefaultSeed);

// The content folder's story of a mode, read once: its text, its names and
// its file assembled on the country of a seed. A broken story stops the
// program with its error.
const std::string& EventStoryText(uint32_t mode);
const ContentNames& EventStoryNames(uint32_t mode);
std::vector<uint8_t> BuildEventFile(uint32_t mode, uint32_t seed = kDefaultSeed);

}  // namespace datakit
