#pragma once
// Temporary files that interrupted saves left in the data folder. A save writes a temporary
// file beside its target and renames it over the target; a kill in between leaves the
// temporary file for good. The game's own names are "NAME.tmp-PID" (stored settings, game
// services) and "NAME.save.tmp" (outfit save files); nothing else is touched.

#include <string>
#include <vector>

// Removes such regular files at the top of `folder`: those with a PID once that process no
// longer runs, the others always (call at start-up, before anything saves). Returns the paths
// removed.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder);
