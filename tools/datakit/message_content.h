// The message files: every text of MESSAGE.DAT, written by section or place
// in content/messages/*.txt (see content_file.h for the folder and the
// character set; content/messages/README.md for a writer).
//
// A file is a list of messages and declarations; each starts on a line of
// its own with '@':
//   @section N          the messages below go to section N
//   @place KIND         ... to every section place kind KIND reads in either
//                       scenario (KIND a number below 24 or its name, e.g.
//                       castle, town, council)
//   @story historical   ... to every section the historical (or free)
//   @story free         scenario reads at a place where an event can run
//   @width N            each line of the messages below fits N full-width
//                       characters (two half-width ones make one); 0 for no
//                       check. The width of the box the text is drawn in.
//   @lines N            each page of the messages below fits N lines, a
//                       speaker plate taking the first; 0 for no check. The
//                       height of the box.
//   @NUMBER [NAME]      a message: its text is the lines below it up to the
//                       next '@' line, joined by line breaks; blank lines at
//                       its end are dropped
//   @S:NUMBER [NAME]    a message of section S only: in a place's file, it
//                       stands in place of the place's message NUMBER there
// A line starting with '#' is a comment, outside a message's text (a text
// line that starts with '#' is written \#); a text line that is only a
// message number is refused as a start of a message without its '@'. A NAME
// (letters, digits, '_', '.', starting with a letter) is unique among all
// message files; {j:NAME} and {y:NAME:NAME} may use it in place of the
// number. The markup is the notation of message_file.h.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/datakit/content_file.h"
#include "tools/datakit/message_file.h"

namespace datakit {

// The folder of the message files, inside the content folder.
inline constexpr const char* kMessageContentFolder = "messages";
// The largest box a message file can declare.
inline constexpr uint32_t kMessageBoxMaxWidth = 40;
inline constexpr uint32_t kMessageBoxMaxLines = 24;

// A message as written in its file, with the sections it is placed in.
struct MessageBlock {
    uint16_t number = 0;
    std::string name;                // empty when it has none
    std::string text;                // GBK in the notation of message_file.h, names resolved
    std::vector<uint16_t> sections;  // in rising order
    uint16_t width = 0;              // full-width characters a line, 0 for no check
    uint16_t lines = 0;              // lines a page, 0 for no check
    uint32_t line = 0;               // the line of its '@'
};

// One message file.
struct MessageFileContent {
    std::string file;  // relative to the content folder, e.g. "messages/town.txt"
    std::vector<MessageBlock> blocks;
};

// A declared name: the message's number and the sections it is in.
struct MessageName {
    uint16_t number = 0;
    std::vector<uint16_t> sections;
    std::string file;
    uint32_t line = 0;
};

// Resolves a name of a person, holding or other world id used in markup
// ({a:NAME}, {s:NAME}...); `kind` is the markup letter(s). False when the
// name is unknown.
using MarkupNameResolver = std::function<bool(std::string_view kind, std::string_view name, uint32_t* id)>;

// Every message file of the content folder.
struct MessageContent {
    std::vector<MessageFileContent> files;
    std::map<std::string, MessageName, std::less<>> names;

    // Every message in every section it is placed in (texts point into this).
    std::vector<MessageText> Texts() const;
    // The file "messages/STEM.txt", or null.
    const MessageFileContent* File(std::string_view stem) const;
    // The messages of file "messages/STEM.txt" in every section they are
    // placed in (none when there is no such file).
    std::vector<MessageText> FileTexts(std::string_view stem) const;
    // The name's message, or null.
    const MessageName* Find(std::string_view name) const;
};

// Reads one message file held in `bytes` (`file` names it in errors) alone,
// its blocks placed and checked for markup, width and lines: {j:} and {y:}
// know the names it declares itself. Every error is added to *errors; false
// when there was one.
bool ParseMessageFile(std::string_view bytes, const std::string& file, MessageFileContent* out, ContentErrors* errors,
                      const MarkupNameResolver& resolve = {});
// The same with the first error alone.
bool ParseMessageFile(std::string_view bytes, const std::string& file, MessageFileContent* out, ContentError* error,
                      const MarkupNameResolver& resolve = {});

// Reads every message file of folder `dir` (the content folder when empty).
// Every error is added to *errors: a file that cannot be read, a bad
// declaration or markup, an unknown name or one given twice, a message
// given twice in a section, a line too wide or a page too long for its box,
// a message to continue with that is not in the section it is read from.
// False when there was one.
bool LoadMessageContent(MessageContent* out, ContentErrors* errors, const std::string& dir = {},
                        const MarkupNameResolver& resolve = {});
// The same with the first error alone.
bool LoadMessageContent(MessageContent* out, ContentError* error, const std::string& dir = {},
                        const MarkupNameResolver& resolve = {});

// Adds to *content the messages of another content file (the lines a story
// says where it says them), written as the lines of a message file with
// their own line numbers: read, named, placed and checked as a message
// file's, among the messages *content holds. Every error is added to
// *errors; false when there was one.
bool AddMessageLines(const std::string& file, const std::vector<ContentLine>& lines, MessageContent* content,
                     ContentErrors* errors, const MarkupNameResolver& resolve = {});

// MESSAGE.DAT from the message files of folder `dir` (the content folder
// when empty); false and the errors, "FILE:LINE: what" a line, when one is
// broken.
bool BuildContentMessageFile(std::vector<uint8_t>* out, std::string* error, const std::string& dir = {});

// The content folder's messages, read once; a broken file stops the program
// with every error on stderr.
const MessageContent& Messages();

}  // namespace datakit
