#include <gtest/gtest.h>

#include <algorithm>

#include "Probe.h"
#include "tests/support/Headless.h"

// A dress-up screen in miniature: orthographic camera of size 32 (64 world units tall), a canvas
// of 1080 x 1920 units, a button and a horizontal list.
class UiTest : public ::testing::Test {
 protected:
  HeadlessRuntime rt;
  Journal journal;
  void SetUp() override {
    Probe::journal = &journal;
    ASSERT_TRUE(rt.LoadScene(R"({"objects":[
      {"name":"Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":32}]},
      {"name":"Target","components":[{"type":"Probe","label":"t"}]},
      {"name":"Canvas","components":[{"type":"Canvas","planeDistance":10}],"children":[
        {"name":"Btn","position":[300,-600,0],"size":[200,100],"components":[
          {"type":"Image"},{"type":"Button","onClick":[{"target":"Target","method":"Add","arg":1}]}]},
        {"name":"List","position":[0,-800,0],"size":[600,200],"components":[
          {"type":"ScrollList","content":"Canvas/List/Content"}],"children":[
          {"name":"Content","size":[0,200],"components":[{"type":"LayoutGroup","spacing":20,"padding":10}]}]}
      ]}]})"));
    rt.Step();
  }
  void TearDown() override { Probe::journal = nullptr; }
  Probe* target() { return rt.engine().Find("Target")->GetComponent<Probe>(); }
};

TEST_F(UiTest, CanvasCoversTheCameraViewInCanvasUnits) {
  GameObject* canvas = rt.engine().Find("Canvas");
  EXPECT_FLOAT_EQ(canvas->localScale().x, 64.0f / 1920);
  EXPECT_EQ(canvas->size(), (Vector2{1080, 1920}));
  Vector2 at = rt.ScreenPointOf(*rt.engine().Find("Canvas/Btn"));
  EXPECT_NEAR(at.x, 540 + 300, 0.01);
  EXPECT_NEAR(at.y, 960 - 600, 0.01);
  Vector2 local;
  Camera& cam = *rt.engine().MainCamera();
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*canvas, {840, 360}, cam, local));
  EXPECT_NEAR(local.x, 300, 0.01);
  EXPECT_NEAR(local.y, -600, 0.01);
}

TEST_F(UiTest, ATapClicksTheButtonUnderItAndAMissClicksNothing) {
  rt.TapObject(*rt.engine().Find("Canvas/Btn"));
  EXPECT_EQ(target()->counter, 1);
  rt.Tap({840 + 150, 360});  // beside the button
  EXPECT_EQ(target()->counter, 1);
  // Pressing on the button and releasing elsewhere is no click either.
  rt.MouseDown({840, 360});
  rt.Step();
  rt.MouseUp({100, 100});
  rt.Step();
  EXPECT_EQ(target()->counter, 1);
}

// A button smaller than a finger answers presses over a finger's square around its centre; one
// larger keeps its own rectangle.
TEST_F(UiTest, ASmallButtonAnswersOverAFingersWidthAndALargeOneOverItsRectangle) {
  GameObject* small = rt.engine().CreateObject("Small", rt.engine().Find("Canvas"));
  small->SetLocalPosition({-300, 300, 0});
  small->SetSize({60, 40});
  small->AddComponent<Button>();
  rt.Step();
  Engine& engine = rt.engine();
  const Vector2 at = rt.ScreenPointOf(*small);
  Rect hit;
  ASSERT_TRUE(engine.HitRectOf(*small, hit));
  auto expectRect = [](const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.width, want.width, 1e-3);
    EXPECT_NEAR(got.height, want.height, 1e-3);
  };
  expectRect(hit, {at.x - 72, at.y - 72, 144, 144});
  EXPECT_EQ(engine.ButtonAt({at.x + 70, at.y - 70}), small->GetComponent<Button>());
  EXPECT_EQ(engine.ButtonAt({at.x + 75, at.y}), nullptr);
  // Released inside the grown area, the press is a click.
  int clicks = 0;
  small->GetComponent<Button>()->AddListener([&] { ++clicks; });
  rt.Tap({at.x - 60, at.y + 60});
  EXPECT_EQ(clicks, 1);
  // 200 x 100: only its height grows.
  GameObject* wide = engine.Find("Canvas/Btn");
  ASSERT_TRUE(engine.HitRectOf(*wide, hit));
  expectRect(hit, {740, 288, 200, 144});
}

