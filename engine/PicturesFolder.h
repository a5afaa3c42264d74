#pragma once
// Where the player's pictures go, as desktop programs choose it: a folder given on the command
// line, else $XDG_PICTURES_DIR, else the pictures entry of the desktop's user-dirs.dirs, else
// ~/Pictures. Values may start with $HOME (the only variable expanded: the file is written for
// a shell, but nothing of it is run) and must otherwise be absolute.

#include <string>

struct PicturesFolderSources {
  std::string commandLine;  // --pictures-dir; empty: not given
  std::string environment;  // $XDG_PICTURES_DIR; empty: unset
  std::string userDirs;     // the text of user-dirs.dirs; empty: no such file
  std::string home;         // $HOME; empty: unset
};

struct PicturesFolder {
  std::string path;     // empty: no folder could be found
  std::string source;   // where the choice came from, for the log
  std::string ignored;  // a value that was passed over and why, for the log; empty if none
};

PicturesFolder ChoosePicturesFolder(const PicturesFolderSources& sources);

// The sources of this process: `commandLine`, the environment, and user-dirs.dirs in
// $XDG_CONFIG_HOME (else ~/.config).
PicturesFolderSources PicturesFolderSourcesOfThisUser(const std::string& commandLine);

// The value of XDG_PICTURES_DIR in user-dirs.dirs text (the last assignment wins, as when the
// shell reads it), expanded; empty when there is none or it is not of the allowed forms.
std::string PicturesEntryOfUserDirs(const std::string& text, const std::string& home);

// `path` as the player would write it: the home folder as "~".
std::string ShownPath(const std::string& path, const std::string& home);
