#include "battle/battle_prepare.h"

void BattlePrepare() {}
