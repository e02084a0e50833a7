// Writes the seed corpus of every fuzz target into FOLDER/<target>/: valid
// inputs built by the same writers the tests use, and a few small variants.
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "movie/script_coder.h"
#include "platform/glyph.h"
#include "tools/datakit/battle_graphics_file.h"
#include "tools/datakit/content_file.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/event_assembler.h"
#include "tools/datakit/fixtures/test_card.h"
#include "tools/datakit/message_content.h"
#include "tools/datakit/message_file.h"
#include "tools/datakit/movie_files.h"
#include "tools/datakit/pictures.h"
#include "tools/datakit/sounds.h"
#include "tools/datakit/story_pace.h"

namespace {

// Builds sample inputs in memory or in short-lived files in the working directory, and stores each
// under a folder named after its fuzz target. main puts its one argument into root, which must
// happen before any seeder runs because Seed forms its paths from it. The seeders do not depend on
// each other; each returns false when a source could not be read or a seed could not be written.
// main gathers these results into the exit code, so one failure does not keep the other seeders
// from running.
std::string root;

// Copies by length, so zero bytes inside a std::string survive. A bare literal is turned into a
// string first and would end at its first zero, so texts with zeros must arrive as a std::string
// of known length.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

bool Seed(const char* target, const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string folder = root + "/" + target;
    // The result is ignored because the folder already exists from a target's second seed on. A
    // folder that could not be made shows up as a failed write below.
    mkdir(folder.c_str(), 0755);
    const std::string path = folder + "/" + name;
    if (fuzz::WriteFile(path.c_str(), bytes)) return true;
    std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
    return false;
}

// Numbers appear both in decimal and in hexadecimal, and click, press and release appear with and
// without a button name, so the optional parts of a line are covered too.
const char kHeadlessScript[] =
    "# every step once\n"
    "at 100\n"
    "key 13\nkey 0x41 shift ctrl alt\n"
    "wait 50\n"
    "char 65 0xB5 0xDA\n"
    "text 第一段 abc # kept\n"
    "move 10 20\nclick 320 240\nclick 5 5 right\n"
    "press 1 2 right\nrelease right\npress 3 4\nrelease\n"
    "leave\ncommand 40001\nminimize\nrestore\n"
    "answer yes\nanswer no\nanswer ok\n"
    "capture shot.png\nclose\n";

// Settings stand before StartMovie() and timed messages after it. The arguments cover plain times
// (5) and times with a colon (1:2), * in place of a number, negative points, and escaped quotes
// and backslashes. C++ escaping halves on the way: \\&LY here is \&LY in the script.
const char kSubtitleScript[] =
    "// every statement once\r\n"
    "#WindowSize(640, 480)\r\n"
    "#DisplayingRect(-320, 120, 640, 120)\r\n"
    "#DisplayingRect2(0, 0, 320, 240)\r\n"
    "#BackGroundColor(BLACK)\r\n"
    "#WindowBackGroundColor(D_BLUE)\r\n"
    "#AbsoluteTextPoint(10, 20)\r\n"
    "#AdjustMovieWindowPoint(4, 8)\r\n"
    "#Font(\"宋体\", 20, 8)\r\n"
    "#FontItalic(TRUE)\r\n#FontUnderline(FALSE)\r\n#FontStrikeOut(TRUE)\r\n"
    "#FontWeight(FW_BOLD)\r\n#FontEscapement(0)\r\n#FontCharSet(GB2312_CHARSET)\r\n"
    "DefaultTextColor(WHITE)\r\n"
    "DisplayingTime(30)\r\n"
    "Centering(TRUE)\r\n"
    "ScrollX(TRUE, FALSE)\r\nScrollXTime(5, 1:2)\r\nLeftToRightScroll(FALSE, TRUE)\r\n"
    "ScrollY(FALSE, TRUE)\r\nScrollYTime(1:0, 7)\r\nTopToBottomScroll(TRUE, FALSE)\r\n"
    "AdjustCenteringPoint(-4, 6)\r\n"
    "FlashMessageTime(3)\r\nFlashColor(L_RED)\r\n"
    "UsePreviousPoint(FALSE)\r\n"
    "StartMovie()\r\n"
    "Time 2:\r\n"
    "Message(*, -150, \"第一段影片\")\r\n"
    "Time 10:\r\n"
    "MessageT(8, *, -170, \"\\&LY字幕示例\\&DE \\\"1\\\"\")\r\n"
    "FlashColorT(1:5, YELLOW)\r\n"
    "Message(12, 40, \"a\\\\b\") ; { }\r\n";

bool SeedHeadlessScript() {
    // The second script puts its bad line after a good one, so a refusal there must also drop
    // whatever the first line queued, which the headless_script target checks.
    return Seed("headless_script", "all_steps", Bytes(kHeadlessScript)) &&
           Seed("headless_script", "bad_line", Bytes("at 10\nkey 999999\n"));
}

bool SeedSettingsFile() {
    const std::vector<std::vector<uint8_t>> files = {{}, {7}, {0, 0}, {0, 1}, {3, 1, 9, 9}};
    bool ok = true;
    // The call stands left of ok so that it runs even after an earlier failure; with ok first, &&
    // would skip the remaining seeds. The same order is used throughout the seeders.
    for (size_t i = 0; i < files.size(); ++i)
        ok = Seed("settings_file", "settings" + std::to_string(i), files[i]) && ok;
    return ok;
}

// For each world file: the generated file unchanged, a few corrupted bytes
// inside it, and a whole file one byte short.
bool SeedWorldFiles() {
    bool ok = true;
    std::span<const datakit::DataFile> files = datakit::DataFiles();
    // At most 16 files, because the short variant below keeps the index in the low four bits
    // beside the flag 16. File 3 gives 19 there, while an index of 16 would give 16 again, the
    // same byte as file 0.
    for (uint8_t i = 0; i < 16 && i < files.size(); ++i) {
        const std::string name = files[i].name;
        ok = Seed("world_files", name + ".same", {i, 0, 0, 0}) && ok;
        ok = Seed("world_files", name + ".corrupt", {i, 40, 0, 0, 0xFF, 0xFF, 0x80, 0x00, 0xFE, 0x7F}) && ok;
        std::vector<uint8_t> whole = files[i].build();
        // Larger files get only the two small seeds above. One byte goes from the end and the
        // selector byte comes in front, so a 16384-byte file gives a seed of 16384 bytes.
        if (whole.size() <= 16384) {
            whole.pop_back();
            whole.insert(whole.begin(), uint8_t(16 | i));
            ok = Seed("world_files", name + ".short", whole) && ok;
        }
    }
    return ok;
}

bool SeedSubtitleAndCoder() {
    const std::string kit = "MOVIE01.QTS";  // as the data set writes them
    const std::string plain = "seed_subtitles.txt", coded = "seed_subtitles.qts";
    // These four are chained, so the first failure skips the rest of them, but the coder seeds
    // below are still tried.
    bool ok = Seed("subtitle_script", "all_statements", Bytes(kSubtitleScript)) &&
              Seed("movie_subtitles", "all_statements", Bytes(kSubtitleScript)) &&
              Seed("movie_subtitles", "one_message", Bytes("Time 0:\r\nMessage(*, 0, \"\\&LY第一段\")\r\n")) &&
              Seed("subtitle_script", "unclosed", Bytes("Time 1:\r\nMessage(*, 3, \"open\r\n#Font(\"x"));
    ok = fuzz::WriteFile(plain.c_str(), Bytes(kSubtitleScript)) && ok;
    // The script_coder target decodes its input, so its seed has to be coded text. The coder works
    // from file to file, hence the detour through two files in the working directory.
    ok = ScriptCoder::Encode(plain.c_str(), coded.c_str()) == 1 && ok;
    ok = Seed("script_coder", "all_statements", fuzz::ReadFile(coded.c_str())) && ok;
    ok = WriteSubtitleScript(kit, "Time 2:\r\nMessage(*, -150, \"第1段影片\")\r\n") && ok;
    ok = Seed("script_coder", "short_script", fuzz::ReadFile(kit.c_str())) && ok;
    ok = Seed("script_coder", "empty", {}) && ok;
    // Nothing above returns early, so the working files are removed even when a step failed.
    std::remove(plain.c_str());
    std::remove(coded.c_str());
    std::remove(kit.c_str());
    return ok;
}

bool SeedAvi() {
    struct Case {
        const char* name;
        AviSpec spec;
    };
    const Case cases[] = {
        {"with_sound", AviSpec{8, 6, 10, 3, 8000, 0, 440, 1}},
        {"silent", AviSpec{4, 4, 5, 2, 0, 0, 440, 2}},
    };
    bool ok = true;
    for (const Case& c : cases) {
        // The writer takes a path, so each movie passes through a file in the working directory:
        // with_sound is written to seed_with_sound.avi, read back, stored as avi/with_sound and
        // then removed.
        const std::string path = std::string("seed_") + c.name + ".avi";
        ok = WriteTestAvi(path, c.spec) && ok;
        ok = Seed("avi", c.name, fuzz::ReadFile(path.c_str())) && ok;
        std::remove(path.c_str());
    }
    return ok;
}

bool SeedTexts() {
    // Readable text comes first, then raw bytes. The last one, 0x81, is a GBK lead byte with no
    // second byte after it.
    bool ok = Seed("gbk_glyph", "text", Bytes("OrvaneⅢ 第一段影片 ×∶\xA1\x40\x80\xFF\x81"));
    {
        platform::Glyph glyphs[platform::detail::kNarrowCached];
        // Glyph 0 is the character 0x21, glyph 1 is 0x22 and so on. The second byte is zero, as
        // the gbk_glyph target passes it for a lone last byte.
        for (size_t g = 0; g < platform::detail::kNarrowCached; ++g)
            glyphs[g] = platform::CaptureGlyph(uint8_t(0x21 + g), 0);
        std::string cache = platform::detail::MakeNarrowGlyphCache({}, glyphs);
        // The glyph_cache target puts 24 header bytes of its own before the input, so a seed with
        // the header still on would shift every row by 24 bytes in that framed parse. The whole
        // cache below serves the target's other parse, which takes the bytes as they are.
        ok = Seed("glyph_cache", "cache", Bytes(cache.substr(24))) && ok;  // the rows, as the target frames them
        ok = Seed("glyph_cache", "whole", Bytes(cache)) && ok;
    }
    const char* const formats[] = {
        "%d %s %5d %-3s %05u %x %X %o %c %%",
        "%=12s|%=4d|%y|%w|%3y|%-6w",
        "%hd %hs %ld %*d %.3s %+d % d %#x",
        "第%d段%s",
        "%",
    };
    // The five texts get the leading bytes 8, 28, 48, 68 and 88, all different and all below 128.
    // The last text is a lone % with nothing to convert.
    for (size_t i = 0; i < sizeof formats / sizeof formats[0]; ++i)
        ok = Seed("format", "format" + std::to_string(i), Bytes(std::string(1, char(8 + 20 * i)) + formats[i])) && ok;
    // Printer byte, then the text box (x, y, half width, half height).
    const std::string box = std::string("\x14\x90\x50", 3);
    // The literals are split after \x1B because C and B are hexadecimal digits: written together,
    // \x1BC7 would be read as one long escape. Before H, M, S or N no split is needed.
    const char* const texts[] = {
        "plain\ttab\rreturn\nline n break",
        "\x1B"
        "C7red\x1B"
        "BAback\x1B"
        "Hx\x1BMm\x1BSs\x1BNn第一段",
        "\xB5",
        "%d %s %y %w|%=8s",
    };
    // Six printers times four texts give 24 seeds, print0_0 to print5_3. Printer 0 is a real zero
    // byte in front, kept because the string is built with a length.
    for (uint8_t printer = 0; printer < 6; ++printer)
        for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i)
            ok = Seed("text_view", "print" + std::to_string(printer) + "_" + std::to_string(i),
                      Bytes(std::string(1, char(printer)) + box + texts[i])) &&
                 ok;
    return ok;
}

