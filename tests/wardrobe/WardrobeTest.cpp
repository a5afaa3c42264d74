/*
 * Loads dress-up scenes from fixture files into the headless runtime and gives tests checked
 * access to objects, operations and pictures. Load must come first, and it remembers its arguments
 * so that Relaunch can repeat it on a new engine.
 */
#include "WardrobeTest.h"

#include "tests/support/Files.h"

namespace {

HeadlessOptions FixtureOptions() {
  HeadlessOptions options;
  options.assetsRoot = GAME_SOURCE_DIR "/tests/wardrobe/fixtures";
  return options;
}

std::string ReadFixture(const std::string& file) {
  return ReadFile(GAME_SOURCE_DIR "/tests/wardrobe/fixtures/" + file);
}

}  // namespace

WardrobeTest::WardrobeTest() : rt(FixtureOptions()) {}

void WardrobeTest::Load(const std::string& file, const std::string& name) {
  file_ = file;
  name_ = name;
  // Provided before the scene loads, and on every Load, because a restart creates an engine
  // without it.
  rt.engine().ProvideService<IHaptics>(&haptics);
  ASSERT_TRUE(rt.LoadScene(ReadFixture(file), name)) << file;
  rt.Step(kFrame);
  EXPECT_EQ(rt.log().Texts(LogLevel::Error), std::vector<std::string>{}) << file;
}

// References to objects or components taken before this call are dead afterwards; fetch them
// again.
void WardrobeTest::Relaunch() {
  rt.Restart();
  Load(file_, name_);
}

GameObject& WardrobeTest::Object(std::string_view path) {
  GameObject* object = rt.engine().Find(path);
  EXPECT_NE(object, nullptr) << path;
  return *object;
}

void WardrobeTest::Call(Component& component, std::string_view method, int index) {
  // Looked up by name at run time, so a misspelt or unregistered operation fails the test here
  // instead of at compile time.
  const MethodInfo* info = component.type().FindMethod(method);
  ASSERT_NE(info, nullptr) << method;
  info->invoke(component, Arg::Int(index));
}

void WardrobeTest::Call(Component& component, std::string_view method) {
  const MethodInfo* info = component.type().FindMethod(method);
  ASSERT_NE(info, nullptr) << method;
  info->invoke(component, Arg{});
}

Image& Picture(const GameObject& item) {
  GameObject* first = item.Child(0);
  Image* picture = first ? first->GetComponent<Image>() : nullptr;
  EXPECT_NE(picture, nullptr) << item.Path();
  return *picture;
}
