/*
 * Moves the changing world tables to and from save slots through one flat image in memory. kBlocks
 * drives both directions, so writing and loading share one layout. WriteSaveFile gathers the live
 * tables into an image, writes it under a temporary name and then replaces the slot. ReadSaveFile
 * goes through ReadImage, CheckSaveImage and the static data files, in that order, before it
 * copies any block back. ReadSlotHeader uses the same reading and checking but takes its summary
 * from the image and leaves the tables alone.
 */
#include "world/save_file.h"

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/file_handle.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/court_title.h"
#include "world/data_files.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/map_grid.h"
#include "world/officer.h"
#include "world/person.h"
#include "world/player_state.h"
#include "world/province.h"

// Each mode has seven chapters of four entries, so adding or removing one shifts every later
// title. Mode 1, chapter 5, sub-chapter 1 is entry 28 + 20 + 1 = 49.
const char* const SubChapterTitles[SUB_CHAPTER_TITLE_COUNT] = {
    "步兵苇之助",
    "",
    "",
    "",  //
    "墨俣一夜城",
    "",
    "",
    "",  //
    "攻击美浓",
    "",
    "",
    "",  //
    "天下布武",
    "",
    "",
    "",  //
    "岐路",
    "",
    "",
    "",  //
    "打倒岩斋",
    "岩斋幻梦",
    "霸王辰雄",
    "岚丸谋反",
    "成为天下人之路",
    "",
    "",
    "",  //
    "相遇",
    "",
    "",
    "",  //
    "霞谷家的人们",
    "",
    "",
    "",  //
    "平定越前",
    "",
    "",
    "",  //
    "本能寺",
    "",
    "",
    "",  //
    "凯旋～清洲会议",
    "召集清洲会议",
    "",
    "",
    "继承人·松弥",
    "继承人·鹤寿丸",
    "",
    "",
    "",
    "",
    "",
    "",
};

namespace {

struct SaveBlock {
    uint32_t offset;
    // Gives a writable view of the live table. Its size is the length copied, so it must fit
    // between this block's offset and the next: the game state has 222 - 15 = 207 bytes.
    std::span<uint8_t> (*table)();
};

// The ten blocks in file order.
constexpr SaveBlock kBlocks[] = {
    {SAVE_OFF_GAME_STATE, GameStateBytes},         {SAVE_OFF_PLAYER_STATE, PlayerStateBytes},
    {SAVE_OFF_PROVINCES, ProvinceTableBytes},      {SAVE_OFF_CLANS, ClanTableBytes},
    {SAVE_OFF_HOLDINGS, HoldingTableBytes},        {SAVE_OFF_ARMIES, ArmyTableBytes},
    {SAVE_OFF_PERSONS, PersonTableBytes},          {SAVE_OFF_OFFICERS, OfficerTableBytes},
    {SAVE_OFF_COURT_TITLES, CourtTitleTableBytes}, {SAVE_OFF_ITEMS, ItemTableBytes},
};

// Game-state bytes a load checks, with the largest value each may hold.
struct ByteLimit {
    uint32_t offset;
    uint32_t max;
};
// The values count from 0 and the bytes are unsigned, so an upper limit is enough. The limits of
// chapter, sub-chapter and mode equal the bounds in SubChapterTitle, so a position that passes
// here has a title entry.
constexpr ByteLimit kGameStateLimits[] = {
    {0, 38},   // year index
    {1, 11},   // month
    {2, 29},   // day
    {7, 23},   // place
    {8, 6},    // chapter
    {9, 3},    // sub-chapter
    {11, 28},  // scene
    {15, 1},   // mode
};

// Text fields that must hold their NUL: the block's offset in the file, the
// record count and size, the field's offset and size in a record.
struct NameField {
    uint32_t block;
    uint32_t count;
    uint32_t recordSize;
    uint32_t offset;
    uint32_t size;
};
// The sizes include the NUL, so a 7-byte field holds at most 6 bytes of text. A text field added
// to a saved record needs a row here to be checked on load.
constexpr NameField kNameFields[] = {
    {SAVE_OFF_PLAYER_STATE, 1, PLAYER_STATE_SIZE, 21, 7},  // given name
    {SAVE_OFF_PLAYER_STATE, 1, PLAYER_STATE_SIZE, 28, 9},  // family name
    {SAVE_OFF_PLAYER_STATE, 1, PLAYER_STATE_SIZE, 37, 7},  // second given name
    {SAVE_OFF_PLAYER_STATE, 1, PLAYER_STATE_SIZE, 44, 9},  // second family name
    {SAVE_OFF_PROVINCES, PROVINCE_COUNT, PROVINCE_RECORD_SIZE, PROVINCE_OFF_NAME, PROVINCE_NAME_SIZE},
    {SAVE_OFF_HOLDINGS, HOLDING_COUNT, HOLDING_RECORD_SIZE, 32, 9},
    {SAVE_OFF_PERSONS, PERSON_COUNT, PERSON_RECORD_SIZE, 2, 9},   // family name
    {SAVE_OFF_PERSONS, PERSON_COUNT, PERSON_RECORD_SIZE, 11, 7},  // given name
    {SAVE_OFF_COURT_TITLES, COURT_TITLE_COUNT, COURT_TITLE_RECORD_SIZE, COURT_TITLE_OFF_NAME, COURT_TITLE_NAME_SIZE},
    {SAVE_OFF_ITEMS, ITEM_COUNT, ITEM_RECORD_SIZE, ITEM_OFF_NAME, ITEM_NAME_SIZE},
};

constexpr char kTempSuffix[] = ".NEW";

// The size is tested first, so memcmp does not read past a short or empty image.
bool HasTag(const uint8_t* data, uint32_t size) {
    return size >= SAVE_TAG_SIZE && std::memcmp(data, kSaveTag, SAVE_TAG_SIZE) == 0;
}

bool NamesEnded(const uint8_t* data) {
    for (const NameField& f : kNameFields) {
        for (uint32_t r = 0; r < f.count; ++r) {
            // Indexes without a bounds check, so the image must already be known to have its full
            // size.
            const uint8_t* field = data + f.block + r * f.recordSize + f.offset;
            if (std::memchr(field, 0, f.size) == nullptr) return false;
        }
    }
    return true;
}

// Active armies stand on the grid or off the map (both coordinates 255).
bool ArmiesPlaced(const uint8_t* data) {
    for (uint32_t a = 0; a < ARMY_COUNT; ++a) {
        const uint8_t* army = data + SAVE_OFF_ARMIES + a * ARMY_RECORD_SIZE;
        // Inactive records are skipped, whatever coordinates they hold.
        if (army[ARMY_OFF_ORDER] == ARMY_ORDER_NONE) continue;
        const uint32_t x = army[ARMY_OFF_X], y = army[ARMY_OFF_Y];
        const bool offMap = x == ARMY_OFF_THE_MAP && y == ARMY_OFF_THE_MAP;
        // Being off the map takes both coordinates; a single 255 is compared with the grid like
        // any other value.
        if (!offMap && (x >= MAP_WIDTH || y >= MAP_HEIGHT)) return false;
    }
    return true;
}

// Reads the slot whole; a file longer than a save is read one byte past it.
SaveStatus ReadImage(uint32_t slot, std::vector<uint8_t>& image) {
    const char* name = SaveFileName(slot);
    FileHandle file;
    if (name == nullptr || !file.Open(name, FileHandle::READ)) return SaveStatus::kCannotOpen;
    // The extra byte exposes a longer file: it comes back as 32399 bytes and fails the exact size
    // test in CheckSaveImage.
    image.assign(SAVE_FILE_SIZE + 1, 0);
    const int n = file.Read(image.data(), uint32_t(image.size()));
    file.Close();
    // A failed or empty read leaves an empty image but still returns kOk; the callers reject it by
    // its size or tag.
    image.resize(n > 0 ? uint32_t(n) : 0);
    return SaveStatus::kOk;
}

}  // namespace

