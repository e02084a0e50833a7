// A work mission in the historical game's start town: the player (a foot
// general, every skill 0) with three free retainers of his own, a farming
// mission with a budget of 5,000 kan, the period not started, no army
// about, and scripted dialogs.
#pragma once

#include <vector>

#include "lord/work_assign_window.h"
#include "lord/work_period.h"
#include "tests/town/hub_fixture.h"
#include "tools/datakit/fixtures/council_saves.h"
#include "world/clan.h"
#include "world/mission_kind.h"
#include "world/player_state.h"

class WorkTest : public HubTest {
protected:
    static constexpr uint32_t kBudget = 5000;

    void SetUp() override {
        HubTest::SetUp();
        clan = OfficerGetClan(0);
        ASSERT_TRUE(ClanIdValid(clan));
        for (uint32_t o = 1; o < OFFICER_COUNT; ++o)
            if (OfficerGetSuperior(o) == 0) OfficerSetSuperior(o, 255);
        for (uint32_t a = 1; a < ARMY_COUNT; ++a)
            if (ArmyGetPhase(a) == 3) ArmySetPhase(a, 0);
        const std::vector<uint32_t> free = datakit::CouncilSeatOfficers(0);
        ASSERT_GE(free.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            aides[i] = free[size_t(i)];
            Retainer(aides[i]);
        }
        Retainer(0);
        OfficerSetSuperior(0, ClanGetHead(clan));
        OfficerSetMissionKind(0, 12);
        OfficerSetMissionTarget(0, kTown);
        PlayerStateSetMissionValue(0, int32_t(kBudget));
        PlayerStateSetMissionValue(1, 0);
        GameStateSetWorkPhase(WORK_PHASE_RUNNING);
        GameStateSetWorkDaysLeft(255);
        GameStateSetMonth(3);
        GameStateSetDay(1);
    }

    void TearDown() override {
        theWorkAssignWindow.Close();
        HubTest::TearDown();
    }

    // A free foot captain of the player's clan under the player, every skill 0.
    void Retainer(uint32_t o) {
        OfficerSetClan(o, clan);
        OfficerSetSuperior(o, 0);
        PersonSetRank(o, o == 0 ? RANK_FOOT_GENERAL : RANK_FOOT_CAPTAIN);
        PersonSetAppeared(o, 1);
        PersonSetDead(o, 0);
        PersonSetIll(o, 0);
        PersonSetOnMission(o, 0);
        PersonSetInArmy(o, 0);
        PersonSetEventHeld(o, 0);
        OfficerSetMissionResult(o, 0);
        OfficerSetMerit(o, 100);
        for (uint32_t s = 0; s < SKILL_COUNT; ++s) OfficerSetSkill(o, s, 0);
    }

    static uint32_t Date() { return GameStateGetMonth() * 30 + GameStateGetDay(); }

    // The player's messages of the town section that name a number: the
    // first is his verdict.
    static const MessageTranscriptEntry* FirstTownMessage(uint32_t number) {
        for (const MessageTranscriptEntry& e : MessageTranscript())
            if (e.section == TOWN_MESSAGE_SECTION && e.number == number) return &e;
        return nullptr;
    }

    // An army of a clan with no relation to the town's owner, one cell off
    // the town, in phase 3.
    uint32_t EnemyAtTheGate() {
        constexpr uint32_t a = 20;
        const uint32_t owner = HoldingGetOwnerClan(kTown);
        uint32_t enemy = 0;
        while (enemy == owner || enemy == clan || (ClanIdValid(owner) && ClanGetRelation(enemy, owner) != 0)) ++enemy;
        ArmyAt(a, HoldingGetMapX(kTown) + 1, HoldingGetMapY(kTown) + 1, enemy);
        ArmySetOrderKind(a, ARMY_ORDER_ATTACK_HOLDING);
        ArmySetTargetHolding(a, kTown);
        ArmySetPhase(a, 3);
        return a;
    }

    uint32_t clan = 0;
    uint32_t aides[3] = {};
};
