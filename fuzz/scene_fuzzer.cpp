// libFuzzer target for scene files: any text either replaces nothing (not a scene) or builds a
// scene that runs a few frames, never crashing. Built and run by scripts/fuzz.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "tests/support/Headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HeadlessRuntime rt;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    rt.LoadScene(R"({"objects": [{"name": "Before"}]})", "Before");
    const bool loaded = rt.engine().LoadSceneFromText("Fuzzed", text);
    // A text that is no scene leaves the scene before it in place.
    if (!loaded && rt.engine().ActiveSceneName() != "Before") std::abort();
    for (int frame = 0; frame < 3; ++frame) rt.Step(1.0f / 60);
  } catch (const std::logic_error&) {
    // The headless runtime is strict: programming errors (e.g. a timed call of an unknown
    // operation) throw on purpose; the game only logs them.
  }
  return 0;
}
