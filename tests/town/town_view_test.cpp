// The town view on the generated layouts: its buttons, the commands they
// give, the hot areas and their labels, and the work vignettes.
#include "town/town_view.h"

#include "shell/modal_loop.h"
#include "shell/picture_store.h"
#include "shell/text_popup.h"
#include "tests/town/hub_fixture.h"
#include "tools/datakit/world_town.h"
#include "town/work_vignette.h"

namespace {

class TownViewTest : public HubTest {
protected:
    // A holding shown with the given layout.
    static uint32_t TownWithLayout(uint32_t layout) {
        HoldingSetTownLayout(kTown, layout);
        return kTown;
    }
    static EngineEvent Mouse(int x, int y) {
        EngineEvent e;
        e.type = EVENT_MOUSE_MOVE;
        e.code = EVENT_CODE_NONE;
        e.point = Point{x, y};
        return e;
    }
    // The centre of a slot's building.
    static Point Centre(uint32_t layout, uint32_t slot) {
        return Point{int(TownLayoutGetButtonLeft(layout, slot) + TownLayoutGetButtonWidth(layout, slot) / 2),
                     int(TownLayoutGetButtonTop(layout, slot) + TownLayoutGetButtonHeight(layout, slot) / 2)};
    }
};

TEST_F(TownViewTest, ResultsBecomeTheShownTownsCommands) {
    const uint32_t layout = HoldingGetTownLayout(kTown);
    for (int32_t slot = 0; slot < int32_t(TOWN_LAYOUT_SLOTS); ++slot)
        EXPECT_EQ(TownCommandOfResult(slot, kTown), TownLayoutGetFacility(layout, uint32_t(slot)));
    struct Case {
        int32_t result;
        uint32_t command;
    } const cases[] = {{10, 18}, {20, 20}, {21, 21}, {22, 22}, {23, 23}, {-1, 19}, {11, 19}, {24, 19}};
    for (const Case& c : cases) EXPECT_EQ(TownCommandOfResult(c.result, kTown), c.command) << c.result;
}

TEST_F(TownViewTest, ButtonsAndClicksGiveTheirCommands) {
    TownViewOpen(kTown);
    ASSERT_TRUE(theTownView.IsShown());
    const uint32_t layout = HoldingGetTownLayout(kTown);
    // The view shows the last town: another current town does not change the buttons.
    GameStateSetCurrentTown(datakit::kCourtSeat);
    dialog_script::AnswerControl(256 + 1);
    EXPECT_EQ(TownViewRunCommand(), TownLayoutGetFacility(layout, 1));
    dialog_script::AnswerControl(512);
    EXPECT_EQ(TownViewRunCommand(), uint32_t(TOWN_COMMAND_LEAVE));
    dialog_script::AnswerControl(790);
    EXPECT_EQ(TownViewRunCommand(), uint32_t(TOWN_COMMAND_PEOPLE_INFO));
    dialog_script::AnswerRow(0);
    EXPECT_EQ(TownViewRunCommand(), uint32_t(FACILITY_CASTLE));
    dialog_script::AnswerCancel();
    EXPECT_EQ(TownViewRunCommand(), uint32_t(TOWN_COMMAND_RIGHT_CLICK));
}

TEST_F(TownViewTest, SevenFacilitiesMakeAColumnOfEightButtons) {
    const uint32_t layout = datakit::kSevenFacilityLayout;
    theTownView.Show(TownWithLayout(layout));
    EXPECT_EQ(theTownView.ButtonColumn().size.y, 192);
    // The "出城" button is the eighth, at y 168, and gives result 10.
    Widget* leave = nullptr;
    int facilities = 0;
    for (Widget* w = theTownView.GetFirstChild(); w != nullptr; w = w->GetNextSibling()) {
        if (w->GetId() == 512) leave = w;
        if ((w->GetId() & 0xFF00) == 256) {
            EXPECT_EQ(w->bounds.origin.y, 24 * facilities);
            ++facilities;
        }
    }
    EXPECT_EQ(facilities, 7);
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->bounds.origin.y, 168);
    // A hot area under the column does not react.
    EngineEvent inColumn = Mouse(40, 180);
    theTownView.OnMouseMove(inColumn);
    EXPECT_EQ(theTownView.HoveredSlot(), TOWN_VIEW_NO_SLOT);
}

TEST_F(TownViewTest, OverlappingHotAreasGoToTheLowerSlot) {
    const uint32_t layout = datakit::kOverlapLayout;
    const Point inBoth{int(TownLayoutGetButtonLeft(layout, 2)) + 2, int(TownLayoutGetButtonTop(layout, 2)) + 2};
    ASSERT_EQ(TownLayoutSlotAt(layout, inBoth.x, inBoth.y), 1u);
    const Point c2 = Centre(layout, 2);
    const Point onlyTwo{c2.x + 30, c2.y + 16};
    EXPECT_EQ(TownLayoutSlotAt(layout, onlyTwo.x, onlyTwo.y), 2u);
    EXPECT_EQ(TownLayoutSlotAt(layout, 620, 470), uint32_t(TOWN_VIEW_NO_SLOT));
}

