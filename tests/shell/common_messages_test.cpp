// Every number of the common section the game says has a text of its own in
// the data set's MESSAGE.DAT (the one section both scenarios read): not
// empty, not the filler, and naming no slot its caller leaves unfilled.
#include <cstring>
#include <string>
#include <vector>

#include "shell/message_file.h"
#include "tests/shell/shell_fixture.h"
#include "tools/datakit/message_content.h"
#include "tools/datakit/message_file.h"

namespace {

constexpr const char* kFiller = "（……）";

// What a caller fills before it says a common message: text slots and
// number slots by bit, and whether person slot 0 (the speaker of a report)
// is set.
struct Said {
    uint32_t number;
    uint8_t texts;
    uint8_t numbers;
    bool speaker;
};

constexpr uint8_t T0 = 1, T1 = 2, T2 = 4, T3 = 8;

// The numbers are literals and local constants scattered over the callers
// (simulation/, lord/, town/, shell/), listed here with what each fills:
// the day's reminders and news, deaths and comings of age, the court,
// agents, armies and expeditions, the endings, the stays and sieges, the
// new game's dialogs.
constexpr Said kSaid[] = {
    // Duty and mission reminders: the player's full name in slot 0.
    {0, T0, 0, true},
    {1, T0, 0, true},
    {2, T0, 0, true},
    {3, T0, 0, true},
    {4, T0, 0, true},
    {54, T0, 0, true},
    {5, T0, 0, true},
    {6, T0, 0, true},
    {7, T0, 0, true},
    {8, T0, 0, true},
    // The day: an army marching on the player's holding, illness, the last years.
    {9, T0 | T1, 0, true},
    {10, 0, 0, true},
    {11, 0, 0, true},
    {70, 0, 0, true},
    // Deaths, heirs, a clan's end, coming of age, mourning.
    {12, T0, 0, true},
    {13, T0 | T1, 0, true},
    {14, T0, 0, true},
    {16, T0, 0, true},
    {17, T0, 0, true},
    {18, T0 | T1, 0, true},
    {71, 0, 0, true},
    {73, T0, 0, true},
    // The endings.
    {19, 0, 0, true},
    {20, 0, 0, true},
    {76, 0, 0, true},
    {79, 0, 0, true},
    {80, 0, 0, true},
    {26, 0, 0, true},
    {81, 0, 0, true},
    {44, 0, 0, true},
    {45, 0, 1, true},
    {46, 0, 0, true},
    {47, 0, 0, true},
    {48, 0, 0, true},
    // A siege breaking off a stay or a work period.
    {30, T0 | T1, 0, false},
    {31, T0 | T1, 0, false},
    {32, T0 | T1, 0, false},
    {33, T0 | T1, 0, false},
    {36, 0, 0, false},
    {37, 0, 0, false},
    {38, 0, 0, false},
    {39, 0, 0, false},
    // The court, agents, armies and clans.
    {40, T0 | T1 | T2 | T3, 0, true},
    {61, T0 | T1 | T2 | T3, 0, true},
    {62, T0 | T1 | T2 | T3, 0, true},
    {41, T0, 0, true},
    {42, T0, 0, true},
    {43, 0, 0, true},
    {49, T0 | T1 | T2, 0, true},
    {50, T0 | T1 | T2, 0, true},
    {55, T0 | T1 | T2, 0, true},
    {83, T0 | T1 | T2 | T3, 0, true},
    {51, T0, 0, true},
    {52, T0, 0, true},
    {53, 0, 0, true},
    {82, 0, 1, true},
    {84, T0 | T3, 0, true},
    {85, T0 | T3, 0, true},
    {86, T3, 0, true},
    {87, T3, 0, true},
    {88, T3, 0, true},
    {89, T0 | T1 | T2, 0, true},
    // The lord's orders and the expedition's report.
    {56, T0 | T1, 0, true},
    {57, T0 | T1, 0, true},
    {58, T0 | T1, 1, true},
    {59, T0 | T1, 0, true},
    {60, T0 | T1, 0, true},
    // The new game.
    {63, 0, 0, false},
    {64, 0, 0, false},
    {65, 0, 0, false},
    {66, 0, 0, false},
    {67, 0, 0, false},
    {68, 0, 0, false},
    {69, 0, 0, false},
    {74, 0, 0, false},
    {75, 0, 0, false},
};

uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The slot a markup names: {p:I} {b:I} a text or number slot, {s:80I}
// {a:80I} {as:80I} {am:80I} a person slot; false when it names none.
bool SlotOf(const std::string& tag, char* kind, uint32_t* slot) {
    const size_t colon = tag.find(':');
    if (colon == std::string::npos) return false;
    const std::string name = tag.substr(0, colon), arg = tag.substr(colon + 1);
    if (arg.empty() || arg.find_first_not_of("0123456789") != std::string::npos) return false;
    const uint32_t n = uint32_t(std::stoul(arg));
    if (name == "p" || name == "b") {
        *kind = name[0];
        *slot = n;
        return true;
    }
    if ((name == "s" || name == "a" || name == "as" || name == "am") && n >= 800 && n <= 804) {
        *kind = 's';
        *slot = n - 800;
        return true;
    }
    return false;
}

std::string Fault(const Said& s, const std::string& what) { return "common " + std::to_string(s.number) + ": " + what; }

// What the game would say wrong from `file`, one line a fault.
std::vector<std::string> CommonFaults(const std::vector<uint8_t>& file) {
    std::vector<std::string> faults;
    const uint32_t offset = Big32(&file[8 * kCommonMessageSection]), size = Big32(&file[8 * kCommonMessageSection + 4]);
    if (offset > file.size() || size > file.size() - offset) return {"no common section"};
    for (const Said& s : kSaid) {
        uint8_t bytes[kMessageBytes];
        if (!CopyMessage(&file[offset], size, s.number, bytes)) {
            faults.push_back(Fault(s, "missing"));
            continue;
        }
        const std::string text(reinterpret_cast<const char*>(bytes));
        if (text.empty()) faults.push_back(Fault(s, "empty"));
        if (text == kFiller) faults.push_back(Fault(s, "filler"));
        for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
            const size_t end = text.find('}', at);
            if (end == std::string::npos) break;
            char kind = 0;
            uint32_t slot = 0;
            if (!SlotOf(text.substr(at + 1, end - at - 1), &kind, &slot)) continue;
            const bool filled = kind == 'p'   ? slot < 8 && (s.texts >> slot & 1)
                                : kind == 'b' ? slot < 8 && (s.numbers >> slot & 1)
                                              : slot == 0 && s.speaker;
            if (!filled) faults.push_back(Fault(s, "unfilled " + text.substr(at, end - at + 1)));
        }
    }
    return faults;
}