TEST_F(UiTest, ListLaysOutChildrenInOrderAndScrollsByDragWithinItsContent) {
  Engine& e = rt.engine();
  GameObject* content = e.Find("Canvas/List/Content");
  GameObject* button = e.Find("Canvas/Btn");
  for (int i = 0; i < 5; ++i) {
    GameObject* item = e.Instantiate(*button, content);
    item->SetName("Item" + std::to_string(i));
  }
  rt.Step();
  // 5 items of 200 with 20 between and 10 padding: 1,100 units; the view shows 600.
  EXPECT_FLOAT_EQ(content->size().x, 1100);
  EXPECT_LT(content->Child(0)->position().x, content->Child(1)->position().x);
  auto* list = e.Find("Canvas/List")->GetComponent<ScrollList>();
  EXPECT_FLOAT_EQ(list->MaxOffset(), 500);
  Vector2 start = rt.ScreenPointOf(*e.Find("Canvas/List"));
  rt.MouseDown(start);
  rt.Step();
  rt.MouseMove({start.x - 200, start.y});
  rt.Step();
  rt.MouseUp({start.x - 200, start.y});
  rt.Step();
  EXPECT_NEAR(list->scrollOffset, 200, 0.5);
  EXPECT_EQ(target()->counter, 0);  // a drag is no click
  for (int i = 0; i < 10; ++i) list->ScrollBy(100);
  EXPECT_FLOAT_EQ(list->scrollOffset, 500);
}

// The button that shows itself pressed: the one a lifted finger would click, no other.
TEST_F(UiTest, AButtonIsPressedWhileAFingerOnItWouldClickIt) {
  Engine& e = rt.engine();
  const Button* button = e.Find("Canvas/Btn")->GetComponent<Button>();
  const Vector2 on = rt.ScreenPointOf(*e.Find("Canvas/Btn"));
  EXPECT_EQ(e.PressedButton(), nullptr);
  rt.TouchBegin(on);
  rt.Step();
  EXPECT_EQ(e.PressedButton(), button);
  rt.TouchMove({on.x + 400, on.y});  // slid off: lifting here clicks nothing
  rt.Step();
  EXPECT_EQ(e.PressedButton(), nullptr);
  rt.TouchMove({on.x + 10, on.y});
  rt.Step();
  EXPECT_EQ(e.PressedButton(), button);
  rt.TouchEnd({on.x + 10, on.y});
  rt.Step();
  EXPECT_EQ(e.PressedButton(), nullptr);
  EXPECT_EQ(target()->counter, 1);

  // A button in a list is pressed until the finger drags the list.
  GameObject* item = e.Instantiate(*e.Find("Canvas/Btn"), e.Find("Canvas/List/Content"));
  rt.Step();
  const Vector2 start = rt.ScreenPointOf(*item);
  rt.TouchBegin(start);
  rt.Step();
  EXPECT_EQ(e.PressedButton(), item->GetComponent<Button>());
  rt.TouchMove({start.x - 60, start.y});
  rt.Step();
  EXPECT_EQ(e.PressedButton(), nullptr);
  rt.TouchEnd({start.x - 60, start.y});
  rt.Step();

  // One that does not answer is never pressed.
  item->GetComponent<Button>()->interactable = false;
  rt.TouchBegin(rt.ScreenPointOf(*item));
  rt.Step();
  EXPECT_EQ(e.PressedButton(), nullptr);
}

// A list with snap points comes to rest on one after a drag; a glide gets there over a moment
// and gives way to a finger.
TEST_F(UiTest, ADragComesToRestOnASnapPointAndAGlideGivesWayToAFinger) {
  Engine& e = rt.engine();
  GameObject* content = e.Find("Canvas/List/Content");
  for (int i = 0; i < 8; ++i) e.Instantiate(*e.Find("Canvas/Btn"), content);
  auto* list = e.Find("Canvas/List")->GetComponent<ScrollList>();
  list->snapStride = 220;  // an item and the spacing
  rt.Step();
  const Vector2 start = rt.ScreenPointOf(*e.Find("Canvas/List"));
  const auto drag = [&](float by) {
    rt.TouchBegin(start);
    rt.Step();
    for (int step = 1; step <= 4; ++step) {
      rt.TouchMove({start.x - by * static_cast<float>(step) / 4, start.y});
      rt.Step();
    }
    rt.TouchEnd({start.x - by, start.y});
    rt.Step();
  };
  drag(300);
  EXPECT_TRUE(list->gliding());
  rt.StepFor(0.5f);
  EXPECT_FALSE(list->gliding());
  EXPECT_NEAR(list->scrollOffset, 220, 0.5) << "the nearest snap point";
  drag(-40);  // a small drag back settles where it began
  rt.StepFor(0.5f);
  EXPECT_NEAR(list->scrollOffset, 220, 0.5);
  drag(2000);  // beyond the last snap point: the list rests at its end
  rt.StepFor(0.5f);
  EXPECT_NEAR(list->scrollOffset, list->MaxOffset(), 0.5);

  list->GlideTo(0, 0.3f);
  rt.StepFor(0.1f);
  const float halfway = list->scrollOffset;
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, list->MaxOffset());
  list->ScrollBy(50);  // a finger or the wheel moves it meanwhile
  const float moved = list->scrollOffset;
  rt.StepFor(0.5f);
  EXPECT_EQ(list->scrollOffset, moved);
}

