// The battle screen's tests: a headless game window with the screen view
// and the pictures, the generated world of a mode in the tables (put back
// after the test), the generated WATR.DAT and WGRP.DAT in the current
// folder, cleared records, an empty sprite list and a graphics block.
//
// WGRP.DAT is 20 MB: it is generated once per run into a folder of its own
// and linked into each test's folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_graphics.h"
#include "battle/battle_map.h"
#include "battle/battle_panel.h"
#include "battle/battle_presenter.h"
#include "battle/battle_records.h"
#include "battle/battle_sprites.h"
#include "battle/battle_text.h"
#include "battle/screen_presenter.h"
#include "engine/palette.h"
#include "engine/surface.h"
#include "shell/message_window.h"
#include "shell/screen_window.h"
#include "shell/work_buffers.h"
#include "tests/shell/data_files_fixture.h"
#include "tests/shell/toolkit_fixture.h"
#include "tests/simulation/generated_world.h"
#include "tools/datakit/battle_graphics_file.h"
#include "tools/datakit/battle_maps.h"
#include "tools/datakit/pictures.h"
#include "world/game_state.h"

class BattleScreenTest : public ToolkitTest {
protected:
    void SetUp() override {
        for (const generated_world::Table& t : generated_world::kTables)
            saved_.emplace_back(t.bytes().begin(), t.bytes().end());
        savedGame_.assign(GameStateBytes().begin(), GameStateBytes().end());
        ToolkitTest::SetUp();
        thePictureStore.Free();
        Link("RGRP.DAT", SharedFile("RGRP.DAT", [] { return datakit::BuildCachedPictureFile(); }));
        Link("WGRP.DAT",
             SharedFile("WGRP.DAT", [] { return datakit::BuildBattleGraphicsFile(datakit::BuildBattleMapFile()); }));
        WriteFile("WATR.DAT", datakit::BuildBattleMapFile());
        thePictureStore.Load(PictureCacheBuffer.Data(), PictureCacheBuffer.Size());
        BattleClearRecords();
        BattleSpriteClearAll();
        BattleForgetTooltip();
        BattleResetAnimation();
        BattleSetPanelLayout(PANEL_ALL, 0);
        ASSERT_TRUE(theScreenPresenter.AllocGraphics());
    }

    void TearDown() override {
        BattleStopTextLog();
        theScreenPresenter.FreeGraphics();
        BattleClearRecords();
        ToolkitTest::TearDown();
        for (size_t i = 0; i < std::size(generated_world::kTables); ++i)
            std::memcpy(generated_world::kTables[i].bytes().data(), saved_[i].data(), saved_[i].size());
        std::memcpy(GameStateBytes().data(), savedGame_.data(), savedGame_.size());
    }

    static void LoadWorld(uint32_t mode) { ASSERT_TRUE(generated_world::Load(mode)) << "generated world " << mode; }

    // A file of the run's shared folder, written the first time it is asked for.
    template <typename Build>
    static std::filesystem::path SharedFile(const char* name, Build build) {
        // Made once a run and removed when the run ends.
        static const struct SharedDir {
            std::filesystem::path path;
            SharedDir() {
                char pattern[] = "/tmp/orvane3-battle-shared-XXXXXX";
                path = mkdtemp(pattern);
            }
            ~SharedDir() {
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        } dir;
        const std::filesystem::path path = dir.path / name;
        if (!std::filesystem::exists(path)) {
            const std::vector<uint8_t> bytes = build();
            WriteFile(path.string(), bytes);
        }
        return path;
    }

    static void Link(const char* name, const std::filesystem::path& target) {
        std::filesystem::remove(name);
        std::filesystem::create_symlink(target, name);
    }

    // The shared WGRP.DAT's bytes.
    static const std::vector<uint8_t>& GraphicsFile() {
        static const std::vector<uint8_t> bytes =
            ReadFile(SharedFile("WGRP.DAT", [] {
                         return datakit::BuildBattleGraphicsFile(datakit::BuildBattleMapFile());
                     }).string());
        return bytes;
    }

    // A battle of the mode on the generated world: the map of a set, the
    // graphics loaded, no unit on the field yet.
    void OpenBattle(uint32_t mode, uint32_t set = 0, uint32_t stage = 0) {
        BattleSetMode(mode);
        BattleSetPhase(BATTLE_PHASE_DAY);
        BattleSetDayLimit(mode == BATTLE_MODE_FIELD ? 10 : 90);
        BattleMapSetWidth(mode == BATTLE_MODE_FIELD ? 5 : 7);
        BattleMapSetHeight(mode == BATTLE_MODE_FIELD ? 11 : 7);
        BattleMapSetSet(set);
        BattleMapSetStage(stage);
        BattleLoadMapRecord();
        for (uint32_t u = 0; u < BATTLE_UNIT_COUNT; ++u) BattleUnitSetStatus(u, UNIT_NOT_DEPLOYED);
        theScreenPresenter.LoadGraphics();
        PaletteSetSource(BattleBlockAt(battle_block::kDayPalette), window);
    }

    // A unit on the field.
    static void Deploy(uint32_t unit, int x, int y, uint32_t type = UNIT_FOOT, uint32_t general = 255,
                       uint32_t facing = 0) {
        BattleUnitSetType(unit, type);
        BattleUnitSetGeneral(unit, general);
        BattleUnitSetCell(unit, BattleCellAt(x, y));
        BattleUnitSetFacing(unit, facing);
        BattleUnitSetSoldiers(unit, 1000 + unit);
        BattleUnitSetMorale(unit, 60);
        BattleUnitSetFatigue(unit, 10);
        BattleUnitSetStatus(unit, UNIT_READY);
    }

    // The generated MESSAGE.DAT and the message window, for speech.
    static void InitMessages() {
        WriteBytes("MESSAGE.DAT", ShellDataBytes("MESSAGE.DAT").data(), ShellDataBytes("MESSAGE.DAT").size());
        ASSERT_EQ(CommonMessageBuffer.Alloc(40000), 1);
        ASSERT_EQ(MessageSectionBuffer.Alloc(65540), 1);
        ASSERT_EQ(theMessageWindow.Init(), 1);
    }

    // The last text printed at a screen point, or "" when none.
    static std::string At(int x, int y) {
        const std::vector<BattlePrinted>& log = BattleTextLog();
        for (auto p = log.rbegin(); p != log.rend(); ++p)
            if (p->x == x && p->y == y) return p->text;
        return "";
    }
    // The texts of the log, in the order printed.
    static std::vector<std::string> Printed() {
        std::vector<std::string> out;
        for (const BattlePrinted& p : BattleTextLog()) out.push_back(p.text);
        return out;
    }
    static const BattlePrinted* PrintedText(const std::string& text) {
        for (const BattlePrinted& p : BattleTextLog())
            if (p.text == text) return &p;
        return nullptr;
    }

    std::vector<std::vector<uint8_t>> saved_;
    std::vector<uint8_t> savedGame_;
};