// Picture archives: a small valid one of each kind, and one cut short.
bool SeedPictureArchives() {
    std::vector<datakit::Picture> pictures;
    // Every picture has its own size and fill, from 1 by 3 filled with 1 up to 12 by 3 filled with
    // 12, so no two entries are alike.
    for (int i = 0; i < 12; ++i) pictures.push_back(datakit::SolidPicture(uint32_t(i + 1), 3, uint8_t(i + 1)));
    std::vector<uint8_t> archive = datakit::BuildPictureArchive(pictures);
    bool ok = true;
    for (uint8_t kind : {0, 1}) {
        // The picture_archive target tests the lowest bit of this byte: with 0 the archive stands
        // in for KEEPGRP.DAT, with 1 for RGRP.DAT.
        std::vector<uint8_t> whole{kind};
        whole.insert(whole.end(), archive.begin(), archive.end());
        ok = Seed("picture_archive", "archive" + std::to_string(kind), whole) && ok;
        // Cutting at the end leaves the selector byte and the start of the archive as they were.
        whole.resize(whole.size() - 20);
        ok = Seed("picture_archive", "short" + std::to_string(kind), whole) && ok;
    }
    return ok;
}

// A zeroed world behind the tag is a sound save; one short and one with a
// scene out of range are not.
bool SeedSaveFile() {
    std::vector<uint8_t> save(32398, 0);
    // Exactly the 15 letters of the tag are copied, without the literal's ending zero; the offsets
    // below count from 15 for that reason.
    std::memcpy(save.data(), "R8SAVE_PASSWORD", 15);
    bool ok = Seed("save_file", "zeroed", save);
    std::vector<uint8_t> bad = save;
    bad[15 + 11] = 29;
    ok = Seed("save_file", "scene_29", bad) && ok;
    // Starts again from the sound save, so that its length, 316 bytes instead of 32398, is the
    // only thing wrong with this seed.
    bad = save;
    bad.resize(15 + 207 + 94);
    return Seed("save_file", "headers_only", bad) && ok;
}

