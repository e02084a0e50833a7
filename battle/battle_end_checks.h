// The checks that decide a battle before its time runs out.
#pragma once

// May set the battle's result. Sets nothing yet: a battle lasts its days.
void BattleCheckEnd();
