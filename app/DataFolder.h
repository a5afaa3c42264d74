#pragma once
// Where the game keeps its data when no --data-dir is given: "<data home>/<app.id>", the data
// home chosen by the XDG rules. XDG_DATA_HOME counts only when it is an absolute path (empty or
// relative means unset); else "<home>/.local/share", the home being $HOME when it is absolute,
// else the account's home folder from the password database.

#include <optional>
#include <string>

struct DataFolderSources {
  std::optional<std::string> xdgDataHome;  // nullopt: unset
  std::optional<std::string> home;         // $HOME; nullopt: unset
  std::string accountHome;                 // from the password database; empty: none
  // Those of this process.
  static DataFolderSources OfThisProcess();
};

struct DataFolderChoice {
  std::string path;  // empty: there is no place for the data (see `note`)
  // Why the folder is not the usual one (a variable passed over), for the log; empty when it is.
  std::string note;
};

DataFolderChoice ChooseDataFolder(const DataFolderSources& sources, const std::string& appId);