TEST_F(TownViewTest, TheLabelFollowsThePointerAndAClickEnters) {
    const uint32_t layout = HoldingGetTownLayout(kTown);
    theTownView.Show(kTown);
    const Point castle = Centre(layout, 0);
    EngineEvent move = Mouse(castle.x, castle.y);
    theTownView.OnMouseMove(move);
    EXPECT_EQ(theTownView.HoveredSlot(), 0);
    EXPECT_TRUE(theTextPopup.IsShown());
    // Over the system buttons the label goes.
    EngineEvent buttons = Mouse(320, 20);
    theTownView.OnMouseMove(buttons);
    EXPECT_EQ(theTownView.HoveredSlot(), TOWN_VIEW_NO_SLOT);
    EXPECT_FALSE(theTextPopup.IsShown());
    // A click on a labelled building is its slot.
    const Point inn = Centre(layout, 4);
    EngineEvent over = Mouse(inn.x, inn.y);
    theTownView.OnMouseMove(over);
    EngineEvent click = over;
    click.type = EVENT_LEFT_BUTTON;
    ModalResult = -1;
    theTownView.OnLeftButton(click);
    EXPECT_EQ(ModalResult, 4);
    EXPECT_FALSE(theTextPopup.IsShown());
}

TEST_F(TownViewTest, OpeningTheTownShownDrawsNothing) {
    TownViewOpen(kTown);
    PaintPattern();
    const std::vector<uint8_t> before = Screen();
    TownViewOpen(kTown);
    EXPECT_EQ(Screen(), before);
    TownViewRedraw();
    EXPECT_NE(Screen(), before);
    EXPECT_EQ(TownViewClose(7), 7u);
    EXPECT_FALSE(theTownView.IsShown());
    EXPECT_EQ(TownViewClose(9), 9u);
}

TEST_F(TownViewTest, VignettesCountTheirStepsAndStop) {
    TownViewOpen(kTown);
    for (uint32_t kind = 0; kind < WORK_VIGNETTE_COUNT; ++kind) {
        TownViewSetWorkAnimation(kind);
        uint32_t step = 0;
        for (int i = 0; i < 200; ++i) step = TownViewStepWorkAnimation();
        EXPECT_EQ(step, kind == WORK_MINING ? 180u : 90u) << kind;
    }
    TownViewSetWorkAnimation(8);
    EXPECT_FALSE(theTownView.Vignette().IsOn());
    EXPECT_EQ(TownViewStepWorkAnimation(), 0u);
}

// The first day's steps (the ninja's first reminder of a work comes after
// them): inside its frame each scene shows more than its bare background.
TEST_F(TownViewTest, EveryVignetteShowsItsWorkFromTheFirstDay) {
    TownViewOpen(kTown);
    constexpr size_t kFigurePixels = 200;  // about a figure's or a building's; more than a sliver at an edge
    constexpr int kInside = WORK_VIGNETTE_X + 6, kTop = WORK_VIGNETTE_Y + 6, kSide = WORK_VIGNETTE_SIZE - 12;
    for (uint32_t kind = 0; kind < WORK_VIGNETTE_COUNT; ++kind) {
        TownViewRedraw();
        thePictureStore.Draw(int(WorkVignetteBackground(kind)), WORK_VIGNETTE_X, WORK_VIGNETTE_Y, 0, theTownView);
        const std::vector<uint8_t> bare = Area(kInside, kTop, kSide, kSide);
        TownViewSetWorkAnimation(kind);
        for (int i = 0; i < (kind == WORK_MINING ? 6 : 3); ++i) TownViewStepWorkAnimation();
        const std::vector<uint8_t> scene = Area(kInside, kTop, kSide, kSide);
        size_t drawn = 0;
        for (size_t i = 0; i < scene.size(); ++i) drawn += scene[i] != bare[i];
        EXPECT_GE(drawn, kFigurePixels) << kind;
    }
    TownViewSetWorkAnimation(255);
}

TEST_F(TownViewTest, TheMaskKeepsWanderingFiguresOutOfTheTown) {
    TownViewOpen(kTown);
    // The town around the scene, where the passers-by walk out of it.
    const std::vector<uint8_t> left = Area(180, 160, 60, 160), right = Area(400, 160, 60, 160);
    const std::vector<uint8_t> below = Area(180, 320, 280, 24);
    for (uint32_t kind : {WORK_FARMING, WORK_TOWN, WORK_CASTLE_BUILDING, WORK_SABOTAGE, WORK_LAND_SURVEY}) {
        TownViewSetWorkAnimation(kind);
        bool drawn = false;
        const std::vector<uint8_t> scene = Area(240, 160, 160, 160);
        for (int i = 0; i < 120; ++i) {
            TownViewStepWorkAnimation();
            EXPECT_EQ(Area(180, 160, 60, 160), left) << kind << " step " << i;
            EXPECT_EQ(Area(400, 160, 60, 160), right) << kind << " step " << i;
            EXPECT_EQ(Area(180, 320, 280, 24), below) << kind << " step " << i;
            drawn = drawn || Area(240, 160, 160, 160) != scene;
        }
        EXPECT_TRUE(drawn) << kind;
    }
    TownViewSetWorkAnimation(255);
}

}  // namespace
