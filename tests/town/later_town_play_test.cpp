// A castle town of a later chapter of the historical game, from its
// generated save, played through the scene table: at the castle's gate, with
// the lord away touring his lands, his deputy receives the player in words of
// the time, read from the later chapters' town section; then the road out.
#include "tests/town/hub_fixture.h"
#include "tests/world/generated_saves.h"
#include "tools/datakit/fixtures/audience_saves.h"
#include "tools/datakit/message_places.h"
#include "world/town_layout.h"

namespace {

class LaterTownPlayTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        InstallSaveImage(datakit::ServiceSaveImage(datakit::ServiceSave::kLaterChapterTown));
        GameStateSetPlace(SCENE_TOWN);
        ArmyGridRebuild();
        ClearMessageTranscript();
    }
};

TEST_F(LaterTownPlayTest, TheDeputyAtTheGateSpeaksOfTheTime) {
    ASSERT_EQ(GameStateGetMode(), 0u);
    ASSERT_EQ(GameStateGetChapter(), datakit::kLaterChapter);
    const uint32_t town = GameStateGetCurrentTown();
    const uint32_t layout = HoldingGetTownLayout(town);
    int castle = -1;
    for (uint32_t i = 0; i < TOWN_LAYOUT_SLOTS; ++i)
        if (TownLayoutGetFacility(layout, i) == FACILITY_CASTLE) castle = int(i);
    ASSERT_GE(castle, 0);
    dialog_script::AnswerRow(castle);
    dialog_script::AnswerRow(TOWN_VIEW_LEAVE_BUTTON);
    for (int guard = 0; guard < 8 && GameStateGetScene() == SCENE_TOWN; ++guard) SceneTable[SCENE_TOWN]();
    EXPECT_EQ(dialog_script::PendingAnswers(), 0u);
    EXPECT_EQ(GameStateGetScene(), uint32_t(SCENE_MAP));

    // The deputy: the lord away, the council still far off.
    std::vector<const MessageTranscriptEntry*> said;
    for (const MessageTranscriptEntry& e : MessageTranscript())
        if (e.section == datakit::kLaterTownSection) said.push_back(&e);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0]->number, 50u);
    EXPECT_EQ(said[0]->speaker, 250u);
    EXPECT_EQ(said[0]->text, std::string(PersonGetFullName(0)) + "大人，如今主家领地辽阔，\n" + PersonGetFullName(2) +
                                 "大人巡视各地去了，由我代为接待。");
    EXPECT_EQ(said[1]->number, 53u);
    EXPECT_NE(said[1]->text.find("战事一场接着一场"), std::string::npos) << said[1]->text;
}

}  // namespace
