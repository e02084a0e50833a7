// The mission rules' small country with a council seated: attendees of
// given ranks and leanings, traits and factions set by hand.
#pragma once

#include <initializer_list>

#include "tests/lord/lord_fixture.h"
#include "world/council_state.h"
#include "world/officer.h"
#include "world/person.h"

class CouncilFixture : public LordFixture {
protected:
    void SetUp() override {
        LordFixture::SetUp();
        for (uint32_t o = 0; o < OFFICER_COUNT; ++o) {
            OfficerSetFactionLeader(o, 255);
            OfficerSetSuperior(o, 255);
        }
        OfficerSetSuperior(0, kHead);
        CouncilWarTarget = 255;
        for (uint32_t& p : Council.proposers) p = COUNCIL_NO_OFFICER;
    }

    struct Traits {
        uint32_t affinity = 0, temper = 0, righteousness = 0, boldness = 0;
    };
    static void SetTraits(uint32_t o, const Traits& t) {
        const uint32_t word =
            (t.affinity & 3) | (t.temper & 3) << 8 | (t.righteousness & 3) << 10 | (t.boldness & 3) << 12;
        OfficerRecord(o)[17] = uint8_t(word);
        OfficerRecord(o)[18] = uint8_t(word >> 8);
    }

    // An officer of the council's clan living in the home holding.
    static void Retainer(uint32_t o, uint32_t rank, uint32_t leaning = 3) {
        MakeOfficer(o, kClan, rank);
        OfficerSetResidence(o, kHome);
        OfficerSetSuperior(o, kHead);
        PersonSetPolicyLeaning(o, leaning);
    }

    static void Seat(std::initializer_list<uint32_t> persons) {
        Council.attendeeCount = 0;
        for (uint8_t& a : Council.attendees) a = COUNCIL_EMPTY;
        for (uint32_t p : persons) Council.attendees[Council.attendeeCount++] = uint8_t(p);
    }
};
