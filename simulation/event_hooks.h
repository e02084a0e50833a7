// The story's calls from the layers below, installed at start-up: the event
// file's header read again at a new game and a load, and the events held
// back after a load until a scene is entered.
#pragma once

void InstallEventHooks();
