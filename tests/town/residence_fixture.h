// The residence's and the commoner house's tests: the generated world of the
// town's scene tests, with hosts, traits and items written for each case and
// the player's own items cleared.
#pragma once

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "tests/town/town_fixture.h"
#include "town/items.h"
#include "world/clan.h"
#include "world/item.h"
#include "world/player_state.h"
#include "world/queries.h"

struct Traits {
    uint32_t affinity = 1, preferred = 0, greed = 1, drinking = 1, temper = 1, righteousness = 1, boldness = 1,
             idealism = 1;
};

class ResidenceTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        for (uint32_t i = 0; i < ITEM_COUNT; ++i) {
            ItemSetCount(i, 0);
            if (ItemGetOwner(i) == 0) ItemSetOwner(i, 255);
        }
        playerClan = OfficerGetClan(0);
        otherClan = playerClan == 0 ? 1 : 0;
        PersonSetRank(0, RANK_FOOT_CAPTAIN);
        OfficerSetResidence(0, town);
        GameStateSetDutyCountdown(30);
        PlayerStateSetMoney(1000);
        dialog_script::Start();
        ClearMessageTranscript();
    }

    static void SetTraits(uint32_t o, const Traits& t) {
        const uint32_t v[8] = {t.affinity, t.preferred,     t.greed,    t.drinking,
                               t.temper,   t.righteousness, t.boldness, t.idealism};
        uint32_t word = 0;
        for (uint32_t i = 0; i < 8; ++i) word |= (v[i] & 3) << (2 * i);
        OfficerRecord(o)[17] = uint8_t(word);
        OfficerRecord(o)[18] = uint8_t(word >> 8);
    }

    // A host of a clan living in the town, free of every flag the visit looks at.
    void MakeHost(uint32_t o, uint32_t clan, uint32_t rank, const Traits& t = {}) {
        PersonRecord(o)[18] = PersonRecord(o)[19] = PersonRecord(o)[20] = PersonRecord(o)[21] = 0;
        PersonSetAppeared(o, 1);
        PersonSetRank(o, rank);
        PersonSetIntimacy(o, 0);
        OfficerSetClan(o, clan);
        OfficerSetResidence(o, town);
        OfficerSetSuperior(o, clan == playerClan ? 16 : 255);
        OfficerSetFactionLeader(o, 255);
        OfficerSetMissionKind(o, 255);
        OfficerSetLoyalty(o, 60);
        SetTraits(o, t);
        GameStateSetHost(o);
    }

    // One of the player's goods (worth below 5) or treasures.
    static void GiveItem(uint32_t i, uint32_t itemClass, uint32_t worth, bool appraised = true, uint32_t subKind = 0) {
        uint8_t* r = ItemRecord(i);
        r[ITEM_OFF_BITS] = uint8_t((itemClass << 5) | (subKind << 3) | (worth & ITEM_MASK_WORTH));
        ItemSetAppraised(i, appraised ? 1 : 0);
        if (worth >= 5) {
            ItemSetOwner(i, 0);
            ItemSetCount(i, 1);
        } else {
            ItemSetOwner(i, 255);
            ItemSetCount(i, 1);
        }
    }

    // The numbers said in the section.
    static std::vector<uint32_t> SaidIn(uint32_t section) {
        std::vector<uint32_t> out;
        for (const MessageTranscriptEntry& e : MessageTranscript())
            if (e.section == section) out.push_back(e.number);
        return out;
    }
    static bool WasSaid(uint32_t section, uint32_t number) {
        const std::vector<uint32_t> said = SaidIn(section);
        return std::find(said.begin(), said.end(), number) != said.end();
    }
    // Every message said in the section has a text of its own, not the filler.
    static void ExpectNoFiller() {
        for (const MessageTranscriptEntry& e : MessageTranscript())
            EXPECT_EQ(e.text.find("\xA3\xA8\xA1\xAD\xA1\xAD\xA3\xA9"), std::string::npos)
                << "message " << e.number << " of section " << e.section;
    }

    // A seed under which `draw` holds for the next Random(n).
    template <typename Wanted>
    static void SeedFor(uint32_t n, Wanted wanted) {
        for (uint32_t seed = 1;; ++seed) {
            RandomSetSeedForTesting(seed);
            if (wanted(Random(n))) {
                RandomSetSeedForTesting(seed);
                return;
            }
        }
    }

    uint32_t playerClan = 0;
    uint32_t otherClan = 1;
};
