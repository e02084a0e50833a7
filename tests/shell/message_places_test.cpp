// The data set's MESSAGE.DAT read back where the game reads it: the section
// each scenario, chapter, sub-chapter and place kind selects holds every
// line the kind's own section holds and every line of the scenario's story,
// readable; a file with a selectable section left empty, a line missing or
// cut short of its place sections is refused.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "shell/message_file.h"
#include "tests/shell/shell_fixture.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/message_content.h"
#include "tools/datakit/message_file.h"
#include "tools/datakit/message_places.h"
#include "world/game_state.h"

namespace {

constexpr uint32_t kKinds = 29;           // every scene number
constexpr uint32_t kLastEventPlace = 23;  // the battle: events run in places up to it
constexpr const char* kFiller = "（……）";

uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The numbers of each section that hold a readable text: inside the file,
// neither empty nor the filler.
std::vector<std::set<uint32_t>> ReadableNumbers(const std::vector<uint8_t>& file) {
    std::vector<std::set<uint32_t>> out(kMessageSectionCount);
    if (file.size() < kMessageDirectoryBytes) return out;
    for (uint32_t n = 0; n < kMessageSectionCount; ++n) {
        const uint32_t offset = Big32(&file[8 * n]), size = Big32(&file[8 * n + 4]);
        if (size < 2 || offset > file.size() || size > file.size() - offset) continue;
        const uint8_t* section = &file[offset];
        const uint32_t count = uint32_t(section[0]) << 8 | section[1];
        for (uint32_t id = 0; id < count; ++id) {
            uint8_t text[kMessageBytes];
            if (CopyMessage(section, size, id, text) && text[0] != 0 &&
                std::strcmp(reinterpret_cast<char*>(text), kFiller) != 0)
                out[n].insert(id);
        }
    }
    return out;
}

std::set<uint32_t> StoryNumbers(uint32_t mode) {
    std::set<uint32_t> out;
    for (const datakit::MessageBlock& l : datakit::StoryMessages(mode)) out.insert(l.number);
    return out;
}

// What the game would miss in `file`, one line a fault. A kind's own lines
// are those its own section holds (the section the kind's number names),
// the stories' lines left out; the story of a scenario is read at every
// place an event can run in.
std::vector<std::string> PlaceFaults(const std::vector<uint8_t>& file) {
    const std::vector<std::set<uint32_t>> readable = ReadableNumbers(file);
    std::set<uint32_t> stories = StoryNumbers(0);
    for (uint32_t n : StoryNumbers(1)) stories.insert(n);
    std::set<std::string> faults;
    for (uint32_t mode : {0u, 1u}) {
        const std::set<uint32_t> story = StoryNumbers(mode);
        for (uint32_t chapter = 0; chapter <= 6; ++chapter)
            for (uint32_t sub = 0; sub <= 3; ++sub)
                for (uint32_t kind = 0; kind < kKinds; ++kind) {
                    GameStateSetMode(mode);
                    GameStateSetChapter(chapter);
                    GameStateSetSubChapter(sub);
                    const uint32_t s = MessageSectionFor(kind);
                    const std::string where = "mode " + std::to_string(mode) + " kind " + std::to_string(kind) +
                                              " section " + std::to_string(s);
                    if (s >= kMessageSectionCount || readable[s].empty()) {
                        faults.insert(where + ": nothing readable");
                        continue;
                    }
                    for (uint32_t n : readable[kind])
                        if (!stories.contains(n) && !readable[s].contains(n))
                            faults.insert(where + ": no message " + std::to_string(n));
                    if (kind <= kLastEventPlace)
                        for (uint32_t n : story)
                            if (!readable[s].contains(n)) faults.insert(where + ": no story line " + std::to_string(n));
                }
    }
    return std::vector<std::string>(faults.begin(), faults.end());
}

std::vector<uint8_t> SectionBytes(const std::vector<uint8_t>& file, uint32_t n) {
    const uint32_t offset = Big32(&file[8 * n]), size = Big32(&file[8 * n + 4]);
    return std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + size);
}

// The file with section `n` replaced.
std::vector<uint8_t> WithSection(const std::vector<uint8_t>& file, uint32_t n, std::vector<uint8_t> bytes) {
    std::vector<std::vector<uint8_t>> sections;
    for (uint32_t s = 0; s < kMessageSectionCount; ++s) sections.push_back(SectionBytes(file, s));
    sections[n] = std::move(bytes);
    return datakit::BuildMessageFileFromSections(sections);
}

