// Whom the story has set up where, to set a story save beside the world the
// story's own events made.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "world/holding.h"
#include "world/officer.h"
#include "world/person.h"

namespace event_test {

// Per person the rank, the protection, illness and death; per officer the
// clan, the superior and the residence; per holding the owner and the lord.
// The player's own career (person 0) is left out.
using StoryWorld = std::map<std::string, uint32_t>;
inline StoryWorld WhoIsWhere() {
    StoryWorld out;
    for (uint32_t p = 1; p < PERSON_COUNT; ++p) {
        const std::string person = "person " + std::to_string(p);
        out[person + " rank"] = PersonGetRank(p);
        out[person + " protected"] = PersonIsStoryProtected(p);
        out[person + " ill"] = PersonIsIll(p);
        out[person + " dead"] = PersonIsDead(p);
        if (p >= OFFICER_COUNT) continue;
        out[person + " clan"] = OfficerGetClan(p);
        out[person + " superior"] = OfficerGetSuperior(p);
        out[person + " residence"] = OfficerGetResidence(p);
    }
    for (uint32_t h = 0; h < HOLDING_COUNT; ++h) {
        const std::string holding = "holding " + std::to_string(h);
        out[holding + " owner"] = HoldingGetOwnerClan(h);
        out[holding + " lord"] = HoldingGetLord(h);
    }
    return out;
}

// The entries where `saved` differs from `played`, one a line: "what: saved, played".
inline std::string StoryWorldDifferences(const StoryWorld& saved, const StoryWorld& played) {
    std::string out;
    for (const auto& [what, value] : saved) {
        const auto it = played.find(what);
        if (it == played.end() || it->second != value)
            out += what + ": " + std::to_string(value) + ", " +
                   (it == played.end() ? std::string("-") : std::to_string(it->second)) + "\n";
    }
    return out;
}

}  // namespace event_test
