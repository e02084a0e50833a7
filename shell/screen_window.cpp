/*
 * Defines the single text view shared by the full-screen drawing code.
 */
#include "shell/screen_window.h"

TextView theScreenWindow;
