/*
 * Turns script text into a time-ordered list of commands, or into one error that names the bad
 * line. ParseScript puts a line into its own string stream, takes the time and the command name
 * from it, and lets the small Read helpers consume the arguments from that same stream in order. A
 * helper returns false on malformed input, and anything left over after the arguments also rejects
 * the line. Objects are kept as paths and not looked up here, so a script that parses can still
 * name an object that does not exist.
 */
#include "app/Script.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace {
bool ReadFloat(std::istringstream& in, float& out) {
  return static_cast<bool>(in >> out);
}

// Skips white space first, so blanks at the end of a line do not count as one more argument.
bool AtEnd(std::istringstream& in) {
  in >> std::ws;
  return in.eof();
}

// "@path" or "@path:DX,DY" (an offset from the object's centre).
bool ReadObject(std::istringstream& in, std::string& object, Vector2& offset) {
  // Drops the '@' the caller has peeked at. For "@Canvas/Tabs:-400,0" the word splits at its first
  // colon, giving the offset (-400, 0) and the object "Canvas/Tabs". The word ends at white space,
  // so neither path nor offset can contain a blank.
  in.get();
  in >> object;
  size_t colon = object.find(':');
  if (colon != std::string::npos) {
    std::istringstream numbers(object.substr(colon + 1));
    char comma = 0;
    if (!(numbers >> offset.x >> comma >> offset.y) || comma != ',' || !AtEnd(numbers))
      return false;
    object.erase(colon);
  }
  return !object.empty();
}

// A point "X Y", or an object point.
bool ReadTarget(std::istringstream& in, ScriptCommand& c) {
  in >> std::ws;
  // An object target leaves hasPoint false, which is how later code tells the two forms apart.
  if (in.peek() == '@') return ReadObject(in, c.object, c.offset);
  c.hasPoint = ReadFloat(in, c.point.x) && ReadFloat(in, c.point.y);
  return c.hasPoint;
}

bool ReadDragEnd(std::istringstream& in, ScriptCommand& c) {
  in >> std::ws;
  if (in.peek() == '@') return ReadObject(in, c.toObject, c.toOffset);
  return ReadFloat(in, c.to.x) && ReadFloat(in, c.to.y);
}

bool ReadOptionalFinger(std::istringstream& in, ScriptCommand& c) {
  // Without a finger number the command keeps finger 0.
  if (AtEnd(in)) return true;
  return static_cast<bool>(in >> c.finger) && c.finger >= 0;
}
}  // namespace

bool IsPlainName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char ch) {
    return std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.';
  });
}

std::optional<Script> ParseScript(const std::string& text, std::string& error) {
  using Kind = ScriptCommand::Kind;
  static const std::map<std::string, Kind> kinds = {
      {"tap", Kind::Tap},         {"click", Kind::Click},
      {"press", Kind::Press},     {"move", Kind::Move},
      {"release", Kind::Release}, {"drag", Kind::Drag},
      {"reveal", Kind::Reveal},   {"wheel", Kind::Wheel},
      {"key", Kind::Key},         {"screenshot", Kind::Screenshot},
      {"resize", Kind::Resize},   {"quit", Kind::Quit},
      {"kill", Kind::Kill},       {"expect-text", Kind::ExpectText}};
  Script script;
  std::istringstream lines(text);
  std::string raw;
  double previous = 0;
  int number = 0;
  while (std::getline(lines, raw)) {
    // Counted before blank lines are skipped, so that errors and log messages give the line's
    // number in the script text.
    ++number;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    // A '#' starts a comment anywhere in the line, so no argument can contain one, not even an
    // expected text.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream in(raw);
    std::string timeText, name;
    if (!(in >> timeText)) continue;  // blank
    if (!(in >> name)) return fail("a time needs a command");
    ScriptCommand c;
    c.line = number;
    bool relative = timeText[0] == '+';
    try {
      size_t used = 0;
      double t = std::stod(timeText.substr(relative ? 1 : 0), &used);
      // stod stops at the first character it cannot use, so `used` must cover the whole word:
      // "1.5x" uses 3 of 4 characters and is refused. Written as !(t >= 0), the test refuses NaN
      // as well as negative times.
      if (used + (relative ? 1 : 0) != timeText.size() || !(t >= 0))
        return fail("bad time " + timeText);
      // After a line at 0.5, "+1" gives 1.5.
      c.time = relative ? previous + t : t;
    } catch (...) {
      // stod throws when the word holds no number or one out of range.
      return fail("bad time " + timeText);
    }
    // Keeps the list sorted by time, which ScriptPlayer's cursors rely on: they stop at the first
    // command not yet due. Equal times pass and keep their line order.
    if (c.time < previous) return fail("time goes backwards");
    previous = c.time;
    auto kind = kinds.find(name);
    if (kind == kinds.end()) return fail("unknown command " + name);
    c.kind = kind->second;
    bool ok = true;
    switch (c.kind) {
      case Kind::Tap:
      case Kind::Click:
        ok = ReadTarget(in, c);
        break;
      case Kind::Press:
      case Kind::Move:
      case Kind::Release:
        // These three take coordinates alone: an object target is read without error but leaves
        // hasPoint false, and so fails here.
        ok = ReadTarget(in, c) && c.hasPoint && ReadOptionalFinger(in, c);
        break;
      case Kind::Drag: {
        double d = 0;
        ok = ReadTarget(in, c) && ReadDragEnd(in, c) && static_cast<bool>(in >> d) && d >= 0 &&
             ReadOptionalFinger(in, c);
        c.duration = d;
        break;
      }
      case Kind::Reveal: {
        double d = 0.5;
        // The duration may be left out; d then stays 0.5.
        ok = ReadTarget(in, c) && !c.object.empty() && (AtEnd(in) || (in >> d && d >= 0));
        c.duration = d;
        break;
      }
      case Kind::Wheel:
        ok = ReadFloat(in, c.amount) && (AtEnd(in) || ReadTarget(in, c));
        break;
      case Kind::Key:
        ok = static_cast<bool>(in >> c.text);
        break;
      case Kind::Screenshot:
        ok = static_cast<bool>(in >> c.text) && IsPlainName(c.text);
        if (!ok) return fail("screenshot needs a plain file name");
        break;
      case Kind::Resize:
        ok = ReadFloat(in, c.to.x) && ReadFloat(in, c.to.y) && c.to.x >= 1 && c.to.y >= 1 &&
             c.to.x <= 16384 && c.to.y <= 16384;
        break;
      case Kind::ExpectText:
        in >> std::ws;
        ok = in.peek() == '@' && ReadObject(in, c.object, c.offset);
        // Takes the rest of the line, inner blanks included. Blanks around the text are dropped,
        // so an expected text cannot begin or end with one.
        std::getline(in >> std::ws, c.text);
        while (!c.text.empty() && std::isspace(static_cast<unsigned char>(c.text.back())))
          c.text.pop_back();
        ok = ok && !c.text.empty();
        break;
      case Kind::Quit:
      case Kind::Kill:
        break;
    }
    if (!ok || !AtEnd(in)) return fail("bad arguments for " + name);
    script.commands.push_back(std::move(c));
  }
  return script;
}
