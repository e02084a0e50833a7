/*
 * Turns UTF-8 text files with backslash escapes into numbered lines of GBK bytes, and GBK back
 * into readable UTF-8. ReadContentFile loads the bytes, ParseContentLines splits them, and
 * ContentTextToGbk converts each line; a bad line is reported to ContentErrors and reading goes
 * on, so one pass covers the whole file. The overloads taking a single ContentError run the same
 * code on a list of their own and hand back its first entry. Each direction keeps one iconv
 * converter in a function static, so calls that convert must not overlap in different threads.
 */
#include "tools/datakit/content_file.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#ifndef ORVANE_CONTENT_DIR
// Relative, so it is found only when the working directory is the one holding tools.
#define ORVANE_CONTENT_DIR "tools/datakit/content"
#endif

namespace datakit {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The length of the UTF-8 character at the start of `s`, 0 when it is not one.
size_t Utf8Length(std::string_view s) {
    // Reads byte 0 before any size check, so `s` must not be empty.
    const auto byte = [&](size_t i) { return uint8_t(s[i]); };
    const uint8_t b = byte(0);
    size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    if (n == 2 && b < 0xC2) return 0;                      // overlong
    if (n == 3 && b == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
    if (n == 3 && b == 0xED && byte(1) >= 0xA0) return 0;  // a surrogate
    // F0 followed by less than 0x90 is overlong too; past F4 8F the value exceeds U+10FFFF.
    if (n == 4 && (b > 0xF4 || (b == 0xF0 && byte(1) < 0x90) || (b == 0xF4 && byte(1) >= 0x90))) return 0;
    return n;
}

// The length of the bad escape at the start of `s` to show: "\\x" and up to
// two more ASCII characters, or the backslash and the character after it.
size_t EscapeLength(std::string_view s) {
    if (s.size() < 2) return s.size();
    // At least one byte after the backslash is shown, even when it starts no UTF-8 character.
    if (s[1] != 'x') return 1 + std::max<size_t>(Utf8Length(s.substr(1)), 1);
    size_t n = 2;
    while (n < 4 && n < s.size() && uint8_t(s[n]) < 0x80) ++n;
    return n;
}

// One UTF-8 character in GBK; false when it has no GBK form.
bool CharacterToGbk(std::string_view character, std::string* out) {
    if (character.size() == 1) {
        out->push_back(character[0]);
        return true;
    }
    static iconv_t converter = iconv_open("GBK", "UTF-8");
    if (converter == iconv_t(-1)) return false;
    char in[4];
    std::copy(character.begin(), character.end(), in);
    char result[8];
    char* from = in;
    size_t fromLeft = character.size();
    char* to = result;
    size_t toLeft = sizeof result;
    // Clears what an earlier failed conversion may have left in the shared converter.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &from, &fromLeft, &to, &toLeft) == size_t(-1) || fromLeft != 0) return false;
    out->append(result, to);
    return true;
}

}  // namespace

std::string ContentDir() {
    const char* moved = std::getenv(kContentDirVariable);
    // A variable set to nothing counts as unset. Trailing slashes are dropped below, but a lone
    // "/" stays.
    std::string dir = moved != nullptr && *moved != 0 ? moved : ORVANE_CONTENT_DIR;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string FormatContentError(const ContentError& error) {
    std::string out = error.file;
    if (error.line != 0) out += ":" + std::to_string(error.line);
    out += ": " + error.what;
    if (!error.todo.empty()) out += "; " + error.todo;
    return out;
}

void ContentErrors::Add(ContentError error) {
    if (!seen_.emplace(error.file, error.line, error.what).second) return;
    errors_.push_back(std::move(error));
}

void ContentErrors::Add(const std::string& file, uint32_t line, std::string what, std::string todo) {
    Add(ContentError{file, line, std::move(what), std::move(todo)});
}

void ContentErrors::Sort(size_t from) {
    std::stable_sort(errors_.begin() + std::ptrdiff_t(std::min(from, errors_.size())), errors_.end(),
                     [](const ContentError& a, const ContentError& b) {
                         return a.file != b.file ? a.file < b.file : a.line < b.line;
                     });
}

std::string ContentErrors::Text() const {
    std::string out;
    for (const ContentError& e : errors_) out += FormatContentError(e) + "\n";
    return out;
}

void ContentErrors::Print(std::FILE* out) const {
    for (const ContentError& e : errors_) std::fprintf(out, "datakit: %s\n", FormatContentError(e).c_str());
    if (errors_.size() > 1) std::fprintf(out, "datakit: %zu errors in the content\n", errors_.size());
}

// Cannot fail: what has no Unicode form comes out as \xHH, which ContentTextToGbk reads back to
// the same byte. ASCII passes unchanged, so a backslash or newline is not escaped again.
std::string GbkToUtf8(std::string_view gbk) {
    static iconv_t converter = iconv_open("UTF-8", "GBK");
    std::string out;
    for (size_t i = 0; i < gbk.size();) {
        const uint8_t byte = uint8_t(gbk[i]);
        if (byte < 0x80) {
            out.push_back(gbk[i++]);
            continue;
        }
        char in[2] = {gbk[i], i + 1 < gbk.size() ? gbk[i + 1] : '\0'};
        char result[8];
        char* from = in;
        size_t fromLeft = i + 1 < gbk.size() ? 2 : 1;
        char* to = result;
        size_t toLeft = sizeof result;
        if (converter != iconv_t(-1)) iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (converter != iconv_t(-1) && fromLeft == 2 &&
            iconv(converter, &from, &fromLeft, &to, &toLeft) != size_t(-1) && fromLeft == 0) {
            out.append(result, to);
            i += 2;
            continue;
        }
        // A pair with no Unicode form, or a byte alone, as escapes.
        const uint8_t trail = i + 1 < gbk.size() ? uint8_t(gbk[i + 1]) : 0;
        // A plausible pair is escaped whole, otherwise only its first byte: 81 20 gives \x81, then
        // the space is read by itself as ASCII.
        const size_t n = byte >= 0x81 && byte <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
        static const char kHex[] = "0123456789ABCDEF";
        for (size_t k = 0; k < n; ++k) {
            const uint8_t b = uint8_t(gbk[i + k]);
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
        i += n;
    }
    return out;
}

bool ContentTextToGbk(std::string_view utf8, std::string* gbk, std::string* what) {
    gbk->clear();
    bool ok = true;
    // Only the first reason is kept; the loop goes on, so *gbk still receives whatever converts.
    const auto bad = [&](std::string why) {
        if (ok) *what = std::move(why);
        ok = false;
    };
    for (size_t i = 0; i < utf8.size();) {
        if (utf8[i] == '\\') {
            // \# gives a text that starts with '#' without being marked by ParseContentLines,
            // which looks at the raw line.
            if (i + 1 < utf8.size() && (utf8[i + 1] == '\\' || utf8[i + 1] == 'n' || utf8[i + 1] == '#')) {
                gbk->push_back(utf8[i + 1] == 'n' ? '\n' : utf8[i + 1]);
                i += 2;
                continue;
            }
            // All four characters must be there; \x4A gives 4 * 16 + 10 = 74, and the byte goes in
            // unchecked, so half a GBK pair can be written.
            const int high = i + 3 < utf8.size() && utf8[i + 1] == 'x' ? HexDigit(utf8[i + 2]) : -1;
            const int low = high >= 0 ? HexDigit(utf8[i + 3]) : -1;
            if (low < 0) {
                bad("a bad escape \"" + std::string(utf8.substr(i, EscapeLength(utf8.substr(i)))) +
                    "\" (\\xHH, \\n, \\# or \\\\)");
                ++i;
                continue;
            }
            gbk->push_back(char(high * 16 + low));
            i += 4;
            continue;
        }
        const size_t n = Utf8Length(utf8.substr(i));
        if (n == 0) {
            bad("not UTF-8 at byte " + std::to_string(i + 1) + " of the line");
            ++i;
            continue;
        }
        if (!CharacterToGbk(utf8.substr(i, n), gbk)) bad("'" + std::string(utf8.substr(i, n)) + "' has no GBK form");
        i += n;
    }
    return ok;
}

bool ParseContentLines(std::string_view bytes, const std::string& file, std::vector<ContentLine>* lines,
                       ContentErrors* errors) {
    lines->clear();
    const size_t before = errors->Count();
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    uint32_t number = 0;
    while (!bytes.empty()) {
        ++number;
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // A newline ends a line and starts none: "a\n" is one line, "a\n\n" two.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ContentLine out{number, {}, !line.empty() && line[0] == '#'};
        std::string what;
        // Lines marked '#' are converted and checked as well, and a bad line is still stored, so
        // entry i is always line i + 1.
        if (!ContentTextToGbk(line, &out.text, &what)) errors->Add(file, number, what);
        lines->push_back(std::move(out));
    }
    return errors->Count() == before;
}

bool FirstError(bool ok, const ContentErrors& errors, ContentError* error) {
    // The first found, not the first by line; `error` may be null here.
    if (!ok && error != nullptr && !errors.Empty()) *error = errors.All().front();
    return ok;
}

bool ParseContentLines(std::string_view bytes, const std::string& file, std::vector<ContentLine>* lines,
                       ContentError* error) {
    ContentErrors errors;
    return FirstError(ParseContentLines(bytes, file, lines, &errors), errors, error);
}

bool ReadContentFile(const std::string& relative, std::vector<ContentLine>* lines, ContentErrors* errors,
                     const std::string& dir) {
    lines->clear();
    const std::string path = (dir.empty() ? ContentDir() : dir) + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors->Add(relative, 0, "cannot be read (looked for " + path + ")");
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        errors->Add(relative, 0, "cannot be read (" + path + ")");
        return false;
    }
    return ParseContentLines(bytes, relative, lines, errors);
}

bool ReadContentFile(const std::string& relative, std::vector<ContentLine>* lines, ContentError* error,
                     const std::string& dir) {
    ContentErrors errors;
    return FirstError(ReadContentFile(relative, lines, &errors, dir), errors, error);
}

// Gives paths relative to the content folder, ready for ReadContentFile. `error` must not be null,
// and on failure *files may hold part of the listing.
bool ListContentFiles(const std::string& relative, std::string_view extension, std::vector<std::string>* files,
                      ContentError* error, const std::string& dir) {
    namespace fs = std::filesystem;
    files->clear();
    const fs::path folder = fs::path(dir.empty() ? ContentDir() : dir) / relative;
    std::error_code failed;
    for (fs::directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed)) {
        const std::string name = it->path().filename().string();
        // The size test leaves out a file named by the extension alone; a failed type query ends
        // the loop through `failed`.
        if (it->is_regular_file(failed) && name.size() > extension.size() && name.ends_with(extension))
            files->push_back(relative + "/" + name);
    }
    if (failed) {
        *error = {relative, 0, "the folder cannot be read (looked for " + folder.string() + ")"};
        return false;
    }
    // A directory is listed in no fixed order; sorting makes the result repeatable.
    std::sort(files->begin(), files->end());
    return true;
}

}  // namespace datakit
