// Save files: ten slots, R8SAVE_0.DAT to R8SAVE_9.DAT in the current
// directory, each the 15-byte tag followed by the ten world blocks that
// change during play. A save is written beside the slot and renamed over it
// once every byte is on disk; a load reads the file whole and checks it
// before any table changes.
#pragma once

#include <cstdint>

constexpr uint32_t SAVE_SLOT_COUNT = 10;
constexpr uint32_t SAVE_TAG_SIZE = 15;
constexpr uint32_t SAVE_FILE_SIZE = 32398;
inline constexpr char kSaveTag[] = "R8SAVE_PASSWORD";  // written without its NUL

// Offsets of the blocks in the file.
constexpr uint32_t SAVE_OFF_GAME_STATE = 15;
constexpr uint32_t SAVE_OFF_PLAYER_STATE = 222;
constexpr uint32_t SAVE_OFF_PROVINCES = 316;
constexpr uint32_t SAVE_OFF_CLANS = 1020;
constexpr uint32_t SAVE_OFF_HOLDINGS = 3720;
constexpr uint32_t SAVE_OFF_ARMIES = 15120;
constexpr uint32_t SAVE_OFF_PERSONS = 16048;
constexpr uint32_t SAVE_OFF_OFFICERS = 21548;
constexpr uint32_t SAVE_OFF_COURT_TITLES = 27298;
constexpr uint32_t SAVE_OFF_ITEMS = 28598;

enum class SaveStatus : uint8_t {
    kOk,
    kCannotOpen,   // the slot cannot be opened, or its new file cannot be created
    kWriteFailed,  // the new file could not be written whole (the slot is as it was)
    kDamaged,      // the file is not a whole, sound save
    kDataFile,     // a static data file is missing or of the wrong size
};

// The file name of a slot ("R8SAVE_n.DAT"); slots above 9 have none (null).
const char* SaveFileName(uint32_t slot);

// 1 when the slot's file opens and starts with the tag.
uint32_t SaveFileIsValid(uint32_t slot);

// Writes the tag and the ten blocks to a new file beside the slot, flushes
// it and renames it over the slot. On any failure the new file is removed
// and the slot keeps what it held.
SaveStatus WriteSaveFile(uint32_t slot);

// Reads the slot whole and checks it (size, tag, the ranges of the game
// state, armies on the grid, every name ended); then reads the static data
// files and only then fills the ten tables. On any failure nothing changes
// and `failedFile`, when given, names the file at fault: the slot's, or the
// static data file. The re-derived run-time state (event header, army grid,
// play clock) is the caller's.
SaveStatus ReadSaveFile(uint32_t slot, const char** failedFile = nullptr);

// The same checks over a file image in memory.
SaveStatus CheckSaveImage(const uint8_t* data, uint32_t size);

// What a slot row shows.
struct SaveSlotSummary {
    uint8_t used = 0;     // the file carries the tag
    uint8_t damaged = 0;  // it carries the tag but its header is not sound
    uint8_t yearIndex = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t chapter = 0;
    uint8_t subChapter = 0;
    uint8_t mode = 0;
    uint16_t playMinutes = 0;
    char name[16] = {};  // family name then given name
};
SaveSlotSummary ReadSlotHeader(uint32_t slot);

// Titles of the slot rows, by mode × 28 + chapter × 4 + sub-chapter.
constexpr uint32_t SUB_CHAPTER_TITLE_COUNT = 56;
extern const char* const SubChapterTitles[SUB_CHAPTER_TITLE_COUNT];
// The title of a story position; null when it is out of range.
const char* SubChapterTitle(uint32_t mode, uint32_t chapter, uint32_t subChapter);
