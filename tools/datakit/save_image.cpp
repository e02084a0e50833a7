/*
 * Builds the bytes of a save file from tables, takes such bytes apart again and writes them out as
 * numbered slots. A save is the tag, then ten tables end to end, then zeros up to a fixed size. No
 * offsets or lengths are stored, so AssembleSave, SplitSave and JoinSave agree only because they
 * take the same tables in the same order. QuietArmies, SaveGameState and SavePlayer supply
 * starting tables that a caller can change before AssembleSave copies their bytes.
 */
#include "tools/datakit/save_image.h"

#include <cstring>
#include <fstream>
#include <initializer_list>

#include "tools/datakit/layouts.h"

namespace datakit {
namespace {

// Stands for no holding, clan or person; 0 cannot, since it is itself a valid number, as the loop
// in SecondCastleOf shows for holdings.
constexpr uint32_t kNone = 255;
constexpr char kTag[] = "R8SAVE_PASSWORD";
// The tag's 15 characters without the terminating zero that kTag also holds, so the first table
// starts at byte 15.
constexpr uint32_t kTagBytes = 15;
constexpr uint32_t kSaveBytes = 32398;

}  // namespace

SaveTables SplitSave(const std::vector<uint8_t>& image) {
    SaveTables t;
    size_t at = kTagBytes;
    for (TableImage* table : t.All()) {
        std::vector<uint8_t>& bytes = table->bytes();
        std::memcpy(bytes.data(), image.data() + at, bytes.size());
        // The table's own size moves the offset on, so a table that changes size shifts the ones
        // behind it.
        at += bytes.size();
    }
    return t;
}

// Starts from the whole old image, so the tag and the bytes behind the last table stay as they
// were.
std::vector<uint8_t> JoinSave(SaveTables& t, std::vector<uint8_t> image) {
    size_t at = kTagBytes;
    for (TableImage* table : t.All()) {
        std::memcpy(image.data() + at, table->bytes().data(), table->bytes().size());
        at += table->bytes().size();
    }
    return image;
}

TableImage QuietArmies() {
    TableImage armies{kArmyKind};
    for (uint32_t a = 0; a < kArmyKind.count; ++a) {
        armies.Put(a, army::kOrder, kNone);
        armies.Put(a, army::kMapX, kNone);
        armies.Put(a, army::kMapY, kNone);
        for (uint32_t i = 0; i < 5; ++i) armies.PutByte(a, army::kCommanders, i, uint8_t(kNone));
        armies.Put(a, army::kHome, kNone);
        armies.Put(a, army::kClan, kNone);
        armies.Put(a, army::kTarget, kNone);
    }
    return armies;
}

// A new game's settings: refresh, music, sound, detailed ninja reports and
// normal battle animations on.
constexpr uint32_t kNewGameSettings = 0x1F;

TableImage SaveGameState(uint32_t mode, uint32_t town, uint32_t scene, uint32_t countdown) {
    TableImage game{kGameStateKind};
    game.Put(0, game_state::kMonth, 3);
    game.Put(0, game_state::kDay, 1);
    game.Put(0, game_state::kForcedEvent, kNone);
    game.Put(0, game_state::kHost, kNone);
    game.Put(0, game_state::kCurrentTown, town);
    game.Put(0, game_state::kLastTown, town);
    game.Put(0, game_state::kPlace, 0);
    game.Put(0, game_state::kScene, scene);
    game.Put(0, game_state::kDutyCountdown, countdown);
    game.Put(0, game_state::kMode, mode);
    game.Put(0, game_state::kEventHolding, kNone);
    game.Put(0, game_state::kMusic, kNone);
    game.Put(0, game_state::kDestinationKind, kNone);
    game.Put(0, game_state::kDestinationPerson, kNone);
    game.Put(0, game_state::kSettings, kNewGameSettings);
    for (uint32_t i = 0; i < 18; ++i) game.PutByte(0, game_state::kPresent, i, 0xFF);
    return game;
}

TableImage SavePlayer() {
    TableImage player{kPlayerKind};
    player.Put(0, player::kAide, kNone);
    player.Put(0, player::kLordRegard, 10);
    player.Put(0, player::kResidenceGrade, 1);
    player.Put(0, player::kHealth, 100);
    player.PutText(0, player::kFamilyName, "织田");
    player.PutText(0, player::kGivenName, "信长");
    player.Put(0, player::kMoney, 5000);
    return player;
}

// Takes the lowest-numbered match. The low two bits of the flags give the kind and the higher bits
// are ignored: flags 4 count as a castle (4 & 3 = 0), flags 5 do not (5 & 3 = 1). A result equal
// to seat means that no second castle was found.
uint32_t SecondCastleOf(const ScenarioWorld& w, uint32_t clan, uint32_t seat) {
    constexpr uint32_t kCastle = 0;
    for (uint32_t h = 0; h < kWorldHoldings; ++h)
        if (h != seat && w.holdings.Get(h, holding::kOwner) == clan &&
            (w.holdings.Get(h, holding::kFlags) & 3) == kCastle)
            return h;
    return seat;
}

std::vector<uint8_t> AssembleSave(const TableImage& game, const TableImage& player, const StaticWorld& world,
                                  const ScenarioWorld& w, const TableImage& armies) {
    std::vector<uint8_t> out(kTag, kTag + kTagBytes);
    for (const TableImage* t :
         std::initializer_list<const TableImage*>{&game, &player, &world.provinces, &w.clans, &w.holdings, &armies,
                                                  &w.persons, &w.officers, &w.court_titles, &w.items})
        out.insert(out.end(), t->bytes().begin(), t->bytes().end());
    out.resize(kSaveBytes, 0);
    return out;
}

bool WriteSaveSlots(const std::string& dir, const std::vector<std::vector<uint8_t>>& images, std::string* error) {
    for (size_t n = 0; n < images.size(); ++n) {
        const std::string path = dir + "/R8SAVE_" + std::to_string(n) + ".DAT";
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(images[n].data()), std::streamsize(images[n].size()));
        // A failed open also leaves the stream in a failed state, so this one test covers both
        // steps. Slots written before the failure stay on disk.
        if (!file) {
            *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

}  // namespace datakit
