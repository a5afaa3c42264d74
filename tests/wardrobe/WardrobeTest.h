#pragma once
// A dress-up scene from a fixture on the headless runtime, with the haptics double provided and
// helpers to read back what the player sees, hears and feels.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CategoryAccess.h"
#include "platform/Reflection.h"
#include "services/haptics/RecordingHaptics.h"
#include "tests/support/Headless.h"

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

// The order a wardrobe's LoadAllItems builds its lists in, read from the buttons: every list is
// given one content parent, `shared`, so the buttons stand in the order their lists were built,
// and each category's set a pair of pictures after its base that no other set shows, so a pair
// of buttons says whose list made it. `pool` (a copy: it may be one of the sets) holds five
// different pictures.
template <typename Wardrobe>
std::vector<std::string_view> ListOrder(Wardrobe& wardrobe, GameObject& shared,
                                        const std::vector<Sprite> pool) {
  EXPECT_EQ(pool.size(), 5u);
  std::map<std::pair<std::string, std::string>, std::string_view> owner;
  size_t k = 0;
  for (const CategoryEntry& category : AllCategories(wardrobe)) {
    const Sprite& first = pool.at(k / 5);
    const Sprite& second = pool.at(k % 5);
    ++k;
    category.state.sprites = {pool[0], first, second};
    category.state.list = &shared;
    owner[{first.path(), second.path()}] = category.row.field;
  }

  wardrobe.LoadAllItems();

  std::vector<std::string_view> built;
  EXPECT_EQ(shared.ChildCount() % 2, 0);
  for (int i = 0; i + 1 < shared.ChildCount(); i += 2) {
    const auto pair = std::make_pair(Picture(*shared.Child(i)).sprite.path(),
                                     Picture(*shared.Child(i + 1)).sprite.path());
    const auto found = owner.find(pair);
    built.push_back(found == owner.end() ? std::string_view("?") : found->second);
  }
  return built;
}