std::vector<uint8_t> SectionBytes(const std::vector<uint8_t>& file, uint32_t n) {
    const uint32_t offset = Big32(&file[8 * n]), size = Big32(&file[8 * n + 4]);
    return std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + size);
}

TEST(CommonMessages, EveryNumberTheGameSaysHasItsOwnText) {
    EXPECT_EQ(CommonFaults(datakit::MessageFile()), std::vector<std::string>{});
}

TEST(CommonMessages, FillerEmptyAndUnfilledSlotsAreFound) {
    const std::vector<uint8_t> file = datakit::MessageFile();
    // The common section with 12 the filler, 14 empty and 45 naming a text slot.
    std::vector<std::vector<uint8_t>> common;
    const std::vector<uint8_t> section = SectionBytes(file, kCommonMessageSection);
    const uint32_t count = uint32_t(section[0]) << 8 | section[1];
    for (uint32_t id = 0; id < count; ++id) {
        uint8_t text[kMessageBytes] = {};
        CopyMessage(section.data(), uint32_t(section.size()), id, text);
        const char* t = reinterpret_cast<const char*>(text);
        if (id == 12) t = kFiller;
        if (id == 14) t = "";
        if (id == 45) t = "{p:0}{b:0}{s:801}";
        common.emplace_back(t, t + std::strlen(t));
    }
    std::vector<std::vector<uint8_t>> sections;
    for (uint32_t s = 0; s < kMessageSectionCount; ++s) sections.push_back(SectionBytes(file, s));
    sections[kCommonMessageSection] = datakit::BuildMessageSection(common, {});
    EXPECT_EQ(CommonFaults(datakit::BuildMessageFileFromSections(sections)),
              (std::vector<std::string>{"common 12: filler", "common 14: empty", "common 45: unfilled {p:0}",
                                        "common 45: unfilled {s:801}"}));
}

}  // namespace
