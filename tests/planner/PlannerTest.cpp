/*
 * Drives the planner scene on a headless runtime and reads the outcome back. Load must run before
 * the helpers that touch the doll; they look it up on each call, so they stay right after a
 * relaunch or a change of scene. Taps go through the runtime's input and looks go on through the
 * doll's own change methods. The save helpers use the outfit store directly, so a test can hold
 * the doll's list against the file.
 */
#include "PlannerTest.h"

#include "Scripts/save/OutfitStore.h"
#include "wardrobe/CategoryAccess.h"

namespace {

constexpr float kFrame = 1.0f / 60;

HeadlessOptions FixtureOptions() {
  HeadlessOptions options;
  // The wardrobe's fixture art serves as the sprites.
  options.assetsRoot = GAME_SOURCE_DIR "/tests/wardrobe/fixtures";
  return options;
}

}  // namespace

PlannerTest::PlannerTest() : rt(FixtureOptions()) {}

void PlannerTest::Load(bool clean, const std::string& sceneName) {
  const std::string scene = ReadFile(GAME_SOURCE_DIR "/tests/planner/fixtures/planner.json");
  // A failed ASSERT leaves only this function, so the calling test runs on even when the scene did
  // not load.
  ASSERT_TRUE(rt.LoadScene(scene, sceneName));
  rt.Step(kFrame);
  if (clean) {
    EXPECT_EQ(rt.log().Texts(LogLevel::Error), std::vector<std::string>{});
  }
}

void PlannerTest::Relaunch() {
  rt.Restart();
  Load();
}

Liora& PlannerTest::Doll() {
  GameObject* doll = rt.engine().Find("Canvas/Doll");
  Liora* liora = doll ? doll->GetComponent<Liora>() : nullptr;
  EXPECT_NE(liora, nullptr);
  return *liora;
}

GameObject& PlannerTest::Container() {
  return *Doll().buttonContainer;
}

std::vector<GameObject*> PlannerTest::Buttons() {
  std::vector<GameObject*> buttons;
  for (GameObject* child : Container().children())
    if (child->activeSelf() && child->GetComponent<Button>()) buttons.push_back(child);
  return buttons;
}

void PlannerTest::TapButton(int position) {
  rt.Step(kFrame);  // lays the buttons out
  ASSERT_LT(position, static_cast<int>(Buttons().size()));
  // The position counts the buttons that exist now. A long list makes only those near the view, so
  // it need not be the outfit's place in the list.
  rt.TapObject(*Buttons()[static_cast<size_t>(position)]);
}

void PlannerTest::TapDelete(int position) {
  rt.Step(kFrame);
  ASSERT_LT(position, static_cast<int>(Buttons().size()));
  GameObject* control = Buttons()[static_cast<size_t>(position)]->FindChild("DeleteButton");
  ASSERT_NE(control, nullptr);
  rt.TapObject(*control);
}

void PlannerTest::Wear(std::initializer_list<std::pair<std::string_view, int>> looks) {
  for (const auto& [category, choice] : looks) {
    const MethodInfo* change =
        Doll().type().FindMethod(Liora::kRows[RowNamed<Liora>(category)].change);
    ASSERT_NE(change, nullptr) << category;
    change->invoke(Doll(), Arg::Int(choice));
  }
}

int PlannerTest::Choice(std::string_view category) {
  return CategoryNamed(Doll(), category).choice;
}

std::string PlannerTest::Shown(std::string_view category) {
  return CategoryNamed(Doll(), category).renderer->sprite.path();
}

std::string PlannerTest::SavePath() {
  return rt.engine().files().PersistentDataPath() + "/outfits_planner.save";
}

std::vector<Liora::OutfitData> PlannerTest::Saved() {
  save::LoadedOutfits loaded = save::LoadOutfits(rt.files(), SavePath());
  // A list emptied by deletions still reads as Loaded, which tells an empty save from an
  // unreadable one.
  EXPECT_EQ(loaded.status, save::LoadStatus::Loaded) << loaded.error;
  return loaded.outfits;
}

void PlannerTest::WriteSaved(const std::vector<Liora::OutfitData>& outfits) {
  std::string error;
  ASSERT_TRUE(save::SaveOutfits(rt.files(), SavePath(), outfits, error)) << error;
}

std::vector<int> PlannerTest::OutfitIndexes(const std::vector<Liora::OutfitData>& outfits) {
  std::vector<int> indexes;
  for (const Liora::OutfitData& outfit : outfits) indexes.push_back(outfit.outfitIndex);
  return indexes;
}

Liora::OutfitData PlannerTest::Look(std::initializer_list<std::pair<std::string_view, int>> choices,
                                    int outfitIndex) {
  Liora::OutfitData outfit;
  for (const auto& [category, choice] : choices) {
    // "hair" becomes "hairIndex"; its place in kOutfitFieldNames picks the member pointer at the
    // same place in kOutfitFields, so both arrays must keep one order.
    const std::string field = std::string(category) + "Index";
    bool found = false;
    for (size_t i = 0; i < save::kOutfitFieldCount; ++i)
      if (save::kOutfitFieldNames[i] == field) {
        outfit.*save::kOutfitFields[i] = choice;
        found = true;
      }
    EXPECT_TRUE(found) << category;
  }
  outfit.outfitIndex = outfitIndex;
  return outfit;
}