TEST_F(UiTest, CopiedButtonKeepsSceneBindingsButNotCodeListeners) {
  Engine& e = rt.engine();
  auto* original = e.Find("Canvas/Btn")->GetComponent<Button>();
  int calls = 0;
  original->AddListener([&] { ++calls; });
  GameObject* copy =
      e.Instantiate(*original->gameObject().parent()->FindChild("Btn"), e.Find("Canvas"));
  copy->GetComponent<Button>()->Click();
  EXPECT_EQ(target()->counter, 1);
  EXPECT_EQ(calls, 0);
}

TEST(AnimatorTest, StatesAnimateTriggersSwitchEventsFireAndShowingAgainRewinds) {
  HeadlessRuntime rt;
  Journal journal;
  Probe::journal = &journal;
  ASSERT_TRUE(rt.LoadScene(R"({"objects":[{"name":"Pop","components":[
    {"type":"Probe","label":"pop"},
    {"type":"Animator","defaultState":"Shown","states":[
      {"name":"Shown","tracks":[{"property":"alpha","keys":[[0,1]]}]},
      {"name":"FadeOut","duration":0.4,"tracks":[{"property":"alpha","keys":[[0,1],[0.4,0]]}],
       "events":[{"time":0.2,"method":"Ping"}]}],
    "transitions":[{"trigger":"FadeOut","state":"FadeOut"}]}]}]})"));
  rt.Step();
  GameObject* pop = rt.engine().Find("Pop");
  auto* animator = pop->GetComponent<Animator>();
  EXPECT_EQ(animator->currentState(), "Shown");
  animator->SetTrigger("FadeOut");
  rt.StepFor(0.1f);
  EXPECT_NEAR(pop->alpha(), 0.75f, 0.05f);
  journal.entries.clear();
  rt.StepFor(0.4f);
  EXPECT_FLOAT_EQ(pop->alpha(), 0);
  EXPECT_EQ(std::count_if(journal.entries.begin(), journal.entries.end(),
                          [](const std::string& e) { return e.find("ping") != std::string::npos; }),
            1);
  pop->SetActive(false);
  pop->SetActive(true);
  EXPECT_FLOAT_EQ(pop->alpha(), 1);
  EXPECT_EQ(animator->currentState(), "Shown");
  Probe::journal = nullptr;
}

TEST_F(UiTest, WhileASceneChangeIsUnderWayOnlyKeptObjectsTakeThePointer) {
  // A kept overlay button beside the scene's own.
  GameObject* overlay = rt.engine().CreateObject("Overlay");
  overlay->AddComponent<Canvas>();
  GameObject* close = rt.engine().CreateObject("Close", overlay);
  close->SetLocalPosition({-300, 600, 0});
  close->SetSize({200, 100});
  close->AddComponent<Image>();
  int closes = 0;
  close->AddComponent<Button>()->AddListener([&closes] { ++closes; });
  rt.engine().KeepAcrossLoads(overlay);
  rt.Step();

  rt.engine().BeginSceneChange();
  rt.TapObject(*rt.engine().Find("Canvas/Btn"));
  rt.TapObject(*close);
  EXPECT_EQ(target()->counter, 0) << "the leaving scene's button took a tap";
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(rt.engine().input().touchCount(), 0) << "components polling the pointer see none";

  // A failed load keeps the scene, which takes taps again.
  rt.engine().LoadScene("NoSuchScene");
  rt.Step();
  EXPECT_FALSE(rt.engine().sceneChangeUnderWay());
  rt.TapObject(*rt.engine().Find("Canvas/Btn"));
  EXPECT_EQ(target()->counter, 1);
}