// Event files: the generated stories at a few chapters, and one cut short.
bool SeedEventFiles() {
    bool ok = true;
    // The top bit picks the story file: 0x00, 0x05 and 0x18 go with MEVENT.DAT, 0x85 and 0x94 with
    // FEVENT.DAT. The seed names carry the byte in decimal, so 0x85 becomes story133.
    for (uint8_t pick : {0x00, 0x05, 0x18, 0x85, 0x94}) {
        std::vector<uint8_t> whole{pick};
        const std::vector<uint8_t> story = datakit::BuildDataFile(pick & 0x80 ? "FEVENT.DAT" : "MEVENT.DAT");
        whole.insert(whole.end(), story.begin(), story.end());
        ok = Seed("event_file", "story" + std::to_string(pick), whole) && ok;
        whole.resize(whole.size() / 2);
        ok = Seed("event_file", "short" + std::to_string(pick), whole) && ok;
    }
    return ok;
}

// Story content: the names file and each story as the content folder holds
// them, and the historical story cut short.
bool SeedEventStories() {
    bool ok = true;
    const auto read = [](const std::string& relative) {
        return fuzz::ReadFile((datakit::ContentDir() + "/" + relative).c_str());
    };
    const std::vector<uint8_t> names = read(datakit::kNamesFile);
    for (uint8_t mode = 0; mode < 2; ++mode) {
        const std::vector<uint8_t> story = read(datakit::EventStoryFile(mode));
        // An empty result is taken as a failed read. Returning here keeps a seed with only half of
        // its parts from being written.
        if (names.empty() || story.empty()) {
            std::fprintf(stderr, "fuzz_seeds: cannot read the content folder's stories\n");
            return false;
        }
        // The layout is one mode byte, the names file, a zero byte as divider, then the story.
        std::vector<uint8_t> whole{mode};
        whole.insert(whole.end(), names.begin(), names.end());
        whole.push_back(0);
        whole.insert(whole.end(), story.begin(), story.end());
        ok = Seed("event_story", "story" + std::to_string(mode), whole) && ok;
        if (mode == 0) ok = Seed("event_story", "short", {whole.begin(), whole.begin() + whole.size() * 3 / 5}) && ok;
    }
    return ok;
}

