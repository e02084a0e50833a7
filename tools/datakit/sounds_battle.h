// The battle's sound effects (WAVE.DAT entries 19-45), generated: the
// clash of a melee, the crack of muskets, the boom of a cannon, the works
// and the night's sounds, each shaped like what it stands for.
#pragma once

#include <vector>

namespace datakit {

inline constexpr int kFirstBattleSound = 19;
inline constexpr int kLastBattleSound = 45;

// Entry n (19-45) at rate samples a second, in -1..1.
std::vector<double> BattleSound(int n, int rate);

}  // namespace datakit
