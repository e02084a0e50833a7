/*
 * Defines the one shared table, whose entries all start empty.
 */
#include "shell/shell_hooks.h"

ShellHooks theShellHooks;