const char* SaveFileName(uint32_t slot) {
    // One static buffer per slot, so names of different slots stay usable together and the caller
    // frees nothing.
    static char names[SAVE_SLOT_COUNT][sizeof("R8SAVE_0.DAT")];
    if (slot >= SAVE_SLOT_COUNT) return nullptr;
    std::memcpy(names[slot], "R8SAVE_0.DAT", sizeof(names[slot]));
    // Position 7 is the digit, and one character is enough because slots end at 9.
    names[slot][7] = char('0' + slot);
    return names[slot];
}

// Looks at the tag alone, so a save that CheckSaveImage would call damaged can still give 1 here.
uint32_t SaveFileIsValid(uint32_t slot) {
    const char* name = SaveFileName(slot);
    FileHandle file;
    if (name == nullptr || !file.Open(name, FileHandle::READ)) return 0;
    uint8_t tag[SAVE_TAG_SIZE];
    const int n = file.Read(tag, SAVE_TAG_SIZE);
    return HasTag(tag, uint32_t(n > 0 ? n : 0)) ? 1 : 0;
}

SaveStatus WriteSaveFile(uint32_t slot) {
    const char* name = SaveFileName(slot);
    if (name == nullptr) return SaveStatus::kCannotOpen;
    // The vector starts zeroed, so a byte that no block covers is written as 0.
    std::vector<uint8_t> image(SAVE_FILE_SIZE);
    std::memcpy(image.data(), kSaveTag, SAVE_TAG_SIZE);
    for (const SaveBlock& block : kBlocks) {
        std::span<uint8_t> bytes = block.table();
        std::memcpy(image.data() + block.offset, bytes.data(), bytes.size());
    }

    // A slot that cannot be written (read-only, or held by another copy of
    // the game) stays as it is: the new file is not renamed over it.
    std::string onDisk;
    // Opening for writing only probes an existing slot; a slot with no file yet skips the probe.
    // The handle's scope ends here, ahead of the replacement below.
    if (FindDataFile(name, &onDisk)) {
        FileHandle slotFile;
        if (!slotFile.Open(name, FileHandle::WRITE)) return SaveStatus::kCannotOpen;
    }

    char temp[sizeof("R8SAVE_0.DAT") + sizeof(kTempSuffix)];
    // Copies the 12 characters without their NUL, then the suffix with its own, giving a name such
    // as R8SAVE_3.DAT.NEW.
    std::memcpy(temp, name, sizeof("R8SAVE_0.DAT") - 1);
    std::memcpy(temp + sizeof("R8SAVE_0.DAT") - 1, kTempSuffix, sizeof(kTempSuffix));
    FileHandle file;
    if (!file.Create(temp)) return SaveStatus::kCannotOpen;
    // A short write counts as a failure, and the flush is tried only after a full one. The slot is
    // replaced only when both succeed and the file is closed.
    const bool written = file.Write(image.data(), SAVE_FILE_SIZE) == int(SAVE_FILE_SIZE) && file.Flush();
    file.Close();
    if (!written || !ReplaceDataFile(temp, name)) {
        RemoveDataFile(temp);
        return SaveStatus::kWriteFailed;
    }
    return SaveStatus::kOk;
}

