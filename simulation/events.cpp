#include "simulation/events.h"

uint32_t EventTrigger = 0;
uint32_t CurrentEventIndex = 0;
uint32_t EventResultFlags = 0;
uint32_t EventChoice = 0;
uint32_t EventParameter = 0;
uint32_t EventSuppressFlag = 0;
uint32_t CachedEventChunk = EVENT_CHUNK_NONE;

uint32_t LoadEventFileHeader() {
  CachedEventChunk = EVENT_CHUNK_NONE;
  return 0;
}

void LoadEventChunk() {}

uint32_t RunEvents(uint32_t trigger) {
  EventTrigger = trigger;
  EventResultFlags = 0;
  if (EventSuppressFlag) {
    if (trigger == TRIGGER_SCENE_ENTERED || trigger == TRIGGER_TOWN_DRAWN || trigger == TRIGGER_MAP_DRAWN)
      EventSuppressFlag = 0;
    return 0;
  }
  return EventResultFlags;
}

void SetEventChoice(uint32_t command) { EventChoice = command; }
void SetEventParameter(uint32_t button) { EventParameter = button; }

uint32_t SelectEvent() { return EVENT_NONE; }
uint32_t TestEventHeader(uint32_t) { return 0; }
void RunEventStep(uint32_t, uint32_t) {}
