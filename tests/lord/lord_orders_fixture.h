// The lord's orders on the generated world: the player lord of officer 2's
// castle, four idle retainers of his seated as attendees, the home stores
// full, the council's message section loaded and the dialogs scripted.
#pragma once

#include <algorithm>
#include <vector>

#include "tests/town/town_fixture.h"
#include "world/army.h"
#include "world/clan.h"
#include "world/council_state.h"
#include "world/travel_tables.h"

class LordOrdersTest : public TownTest {
protected:
    static constexpr uint32_t kLord = 2;     // whose castle the player holds
    static constexpr uint32_t kFirst = 150;  // the retainers 150-153
    static constexpr uint32_t kRetainers = 4;

    void SetUp() override {
        TownTest::SetUp();
        clan_ = OfficerGetClan(kLord);
        home_ = OfficerGetResidence(kLord);
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h)
            if (HoldingGetLord(h) == 0) HoldingSetLord(h, kLord);
        HoldingSetLord(home_, 0);
        Ready(0, RANK_CASTLE_LORD);
        OfficerSetSuperior(0, kLord);
        GameStateSetCurrentTown(home_);
        GameStateSetLastTown(home_);
        GameStateSetScene(SCENE_COUNCIL);
        for (uint32_t a = 0; a < ARMY_COUNT; ++a) ArmyDisband(a);
        for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
            if (OfficerGetSuperior(o) == 0) OfficerSetSuperior(o, kLord);
        for (uint32_t i = 0; i < kRetainers; ++i) {
            Ready(kFirst + i, RANK_FOOT_CAPTAIN + i % 3);
            OfficerSetSuperior(kFirst + i, 0);
        }
        Stores(3000, 20000, 20000, 800, 700, 3);
        Council = {};
        for (uint8_t& t : Council.targets) t = COUNCIL_EMPTY;
        for (uint8_t& a : Council.attendees) a = COUNCIL_EMPTY;
        for (uint32_t i = 0; i < kRetainers; ++i) Council.attendees[i] = uint8_t(kFirst + i);
        Council.attendeeCount = kRetainers;
        Council.clan = clan_;
        Council.homeHolding = home_;
        Council.presidingPerson = 0;
        CouncilCommanderCount = 0;
        theMessageWindow.LoadSection(0);
        ClearMessageTranscript();
        dialog_script::Start();
    }

    void TearDown() override {
        dialog_script::Stop();
        TownTest::TearDown();
    }

    // An officer of the clan at home, free for the orders.
    void Ready(uint32_t o, uint32_t rank) const {
        PersonSetAppeared(o, 1);
        PersonSetDead(o, 0);
        PersonSetIll(o, 0);
        PersonSetInArmy(o, 0);
        PersonSetOnMission(o, 0);
        PersonSetEventHeld(o, 0);
        PersonSetRank(o, rank);
        OfficerSetClan(o, clan_);
        OfficerSetResidence(o, home_);
        OfficerSetMissionKind(o, 255);
    }

    void Stores(uint32_t soldiers, uint32_t rice, uint32_t funds, uint32_t guns, uint32_t horses,
                uint32_t cannons) const {
        HoldingSetSoldiers(home_, soldiers);
        HoldingSetArmyRice(home_, rice);
        HoldingSetWarFunds(home_, funds);
        HoldingSetGuns(home_, guns);
        HoldingSetHorses(home_, horses);
        HoldingSetCannons(home_, cannons);
    }

    // A reachable castle of another clan at peace with his, which his
    // standing order tells him to take; 255 when the world has none.
    uint32_t OrderToTakeACastle() const {
        ComputeHoldingReachability(home_);
        for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
            const uint32_t owner = HoldingGetOwnerClan(h);
            if (h == home_ || HoldingGetKind(h) == HOLDING_TOWN || !ClanIdValid(owner) || owner == clan_ ||
                !HoldingIsReachable(h) || HoldingIsEmptyCastle(h))
                continue;
            ClanSetRelation(owner, clan_, CLAN_RELATION_NONE);
            HoldingSetInBattle(h, 0);
            OfficerSetMissionKind(0, 29);
            OfficerSetMissionTarget(0, h);
            return h;
        }
        return 255;
    }

    // The council's messages said, in order.
    static std::vector<uint32_t> Lines() {
        std::vector<uint32_t> out;
        for (const MessageTranscriptEntry& e : MessageTranscript())
            if (e.section == 0) out.push_back(e.number);
        return out;
    }
    static bool Said(uint32_t n) {
        const std::vector<uint32_t> lines = Lines();
        return std::find(lines.begin(), lines.end(), n) != lines.end();
    }
    // The questions of a kind asked, in order.
    static std::vector<dialog_script::Question> Asked(dialog_script::QuestionKind kind) {
        std::vector<dialog_script::Question> out;
        for (const dialog_script::Question& q : dialog_script::Questions())
            if (q.kind == kind) out.push_back(q);
        return out;
    }
    static void ExpectOpen() {
        for (const dialog_script::Question& q : dialog_script::Questions())
            for (const std::string& text : q.texts) EXPECT_EQ(text.find("此处尚未开放。"), std::string::npos);
    }

    uint32_t clan_ = 0, home_ = 0;
};
