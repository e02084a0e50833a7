// A look at the dialogs, from the placeholder game menu until the real one
// is built: a long menu with a scroll bar, a yes/no question, a number
// entry and a notice of what was chosen.
#pragma once

void RunToolkitDemo();
