// The stories of both modes: content/stories/*.txt in the assembler's text
// form, with the names of content/names.txt and of the message files, the
// media table of content/stories/media.txt, and the lines the stories say
// where they are written.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "tools/datakit/event_assembler.h"
#include "tools/datakit/message_content.h"
#include "tools/datakit/message_places.h"

namespace datakit {

const char* EventStoryFile(uint32_t mode) { return mode == 0 ? "stories/historical.txt" : "stories/free.txt"; }

namespace {

constexpr const char* kModeWords[] = {"historical", "free"};

std::vector<std::string> WordsOf(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool IsNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

bool IsWidth(const std::string& s, uint32_t* width) {
    const auto [end, failed] = std::from_chars(s.data(), s.data() + s.size(), *width);
    return failed == std::errc() && end == s.data() + s.size() && *width <= kMessageBoxMaxWidth;
}

// A line said where it is written.
struct SaidHere {
    uint32_t line = 0;    // the command's
    uint32_t number = 0;  // as written after '@'; 0 when the kit numbers it
    uint32_t width = 0;   // of the box its lines are checked against
    std::vector<ContentLine> text;
};

// The command a statement's words name, or null.
const EventOpcode* CommandOf(const std::string& word) {
    if (word.size() > 1 && word[0] == '@' && IsNumber(word.substr(1))) {
        const unsigned long n = std::strtoul(word.c_str() + 1, nullptr, 10);
        return n < kEventCommandCount ? &kEventCommands[n] : nullptr;
    }
    for (const EventOpcode& op : kEventCommands)
        if (word == op.name) return &op;
    return nullptr;
}

// Whether a saying command's words leave its message to the text below: no
// message argument, or one written "@N".
bool SaysHere(const std::vector<std::string>& words, uint32_t* number) {
    const EventOpcode* op = CommandOf(words[0]);
    if (op == nullptr || op->kinds == nullptr) return false;
    const std::string_view kinds = op->kinds;
    const size_t at = kinds.find('m');
    if (at == std::string_view::npos) return false;
    *number = 0;
    for (size_t i = 1; i < words.size(); ++i)
        if (words[i].size() > 1 && words[i][0] == '@' && IsNumber(words[i].substr(1))) {
            *number = uint32_t(std::min(std::strtoul(words[i].c_str() + 1, nullptr, 10), 0x10000ul));
            return true;
        }
    return words.size() - 1 <= at;
}

// The lines a story says where they are written; false with every text line
// that follows no saying command and every such command with no text.
bool ReadSaidHere(const std::vector<ContentLine>& lines, const std::string& file, std::vector<SaidHere>* out,
                  ContentErrors* errors) {
    const size_t before = errors->Count();
    out->clear();
    SaidHere* open = nullptr;  // the command whose text lines may follow
    bool stray = false;
    uint32_t width = 0;
    const auto close = [&] {
        if (open && open->text.empty()) {
            errors->Add(file, open->line, "the command says no line",
                        "write its text on the lines below it, each starting with '>'");
            out->pop_back();
        }
        open = nullptr;
    };
    for (const ContentLine& l : lines) {
        if (l.comment) continue;
        const size_t first = l.text.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        if (l.text[first] == '>') {
            std::string text = l.text.substr(first + 1);
            if (!text.empty() && text[0] == ' ') text.erase(0, 1);
            if (open && !text.empty() && text[0] == '@') {
                errors->Add(file, l.number, "a line said here starts with '@', which would start another message",
                            "begin it with another character");
            } else if (open) {
                open->text.push_back({l.number, text});
            } else if (!stray) {
                errors->Add(file, l.number, "a text line (>) that follows no command saying a line",
                            "put it below the CmdSay... it belongs to");
            }
            stray = open == nullptr;
            continue;
        }
        stray = false;
        close();
        const std::vector<std::string> words = WordsOf(l.text);
        if (words.empty()) continue;
        // A width no box has is left to the assembler, which reports it at its line.
        if (uint32_t n = 0; words[0] == "width" && words.size() > 1 && IsWidth(words[1], &n)) width = n;
        uint32_t number = 0;
        if (SaysHere(words, &number)) {
            out->push_back({l.number, number, width, {}});
            open = &out->back();
        }
    }
    close();
    return errors->Count() == before;
}

// The story's text as the assembler reads it: each line said here stands
// as its number, its text lines blank.
bool LowerStory(const std::vector<ContentLine>& lines, const std::vector<SaidHere>& said,
                const std::map<uint32_t, uint32_t>& numbers, const std::string& file, std::string* text,
                ContentErrors* errors) {
    bool ok = true;
    std::set<uint32_t> blank;
    std::map<uint32_t, const SaidHere*> at;
    for (const SaidHere& s : said) {
        at[s.line] = &s;
        for (const ContentLine& l : s.text) blank.insert(l.number);
    }
    text->clear();
    for (const ContentLine& l : lines) {
        std::string line = l.text;
        const std::vector<std::string> words = WordsOf(line);
        if (blank.count(l.number)) line.clear();
        if (auto s = at.find(l.number); s != at.end()) {
            auto found = numbers.find(l.number);
            if (found == numbers.end()) {
                errors->Add(file, l.number, "no number for the line said here",
                            "assemble the story with the message files");
                ok = false;
            } else {
                const std::string word = "w:" + std::to_string(found->second);
                std::string kept;
                bool placed = false;
                for (const std::string& w : words) {
                    const bool marker = w.size() > 1 && w[0] == '@' && IsNumber(w.substr(1)) && &w != &words[0];
                    kept += (kept.empty() ? "" : " ") + (marker ? word : w);
                    placed = placed || marker;
                }
                line = placed ? kept : kept + " " + word;
            }
        }
        *text += line + "\n";
    }
    return ok;
}

// The folder a relative content path is read from.
std::string Folder(const std::string& dir) { return dir.empty() ? ContentDir() : dir; }

bool ReadMedia(const std::string& dir, StoryMedia* media, ContentErrors* errors) {
    *media = StoryMedia();
    std::error_code unknown;  // a folder that cannot be looked into: the file's reader says so
    if (!std::filesystem::exists(Folder(dir) + "/" + kStoryMediaFile, unknown) && !unknown) return true;
    std::vector<ContentLine> lines;
    if (!ReadContentFile(kStoryMediaFile, &lines, errors, dir)) return false;
    std::vector<LineError> bad;
    if (ReadStoryMedia(lines, media, &bad)) return true;
    for (const LineError& e : bad) errors->Add(kStoryMediaFile, e.line, GbkToUtf8(e.what));
    return false;
}

}  // namespace

bool ReadStoryMedia(const std::vector<ContentLine>& lines, StoryMedia* media, std::vector<LineError>* errors) {
    const size_t before = errors->size();
    for (const ContentLine& l : lines) {
        if (l.comment) continue;
        const std::vector<std::string> words = WordsOf(l.text);
        if (words.empty()) continue;
        const bool music = words[0] == "music";
        if (!music && words[0] != "movie") {
            errors->push_back({l.number, "unknown kind " + words[0] + " (music or movie)"});
            continue;
        }
        const uint32_t max = music ? 20 : 14;
        if (words.size() != 3 || !IsNumber(words[2]) || words[2].size() > 3 || std::stoul(words[2]) > max) {
            errors->push_back({l.number, "write " + words[0] + " NAME NUMBER, the number 0-" + std::to_string(max)});
            continue;
        }
        if (!ContentNames::Valid(words[1])) {
            errors->push_back({l.number, "not a name: " + words[1]});
            continue;
        }
        auto& table = music ? media->music : media->movies;
        if (!table.emplace(words[1], uint32_t(std::stoul(words[2]))).second)
            errors->push_back({l.number, words[1] + " is declared twice"});
    }
    return errors->size() == before;
}

bool LoadGameMessages(MessageContent* out, ContentErrors* errors, const std::string& dir) {
    const size_t before = errors->Count();
    LoadMessageContent(out, errors, dir);
    std::set<std::pair<uint32_t, uint32_t>> taken;  // (section, number)
    for (const MessageFileContent& f : out->files)
        for (const MessageBlock& b : f.blocks)
            for (uint16_t s : b.sections) taken.insert({s, b.number});
    std::vector<SaidHere> said[2];
    for (uint32_t mode = 0; mode < 2; ++mode) {
        // A story that is not there is reported when it is assembled.
        std::vector<ContentLine> lines;
        std::error_code unknown;
        if (!std::filesystem::exists(Folder(dir) + "/" + EventStoryFile(mode), unknown) && !unknown) continue;
        if (!ReadContentFile(EventStoryFile(mode), &lines, errors, dir)) continue;
        ReadSaidHere(lines, EventStoryFile(mode), &said[mode], errors);
        for (const SaidHere& s : said[mode])
            if (s.number != 0)
                for (uint16_t section : StorySections(mode)) taken.insert({section, s.number});
    }
    // The kit numbers the others from kFirstStoryLine up: a number free in
    // every section the story reads.
    for (uint32_t mode = 0; mode < 2; ++mode) {
        const std::vector<uint16_t> sections = StorySections(mode);
        uint32_t next = kFirstStoryLine;
        std::vector<ContentLine> lines;
        uint32_t width = 0;
        for (SaidHere& s : said[mode]) {
            if (s.number == 0) {
                const auto free = [&](uint32_t n) {
                    for (uint16_t section : sections)
                        if (taken.count({section, n})) return false;
                    return true;
                };
                while (next <= 0xFFFF && !free(next)) ++next;
                if (next > 0xFFFF) {
                    errors->Add(EventStoryFile(mode), s.line, "no message number left for the line");
                    continue;
                }
                s.number = next;
                for (uint16_t section : sections) taken.insert({section, next});
            }
            if (lines.empty()) lines.push_back({s.line, std::string("@story ") + kModeWords[mode]});
            if (lines.size() == 1 || s.width != width) lines.push_back({s.line, "@width " + std::to_string(s.width)});
            width = s.width;
            lines.push_back({s.line, "@" + std::to_string(s.number)});
            lines.insert(lines.end(), s.text.begin(), s.text.end());
        }
        if (!lines.empty()) AddMessageLines(EventStoryFile(mode), lines, out, errors);
    }
    return errors->Count() == before;
}

bool BuildGameMessageFile(std::vector<uint8_t>* out, std::string* error, const std::string& dir) {
    MessageContent content;
    ContentErrors errors;
    if (!LoadGameMessages(&content, &errors, dir)) {
        if (error) *error = errors.Text();
        return false;
    }
    const std::vector<MessageText> texts = content.Texts();
    const std::span<const MessageText> table(texts);
    return BuildMessageFile(std::span(&table, 1), out, error);
}

bool ReadEventStoryText(const std::vector<ContentLine>& lines, const std::string& file, const MessageContent* messages,
                        std::string* text, ContentErrors* errors) {
    // Its own errors, which another reader of the file may have reported already.
    ContentErrors own;
    std::vector<SaidHere> said;
    ReadSaidHere(lines, file, &said, &own);
    // The numbers the message content gave the lines said here, by line.
    std::map<uint32_t, uint32_t> numbers;
    if (messages)
        for (const MessageFileContent& f : messages->files)
            if (f.file == file)
                for (const MessageBlock& b : f.blocks) numbers[b.line] = b.number;
    LowerStory(lines, said, numbers, file, text, &own);
    for (const ContentError& e : own.All()) errors->Add(e);
    return own.Empty();
}

bool LoadEventStory(uint32_t mode, const MessageContent* messages, EventStory* out, ContentErrors* errors,
                    const std::string& dir) {
    std::vector<ContentLine> lines;
    if (!ReadContentFile(kNamesFile, &lines, errors, dir)) return false;
    // Its own errors, which the reader of the whole content may hold already.
    ContentErrors names;
    ReadStoryNames(lines, kNamesFile, mode, messages, &out->names, &names);
    for (const ContentError& e : names.All()) errors->Add(e);
    if (!names.Empty()) return false;
    bool read = ReadMedia(dir, &out->media, errors);
    const std::string file = EventStoryFile(mode);
    if (!ReadContentFile(file, &lines, errors, dir)) return false;
    std::map<uint32_t, std::string> texts;
    if (messages) {
        const std::vector<uint16_t> sections = StorySections(mode);
        const std::set<uint16_t> story(sections.begin(), sections.end());
        for (const MessageText& t : messages->Texts())
            if (story.count(t.section)) texts.emplace(t.number, t.text);
        // A named message is there, though its text may be broken (and reported).
        for (const auto& [name, message] : messages->names)
            for (uint16_t section : message.sections)
                if (story.count(section)) texts.emplace(message.number, std::string());
    }
    read = ReadEventStoryText(lines, file, messages, &out->text, errors) && read;
    if (!read) return false;
    std::vector<LineError> broken;
    const EventSources sources{&out->names, &CountryOf(kDefaultSeed), &out->media, messages ? &texts : nullptr};
    if (AssembleEvents(out->text, sources, &out->bytes, &broken)) return true;
    for (const LineError& e : broken) errors->Add(file, e.line, GbkToUtf8(e.what));
    return false;
}

bool LoadEventStory(uint32_t mode, const MessageContent* messages, EventStory* out, ContentError* error,
                    const std::string& dir) {
    ContentErrors errors;
    return FirstError(LoadEventStory(mode, messages, out, &errors, dir), errors, error);
}

namespace {

[[noreturn]] void Stop(const ContentErrors& errors) {
    errors.Print(stderr);
    std::exit(1);
}

// The story of a mode from the content folder, read once on the default
// seed's country; a broken file stops the program with its errors on stderr.
const EventStory& Story(uint32_t mode) {
    static const auto load = [](uint32_t m) {
        EventStory s;
        ContentErrors errors;
        if (!LoadEventStory(m, &GameMessages(), &s, &errors)) Stop(errors);
        return s;
    };
    static const EventStory stories[2] = {load(0), load(1)};
    return stories[mode == 0 ? 0 : 1];
}

}  // namespace

const MessageContent& GameMessages() {
    static const MessageContent content = [] {
        MessageContent c;
        ContentErrors errors;
        if (!LoadGameMessages(&c, &errors)) Stop(errors);
        return c;
    }();
    return content;
}

std::vector<MessageBlock> StoryMessages(uint32_t mode) {
    const std::string own = std::string(kMessageContentFolder) + "/story_" + kModeWords[mode == 0 ? 0 : 1] + ".txt";
    std::vector<MessageBlock> out;
    for (const MessageFileContent& f : GameMessages().files)
        if (f.file == own || f.file == EventStoryFile(mode)) out.insert(out.end(), f.blocks.begin(), f.blocks.end());
    return out;
}

const std::string& EventStoryText(uint32_t mode) { return Story(mode).text; }

const ContentNames& EventStoryNames(uint32_t mode) { return Story(mode).names; }

const StoryMedia& EventStoryMedia(uint32_t mode) { return Story(mode).media; }

// Another seed moves only the holdings' cells: the same text assembled on
// that seed's country.
std::vector<uint8_t> BuildEventFile(uint32_t mode, uint32_t seed) {
    const EventStory& story = Story(mode);
    if (seed == kDefaultSeed) return story.bytes;
    std::vector<uint8_t> bytes;
    std::vector<LineError> broken;
    if (!AssembleEvents(story.text, EventSources{&story.names, &CountryOf(seed), &story.media}, &bytes, &broken)) {
        ContentErrors errors;
        for (const LineError& e : broken) errors.Add(EventStoryFile(mode), e.line, GbkToUtf8(e.what));
        Stop(errors);
    }
    return bytes;
}

}  // namespace datakit