// The message file: the data set's, a small one with every markup code, and
// the data set's cut inside its directory and inside the common section.
bool SeedMessageFile() {
    const std::vector<uint8_t> whole = datakit::MessageFile();
    std::vector<std::vector<uint8_t>> sections(datakit::kMessageSectionCount);
    // Literals are split where the next letter is a hexadecimal digit, as between \x0B and b,
    // which would otherwise join the escape.
    static const char kMarkup[] =
        "1af\x01\x0B"
        "b\x02"
        "c\x03"
        "es\x00\x03"
        "f\x01\x04"
        "p\x00"
        "s\x03\x21"
        "gvwz"
        "\xB0\x61"
        "j\x00\x01";
    static const char kAsk[] = "y0\x00\x00\x00\x01";
    // The arrays hold zero bytes, so their length comes from sizeof, less one for the literal's
    // ending zero. A length found by searching for a zero would cut the markup at its first \x00.
    const std::string markup(kMarkup, sizeof kMarkup - 1), ask(kAsk, sizeof kAsk - 1);
    // Only sections 1 and 26 get messages; the other entries of the table stay empty.
    for (uint32_t n : {1u, 26u})
        sections[n] = datakit::BuildMessageSection(
            {std::vector<uint8_t>(markup.begin(), markup.end()), std::vector<uint8_t>(ask.begin(), ask.end())}, {});
    // Needs a data set file of at least 100 bytes, since the range is not checked.
    std::vector<uint8_t> head(whole.begin(), whole.begin() + 100);
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() / 2);
    return Seed("message_file", "data_set", whole) &&
           Seed("message_file", "markup", datakit::BuildMessageFileFromSections(sections)) &&
           Seed("message_file", "directory_cut", head) && Seed("message_file", "half", cut);
}

