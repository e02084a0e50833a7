// The names of the generated world's people and places, as content files a
// writer edits (see content_file.h for the folder and the character set):
//   word_lists.txt   the generator's word lists: families, given names,
//                    the parts of place names, court titles, mission kinds
//                    and goods
//   places.txt       the provinces, the holdings the stories name and the
//                    names the story gives holdings
//   cast.txt         the stories' people: the names they are given under
//                    every seed, the names they are called by in the story
//                    and the names the story gives the player
// Every line is "WORD NAME..." (a '#' starts a comment): the word says what
// the names are, and the lines of one list word add to its list in order.
// The files' headers describe their words.
//
// A message writes a name of these files where it is said, and the data kit
// fills it in when it writes the data set:
//   {=ROLE}      the names of the cast's line ROLE, joined (a full name)
//   {=ROLE.N}    the N-th name of that line or list (from 0)
//   {=e:HOLDING} the name of a holding, by its number or its label in
//                names.txt, as the generated world gives it
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/datakit/content_file.h"

namespace datakit {

struct WorldNames {
    // The names of each word, in GBK, in the order of the files; "-" stands
    // for an empty name.
    std::map<std::string, std::vector<std::string>, std::less<>> words;
    // Fixed names of holdings over the generated ones, by holding.
    std::map<uint32_t, std::string> holdings;
    // The generated place names, made of place_first and place_second.
    std::vector<std::string> places;

    // The names of a word (none when it is not declared).
    const std::vector<std::string>& List(std::string_view word) const;
    // The n-th name of a word; empty when there is none.
    const std::string& Name(std::string_view word, size_t n = 0) const;
};

// Reads the three files of folder `dir` (the content folder when empty): false
// and every error found, each with its file and line, when one is broken: an
// unknown word, a name twice, a name with no GBK form, a name too long for
// its field, a list of the wrong length.
bool LoadWorldNames(WorldNames* out, std::vector<ContentError>* errors, const std::string& dir = {});

// The same from the three files' bytes, in the order word_lists.txt,
// places.txt, cast.txt.
bool ParseWorldNames(const std::string_view (&files)[3], WorldNames* out, std::vector<ContentError>* errors);

// The content folder's names, read once; a broken file stops the program with
// its errors on stderr.
const WorldNames& TheWorldNames();

// The name of holding h: its fixed name, or the generated place name.
std::string HoldingNameOf(const WorldNames& names, uint32_t h);

// Fills in the {=...} names of one message line (GBK) from the content
// folder's names; false and what is wrong when a name is unknown.
bool FillWorldNames(std::string_view line, std::string* out, std::string* what);

}  // namespace datakit
