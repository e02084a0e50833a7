// Content files: the game's words (stories, messages) as UTF-8 text files a
// writer edits, read by the data kit when it writes the data set.
//
// The content folder is the source tree's tools/datakit/content, compiled
// into the data kit; the environment variable ORVANE3_CONTENT names another
// folder in its place.
//
// A content file is UTF-8 (a byte-order mark at its start is skipped, a
// carriage return before a line's end is dropped). Its text is converted to
// GBK, the game's character set. These escapes write what UTF-8 cannot:
//   \xHH   the byte of hex value HH, e.g. \xA1\x40 for the blank A1 40,
//          which has no Unicode form
//   \n     a line break inside a line, where the file's format allows one
//   \\     a backslash
// Any other backslash is an error.
//
// Every error in a content file is a ContentError and reads
// "FILE:LINE: what", FILE relative to the content folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datakit {

// The name of the environment variable that moves the content folder.
inline constexpr const char* kContentDirVariable = "ORVANE3_CONTENT";

// The content folder, without a closing slash.
std::string ContentDir();

struct ContentError {
    std::string file;   // relative to the content folder
    uint32_t line = 0;  // 1 for the first line; 0 when about the file as a whole
    std::string what;
};

// "FILE:LINE: what", or "FILE: what" for the file as a whole.
std::string FormatContentError(const ContentError& error);

// A line of a content file, converted to GBK.
struct ContentLine {
    uint32_t number;   // 1 for the first line
    std::string text;  // GBK, without its line break
};

// One line of UTF-8 text with the escapes above in GBK; false and what is
// wrong when it is not valid UTF-8, a character has no GBK form or an escape
// is bad.
bool ContentTextToGbk(std::string_view utf8, std::string* gbk, std::string* what);

// The lines of a content file held in `bytes`, `file` naming it in errors.
bool ParseContentLines(std::string_view bytes, const std::string& file, std::vector<ContentLine>* lines,
                       ContentError* error);

// The lines of the content file at `relative` in folder `dir` (the content
// folder when empty); false and the error when it cannot be read or a line
// is bad.
bool ReadContentFile(const std::string& relative, std::vector<ContentLine>* lines, ContentError* error,
                     const std::string& dir = {});

// The files of `relative` (a folder inside `dir`, the content folder when
// empty) whose names end in `extension`, relative to `dir` and sorted; false
// and the error when the folder cannot be read.
bool ListContentFiles(const std::string& relative, std::string_view extension, std::vector<std::string>* files,
                      ContentError* error, const std::string& dir = {});

}  // namespace datakit
