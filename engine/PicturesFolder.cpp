/*
 * Gathers the possible sources as plain strings and then chooses among them, so the choice depends
 * on its arguments alone. PicturesFolderSourcesOfThisUser reads the environment and the user-dirs
 * file; ChoosePicturesFolder ranks the results, with Expanded applying the same rules to every
 * source but the command line. An empty string means "nothing usable" and passes the choice on to
 * the next source.
 */
#include "engine/PicturesFolder.h"

#include <cstdlib>
#include <sstream>
#include <string_view>

#include "engine/RegularFile.h"

namespace {
// "$HOME", "$HOME/..." or "/...", with nothing a shell would expand or unquote in the rest;
// empty for anything else.
std::string Expanded(std::string_view value, std::string_view home) {
  while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
  std::string_view rest = value;
  std::string out;
  // The name must end right after "$HOME", so "$HOMEDIR/x" is refused. With home "/home/user/",
  // "$HOME/Pictures" gives "/home/user/Pictures".
  if (value.starts_with("$HOME") && (value.size() == 5 || value[5] == '/')) {
    if (home.empty()) return "";
    // A home of "/" adds nothing, or "$HOME/x" would become "//x".
    if (home != "/") out = home;
    rest.remove_prefix(5);
  } else if (!value.starts_with('/')) {
    return "";
  }
  // Checks only what follows $HOME; the home path itself may contain these characters.
  if (rest.find_first_of("$`\\\"") != std::string_view::npos) return "";
  out += rest;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}
}  // namespace

std::string PicturesEntryOfUserDirs(const std::string& text, const std::string& home) {
  std::istringstream lines(text);
  std::string line, found;
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  while (std::getline(lines, line)) {
    std::string_view l = line;
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    // The '\r' is trimmed so that lines with Windows endings still end in their closing quote.
    while (!l.empty() && (l.back() == ' ' || l.back() == '\t' || l.back() == '\r'))
      l.remove_suffix(1);
    if (!l.starts_with(kKey)) continue;
    l.remove_prefix(kKey.size());
    // The length check keeps a lone quote from serving as both the opening and the closing one.
    if (l.size() < 2 || l.front() != '"' || l.back() != '"') {
      found.clear();  // a later line that is not understood overrides an earlier one
      continue;
    }
    found = Expanded(l.substr(1, l.size() - 2), home);
  }
  return found;
}

PicturesFolder ChoosePicturesFolder(const PicturesFolderSources& s) {
  PicturesFolder out;
  // Taken exactly as given: no expansion, and a relative path is accepted.
  if (!s.commandLine.empty()) {
    out.path = s.commandLine;
    out.source = "--pictures-dir";
    return out;
  }
  if (!s.environment.empty()) {
    out.path = Expanded(s.environment, s.home);
    if (!out.path.empty()) {
      out.source = "XDG_PICTURES_DIR";
      return out;
    }
    // The refused value is noted for the log, and the choice goes on to the later sources.
    out.ignored = "XDG_PICTURES_DIR=" + s.environment + " (not an absolute path)";
  }
  if (!s.userDirs.empty()) {
    out.path = PicturesEntryOfUserDirs(s.userDirs, s.home);
    if (!out.path.empty()) {
      out.source = "user-dirs.dirs";
      return out;
    }
  }
  if (!s.home.empty()) {
    out.path = Expanded("$HOME/Pictures", s.home);
    out.source = "the home folder";
  }
  return out;
}

std::string ShownPath(const std::string& path, const std::string& home) {
  if (home.empty() || home == "/") return path;
  if (path == home) return "~";
  // Without the slash check, home "/home/user" would turn "/home/user2" into "~2". The index is in
  // range because `path` starts with `home` and differs from it.
  if (path.starts_with(home) && path[home.size()] == '/') return "~" + path.substr(home.size());
  return path;
}

PicturesFolderSources PicturesFolderSourcesOfThisUser(const std::string& commandLine) {
  auto variable = [](const char* name) {
    // getenv returns null for an unset variable, from which a std::string must not be built.
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  PicturesFolderSources s;
  s.commandLine = commandLine;
  s.environment = variable("XDG_PICTURES_DIR");
  s.home = variable("HOME");
  std::string config = variable("XDG_CONFIG_HOME");
  // A config folder that is unset or relative gives way to ~/.config; without a home either, no
  // file is read.
  if (!config.starts_with('/')) config = s.home.empty() ? "" : s.home + "/.config";
  if (!config.empty()) {
    std::string ignored;  // no such file is the common case
    s.userDirs = ReadRegularFile(config + "/user-dirs.dirs", &ignored).value_or("");
  }
  return s;
}
