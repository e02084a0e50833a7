// The daytime passes and the night of a field battle. Empty yet: a field
// battle's day passes with nothing done on the grid after its morning.
#pragma once

void FieldDaytime();
void FieldNight();
