/*
 * Defines the one shared table, its entries null until filled.
 */
#include "town/lord_calls.h"

LordCalls theLordCalls;