SaveStatus CheckSaveImage(const uint8_t* data, uint32_t size) {
    // Must come first: the later checks read at fixed offsets and rely on the full size.
    if (size != SAVE_FILE_SIZE || !HasTag(data, size)) return SaveStatus::kDamaged;
    for (const ByteLimit& limit : kGameStateLimits)
        if (data[SAVE_OFF_GAME_STATE + limit.offset] > limit.max) return SaveStatus::kDamaged;
    if (!ArmiesPlaced(data) || !NamesEnded(data)) return SaveStatus::kDamaged;
    return SaveStatus::kOk;
}

SaveStatus ReadSaveFile(uint32_t slot, const char** failedFile) {
    // Every return goes through here, so failedFile is also reset to null on success. A slot above
    // 9 reports kCannotOpen with a null name, as it has no file name.
    auto report = [failedFile](SaveStatus status, const char* file) {
        if (failedFile != nullptr) *failedFile = file;
        return status;
    };
    std::vector<uint8_t> image;
    SaveStatus status = ReadImage(slot, image);
    if (status == SaveStatus::kOk) status = CheckSaveImage(image.data(), uint32_t(image.size()));
    if (status != SaveStatus::kOk) return report(status, SaveFileName(slot));
    if (const WorldFileResult world = LoadStaticWorldFiles(); !world.ok())
        return report(SaveStatus::kDataFile, world.file);
    for (const SaveBlock& block : kBlocks) {
        std::span<uint8_t> bytes = block.table();
        std::memcpy(bytes.data(), image.data() + block.offset, bytes.size());
    }
    return report(SaveStatus::kOk, nullptr);
}

SaveSlotSummary ReadSlotHeader(uint32_t slot) {
    SaveSlotSummary summary;
    std::vector<uint8_t> image;
    if (ReadImage(slot, image) != SaveStatus::kOk || !HasTag(image.data(), uint32_t(image.size()))) return summary;
    summary.used = 1;
    // A damaged slot keeps the zero defaults in its other fields, so the caller should look at
    // damaged before showing them.
    if (CheckSaveImage(image.data(), uint32_t(image.size())) != SaveStatus::kOk) {
        summary.damaged = 1;
        return summary;
    }
    const uint8_t* state = image.data() + SAVE_OFF_GAME_STATE;
    summary.yearIndex = state[0];
    summary.month = state[1];
    summary.day = state[2];
    summary.chapter = state[8];
    summary.subChapter = state[9];
    summary.mode = state[15];
    // Stored low byte first: bytes 44 and 1 make 44 + 256 = 300 minutes.
    summary.playMinutes = uint16_t(state[121] | state[122] << 8);
    // Family name (at most 8 bytes) followed by the given name (at most 6).
    const uint8_t* player = image.data() + SAVE_OFF_PLAYER_STATE;
    // The two limits bound the joined name to 8 + 6 bytes plus the NUL, 15 of the 16 in
    // summary.name.
    const size_t family = strnlen(reinterpret_cast<const char*>(player + 28), 8);
    const size_t given = strnlen(reinterpret_cast<const char*>(player + 21), 6);
    std::memcpy(summary.name, player + 28, family);
    std::memcpy(summary.name + family, player + 21, given);
    summary.name[family + given] = '\0';
    return summary;
}

const char* SubChapterTitle(uint32_t mode, uint32_t chapter, uint32_t subChapter) {
    // Each part is checked by itself because a chapter of 7 in mode 0 would land on entry 28, the
    // first title of mode 1. The largest allowed index is 28 + 24 + 3 = 55, the last entry.
    if (mode > 1 || chapter > 6 || subChapter > 3) return nullptr;
    return SubChapterTitles[mode * 28 + chapter * 4 + subChapter];
}
