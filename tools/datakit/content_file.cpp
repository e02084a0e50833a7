#include "tools/datakit/content_file.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#ifndef ORVANE_CONTENT_DIR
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
    const auto byte = [&](size_t i) { return uint8_t(s[i]); };
    const uint8_t b = byte(0);
    size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    if (n == 2 && b < 0xC2) return 0;                      // overlong
    if (n == 3 && b == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
    if (n == 3 && b == 0xED && byte(1) >= 0xA0) return 0;  // a surrogate
    if (n == 4 && (b > 0xF4 || (b == 0xF0 && byte(1) < 0x90) || (b == 0xF4 && byte(1) >= 0x90))) return 0;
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
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &from, &fromLeft, &to, &toLeft) == size_t(-1) || fromLeft != 0) return false;
    out->append(result, to);
    return true;
}

}  // namespace

std::string ContentDir() {
    const char* moved = std::getenv(kContentDirVariable);
    std::string dir = moved != nullptr && *moved != 0 ? moved : ORVANE_CONTENT_DIR;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string FormatContentError(const ContentError& error) {
    if (error.line == 0) return error.file + ": " + error.what;
    return error.file + ":" + std::to_string(error.line) + ": " + error.what;
}

bool ContentTextToGbk(std::string_view utf8, std::string* gbk, std::string* what) {
    gbk->clear();
    for (size_t i = 0; i < utf8.size();) {
        if (utf8[i] == '\\') {
            if (i + 1 < utf8.size() && (utf8[i + 1] == '\\' || utf8[i + 1] == 'n')) {
                gbk->push_back(utf8[i + 1] == 'n' ? '\n' : '\\');
                i += 2;
                continue;
            }
            const int high = i + 3 < utf8.size() && utf8[i + 1] == 'x' ? HexDigit(utf8[i + 2]) : -1;
            const int low = high >= 0 ? HexDigit(utf8[i + 3]) : -1;
            if (low < 0) {
                *what = "a bad escape \"" + std::string(utf8.substr(i, 4)) + "\" (\\xHH, \\n or \\\\)";
                return false;
            }
            gbk->push_back(char(high * 16 + low));
            i += 4;
            continue;
        }
        const size_t n = Utf8Length(utf8.substr(i));
        if (n == 0) {
            *what = "not UTF-8 at byte " + std::to_string(i + 1) + " of the line";
            return false;
        }
        if (!CharacterToGbk(utf8.substr(i, n), gbk)) {
            *what = "'" + std::string(utf8.substr(i, n)) + "' has no GBK form";
            return false;
        }
        i += n;
    }
    return true;
}

bool ParseContentLines(std::string_view bytes, const std::string& file, std::vector<ContentLine>* lines,
                       ContentError* error) {
    lines->clear();
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    uint32_t number = 0;
    while (!bytes.empty()) {
        ++number;
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ContentLine out{number, {}};
        std::string what;
        if (!ContentTextToGbk(line, &out.text, &what)) {
            *error = {file, number, what};
            return false;
        }
        lines->push_back(std::move(out));
    }
    return true;
}

bool ReadContentFile(const std::string& relative, std::vector<ContentLine>* lines, ContentError* error,
                     const std::string& dir) {
    const std::string path = (dir.empty() ? ContentDir() : dir) + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = {relative, 0, "cannot be read (looked for " + path + ")"};
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        *error = {relative, 0, "cannot be read (" + path + ")"};
        return false;
    }
    return ParseContentLines(bytes, relative, lines, error);
}

bool ListContentFiles(const std::string& relative, std::string_view extension, std::vector<std::string>* files,
                      ContentError* error, const std::string& dir) {
    namespace fs = std::filesystem;
    files->clear();
    const fs::path folder = fs::path(dir.empty() ? ContentDir() : dir) / relative;
    std::error_code failed;
    for (fs::directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file() && name.size() > extension.size() && name.ends_with(extension))
            files->push_back(relative + "/" + name);
    }
    if (failed) {
        *error = {relative, 0, "the folder cannot be read (looked for " + folder.string() + ")"};
        return false;
    }
    std::sort(files->begin(), files->end());
    return true;
}

}  // namespace datakit
