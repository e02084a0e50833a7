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
//   \#     a '#' that starts no comment, in a file whose comments are the
//          lines starting with '#' (the message files)
// Any other backslash is an error.
//
// Every error in a content file is a ContentError and reads
// "FILE:LINE: what is wrong; what to do", FILE relative to the content
// folder. A run collects them all in a ContentErrors, so that a writer sees
// every mistake at once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace datakit {

// The name of the environment variable that moves the content folder.
inline constexpr const char* kContentDirVariable = "ORVANE3_CONTENT";

// The content folder, without a closing slash.
std::string ContentDir();

// Errors are UTF-8 like the files: a text from a line, which is GBK, goes
// in through GbkToUtf8.
struct ContentError {
    std::string file;    // relative to the content folder
    uint32_t line = 0;   // 1 for the first line; 0 when about the file as a whole
    std::string what;    // what is wrong
    std::string todo{};  // what to do, when `what` does not say it already
};

// "FILE:LINE: what; todo", or "FILE: what; todo" for the file as a whole
// ("; todo" only when there is one).
std::string FormatContentError(const ContentError& error);

// The errors of a run, in the order they were found.
class ContentErrors {
public:
    // Adds an error, unless the same is there already (a file two readers
    // read is reported once).
    void Add(ContentError error);
    void Add(const std::string& file, uint32_t line, std::string what, std::string todo = {});
    bool Empty() const { return errors_.empty(); }
    size_t Count() const { return errors_.size(); }
    const std::vector<ContentError>& All() const { return errors_; }
    // Orders the errors from the `from`th on by file and line, those of one
    // line kept in the order found.
    void Sort(size_t from = 0);
    // Every error formatted, each on a line of its own.
    std::string Text() const;
    // Prints every error to `out`, "datakit: " before each, and how many
    // there were.
    void Print(std::FILE* out) const;

private:
    std::vector<ContentError> errors_;
    std::set<std::tuple<std::string, uint32_t, std::string>> seen_;  // file, line, what
};

// `ok`; when it is false, the first of the errors into *error (when given),
// for the callers that stop at one.
bool FirstError(bool ok, const ContentErrors& errors, ContentError* error);

// A GBK text (a name, a word of a line) in UTF-8 for an error; a byte with
// no Unicode form is written \xHH, as a content file would write it.
std::string GbkToUtf8(std::string_view gbk);

// A line of a content file, converted to GBK.
struct ContentLine {
    uint32_t number;       // 1 for the first line
    std::string text;      // GBK, without its line break
    bool comment = false;  // the file's line starts with '#' (one written \# does not)
};

// One line of UTF-8 text with the escapes above in GBK; false and what is
// wrong first when it is not valid UTF-8, a character has no GBK form or an
// escape is bad (*gbk holds the rest of the line then).
bool ContentTextToGbk(std::string_view utf8, std::string* gbk, std::string* what);

// The lines of a content file held in `bytes`, `file` naming it in errors.
// A bad line is added to *errors and kept with its bad characters left out;
// false when there was one.
bool ParseContentLines(std::string_view bytes, const std::string& file, std::vector<ContentLine>* lines,
                       ContentErrors* errors);
// The same, stopping at the first bad line.
bool ParseContentLines(std::string_view bytes, const std::string& file, std::vector<ContentLine>* lines,
                       ContentError* error);

// The lines of the content file at `relative` in folder `dir` (the content
// folder when empty); false and the errors when it cannot be read or a line
// is bad.
bool ReadContentFile(const std::string& relative, std::vector<ContentLine>* lines, ContentErrors* errors,
                     const std::string& dir = {});
// The same with the first error alone.
bool ReadContentFile(const std::string& relative, std::vector<ContentLine>* lines, ContentError* error,
                     const std::string& dir = {});

// The files of `relative` (a folder inside `dir`, the content folder when
// empty) whose names end in `extension`, relative to `dir` and sorted; false
// and the error when the folder cannot be read.
bool ListContentFiles(const std::string& relative, std::string_view extension, std::vector<std::string>* files,
                      ContentError* error, const std::string& dir = {});

}  // namespace datakit
