// Scene changes behind the shared burst, screen fitting of background sprites, and the
// show/hide tap target.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Scripts/ActivateBtn.h"
#include "Scripts/AdService.h"
#include "Scripts/FullscreenSprite.h"
#include "Scripts/SceneTransition.h"
#include "platform/Graphics.h"
#include "shell_scenes.h"

namespace {

// "Door" sets its own duration and position. "DefaultDoor" leaves both out, so it runs on the
// component's defaults, a 2 s duration and position (0, 0, 46).
const char* kTwoDoors = R"({ "objects": [
  { "name": "Camera", "position": [0, 0, -10], "components": [ { "type": "Camera" } ] },
  { "name": "Door", "components": [ { "type": "SceneTransition", "nextSceneName": "Liora",
      "particleDuration": 1.5, "particlePosition": [1, 2, 3] } ] },
  { "name": "DefaultDoor", "components": [ { "type": "SceneTransition", "nextSceneName": "Prom" } ] }
] })";

class Transition : public ::testing::Test {
 protected:
  HeadlessRuntime rt{ShellTestOptions()};
  // Also called by hand to return to the doors within a test. It reuses the same runtime, so the
  // persistent burst and its play count carry over.
  void SetUp() override {
    ASSERT_TRUE(rt.LoadScene(kTwoDoors, "Doors"));
    rt.Step();
  }
  SceneTransition& door(const char* name) {
    return *rt.engine().Find(name)->GetComponent<SceneTransition>();
  }
};

TEST_F(Transition, OneSharedBurstSpansEveryScene) {
  EXPECT_EQ(KeptBursts(rt.engine()), 1) << "two transitions in a scene make one burst";
  // Remembered so that the end of the test can tell the same burst from a new one made by the next
  // scene.
  GameObject* burst = SceneTransition::burstObject.get();
  ASSERT_NE(burst, nullptr);
  EXPECT_FALSE(SceneTransition::burstParticles->isPlaying()) << "silent until a transition";

  door("Door").TriggerTransition();
  // Longer than the 1.5 s that "Door" waits, so the scene has changed by the end.
  rt.StepFor(2);
  ASSERT_EQ(rt.engine().ActiveSceneName(), "Liora");
  rt.Step();  // the next scene's transition starts
  EXPECT_EQ(KeptBursts(rt.engine()), 1);
  EXPECT_EQ(SceneTransition::burstObject.get(), burst);
}

TEST_F(Transition, SceneLoadsParticleDurationAfterTheTrigger) {
  ASSERT_EQ(AdService::instance, nullptr) << "no ad service in these scenes";
  struct Case {
    const char* door;
    float particleDuration;
    Vector3 position;
    const char* scene;
  };
  for (const Case& c :
       {Case{"Door", 1.5f, {1, 2, 3}, "Liora"}, Case{"DefaultDoor", 2.0f, {0, 0, 46}, "Prom"}}) {
    SCOPED_TRACE(c.door);
    SetUp();
    ParticleSystem& particles = *SceneTransition::burstParticles;
    // Counted from a baseline because the burst is shared between rows: the second row starts with
    // the play of the first already included.
    const int plays = particles.playCount();
    door(c.door).TriggerTransition();
    EXPECT_TRUE(particles.isPlaying());
    EXPECT_EQ(particles.playCount(), plays + 1);
    EXPECT_EQ(SceneTransition::burstObject->position(), c.position);

    // Brackets the moment of the load: for 1.5 s the old scene must still be active at 1.45 s and
    // the new one at 1.55 s.
    rt.StepFor(c.particleDuration - 0.05f);
    EXPECT_EQ(rt.engine().ActiveSceneName(), "Doors");
    rt.StepFor(0.1f);
    EXPECT_EQ(rt.engine().ActiveSceneName(), c.scene);
  }
}

// A second trigger during the wait is not swallowed: the burst plays again, which gives two plays,
// and the overlapping transitions still end in the one target scene.
TEST_F(Transition, RepeatedTriggersEachRunTheirOwnTransition) {
  ParticleSystem& particles = *SceneTransition::burstParticles;
  const int plays = particles.playCount();
  door("Door").TriggerTransition();
  rt.Step();
  door("Door").TriggerTransition();
  EXPECT_EQ(particles.playCount(), plays + 2);
  // Measured from the second trigger, so both 1.5 s waits have run out.
  rt.StepFor(1.6f);
  EXPECT_EQ(rt.engine().ActiveSceneName(), "Liora");
}

