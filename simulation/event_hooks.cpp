/*
 * Fills two world hooks; the suppress hook only sets EventSuppressFlag to 1.
 */
#include "simulation/event_hooks.h"

#include "simulation/events.h"
#include "world/world_hooks.h"

void InstallEventHooks() {
    theWorldHooks.loadEventFileHeader = LoadEventFileHeader;
    theWorldHooks.suppressEvents = [] { EventSuppressFlag = 1; };
}
