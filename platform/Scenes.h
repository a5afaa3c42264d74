#pragma once
// Scene management. A build list maps index -> scene name -> scene file. Loading by name
// replaces the current scene at the end of the frame (the last request of a frame wins);
// loading by index in the background reports done through SceneLoad and then switches at the
// end of that frame. See Engine for the calls.

#include <string>
#include <vector>

struct SceneLoad {
  int buildIndex = -1;
  std::string name;
  bool isDone = false;
};

struct BuildEntry {
  std::string name;
  std::string file;  // relative to the assets folder
  // Component types the scene must hold (its camera, what its entry calls): a scene without one
  // of them is not switched to.
  std::vector<std::string> needs = {};
};
