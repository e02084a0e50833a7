// The information windows' tests: the message window's set-up (pictures,
// faces, messages, work buffers on a headless main window), a cleared world,
// and the log of the texts the windows print.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "info/castle_detail.h"
#include "info/info_text.h"
#include "info/person_lists.h"
#include "info/pick_lists.h"
#include "shell/modal_loop.h"
#include "tests/shell/message_fixture.h"
#include "tests/world/map_fixture.h"
#include "world/clan.h"
#include "world/game_state.h"
#include "world/holding.h"
#include "world/item.h"
#include "world/officer.h"
#include "world/person.h"

// The world fixture's reset, used from another fixture.
struct ClearedWorld : WorldFixture {
    void TestBody() override {}
    void Reset() { WorldFixture::SetUp(); }
};

class InfoTest : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        ClearedWorld().Reset();
        GameStateSetCurrentTown(255);
        StartTextLog();
    }

    void TearDown() override {
        StopTextLog();
        for (ListWindow* w :
             {static_cast<ListWindow*>(&theClanPickWindow), static_cast<ListWindow*>(&theCastleListWindow),
              static_cast<ListWindow*>(&theProvincePickWindow), static_cast<ListWindow*>(&theCarriedItemsWindow),
              static_cast<ListWindow*>(&thePersonListWindow), static_cast<ListWindow*>(&theVisitListWindow),
              static_cast<ListWindow*>(&theSubordinateMissionWindow)})
            w->CloseWithButtons();
        theCastleDetailWindow.Close();
        MessageTest::TearDown();
    }

    // The text printed at (x, y) in the last paint, "" when none.
    static std::string TextAt(int x, int y) {
        const PrintedText* t = LoggedTextAt(x, y);
        return t != nullptr ? t->text : std::string();
    }
    static int ColourAt(int x, int y) {
        const PrintedText* t = LoggedTextAt(x, y);
        return t != nullptr ? t->colour : -1;
    }
    static bool Printed(const std::string& text) {
        for (const PrintedText& t : TextLog())
            if (t.text == text) return true;
        return false;
    }
    // Repaints the window with a fresh log.
    static void Repaint(WidgetWindow& window) {
        StartTextLog();
        window.BeginUpdate();
        window.Paint();
        window.EndUpdate();
    }

    // A real click of the headless window at a screen point.
    static std::string Click(int x, int y, bool right = false) {
        const char* button = right ? " right" : "";
        return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 50\npress " + std::to_string(x) + " " +
               std::to_string(y) + button + "\nwait 50\nrelease" + button + "\n";
    }

    // An officer of a clan living in a holding, of a rank.
    static void Officer(uint32_t o, uint32_t clan, uint32_t home, uint32_t rank) {
        OfficerSetClan(o, clan);
        OfficerSetResidence(o, home);
        PersonSetRank(o, rank);
    }
    // A castle of a clan whose lord is the given officer.
    static void Castle(uint32_t h, uint32_t clan, uint32_t lord) {
        HoldingSetKind(h, HOLDING_CASTLE);
        HoldingSetOwnerClan(h, clan);
        HoldingSetLord(h, lord);
    }
};