TEST_F(Transition, AsksThePresentAdServiceInTheSameFrame) {
  // A device in Russian routes the request to the regional network; this scene has none, so
  // the ad service reports the skipped request, which shows that it was asked.
  rt.device().language = "Russian";
  GameObject* ads = rt.engine().CreateObject("Ads");
  ads->AddComponent<AdService>();
  // A frame for the new component to start, so that the instance is set before the door looks for
  // it.
  rt.Step();
  ASSERT_TRUE(AdService::instance);
  // Counts matching warnings. Each comparison adds 0 or 1, and the log is read anew on every call.
  auto requests = [this] {
    int n = 0;
    for (const std::string& line : rt.log().Texts(LogLevel::Warning))
      n += line.find("RequestRegionalInterstitial") != std::string::npos;
    return n;
  };
  const int before = requests();
  door("Door").TriggerTransition();
  // No frame is stepped between the trigger and this check, so the request must come from within
  // TriggerTransition itself and not after the wait.
  EXPECT_EQ(requests(), before + 1);
  EXPECT_TRUE(SceneTransition::burstParticles->isPlaying());
  rt.StepFor(1.6f);
  EXPECT_EQ(rt.engine().ActiveSceneName(), "Liora");
}

struct FitCase {
  std::string name;
  Vector2 spriteSize;
  Vector3 startScale;
  // When set, both axes take the larger of the two factors, so the sprite covers the view without
  // being distorted.
  bool keepAspectRatio;
  Vector3 expected;
};

// The view is 8 high and 8 * 1080 / 1920 = 4.5 wide. The expected factors equal 15 * view /
// (sprite size * starting scale): for a 9 x 20 sprite at scale 1, x is 15 * 4.5 / 9 = 7.5 and y is
// 15 * 8 / 20 = 6. With the aspect kept, 9 x 10 gives 7.5 and 12, so both become 12. z stays as it
// was.
TEST(FullscreenSprite, ScalesFromTheViewAndTheScreenAspect) {
  // 1080 x 1920 screen, orthographic size 4.
  const FitCase cases[] = {
      {"independent axes", {9, 20}, {1, 1, 1}, false, {7.5f, 6, 1}},
      {"aspect kept, x larger", {9, 20}, {1, 1, 1}, true, {7.5f, 7.5f, 1}},
      {"aspect kept, y larger", {9, 10}, {1, 1, 1}, true, {12, 12, 1}},
      // Already 15 times larger: the result covers the 4.5 x 8 view exactly.
      {"starting scale 15", {9, 20}, {15, 15, 1}, false, {0.5f, 0.4f, 1}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRuntime rt(ShellTestOptions());
    ASSERT_TRUE(rt.LoadScene(R"({ "objects": [ { "name": "Camera", "position": [0, 0, -10],
        "components": [ { "type": "Camera", "orthographicSize": 4 } ] } ] })"));
    GameObject* background = rt.engine().CreateObject("Background");
    background->SetLocalScale(c.startScale);
    auto* renderer = background->AddComponent<SpriteRenderer>();
    renderer->sprite =
        Sprite(std::make_shared<SpriteData>(SpriteData{"art/test/background.svg", c.spriteSize}));
    // Set before the first step, because the fit happens when the component starts and is not
    // repeated.
    background->AddComponent<FullscreenSprite>()->KeepAspectRatio = c.keepAspectRatio;
    rt.Step();
    const Vector3 scale = background->localScale();
    EXPECT_FLOAT_EQ(scale.x, c.expected.x);
    EXPECT_FLOAT_EQ(scale.y, c.expected.y);
    EXPECT_FLOAT_EQ(scale.z, c.expected.z);
    // Turns the screen to landscape, which would give other factors if the sprite were fitted
    // again.
    rt.engine().SetScreen({1920, 1080, {0, 0, 1920, 1080}});
    rt.Step();
    EXPECT_EQ(background->localScale(), scale) << "fitted once, at start";
  }
}

// The order of the two steps matters when both names are the same: A is shown first and then
// hidden, so it ends inactive, and B, which no step touches, stays active as it began.
TEST(ActivateBtn, TapShowsOneObjectThenHidesTheOther) {
  struct Case {
    std::string name;
    const char* activate;
    const char* deactivate;
    bool aActive, bActive;
  };
  for (const Case& c : {Case{"two objects", "A", "B", true, false},
                        Case{"the same object twice", "A", "A", false, true}}) {
    SCOPED_TRACE(c.name);
    HeadlessRuntime rt(ShellTestOptions());
    // The two object names are spliced into the scene text, so each row wires the component
    // through the loader just as a scene file would.
    ASSERT_TRUE(rt.LoadScene(std::string(R"({ "objects": [
      { "name": "Camera", "position": [0, 0, -10], "components": [ { "type": "Camera" } ] },
      { "name": "A", "active": false }, { "name": "B" },
      { "name": "Switch", "components": [ { "type": "BoxCollider", "size": [2, 2, 0.1] },
          { "type": "ActivateBtn", "BtActivate": ")") +
                             c.activate + R"(", "BtDeactivate1": ")" + c.deactivate +
                             R"(" } ] } ] })"));
    rt.Step();
    for (int tap = 0; tap < 2; ++tap) {  // a repeated tap repeats the same two settings
      // The tap needs the scene's camera and the box collider on "Switch" to have something to
      // hit.
      rt.TapObject(*rt.engine().Find("Switch"));
      rt.Step();
      EXPECT_EQ(rt.engine().Find("A")->activeSelf(), c.aActive);
      EXPECT_EQ(rt.engine().Find("B")->activeSelf(), c.bActive);
    }
  }
}

}  // namespace
