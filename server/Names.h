#pragma once
// Player names made by the service from word lists ("Silver Fox 1234"): players never type one,
// so there is nothing to moderate.

#include <string>

namespace lb {

std::string MakePlayerName();

}  // namespace lb
