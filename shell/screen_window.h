// The full-screen text view that full-screen pictures and texts are drawn into.
#pragma once

#include "engine/text_view.h"

extern TextView theScreenWindow;
