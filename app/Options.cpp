/*
 * Turns the command line into an AppOptions in one pass from left to right. Values are checked as
 * they are read, and the first bad one ends the pass with an empty result and a message in
 * `error`. When an option is repeated the later value wins, except that --set adds to a list. The
 * usage text is written by hand, so a new option needs both a branch in ParseOptions and a line
 * there.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {
// Succeeds only if the whole text is the number: "12px" fails because two of its four characters
// were used. `out` may already be changed on failure, so callers must drop it then.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    // std::stod throws for text that is no number or is out of range; here both become a plain
    // false.
    try {
      size_t used = 0;
      out = static_cast<T>(std::stod(std::string(text), &used));
      return used == text.size();
    } catch (...) {
      return false;
    }
  } else {
    // std::from_chars takes no leading space or plus sign, and no minus for an unsigned type, so a
    // seed of -1 is refused, as is one too big for 32 bits.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
  }
}
// "WxH" with both at least 1 and at most 16384.
bool ParseSize(std::string_view text, int& w, int& h) {
  // Splits at the first 'x': "1280x720x2" leaves "720x2" for the height, which ParseNumber
  // refuses.
  size_t x = text.find('x');
  return x != std::string_view::npos && ParseNumber(text.substr(0, x), w) &&
         ParseNumber(text.substr(x + 1), h) && w >= 1 && h >= 1 && w <= 16384 && h <= 16384;
}

// "TOP,RIGHT,BOTTOM,LEFT", each a number of logical pixels from 0 to 1000.
bool ParseInsets(std::string_view text, float (&out)[4]) {
  // The first three numbers end at a comma and the fourth takes all the rest, so a fifth number in
  // "1,2,3,4,5" leaves "4,5" and fails.
  for (int k = 0; k < 4; ++k) {
    size_t comma = k < 3 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return false;
    // std::stod also reads "nan", for which every comparison is false; testing for the good range
    // and negating it refuses that too.
    if (!ParseNumber(text.substr(0, comma), out[k]) || !(out[k] >= 0 && out[k] <= 1000))
      return false;
    text = k < 3 ? text.substr(comma + 1) : std::string_view{};
  }
  return true;
}
}  // namespace

const char* OptionsUsage() {
  return "usage: dressup [options]\n"
         "  --assets DIR          assets folder (default: ./assets, else the built-in one)\n"
         "  --data-dir DIR        persistent data folder (default: the user's data folder)\n"
         "  --lang CODE           system language code, e.g. en, ru, de-DE\n"
         "  --offline             report no network\n"
         "  --seed N              seed of the random source\n"
         "  --video DRIVER        offscreen | dummy | x11 | wayland\n"
         "  --renderer KIND       auto (software where no GPU draws) | software | gl\n"
         "  --software            the same as --renderer software\n"
         "  --script FILE         play timed input from FILE (see docs/configuration.md)\n"
         "  --screenshot-dir DIR  where screenshots go (default: .)\n"
         "  --pictures-dir DIR    where photos of a look go (default: the pictures folder)\n"
         "  --frames N            quit after N frames\n"
         "  --quit-after SECONDS  quit after SECONDS of game time\n"
         "  --fixed-dt SECONDS    steady frame duration, 1e-6 to 1 (reproducible runs)\n"
         "  --draw-screenshots-only  draw only the frames that write a screenshot (fast scripts)\n"
         "  --set KEY=VALUE       override one value of config.json for this run (repeatable)\n"
         "  --draw-every-frame    draw frames that show nothing new too\n"
         "  --stats               print frame statistics per visited scene at exit\n"
         "  --screen WxH          window (or offscreen surface) size in pixels\n"
         "  --safe-area T,R,B,L   logical pixels kept clear at the top, right, bottom, left\n"
         "  --help                this text\n";
}

std::optional<AppOptions> ParseOptions(int argc, const char* const* argv, std::string& error) {
  AppOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Moves `i` on to the value, so the loop next sees the option after it. `arg` still names the
    // option for the messages.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    // Returns std::nullopt so that a branch can set the message and leave in one statement; `v`
    // must hold the value by then.
    auto bad = [&] {
      error = "bad value for " + std::string(arg) + ": " + std::string(v);
      return std::nullopt;
    };
    if (arg == "--help" || arg == "-h") {
      // The pass goes on after this, so a bad option later on the line is still an error.
      o.help = true;
    } else if (arg == "--offline") {
      o.offline = true;
    } else if (arg == "--software") {
      o.renderer = "software";
    } else if (arg == "--draw-screenshots-only") {
      o.drawScreenshotsOnly = true;
    } else if (arg == "--draw-every-frame") {
      o.drawEveryFrame = true;
    } else if (arg == "--stats") {
      o.stats = true;
    } else if (arg == "--assets" || arg == "--data-dir" || arg == "--lang" || arg == "--video" ||
               arg == "--script" || arg == "--screenshot-dir" || arg == "--pictures-dir") {
      if (!value(v)) return std::nullopt;
      // An empty value is refused because the game reads an empty field, such as the language or
      // the script, as an option not given.
      if (v.empty()) return bad();
      // The last choice stands for --screenshot-dir: a name added to the condition above needs its
      // own line here, or its value would land in that folder.
      std::string& target = arg == "--assets"         ? o.assets
                            : arg == "--data-dir"     ? o.dataDir
                            : arg == "--lang"         ? o.lang
                            : arg == "--video"        ? o.video
                            : arg == "--script"       ? o.script
                            : arg == "--pictures-dir" ? o.picturesDir
                                                      : o.screenshotDir;
      target = v;
    } else if (arg == "--set") {
      if (!value(v)) return std::nullopt;
      std::optional<ConfigOverride> override_ = ParseConfigOverride(std::string(v));
      if (!override_) return bad();
      o.configOverrides.push_back(std::move(*override_));
    } else if (arg == "--renderer") {
      if (!value(v)) return std::nullopt;
      if (v != "auto" && v != "software" && v != "gl") return bad();
      o.renderer = v;
    } else if (arg == "--seed") {
      uint32_t seed = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, seed)) return bad();
      // Stored as an optional, so a seed of 0 counts as given; without one the game draws a random
      // seed.
      o.seed = seed;
    } else if (arg == "--frames") {
      if (!value(v)) return std::nullopt;
      // The game loop takes a limit only above 0, so 0 is refused rather than quietly meaning no
      // limit.
      if (!ParseNumber(v, o.frames) || o.frames < 1) return bad();
    } else if (arg == "--quit-after") {
      if (!value(v)) return std::nullopt;
      // Zero is a real limit here, since the game loop ignores only negative values. The negated
      // test also refuses "nan".
      if (!ParseNumber(v, o.quitAfter) || !(o.quitAfter >= 0)) return bad();
    } else if (arg == "--fixed-dt") {
      // A duration of 0 is how the game marks real-time frames, so it can't be given here.
      if (!value(v)) return std::nullopt;
      // Steps below a microsecond vanish in the float clock and time would stand still.
      if (!ParseNumber(v, o.fixedDt) || !(o.fixedDt >= 1e-6 && o.fixedDt <= 1)) return bad();
    } else if (arg == "--screen") {
      if (!value(v)) return std::nullopt;
      if (!ParseSize(v, o.screenWidth, o.screenHeight)) return bad();
    } else if (arg == "--safe-area") {
      float insets[4];
      if (!value(v)) return std::nullopt;
      if (!ParseInsets(v, insets)) return bad();
      // The order runs clockwise from the top: "44,0,34,0" keeps 44 pixels clear at the top and 34
      // at the bottom.
      o.safeTop = insets[0], o.safeRight = insets[1], o.safeBottom = insets[2],
      o.safeLeft = insets[3];
    } else {
      error = "unknown option: " + std::string(arg);
      return std::nullopt;
    }
  }
  return o;
}
