#pragma once
// The composition root: SDL, the services, the engine, and the main loop.

#include <chrono>

#include "app/Options.h"

// Runs the game until it quits; returns the process exit code. `started` is the moment the
// process began, for the first-frame time in the log.
int RunGame(const AppOptions& options, std::chrono::steady_clock::time_point started);
