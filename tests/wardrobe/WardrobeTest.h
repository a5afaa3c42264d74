#pragma once
// A dress-up scene from a fixture on the headless runtime, with the haptics double provided and
// helpers to read back what the player sees, hears and feels.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/Headless.h"
#include "platform/Reflection.h"
#include "services/haptics/RecordingHaptics.h"

class WardrobeTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  WardrobeTest();

  // Loads tests/wardrobe/fixtures/<file> as the scene `name` and runs its first frame.
  void Load(const std::string& file, const std::string& name = "Test");
  // Relaunches the game and loads the same fixture again.
  void Relaunch();

  template <class T>
  T& Get() {
    T* component = rt.engine().FindComponent<T>();
    EXPECT_NE(component, nullptr);
    return *component;
  }
  GameObject& Object(std::string_view path);

  // Runs a registered operation by name, as a control or a timed call would.
  static void Call(Component& component, std::string_view method, int index);
  static void Call(Component& component, std::string_view method);

  int Clicks() { return rt.audio().PlayCount("sounds/click.wav"); }
  int Pulses() const { return static_cast<int>(haptics.impacts().size()); }

  HeadlessRuntime rt;
  RecordingHaptics haptics;

 private:
  std::string file_;
  std::string name_;
};

// The picture on an item button's first child.
Image& Picture(const GameObject& item);
