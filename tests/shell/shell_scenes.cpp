/*
 * Gives the shell tests a runtime setup that pairs the real assets with small fixture scenes, and
 * a count of the particle objects that outlive a scene change.
 */
#include "shell_scenes.h"

#include "platform/Engine.h"
#include "platform/Particles.h"
#include "platform/Reflection.h"

REGISTER_COMPONENT(LoadCounter) {}

HeadlessOptions ShellTestOptions() {
  HeadlessOptions options;
  // The real resources (the burst template); scenes come from this folder's fixtures.
  options.assetsRoot = std::string(GAME_SOURCE_DIR) + "/assets";
  // Scene files are given relative to the assets root, so the path first climbs out of it.
  const std::string fixtures = "../tests/shell/fixtures/";
  options.build = {{"Splash", fixtures + "splash.json"}, {"Menu", fixtures + "menu.json"},
                   {"Liora", fixtures + "dressup.json"}, {"Couple", fixtures + "dressup.json"},
                   {"Prom", fixtures + "dressup.json"},  {"Sound", fixtures + "sound.json"}};
  return options;
}

int KeptBursts(Engine& engine) {
  int count = 0;
  for (GameObject* o : engine.AllObjects())
    if (o->persistent() && o->GetComponent<ParticleSystem>()) ++count;
  return count;
}
