// What a decided battle writes back to the world.
#pragma once

// For now only the outcome marks of a battle that ran out of time: a field
// battle leaves both armies undecided (2), a siege leaves the besieger
// beaten (3). Any other result writes nothing.
void BattleSettle();
