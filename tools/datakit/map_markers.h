// The strategic map's markers in KEEPGRP.DAT: the holdings (123-126), the
// clash (164), the player's party (165-167) and the armies by their stance to
// the player (168-179), three frames each. Colour 0 is transparent.
#pragma once

#include "tools/datakit/pictures.h"

namespace datakit {

inline constexpr int kFirstHoldingMarker = 123;
inline constexpr int kLastHoldingMarker = 126;
inline constexpr int kClashMarker = 164;
inline constexpr int kFirstArmyMarker = 165;
inline constexpr int kLastArmyMarker = 179;

// The marker with this id; the id must lie in one of the ranges above.
Picture MapMarker(int id);
bool IsMapMarker(int id);

}  // namespace datakit
