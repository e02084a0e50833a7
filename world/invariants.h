// Consistency check of the whole world: reports every broken invariant as one
// text line. Reads only; draws no random number.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> CheckWorldInvariants();
