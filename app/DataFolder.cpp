/*
 * Picks the game's data folder in two steps: one function gathers the environment and account
 * entries, the other decides from those values alone, so it can be run on made-up sources. Each
 * source passed over may leave a reason, and the reasons are joined into the note.
 */
#include "app/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {
// Keeps unset apart from empty, which the reasons word differently, and copies the text because
// later changes to the environment may overwrite it.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// A lone "/" is kept: shortened to nothing, it would be taken for having no folder.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Why `value` of variable `name` is passed over; empty when it is usable.
std::string Unusable(const char* name, const std::optional<std::string>& value) {
  if (!value) return std::string(name) + " is unset";
  if (value->empty()) return std::string(name) + " is empty";
  if (value->front() != '/') return std::string(name) + " \"" + *value + "\" is not absolute";
  return "";
}
}  // namespace

DataFolderSources DataFolderSources::OfThisProcess() {
  DataFolderSources s;
  s.xdgDataHome = Variable("XDG_DATA_HOME");
  s.home = Variable("HOME");
  if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
    s.accountHome = account->pw_dir;
  return s;
}

DataFolderChoice ChooseDataFolder(const DataFolderSources& s, const std::string& appId) {
  DataFolderChoice choice;
  std::vector<std::string> passedOver;
  const std::string xdgProblem = Unusable("XDG_DATA_HOME", s.xdgDataHome);
  std::string dataHome;
  if (xdgProblem.empty()) {
    dataHome = WithoutTrailingSlashes(*s.xdgDataHome);
  } else {
    // Unset is the usual case; anything else set there was meant and is worth a word.
    if (s.xdgDataHome) passedOver.push_back(xdgProblem);
    std::string home;
    if (const std::string homeProblem = Unusable("HOME", s.home); homeProblem.empty()) {
      home = *s.home;
    } else if (!s.accountHome.empty() && s.accountHome.front() == '/') {
      passedOver.push_back(homeProblem + ": the home folder is the account's, " + s.accountHome);
      home = s.accountHome;
    } else {
      passedOver.push_back(homeProblem + " and the password database names no home folder");
    }
    home = WithoutTrailingSlashes(home);
    // A home of "/" is dropped before joining, giving "/.local/share" rather than
    // "//.local/share". With no home at all, dataHome stays empty and the choice returns without a
    // path, its note saying why.
    if (!home.empty()) dataHome = (home == "/" ? "" : home) + "/.local/share";
  }
  for (const std::string& reason : passedOver)
    choice.note += (choice.note.empty() ? "" : "; ") + reason;
  if (dataHome.empty()) return choice;
  choice.path = (dataHome == "/" ? "" : dataHome) + "/" + appId;
  return choice;
}
