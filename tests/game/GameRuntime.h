#pragma once
// The whole game on the headless runtime: the real scenes, configuration and stand-in services.

#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/sdk/GameServices.h"
#include "platform/sdk/Haptics.h"
#include "services/ads/LocalAdNetworks.h"
#include "services/gameservices/LocalGameServices.h"
#include "services/haptics/RecordingHaptics.h"
#include "tests/support/Headless.h"
#include "tests/support/Files.h"

class GameRuntime {
 public:
  explicit GameRuntime(HeadlessOptions options = {}) : rt(std::move(options)) {
    LoadConfig();
    Provide();
  }
  ~GameRuntime() {
    ads.reset();
    games.reset();
  }

  void Relaunch() {
    ads.reset();
    games.reset();
    rt.Restart();
    Provide();
  }

  HeadlessRuntime rt;
  RecordingHaptics haptics;

  // A loaded object by path; a missing one fails the test (and gives null).
  GameObject* Find(const std::string& path) {
    GameObject* o = rt.engine().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // Whether a loaded object shows; false when there is none.
  bool Shown(const std::string& path) {
    GameObject* o = rt.engine().Find(path);
    return o && o->activeInHierarchy();
  }
  std::unique_ptr<LocalGameServices> games;
  std::unique_ptr<LocalAdNetworks> ads;

 private:
  void LoadConfig() {
    auto json = nlohmann::json::parse(ReadFile(rt.engine().assetsRoot() + "/config.json"));
    Flatten(json, "");
  }
  void Flatten(const nlohmann::json& j, const std::string& prefix) {
    for (auto& [k, v] : j.items()) {
      std::string key = prefix.empty() ? k : prefix + "." + k;
      if (v.is_object())
        Flatten(v, key);
      else
        rt.config().values[key] = v.is_string() ? v.get<std::string>() : v.dump();
    }
  }
  void Provide() {
    Engine& e = rt.engine();
    e.ProvideService<IHaptics>(&haptics);
    games = std::make_unique<LocalGameServices>(e);
    e.ProvideService<IGameServices>(games.get());
    ads = std::make_unique<LocalAdNetworks>(e);
  }
};
