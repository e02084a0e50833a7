// Army 0 borrowed as a probe for path and travel-day searches: its record
// and the player's person record are kept as they are and put back raw when
// the guard goes out of scope. The probe writes army 0's fields straight
// into the record, so the army grid and its held cell are never touched.
#pragma once

#include <cstdint>
#include <cstring>

#include "world/army.h"
#include "world/person.h"

class ArmyProbeGuard {
public:
    ArmyProbeGuard() {
        std::memcpy(army_, ArmyRecord(0), ARMY_RECORD_SIZE);
        std::memcpy(player_, PersonRecord(0), PERSON_RECORD_SIZE);
    }
    ~ArmyProbeGuard() {
        std::memcpy(ArmyRecord(0), army_, ARMY_RECORD_SIZE);
        std::memcpy(PersonRecord(0), player_, PERSON_RECORD_SIZE);
    }
    ArmyProbeGuard(const ArmyProbeGuard&) = delete;
    ArmyProbeGuard& operator=(const ArmyProbeGuard&) = delete;

private:
    uint8_t army_[ARMY_RECORD_SIZE];
    uint8_t player_[PERSON_RECORD_SIZE];
};
