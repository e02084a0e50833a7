/*
 * Provides the daytime and the night as empty steps that return at once.
 */
#include "battle/field_day.h"

void FieldDaytime() {}
void FieldNight() {}
