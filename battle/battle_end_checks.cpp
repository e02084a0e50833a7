#include "battle/battle_end_checks.h"

void BattleCheckEnd() {}