// The stories' pace: the content folder's, and cut inside a chapter line.
bool SeedStoryPace() {
    const std::vector<uint8_t> pace = fuzz::ReadFile((datakit::ContentDir() + "/" + datakit::kStoryPaceFile).c_str());
    if (pace.empty()) {
        std::fprintf(stderr, "fuzz_seeds: cannot read the content folder's pace\n");
        return false;
    }
    // The product is taken before the division, so 1000 bytes are cut to 800; 4 / 5 on its own
    // would be zero.
    return Seed("story_pace", "content", pace) &&
           Seed("story_pace", "cut", {pace.begin(), pace.begin() + pace.size() * 4 / 5});
}

// The message files: some of the data set's, and a small one with every
// declaration, escape and name.
bool SeedMessageContent() {
    bool ok = true;
    for (const char* name : {"council", "gate", "story_free", "shell", "trade"}) {
        const std::string path = datakit::ContentDir() + "/" + datakit::kMessageContentFolder + "/" + name + ".txt";
        const std::vector<uint8_t> bytes = fuzz::ReadFile(path.c_str());
        // A file that is missing or empty counts as a failure and is not seeded, but the loop goes
        // on to the other names.
        ok = !bytes.empty() && Seed("message_content", name, bytes) && ok;
    }
    // Line ends are mixed on purpose of coverage, \r\n and \n. The message named town.closed is
    // declared before the {j:...} and {y:...} marks that refer to it. Doubled backslashes reach
    // the file as single ones, so \\n there is an escape of the message language and not a line
    // end.
    static const char kSmall[] =
        "# every declaration\r\n"
        "@place town\n@12 town.closed\n\xE5\xA5\xBD{g}\n\n@36:12\n\xE5\x90\x97\\n\n"
        "@story free\n@width 20\n@20\n{j:town.closed}{y:town.closed:12}\n"
        "@section 3\n@width 0\n@5 odd\n\\xA1\\x40\\\\{s:lord}{a:0}{e:1}{b:0}{p:1}{c:2}{f:3}{v}{w}{z}\n";
    return Seed("message_content", "small", Bytes(kSmall)) && ok;
}

