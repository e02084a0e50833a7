// The id lists the castle screens fill in WorkBuffer: the holding list and
// the clan or province list beside it, each in a region of its own that the
// distance fields and the shared id area leave alone.
#pragma once

#include <cstdint>

#include "shell/work_buffers.h"

inline uint16_t* HoldingListArea() { return WorkListArea(kHoldingListOffset); }
inline uint16_t* SideListArea() { return WorkListArea(kSideListOffset); }
