// The event assembler: writes an event file (MEVENT.DAT, FEVENT.DAT) from
// its readable text form, and the generated stories of both modes. The
// writers' guide to the form is content/stories/README.md.
//
// The text form, one statement a line ('#' starts a comment):
//
//   chunk 3                          the chunk the following events belong to (0-9)
//   event                            a new event of the chunk (a name may follow)
//   header all town CondInTown 花原  list mode (all/any), place, conditions
//   step 0                           a step block (0-19), then its clauses:
//   clause greet all town_drawn CondStoryValueIs arrived 0
//                                    label, list mode, trigger, conditions
//   block greet                      a command block: commands, one a line,
//   CmdSayNarration w:1001           ended by "end 0", "end 1" or "end 2"
//   end 0
//
// Places and triggers are numbers or the names of kEventPlaces and
// kEventTriggers. Conditions and commands are named as in the game's tables,
// or written "@n" by opcode. Arguments are bytes, "w:n" little-endian words
// and "d:n" double words; their sizes must add up to the opcode's length. A
// message argument is a word whatever it is written as. In place of a number
// an argument may be a name the content declares (a person, holding, clan,
// story value or message: CmdSetLord 花原 纲正, CmdSayNarration w:NAME), or
// at a music or movie argument a name of the story's media table; it stands
// for its number. A date is written YEAR/MONTH/DAY in the game's calendar
// (CondDateFrom 1561/2/1), months and days counted from 1. "x:NAME" and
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
#include <map>
#include <string>
#include <vector>

#include "tools/datakit/content_file.h"
#include "tools/datakit/content_names.h"
#include "tools/datakit/country.h"

namespace datakit {

struct MessageBlock;
struct MessageContent;

struct EventOpcode {
    const char* name;
    uint32_t length;
    // The kind of each argument where it is known, one letter an argument:
    // p person, h holding, c clan, v story value (0-159), s a story value's
    // setting (0-3), m message (a word that names a message of the story),
    // u music (0-20), o movie (0-14), Y N D a date's year (0-38 from 1560),
    // month (0-11) and day (0-29), '.' any other. A name of another kind is
    // refused there, and so is a number out of its kind's range.
    const char* kinds = nullptr;
};
inline constexpr uint32_t kEventConditionCount = 118;
inline constexpr uint32_t kEventCommandCount = 188;
extern const EventOpcode kEventConditions[kEventConditionCount];
extern const EventOpcode kEventCommands[kEventCommandCount];
// True when a condition or a command is named so.
bool IsEventOpcodeName(const std::string& name);

// The names of an event header's places and of the clauses' triggers.
struct EventWord {
    const char* name;
    uint8_t number;
};
extern const EventWord kEventPlaces[27];
extern const EventWord kEventTriggers[21];

// The names a story gives its music and movies (stories/media.txt).
struct StoryMedia {
    std::map<std::string, uint32_t> music, movies;
};
inline constexpr const char* kStoryMediaFile = "stories/media.txt";
// Reads the lines of the media table: "music NAME NUMBER" or "movie NAME
// NUMBER". False with every broken line.
bool ReadStoryMedia(const std::vector<ContentLine>& lines, StoryMedia* media, std::vector<LineError>* errors);

// What a story's arguments may name, each optional: the content's names, the
// country whose cells x: and y: read, the media table, and the texts of the
// messages the story can say by number (when given, a message that is not
// there is refused, and so is a page that would close before the player
// has read it).
struct EventSources {
    const ContentNames* names = nullptr;
    const Country* country = nullptr;
    const StoryMedia* media = nullptr;
    const std::map<uint32_t, std::string>* messages = nullptr;
};

// Assembles the text into a whole event file. False with every broken line
// in *errors, in the order of the lines.
bool AssembleEvents(const std::string& text, const EventSources& sources, std::vector<uint8_t>* out,
                    std::vector<LineError>* errors);
// The same with the names read from *names (none when null), the holdings'
// cells from *country (no cell can be named when null) and the first error.
bool AssembleEvents(const std::string& text, const ContentNames* names, std::vector<uint8_t>* out, LineError* error,
                    const Country* country = nullptr);
// The same, the error written "line N: what".
bool AssembleEventFile(const std::string& text, std::vector<uint8_t>* out, std::string* error,
                       const ContentNames* names = nullptr, const Country* country = nullptr);

// The story of a mode (0 historical, 1 free) as the content holds it: the
// names file, the media table and the story's file in the content folder.
//
// A story says a line where it is said: a command that says a message and
// is given none (or only its number, "@3001") takes the lines below it that
// start with '>' as the message's text, in the markup of the message files.
// "width N" before them checks each line against a box of N characters (0
// none) as "@width" does in a message file. The lines go to every section
// the story reads, numbered by the kit from kFirstStoryLine up where they
// give no number.
inline constexpr const char* kNamesFile = "names.txt";
const char* EventStoryFile(uint32_t mode);  // "stories/historical.txt", "stories/free.txt"
inline constexpr uint16_t kFirstStoryLine = 3000;

struct EventStory {
    // GBK, a line of the file a line; a line said where it is written
    // stands as its number (w:N), its text lines blank.
    std::string text;
    ContentNames names;
    StoryMedia media;
    std::vector<uint8_t> bytes;  // the assembled event file
};
// Reads and assembles the story of a mode from folder dir (the content
// folder when empty), with the names of names.txt and of the messages, and
// the messages' texts, of *messages (none when null; a line said where it is
// written needs them), on the default seed's country (BuildEventFile
// assembles it on another's). False with the file, the line and what is
// wrong of every mistake.
bool LoadEventStory(uint32_t mode, const MessageContent* messages, EventStory* out, ContentErrors* errors,
                    const std::string& dir = {});
// The text the assembler reads from the lines of story file `file`: each
// line said here stands as the number *messages gave it (none when null),
// its text lines blank. False with every misplaced text line.
bool ReadEventStoryText(const std::vector<ContentLine>& lines, const std::string& file, const MessageContent* messages,
                        std::string* text, ContentErrors* errors);
// The same with the first mistake.
bool LoadEventStory(uint32_t mode, const MessageContent* messages, EventStory* out, ContentError* error,
                    const std::string& dir = {});

// Every message of folder dir (the content folder when empty): those of the
// message files and the lines the stories say where they are written. False
// with every mistake.
bool LoadGameMessages(MessageContent* out, ContentErrors* errors, const std::string& dir = {});
// MESSAGE.DAT from them; false and the errors, "FILE:LINE: what" a line.
bool BuildGameMessageFile(std::vector<uint8_t>* out, std::string* error, const std::string& dir = {});
// The content folder's messages, read once; a broken file stops the program
// with its errors on stderr.
const MessageContent& GameMessages();
// Every message of a story's own among GameMessages(): those of its message
// file (messages/story_historical.txt, messages/story_free.txt) and the lines
// it says where it says them.
std::vector<MessageBlock> StoryMessages(uint32_t mode);

// The content folder's story of a mode, read once: its text, its names and
// its file assembled on the country of a seed. A broken story stops the
// program with its errors.
const std::string& EventStoryText(uint32_t mode);
const ContentNames& EventStoryNames(uint32_t mode);
const StoryMedia& EventStoryMedia(uint32_t mode);
std::vector<uint8_t> BuildEventFile(uint32_t mode, uint32_t seed = kDefaultSeed);

}  // namespace datakit