bool Names(const std::vector<std::string>& faults, const std::string& text) {
    for (const std::string& f : faults)
        if (f.find(text) != std::string::npos) return true;
    return false;
}

using MessagePlacesTest = ShellTest;

TEST_F(MessagePlacesTest, EverySectionAPlaceSelectsHoldsItsLinesAndTheStory) {
    const std::vector<uint8_t> file = datakit::MessageFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(PlaceFaults(file), std::vector<std::string>());
    // The stories are there to be found, wherever their numbers lie.
    const std::vector<std::set<uint32_t>> readable = ReadableNumbers(file);
    for (uint32_t mode : {0u, 1u}) EXPECT_FALSE(StoryNumbers(mode).empty());
    for (uint32_t n : StoryNumbers(0)) EXPECT_TRUE(readable[31].contains(n)) << n;  // the last chapter's castle
    for (uint32_t n : StoryNumbers(1)) EXPECT_TRUE(readable[44].contains(n)) << n;  // the free game's town
}

// A chapter that changes the situation speaks of it: the sections the
// castle and the samurai residence select in the later chapters each hold
// lines of their own, apart from their base and from one another.
TEST_F(MessagePlacesTest, EveryChapterSectionHoldsLinesOfItsOwn) {
    const std::vector<uint8_t> file = datakit::MessageFile();
    ASSERT_FALSE(file.empty());
    for (uint32_t kind : {uint32_t(SCENE_CASTLE), uint32_t(SCENE_SAMURAI_RESIDENCE)})
        for (uint32_t mode : {0u, 1u}) {
            const std::span<const uint16_t> sections = datakit::PlaceSections(kind, mode);
            for (size_t i = 0; i < sections.size(); ++i)
                for (size_t j = i + 1; j < sections.size(); ++j)
                    EXPECT_NE(SectionBytes(file, sections[i]), SectionBytes(file, sections[j]))
                        << "sections " << sections[i] << " and " << sections[j] << " say the same";
        }
}

TEST_F(MessagePlacesTest, AFileShortOfWhatAPlaceReadsIsRefused) {
    const std::vector<uint8_t> file = datakit::MessageFile();
    ASSERT_FALSE(file.empty());
    std::vector<uint8_t> filler;
    datakit::EncodeMessage(kFiller, &filler, nullptr);
    // The free game's town with nothing but the filler.
    const std::vector<uint8_t> emptyTown = WithSection(
        file, datakit::kFreeTownSection, datakit::BuildMessageSection(std::vector<std::vector<uint8_t>>(100), filler));
    EXPECT_TRUE(Names(PlaceFaults(emptyTown), "mode 1 kind 21 section 44: nothing readable"));
    // The later chapters' town without the gatekeeper's stop (its start points past the end).
    std::vector<uint8_t> town = SectionBytes(file, datakit::kLaterTownSection);
    town[2 + 2 * 35] = 0xFF;
    town[2 + 2 * 35 + 1] = 0xFF;
    EXPECT_EQ(PlaceFaults(WithSection(file, datakit::kLaterTownSection, town)),
              std::vector<std::string>{"mode 0 kind 21 section 36: no message 35"});
    // The free game's map without a line of its story.
    const uint32_t line = *StoryNumbers(1).begin();
    std::vector<uint8_t> map = SectionBytes(file, datakit::kFreeMapSection);
    map[2 + 2 * line] = 0xFF;
    map[2 + 2 * line + 1] = 0xFF;
    EXPECT_EQ(PlaceFaults(WithSection(file, datakit::kFreeMapSection, map)),
              std::vector<std::string>{"mode 1 kind 22 section 47: no story line " + std::to_string(line)});
    // Cut after the common section: the start-up check passes it, this does not.
    const uint32_t commonEnd = Big32(&file[8 * kCommonMessageSection]) + Big32(&file[8 * kCommonMessageSection + 4]);
    std::vector<uint8_t> cut = file;
    cut.resize(commonEnd);
    EXPECT_TRUE(Names(PlaceFaults(cut), "section 47: nothing readable"));
}

}  // namespace
