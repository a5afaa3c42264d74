// The game executable.

#include <chrono>
#include <cstdio>

#include "app/Game.h"
#include "app/Options.h"

// Turns bad arguments into exit code 2 and a help request into 0, and otherwise returns RunGame's
// result.
int main(int argc, char** argv) {
  // Read before parsing, so time measured from it includes the parsing.
  const auto started = std::chrono::steady_clock::now();
  std::string error;
  std::optional<AppOptions> options = ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "dressup: %s\n%s", error.c_str(), OptionsUsage());
    return 2;
  }
  if (options->help) {
    std::fputs(OptionsUsage(), stdout);
    return 0;
  }
  return RunGame(*options, started);
}
