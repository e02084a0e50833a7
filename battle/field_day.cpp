#include "battle/field_day.h"

void FieldMorning() {}
void FieldDaytime() {}
void FieldNight() {}