// The names files of the content folder, parted by zero bytes.
bool SeedWorldNames() {
    std::vector<uint8_t> bytes;
    for (const char* name : {"word_lists.txt", "places.txt", "cast.txt"}) {
        const std::vector<uint8_t> file = fuzz::ReadFile((datakit::ContentDir() + "/" + name).c_str());
        if (file.empty()) return false;
        // The zero goes only between files, so three files carry two dividers, with none at the
        // front or the end.
        if (!bytes.empty()) bytes.push_back(0);
        bytes.insert(bytes.end(), file.begin(), file.end());
    }
    return Seed("world_names", "content", bytes);
}

// The map picture: its first tiles, and the same cut inside a tile.
bool SeedMapTiles() {
    const std::vector<uint8_t> whole = datakit::BuildDataFile("JAPAN.DAT");
    const size_t tile = 128 * 128;
    // Guards the ranges below, which reach up to three tiles, or 49152 bytes.
    if (whole.size() < 3 * tile) return false;
    std::vector<uint8_t> three(whole.begin(), whole.begin() + 3 * tile);
    // Two and a half tiles, 40960 bytes: the half tile exercises the map_tiles target's check that
    // only whole tiles are recorded.
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + 2 * tile + tile / 2);
    return Seed("map_tiles", "three_tiles", three) && Seed("map_tiles", "cut", cut);
}

// The battle graphics file: its base palette and what follows it, and nothing.
bool SeedBattleGraphics() {
    const std::array<uint8_t, 768> palette = datakit::BattleBasePalette();
    std::vector<uint8_t> start(palette.begin(), palette.end());
    // The palette fills the first 768 bytes, and resize adds 3328 bytes of value 17 behind it.
    start.resize(4096, 17);
    return Seed("battle_graphics", "base_palette", start) && Seed("battle_graphics", "empty", {});
}

// The battle map file: the data set's, and the same cut inside a record.
bool SeedBattleMaps() {
    const std::vector<uint8_t> whole = datakit::BuildDataFile("WATR.DAT");
    // Nine records of 185 bytes and 60 bytes of the tenth, 1725 in all; the file must be at least
    // that long.
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + 9 * 185 + 60);
    return Seed("battle_map_file", "data_set", whole) && Seed("battle_map_file", "cut", cut);
}

bool SeedSounds() {
    std::vector<int16_t> tone;
    // A sawtooth of 16 steps from -16000 to 14000, repeated four times, which stays within the
    // range of int16_t.
    for (int i = 0; i < 64; ++i) tone.push_back(int16_t((i % 16) * 2000 - 16000));
    const std::vector<uint8_t> wave = datakit::WaveFile(tone, 22050, 1);
    const std::vector<uint8_t> stereo = datakit::WaveFile(tone, 11025, 2);
    std::vector<std::vector<uint8_t>> entries(datakit::kWaveEntries, wave);
    // One stereo entry among mono ones gives the archive entries of differing formats. The index
    // needs kWaveEntries to be above 9.
    entries[9] = stereo;
    return Seed("sound_file", "mono", wave) && Seed("sound_file", "stereo", stereo) &&
           Seed("wave_archive", "small", datakit::WaveArchive(entries)) &&
           Seed("wave_archive", "directory_only", datakit::WaveArchive({}));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    root = argv[1];
    // Makes one level only, so the parent of FOLDER must exist. An existing FOLDER is fine, as the
    // result is not looked at.
    mkdir(root.c_str(), 0755);
    bool ok = true;
    // A seeder runs only if it is listed here. The exit code is 0 when all succeeded, 1 when at
    // least one failed, and 2 for a wrong argument count.
    for (bool (*seed)() :
         {SeedHeadlessScript, SeedSettingsFile, SeedWorldFiles, SeedSaveFile, SeedSubtitleAndCoder, SeedAvi, SeedTexts,
          SeedPictureArchives, SeedMessageFile, SeedMessageContent, SeedWorldNames, SeedSounds, SeedEventFiles,
          SeedEventStories, SeedStoryPace, SeedMapTiles, SeedBattleMaps, SeedBattleGraphics})
        ok = seed() && ok;
    return ok ? 0 : 1;
}
