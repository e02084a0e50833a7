// The day parts of a field battle: the morning's plans and formations, the
// three daytime passes and the night. Empty yet: a field battle's day passes
// with nothing done on the grid.
#pragma once

void FieldMorning();
void FieldDaytime();
void FieldNight();
