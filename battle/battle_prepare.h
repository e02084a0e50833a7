// The preparation of a battle at its start: the castle's generals, both
// sides' soldiers and unit types, the fence line and the deployment.
#pragma once

// Prepares nothing yet: every unit stays not deployed.
void BattlePrepare();
