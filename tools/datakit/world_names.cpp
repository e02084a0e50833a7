/*
 * Turns the three content files into one checked WorldNames and fills the {=...} marks of message
 * lines from it. LoadWorldNames and ParseWorldNames differ in where the bytes come from; both hand
 * their lines to ReadAll, which runs ReadLines file by file, composes the place names and then
 * lets CheckWhole judge the result. A Seen shared by the files carries the line numbers from the
 * first pass to the second. Errors are gathered in a list, so that one run can show several.
 * FillWorldNames works on the cached TheWorldNames, and looks up holding labels in a separate
 * names file that is also read once.
 */
#include "tools/datakit/world_names.h"

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/datakit/content_names.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/layouts.h"
#include "tools/datakit/names.h"
#include "tools/datakit/world_gen.h"

namespace datakit {
namespace {

constexpr const char* kWordLists = "word_lists.txt";
constexpr const char* kPlaces = "places.txt";
constexpr const char* kCast = "cast.txt";
// Zero can stand for "no fixed count" because no rule asks for exactly zero names.
constexpr size_t kAny = 0;

// What a word's names are: its file, how many it holds (a list grows over
// lines; a role is one line), and the bytes each may take in its field.
struct WordRule {
    const char* file;
    const char* word;
    // Later lines of a list append to it; a second line of a role is an error.
    bool list;
    // A role is counted on its line in ReadLines, a list over all its lines in CheckWhole.
    size_t count;  // exactly so many names, or kAny
    size_t bytes;  // at most, without the ending zero
    // Put into TooLong's message after "is too long for", so it needs its article.
    const char* field;
    // Defaults to false, so a row of the table names it only to allow repeats.
    bool repeats = false;  // a name may stand in the list more than once
};

// The bytes of a table's text field without its ending zero.
constexpr size_t Bytes(const Field& field) { return field.size - 1u; }
// The limits come from the record layouts, so a field resized there changes what the files may
// hold.
constexpr size_t kFamily = Bytes(person::kFamilyName), kGiven = Bytes(person::kGivenName);
constexpr size_t kHolding = Bytes(holding::kName), kProvince = Bytes(province::kName);
constexpr size_t kMission = Bytes(mission_kind::kName), kTitle = Bytes(court_title::kName), kItem = Bytes(item::kName);
// One limit for family names and one for given names serve both the person and the player records;
// the build stops if the two layouts drift apart.
static_assert(kFamily == Bytes(player::kFamilyName) && kGiven == Bytes(player::kGivenName) &&
              kGiven == Bytes(player::kSecondGivenName));

// A word may stand in one row only, since Seen and WorldNames store it without its file. The
// governor's limit is what the longest province name leaves of a title: were the fields to hold 10
// and 4 bytes, 6 would be left. Adding a row also makes the word compulsory, as CheckWhole reports
// each rule whose word was not met.
constexpr WordRule kRules[] = {
    {kWordLists, "family", true, kAny, kFamily, "a family name"},
    {kWordLists, "given_first", true, kAny, kGiven, "a given name"},
    {kWordLists, "given_second", true, kAny, kGiven, "a given name"},
    {kWordLists, "given_common", true, kAny, kGiven, "a given name"},
    {kWordLists, "given_woman", true, kAny, kGiven, "a given name"},
    {kWordLists, "place_first", true, kAny, kHolding, "a holding's name"},
    {kWordLists, "place_second", true, kAny, kHolding, "a holding's name"},
    {kWordLists, "court_title", true, kAny, kTitle, "a court title"},
    {kWordLists, "governor", false, 1, kTitle - kProvince, "a governor's title after the province"},
    {kWordLists, "mission", true, 40, kMission, "a mission kind's name"},
    {kWordLists, "goods", true, 15, kItem, "an item's name"},
    {kWordLists, "foreign_goods", true, 20, kItem, "an item's name"},
    {kPlaces, "province", true, 64, kProvince, "a province's name"},
    {kPlaces, "story_holding", true, kAny, kHolding, "a holding's name"},
    {kCast, "historical_player", false, 2, kFamily, "a family or given name"},
    {kCast, "companion", false, 1, kGiven, "a given name"},
    {kCast, "free_player", false, 2, kFamily, "a family or given name"},
    {kCast, "free_house", false, 1, kFamily, "a family name"},
    {kCast, "free_heir", false, 1, kGiven, "a given name"},
    {kCast, "free_grandson", false, 1, kGiven, "a given name"},
    {kCast, "foreigners", false, 2, kGiven, "a given name"},
    {kCast, "emperor", false, 1, kGiven, "a given name"},
    {kCast, "iwasai", false, 1, kFamily, "a name"},
    {kCast, "tatsuo", false, 1, kFamily, "a name"},
    {kCast, "rename_family", true, kAny, kFamily, "a family name", true},
    {kCast, "rename_given", true, kAny, kGiven, "a given name", true},
    {kCast, "rename_second", true, kAny, kGiven, "a given name", true},
};

// File and word must both match, so a word put in the wrong file counts as unknown. The pointer is
// into the constant table and stays valid.
const WordRule* RuleOf(const std::string& file, const std::string& word) {
    for (const WordRule& r : kRules)
        if (file == r.file && word == r.word) return &r;
    return nullptr;
}

// Lists the words a file accepts, in table order, for the unknown word error.
std::string Words(const std::string& file) {
    std::string out;
    for (const WordRule& r : kRules)
        if (file == r.file) out += std::string(out.empty() ? "" : ", ") + r.word;
    return out;
}

// The first line each word and holding was met on, for errors about them.
struct Seen {
    // Filled with emplace, so later lines of a list do not move the entry from its first line.
    std::map<std::string, std::pair<std::string, uint32_t>> words;
    std::map<uint32_t, uint32_t> holdings;  // its line of places.txt
};

// A GBK name as the terminal shows it, in UTF-8.
std::string Shown(const std::string& gbk) {
    // Opened at the first call and kept, so later calls share its state.
    static iconv_t converter = iconv_open("UTF-8", "GBK");
    if (converter == iconv_t(-1)) return gbk;
    // A two-byte GBK character takes at most three bytes in UTF-8, so twice the input and a little
    // more is enough: two characters are 4 bytes in, 6 out, in a buffer of 12.
    std::string in = gbk, out(gbk.size() * 2 + 4, '\0');
    char* from = in.data();
    char* to = out.data();
    size_t fromLeft = in.size(), toLeft = out.size();
    // Puts the shared converter back in its starting state, in case an earlier conversion stopped
    // halfway.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // Bytes that do not convert are returned as they came, so an error message still has something
    // to show.
    if (iconv(converter, &from, &fromLeft, &to, &toLeft) == size_t(-1)) return gbk;
    out.resize(out.size() - toLeft);
    return out;
}

// The character count assumes two bytes a character: a limit of 7 bytes is reported as 3
// characters.
std::string TooLong(const std::string& name, size_t bytes, const char* field) {
    return Shown(name) + " is too long for " + field + " (" + std::to_string(name.size()) + " bytes, " +
           std::to_string(bytes) + " at most: " + std::to_string(bytes / 2) + " characters)";
}

// Accepts an ASCII letter followed by letters, digits or underscores. The empty key of {=} fails
// here.
bool IsKey(const std::string& s) {
    if (s.empty() || !((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z'))) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Goes on after a bad line so that the rest is still checked. Names that pass are stored even when
// others on the same line fail, so the result is usable only if no error was added.
void ReadLines(const std::string& file, const std::vector<ContentLine>& lines, WorldNames* out, Seen* seen,
               std::vector<ContentError>* errors) {
    const auto fail = [&](uint32_t line, const std::string& what) { errors->push_back({file, line, what}); };
    for (const ContentLine& l : lines) {
        // Without a '#', find gives npos and the whole line is kept. The second byte of a GBK
        // character is 0x40 or above, so neither '#' (0x23) nor a space can be half of a name.
        std::istringstream in(l.text.substr(0, l.text.find('#')));
        std::string word, name;
        if (!(in >> word)) continue;
        std::vector<std::string> names;
        while (in >> name) names.push_back(name);
        // Must come before RuleOf: holding has no row in kRules, and its names go to the holdings
        // map instead of a word's list.
        if (file == kPlaces && word == "holding") {
            char* end = nullptr;
            const unsigned long h = names.empty() ? 0 : std::strtoul(names[0].c_str(), &end, 10);
            // The size test comes first because end is still null when there are no names. The
            // digit test keeps out signs, which strtoul would take, and the last test refuses a
            // number such as 12x.
            if (names.size() != 2 || names[0][0] < '0' || names[0][0] > '9' || *end != '\0') {
                fail(l.number, "a holding's number and its name expected after holding");
            } else if (h >= kWorldHoldings) {
                fail(l.number, "no holding " + names[0] + " (below " + std::to_string(kWorldHoldings) + ")");
            } else if (names[1].size() > kHolding) {
                fail(l.number, TooLong(names[1], kHolding, "a holding's name"));
            } else if (auto [at, added] = seen->holdings.emplace(uint32_t(h), l.number); !added) {
                fail(l.number,
                     "holding " + names[0] + " is named twice (first at line " + std::to_string(at->second) + ")");
            } else {
                out->holdings[uint32_t(h)] = names[1];
            }
            continue;
        }
        const WordRule* rule = RuleOf(file, word);
        if (rule == nullptr) {
            fail(l.number, "unknown word " + Shown(word) + " (" + Words(file) + (file == kPlaces ? ", holding)" : ")"));
            continue;
        }
        // For a word met before, emplace changes nothing and first points at the earlier entry,
        // whose line the error quotes.
        auto [first, added] = seen->words.emplace(word, std::pair{file, l.number});
        if (!rule->list && !added) {
            fail(l.number, word + " is given twice (first at line " + std::to_string(first->second.second) + ")");
            continue;
        }
        if (names.empty()) fail(l.number, "names expected after " + word);
        if (!rule->list && rule->count != kAny && names.size() != rule->count)
            fail(l.number, word + " takes " + std::to_string(rule->count) + (rule->count == 1 ? " name" : " names"));
        std::vector<std::string>& list = out->words[word];
        for (const std::string& n : names) {
            // A "-" is let through whatever the limit, but in a list without repeats a second "-"
            // is still reported as a duplicate.
            if (n.size() > rule->bytes && n != "-") {
                fail(l.number, TooLong(n, rule->bytes, rule->field));
            } else if (rule->list && !rule->repeats && std::find(list.begin(), list.end(), n) != list.end()) {
                fail(l.number, Shown(n) + " is in the list of " + word + " twice");
            } else {
                // The list already holds the names of earlier lines, so a repeat is found across
                // lines too.
                list.push_back(n);
            }
        }
    }
}

// What only the whole can show: the lists' lengths, the pairs that must fit
// one field together, and the holdings' names each once.
void CheckWhole(const WorldNames& names, const Seen& seen, std::vector<ContentError>* errors) {
    const auto where = [&](const std::string& word) {
        auto it = seen.words.find(word);
        return it == seen.words.end() ? std::pair<std::string, uint32_t>{"", 0} : it->second;
    };
    for (const WordRule& r : kRules) {
        const auto [file, line] = where(r.word);
        if (line == 0) {
            errors->push_back({r.file, 0, std::string("declares no ") + r.word});
            continue;
        }
        // Only here are all lines of a list in. Ten names on each of four lines make the 40
        // missions.
        if (r.list && r.count != kAny && names.List(r.word).size() != r.count)
            errors->push_back({file, line,
                               std::string("the list of ") + r.word + " holds " +
                                   std::to_string(names.List(r.word).size()) + " names, not " +
                                   std::to_string(r.count)});
    }
    // Gives the length in bytes, and 0 for an empty list.
    const auto longest = [&](std::string_view word) {
        size_t n = 0;
        for (const std::string& s : names.List(word)) n = std::max(n, s.size());
        return n;
    };
    // The caller adds up the lengths; the error is placed at the first line of word, one of the
    // lists that make up the sum.
    const auto too_long = [&](const char* word, size_t total, size_t bytes, const char* what) {
        if (total <= bytes) return;
        const auto [file, line] = where(word);
        errors->push_back({file, line,
                           std::string("the longest names of ") + what + " make " + std::to_string(total) +
                               " bytes, more than the field's " + std::to_string(bytes)});
    };
    // Takes the worst pair, whether or not it is ever put together: longest parts of 2 and 4 bytes
    // count as 6. An item's name has to hold such a place and the goods after it.
    const size_t place = longest("place_first") + longest("place_second");
    too_long("given_second", longest("given_first") + longest("given_second"), kGiven, "given_first and given_second");
    too_long("place_second", place, kHolding, "place_first and place_second");
    too_long("goods", place + longest("goods"), kItem, "place_first, place_second and goods");
    const uint32_t families = uint32_t(names.List("family").size());
    // An undeclared list was reported above already, so the line test avoids a second error for
    // it.
    if (families <= NameBook::kClanFamilies && where("family").second != 0)
        errors->push_back({where("family").first, where("family").second,
                           "the list of family holds " + std::to_string(families) + " names, not more than " +
                               std::to_string(NameBook::kClanFamilies) + " (one a clan and the rest)"});
    // The three rename lists must be equally long, so a name that recurs has to be written out
    // again, which their repeats flag allows.
    const size_t renames = names.List("rename_family").size();
    for (const char* w : {"rename_given", "rename_second"})
        if (names.List(w).size() != renames && where(w).second != 0)
            errors->push_back({where(w).first, where(w).second,
                               std::string("the list of ") + w + " holds " + std::to_string(names.List(w).size()) +
                                   " names, rename_family " + std::to_string(renames)});
    // The naming check below needs sound lists, so it is left out once anything has failed.
    if (!errors->empty()) return;
    // With at least as many places as holdings, the remainder in HoldingNameOf is the holding's
    // own number, so generated names do not wrap round, and the division is never by zero.
    if (names.places.size() < kWorldHoldings) {
        const auto [file, line] = where("place_second");
        errors->push_back({file, line,
                           "the place names' parts make " + std::to_string(names.places.size()) +
                               " names, fewer than the " + std::to_string(kWorldHoldings) + " holdings"});
        return;
    }
    // Maps each name to the first holding that bears it. A fixed name can clash with the one
    // generated for another holding.
    std::map<std::string, uint32_t> named;
    for (uint32_t h = 0; h < kWorldHoldings; ++h) {
        const std::string name = HoldingNameOf(names, h);
        auto [at, added] = named.emplace(name, h);
        if (added) continue;
        // Picks the holding whose line is to blame. If holding 3 is fixed to the name generated
        // for 9, the clash shows at h = 9, which has no line, so the line of 3 is reported.
        const uint32_t fixed = seen.holdings.count(h) ? h : at->second;
        const auto line = seen.holdings.find(fixed);
        errors->push_back({kPlaces, line == seen.holdings.end() ? 0 : line->second,
                           "holding " + std::to_string(h) + " and holding " + std::to_string(at->second) +
                               " are both named " + Shown(name)});
    }
}

// The holding a label of names.txt names ({=e:LABEL}), in either story.
// A names file that does not read names no holding; its own errors are
// reported where it is read, so `broken` says a label could not be looked up.
bool HoldingByLabel(const std::string& label, uint32_t* h, bool* broken) {
    struct Labels {
        ContentNames names;
        bool read = false;
    };
    // A file that fails to open or parse leaves read false.
    static const auto read = [](uint32_t mode) {
        std::vector<ContentLine> lines;
        ContentError error;
        std::vector<std::string> texts;
        Labels out;
        if (!ReadContentFile(kNamesFile, &lines, &error)) return out;
        for (const ContentLine& l : lines) texts.push_back(l.text);
        LineError bad;
        out.read = ReadContentNames(texts, mode, &out.names, &bad);
        return out;
    };
    // Both stories are read at the first call and kept. The first is searched first, so it wins if
    // a label names a holding in both.
    static const Labels stories[2] = {read(0), read(1)};
    *broken = false;
    for (const Labels& labels : stories) {
        *broken = *broken || !labels.read;
        const Named* n = labels.names.Find(label);
        // A label of another kind is passed over, and the other story is still tried.
        if (n != nullptr && n->kind == NameKind::kHolding) {
            *h = n->number;
            return true;
        }
    }
    return false;
}

}  // namespace

// An unknown word gives a shared empty list, so the reference is valid in either case.
const std::vector<std::string>& WorldNames::List(std::string_view word) const {
    static const std::vector<std::string> none;
    auto it = words.find(word);
    return it == words.end() ? none : it->second;
}

// A "-", an index past the end and an unknown word all give the same empty string; a caller who
// must tell them apart has to look at List.
const std::string& WorldNames::Name(std::string_view word, size_t n) const {
    static const std::string none;
    const std::vector<std::string>& list = List(word);
    return n < list.size() && list[n] != "-" ? list[n] : none;
}

namespace {

// This order also indexes the line arrays and the files argument of ParseWorldNames, so they must
// change together.
constexpr const char* kFiles[3] = {kWordLists, kPlaces, kCast};

// The names of the files' lines, once each file is read (an unreadable one
// has its error and no lines).
bool ReadAll(const std::vector<ContentLine> (&lines)[3], WorldNames* out, std::vector<ContentError>* errors) {
    *out = WorldNames();
    Seen seen;
    for (size_t f = 0; f < 3; ++f) ReadLines(kFiles[f], lines[f], out, &seen, errors);
    // Must precede CheckWhole, which counts the places and names the holdings from them.
    out->places = ComposePlaceNames(out->List("place_first"), out->List("place_second"));
    // Left out after any earlier error, which would cause false ones: a mission name refused as
    // too long would also leave the list at 39 of 40.
    if (errors->empty()) CheckWhole(*out, seen, errors);
    return errors->empty();
}

}  // namespace

bool LoadWorldNames(WorldNames* out, std::vector<ContentError>* errors, const std::string& dir) {
    errors->clear();
    std::vector<ContentLine> lines[3];
    for (size_t f = 0; f < 3; ++f) {
        ContentError failed;
        // A file that fails does not stop the others, and its error makes ReadAll return false in
        // the end.
        if (!ReadContentFile(kFiles[f], &lines[f], &failed, dir)) errors->push_back(failed);
    }
    return ReadAll(lines, out, errors);
}

bool ParseWorldNames(const std::string_view (&files)[3], WorldNames* out, std::vector<ContentError>* errors) {
    errors->clear();
    std::vector<ContentLine> lines[3];
    for (size_t f = 0; f < 3; ++f) {
        ContentError failed;
        if (!ParseContentLines(files[f], kFiles[f], &lines[f], &failed)) errors->push_back(failed);
    }
    return ReadAll(lines, out, errors);
}

const WorldNames& TheWorldNames() {
    static const WorldNames names = [] {
        WorldNames n;
        std::vector<ContentError> errors;
        if (!LoadWorldNames(&n, &errors)) {
            for (const ContentError& e : errors) std::fprintf(stderr, "datakit: %s\n", FormatContentError(e).c_str());
            // Ends the program inside the initialiser, so no caller ever gets names that failed
            // the checks.
            std::exit(1);
        }
        return n;
    }();
    return names;
}

// Needs places to be filled unless h has a fixed name, as the remainder is taken by their number.
std::string HoldingNameOf(const WorldNames& names, uint32_t h) {
    auto fixed = names.holdings.find(h);
    return fixed != names.holdings.end() ? fixed->second : names.places[h % names.places.size()];
}

// On failure out holds the text filled in so far. The names are loaded at the first mark that
// needs them, which can end the program.
bool FillWorldNames(std::string_view line, std::string* out, std::string* what) {
    out->clear();
    for (size_t i = 0; i < line.size(); ++i) {
        // Copies a two-byte character whole, because its second byte can equal '{' (0x7B) and
        // would otherwise be taken for the start of a mark.
        if (uint8_t(line[i]) >= 0x80 && i + 1 < line.size()) {
            out->append(line.substr(i, 2));
            ++i;
            continue;
        }
        if (line.substr(i, 2) != "{=") {
            out->push_back(line[i]);
            continue;
        }
        const size_t end = line.find('}', i);
        if (end == std::string_view::npos) {
            *what = "{= without its }";
            return false;
        }
        // For "{=ab}" at i = 0 the end is 4, which leaves 2 bytes of key. Setting i to the end
        // lets the loop step past the brace.
        const std::string key(line.substr(i + 2, end - i - 2));
        i = end;
        if (key.starts_with("e:")) {
            const std::string label = key.substr(2);
            uint32_t h = 0;
            char* stop = nullptr;
            const unsigned long number = std::strtoul(label.c_str(), &stop, 10);
            // Anything but a plain number below the limit is tried as a label, so 12x and a number
            // too large are looked up too.
            if (!label.empty() && label[0] >= '0' && label[0] <= '9' && *stop == '\0' && number < kWorldHoldings)
                h = uint32_t(number);
            else if (bool broken = false; !HoldingByLabel(label, &h, &broken)) {
                if (broken) continue;  // the names file's own errors stop the run
                *what = "an unknown holding \"" + Shown(label) + "\" in {=e:} (a number below " +
                        std::to_string(kWorldHoldings) + " or a holding of names.txt)";
                return false;
            }
            *out += HoldingNameOf(TheWorldNames(), h);
            continue;
        }
        // Without a dot, npos makes the word the whole key.
        const size_t dot = key.find('.');
        const std::string word = key.substr(0, dot);
        const std::vector<std::string>& list = TheWorldNames().List(word);
        if (!IsKey(word) || list.empty()) {
            *what = "an unknown name {=" + Shown(key) + "} (a word of cast.txt or places.txt, or e:HOLDING)";
            return false;
        }
        if (dot == std::string::npos) {
            // Joined with nothing between them, and a "-" adds nothing.
            for (const std::string& n : list)
                if (n != "-") *out += n;
            continue;
        }
        char* stop = nullptr;
        const unsigned long n = std::strtoul(key.c_str() + dot + 1, &stop, 10);
        // Refuses a missing index, trailing characters and an index past the end: with two names,
        // 0 and 1 pass and 2 does not.
        if (dot + 1 == key.size() || *stop != '\0' || n >= list.size()) {
            *what = "no name " + key.substr(dot + 1) + " in {=" + key + "} (" + word + " has " +
                    std::to_string(list.size()) + ", from 0)";
            return false;
        }
        *out += TheWorldNames().Name(word, n);
    }
    return true;
}

}  // namespace datakit
