/*
 * Writes small scene files into a temporary assets folder, runs a headless engine on them and
 * checks how scenes are loaded, switched, delayed and refused. A load is only a request: the
 * switch happens in a later Step, after that frame's updates, and may wait for a minimum time or
 * for art. Probe components record create, start, update and destroy in the fixture's journal,
 * which shows the order of a switch exactly. Tests clear the journal after the setup scene is up,
 * so the lists hold just the step being checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Probe.h"
#include "tests/support/Headless.h"
#include "engine/SceneLoader.h"

namespace fs = std::filesystem;

namespace {

// A throw-away assets folder with a build list of small scenes.
struct Assets {
  fs::path root;
  explicit Assets(const std::map<std::string, std::string>& scenes) {
    // The process id keeps test programs running side by side apart, and the counter keeps folders
    // within one process apart.
    root = fs::temp_directory_path() /
           ("dressup-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(root / "scenes");
    std::string build = "{\"scenes\": [";
    bool first = true;
    // A map is walked in key order, so the build list is sorted by name whatever order a test
    // writes. With scenes A and B, index 0 is A and index 1 is B, which the background loads rely
    // on.
    for (auto& [name, text] : scenes) {
      std::ofstream(root / "scenes" / (name + ".json")) << text;
      build += std::string(first ? "" : ",") + "{\"name\":\"" + name + "\",\"file\":\"scenes/" +
               name + ".json\"}";
      first = false;
    }
    // The stream is a temporary, closed at the end of this statement, so the list is complete on
    // disk before an engine reads it.
    std::ofstream(root / "build.json") << build << "]}";
  }
  // Tests declare Assets before the runtime, so the runtime is gone by the time the folder is
  // removed.
  ~Assets() { fs::remove_all(root); }
  HeadlessOptions Options() const {
    HeadlessOptions o;
    o.assetsRoot = root.string();
    return o;
  }
  inline static int counter = 0;
};

// The object's name and its Probe's label are the same word, so Find and the journal entries can
// be matched. With keep set, the object is marked persistent and outlives a change of scene.
std::string SceneWith(const std::string& label, bool keep = false) {
  return R"({"objects":[{"name":")" + label + R"(","persistent":)" + (keep ? "true" : "false") +
         R"(,"components":[{"type":"Probe","label":")" + label + R"("}]}]})";
}

}  // namespace

class ScenesTest : public ::testing::Test {
 protected:
  Journal journal;
  void SetUp() override { Probe::journal = &journal; }
  void TearDown() override { Probe::journal = nullptr; }
};

TEST_F(ScenesTest, KeptObjectsSurviveALoadAndOthersEnd) {
  Assets assets({{"A", SceneWith("keeper", true)}, {"B", SceneWith("b")}});
  HeadlessRuntime rt(assets.Options());
  rt.engine().LoadScene("A");
  rt.Step();
  GameObject* extra = rt.engine().CreateObject("Loose");
  // The Ref turns false once its object has ended; the raw pointer could not be asked after the
  // load. The object was made by code, not by the scene file, and still ends with the scene.
  Ref<GameObject> loose(extra);
  rt.engine().LoadScene("B");
  rt.Step();
  EXPECT_EQ(rt.engine().ActiveSceneName(), "B");
  EXPECT_NE(rt.engine().Find("keeper"), nullptr);
  EXPECT_NE(rt.engine().Find("b"), nullptr);
  EXPECT_FALSE(loose);
}

TEST_F(ScenesTest, TheLastLoadRequestOfAFrameWins) {
  Assets assets({{"A", SceneWith("a")}, {"B", SceneWith("b")}, {"C", SceneWith("c")}});
  HeadlessRuntime rt(assets.Options());
  rt.engine().LoadScene("A");
  rt.Step();
  journal.entries.clear();
  rt.engine().LoadScene("B");
  // Replaces the request for B before any step has run, so B's objects are not created even for a
  // moment.
  rt.engine().LoadScene("C");
  rt.Step();
  EXPECT_EQ(rt.engine().ActiveSceneName(), "C");
  EXPECT_EQ(rt.engine().Find("b"), nullptr);
  // The old scene ended, and only C's objects were created (and started, before any drawing).
  EXPECT_EQ(journal.entries,
            (std::vector<std::string>{"a:update", "a:destroy", "c:create", "c:start"}));
}

// What is drawn after a frame must have started, so a scene that arrives at the end of a frame
// starts then; its updates begin with the next frame.
TEST_F(ScenesTest, ASceneStartsInTheFrameItArrivesAndUpdatesFromTheNext) {
  Assets assets({{"A", SceneWith("a")}, {"B", SceneWith("b")}});
  for (const bool inBackground : {false, true}) {
    SCOPED_TRACE(inBackground ? "background load" : "load by name");
    HeadlessRuntime rt(assets.Options());
    rt.engine().LoadScene("A");
    rt.Step();
    journal.entries.clear();
    // Index 1 is B. With no minimum load time and no art to wait for, this load finishes within
    // the next step, just as the load by name does.
    if (inBackground)
      rt.engine().LoadSceneInBackground(1);
    else
      rt.engine().LoadScene("B");
    rt.Step();
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{"a:update", "a:destroy", "b:create", "b:start"}));
    journal.entries.clear();
    rt.Step();
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"b:update"}));
  }
}

TEST_F(ScenesTest, UnknownSceneIsLoggedAndTheCurrentSceneStays) {
  Assets assets({{"A", SceneWith("a")}});
  HeadlessRuntime rt(assets.Options());
  rt.engine().LoadScene("A");
  rt.Step();
  // The empty name is in no build list, so it stands for any unknown scene.
  rt.engine().LoadScene("");
  rt.Step();
  EXPECT_EQ(rt.engine().ActiveSceneName(), "A");
  EXPECT_TRUE(rt.log().Contains("Cannot load scene ''"));
}

// A scene whose objects failed to load, or that lacked what its entry needs, was once switched
// to all the same: a black screen with no way back.
TEST_F(ScenesTest, ASceneThatFailsALoadingCheckOrLacksWhatItNeedsIsNotSwitchedTo) {
  Assets assets({{"A", SceneWith("a", false)},
                 {"Keeper", SceneWith("keeper", true)},
                 {"WrongType", R"({"objects":[{"name":"w","components":[{"type":"Probe",
                                  "counter":"x"}]}]})"},
                 {"OldReference", R"({"objects":[{"name":"r","components":[{"type":"Probe",
                                     "other":"a"}]}]})"},
                 {"Empty", R"({"objects":[]})"},
                 {"Good", R"({"objects":[{"name":"g","components":[{"type":"Probe",
                             "other":"keeper"},{"type":"Camera"}]}]})"}});
  HeadlessOptions options = assets.Options();
  // These entries have no third part; the two added below list the component types the scene must
  // hold. The broken ones here have to be caught by errors in their own files.
  for (const char* name : {"A", "Keeper", "WrongType", "OldReference"})
    options.build.push_back({name, std::string("scenes/") + name + ".json"});
  options.build.push_back({"Empty", "scenes/Empty.json", {"Camera", "Animator"}});
  options.build.push_back({"Good", "scenes/Good.json", {"Camera", "Probe"}});
  HeadlessRuntime rt(options);
  // Keeper is loaded first and its object is persistent, so it is still there under A. It makes up
  // the second root counted below and is the target that Good refers to.
  rt.engine().LoadScene("Keeper");
  rt.Step();
  rt.engine().LoadScene("A");
  rt.Step();
  struct Case {
    const char* scene;
    const char* why;
  } cases[] = {{"WrongType", "1 error in its file (logged above)"},
               // The scene it replaces is no target: it ends before this one starts.
               {"OldReference", "1 error in its file (logged above)"},
               {"Empty", "it has no Camera, no Animator"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    journal.entries.clear();
    rt.engine().LoadScene(c.scene);
    rt.Step();
    // The name, the objects and the running updates all have to stay with A, so a refused scene
    // leaves no half-finished switch behind.
    EXPECT_EQ(rt.engine().ActiveSceneName(), "A");
    EXPECT_TRUE(rt.log().Contains(std::string("Cannot load scene '") + c.scene + "': " + c.why +
                                  "; staying in scene 'A'"))
        << ::testing::PrintToString(rt.log().Texts(LogLevel::Error));
    ASSERT_NE(rt.engine().Find("a"), nullptr);
    // The two roots are keeper and a.
    EXPECT_EQ(rt.engine().Roots().size(), 2u) << "the broken scene's objects are gone";
    // Nothing of the broken scene ran, and the current one goes on.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"keeper:update", "a:update"}));
  }
  rt.engine().LoadScene("Good");
  rt.Step();
  EXPECT_EQ(rt.engine().ActiveSceneName(), "Good");
  EXPECT_EQ(rt.engine().Find("a"), nullptr);
  ASSERT_NE(rt.engine().Find("g"), nullptr);
  // A reference may point outside the scene's own file when its target survives the switch. The
  // reference to a in OldReference fails because that object would not.
  EXPECT_EQ(rt.engine().Find("g")->GetComponent<Probe>()->other.get(), rt.engine().Find("keeper"));
}

TEST_F(ScenesTest, BackgroundLoadReportsDoneAndSwitchesAfterItsLoadTime) {
  Assets assets({{"A", SceneWith("a")}, {"B", SceneWith("b")}});
  HeadlessRuntime rt(assets.Options());
  rt.engine().LoadScene("A");
  rt.Step();
  // Makes the load last long enough to watch: after 0.9 seconds it is still open, and after 1.1
  // seconds in all it is done.
  rt.engine().SetMinimumLoadTime("B", 1.0f);
  auto load = rt.engine().LoadSceneInBackground(1);
  rt.StepFor(0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(rt.engine().ActiveSceneName(), "A");
  rt.StepFor(0.2f);
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(rt.engine().ActiveSceneName(), "B");
}

// A scene comes once the art it announced is ready, so its first frame shows every picture: a
// load and a background load alike wait for it, and go ahead without it after the longest wait.
TEST_F(ScenesTest, ASceneChangeWaitsForItsArtAtMostTheLongestWait) {
  Assets assets({{"A", SceneWith("a")}, {"B", SceneWith("b")}});
  for (const bool inBackground : {false, true}) {
    SCOPED_TRACE(inBackground ? "background load" : "load by name");
    bool artOfBReady = true;
    HeadlessOptions options = assets.Options();
    // Captures the flag by reference, so the test can make the art arrive while the engine runs. A
    // always counts as ready and loads without waiting.
    options.artReady = [&](const std::string& scene) { return scene != "B" || artOfBReady; };
    options.mostSecondsWaitedForArt = 2;
    HeadlessRuntime rt(options);
    rt.engine().LoadScene("A");
    rt.Step();
    artOfBReady = false;
    // Stays null when loading by name, which gives no handle; the checks on isDone are skipped
    // then.
    std::shared_ptr<const SceneLoad> load;
    if (inBackground)
      load = rt.engine().LoadSceneInBackground(1);
    else
      rt.engine().LoadScene("B");
    rt.StepFor(0.5f);
    EXPECT_EQ(rt.engine().ActiveSceneName(), "A") << "B waits for its art";
    if (load) {
      EXPECT_FALSE(load->isDone);
    }
    artOfBReady = true;
    // One step is enough once the art is ready: half a second has passed, well short of the
    // two-second limit.
    rt.Step();
    EXPECT_EQ(rt.engine().ActiveSceneName(), "B");
    if (load) {
      EXPECT_TRUE(load->isDone);
    }
    EXPECT_TRUE(rt.log().Contains("Scene B: waited"));

    // Art that never comes holds the change only so long.
    rt.engine().LoadScene("A");
    rt.Step();
    // The first round left the flag true, so it is lowered again after A is back and before B is
    // asked for.
    artOfBReady = false;
    rt.engine().LoadScene("B");
    // Just under the limit of 2 seconds; the further 0.2 brings the wait to 2.1 and B opens
    // without its art.
    rt.StepFor(1.9f);
    EXPECT_EQ(rt.engine().ActiveSceneName(), "A");
    rt.StepFor(0.2f);
    EXPECT_EQ(rt.engine().ActiveSceneName(), "B");
    EXPECT_TRUE(rt.log().Contains("Scene B: its pictures are not all made after"));
  }
}

// A browser downloads the scenes' art after the menu is up. A scene asked for before its art
// has come waits, the scene before it staying; its art is not remembered as missing, and it is
// prepared and opened once it has come. Once the download is over nothing is waited for: a scene
// whose art never came opens, and its loading says what is missing.
TEST_F(ScenesTest, ASceneWhoseArtIsStillArrivingOpensOnceItHasCome) {
  // A scene with a Probe and one sprite whose file is named after the label. No such file is
  // written at first, so the art of B and C is missing when the scenes are asked for.
  auto withArt = [](const std::string& label) {
    return R"({"objects":[{"name":")" + label + R"(","components":[{"type":"Probe","label":")" +
           label + R"("},{"type":"SpriteRenderer","sprite":"art/)" + label + R"(.svg"}]}]})";
  };
  Assets assets({{"A", SceneWith("a")}, {"B", withArt("b")}, {"C", withArt("c")}});
  HeadlessOptions options = assets.Options();
  // Tells the engine that files may still be on their way, so a missing picture is a reason to
  // wait, not yet an error.
  options.assetsArriving = true;
  std::vector<std::string> prepared;
  // Records which sprites are handed over for preparation and for which scene, so the test can
  // tell when that happens and that it happens once.
  options.prepareArt = [&](const std::string& scene, const SceneArt& art) {
    for (const SpriteData& sprite : art.sprites) prepared.push_back(scene + " " + sprite.path);
  };
  HeadlessRuntime rt(options);
  rt.engine().LoadScene("A");
  rt.Step();
  ASSERT_EQ(rt.engine().ActiveSceneName(), "A");

  rt.engine().PrepareScene("B");  // the menu's front card, before its art has come
  auto load = rt.engine().LoadSceneInBackground(1);
  rt.StepFor(0.5f);
  EXPECT_EQ(rt.engine().ActiveSceneName(), "A");
  EXPECT_FALSE(load->isDone);
  EXPECT_TRUE(rt.engine().waitingForAssets());
  // Nothing was handed over for preparation, though B was announced and asked for: its picture is
  // not there yet.
  EXPECT_TRUE(prepared.empty());
  // Logged once for the whole wait, not once a frame.
  EXPECT_EQ(rt.log().Count("Scene switch waits for its art to arrive"), 1);

  fs::create_directories(assets.root / "art");
  std::ofstream(assets.root / "art" / "b.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"/>)";
  // Prepares B's art during this call, before any step; the switch itself still needs the step
  // that follows.
  rt.engine().AssetsArrived();
  EXPECT_EQ(prepared, (std::vector<std::string>{"B art/b.svg"}));
  rt.Step();
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(rt.engine().ActiveSceneName(), "B");
  EXPECT_FALSE(rt.engine().waitingForAssets());
  // The file was absent when B was first looked at. Had that been remembered, B would open with
  // this message.
  EXPECT_FALSE(rt.log().Contains("Missing sprite"));

  // The art of C is never written. After AssetsArrived the engine no longer waits, so one step
  // opens the scene and the gap is logged.
  rt.engine().LoadScene("C");
  rt.Step();
  EXPECT_EQ(rt.engine().ActiveSceneName(), "C");
  EXPECT_TRUE(rt.log().Contains("Missing sprite 'art/c.svg'"));
}

TEST_F(ScenesTest, AScenesSoundsAreAnnouncedWhenItsLoadIsAskedForBeforeItArrives) {
  // Two clips in two objects; they are expected in the order in which the file lists them.
  const std::string withSounds =
      R"({"objects":[{"name":"Music","components":[{"type":"AudioSource",)"
      R"("clip":"sounds/music.wav"}]},{"name":"Click","components":[{"type":"AudioSource",)"
      R"("clip":"sounds/click.wav"},{"type":"Probe","label":"b"}]}]})";
  Assets assets({{"A", SceneWith("a")}, {"B", withSounds}});
  HeadlessRuntime rt(assets.Options());
  rt.engine().LoadScene("A");
  rt.Step();
  EXPECT_TRUE(rt.audio().prepared.empty());
  rt.engine().SetMinimumLoadTime("B", 1.0f);
  rt.engine().LoadSceneInBackground(1);
  // Checked before any step: the sounds are announced by the call itself, which gives them the
  // whole load time to get ready.
  EXPECT_EQ(rt.audio().prepared,
            (std::vector<std::string>{"sounds/music.wav", "sounds/click.wav"}));
  rt.StepFor(1.1f);
  EXPECT_EQ(rt.engine().ActiveSceneName(), "B");
  EXPECT_EQ(rt.audio().prepared.size(), 2u) << "announced once";
}

// A scene's background is what fills the screen in its first frame: worth making ahead at the
// size it is shown there. Art on hidden objects (the battle's backdrop) or without a covering
// anchor is not.
TEST_F(ScenesTest, TheArtThatCoversTheScreenAtFirstIsToldWithTheSizeItIsShownAt) {
  // Only Background and Sky qualify. Doll has an anchor that does not cover, Battle is inactive
  // itself, and Inside is active but sits under an inactive parent.
  const std::string scene = R"({"objects":[{"name":"Canvas","children":[
      {"name":"Background","size":[1080,1920],"components":[
        {"type":"Image","sprite":"art/bg.svg"},{"type":"Anchor","cover":true}]},
      {"name":"Doll","components":[
        {"type":"SpriteRenderer","sprite":"art/doll.svg"},{"type":"Anchor"}]},
      {"name":"Sky","components":[
        {"type":"SpriteRenderer","sprite":"art/sky.svg"},{"type":"Anchor","cover":true}]},
      {"name":"Battle","active":false,"components":[
        {"type":"Image","sprite":"art/vs.svg"},{"type":"Anchor","cover":true}]},
      {"name":"Hidden","active":false,"children":[{"name":"Inside","size":[100,100],
        "components":[{"type":"Image","sprite":"art/vs.svg"},{"type":"Anchor","cover":true}]}]}
    ]}]})";
  Assets assets({{"A", SceneWith("a")}, {"B", scene}});
  // The second text becomes the width and height of the viewBox and so the sprite's own size,
  // which counts for Sky, since that object gives no size.
  for (auto [name, size] : {std::pair{"bg", "1080 1920"},
                            {"doll", "300 800"},
                            {"sky", "540 960"},
                            {"vs", "1080 1920"}}) {
    fs::create_directories(assets.root / "art");
    std::ofstream(assets.root / "art" / (std::string(name) + ".svg"))
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 )" << size << R"("/>)";
  }
  HeadlessOptions options = assets.Options();
  // 2400 / 1920 = 1.25, so the 1080 wide background becomes 1350 wide and the 540 x 960 sky
  // becomes 675 x 1200.
  options.screen = {1080, 2400, {0, 0, 1080, 2400}};  // taller: covering art grows by 1.25
  std::vector<SceneArt> told;
  options.prepareArt = [&](const std::string& name, const SceneArt& art) {
    if (name == "B") told.push_back(art);
  };
  HeadlessRuntime rt(options);
  rt.engine().PrepareScene("B");
  ASSERT_EQ(told.size(), 1u);
  // All four pictures are listed, hidden ones too, and art/vs.svg once although two objects use
  // it.
  EXPECT_EQ(told[0].sprites.size(), 4u);
  ASSERT_EQ(told[0].covering.size(), 2u);
  EXPECT_EQ(told[0].covering[0].path, "art/bg.svg");
  EXPECT_FLOAT_EQ(told[0].covering[0].pixels.x, 1350);  // the object's size
  EXPECT_FLOAT_EQ(told[0].covering[0].pixels.y, 2400);
  EXPECT_EQ(told[0].covering[1].path, "art/sky.svg");
  EXPECT_FLOAT_EQ(told[0].covering[1].pixels.x, 675);  // the sprite's own size
  EXPECT_FLOAT_EQ(told[0].covering[1].pixels.y, 1200);

  // Text that does not parse, or whose objects are not a list, gives an empty result and no
  // failure.
  EXPECT_TRUE(scene_loader::FindCoveringArt("{not json").empty());
  EXPECT_TRUE(scene_loader::FindCoveringArt(R"({"objects":{}})").empty());
}

TEST_F(ScenesTest, FieldsReferencesAndBindingsComeFromSceneData) {
  HeadlessRuntime rt;
  // Fields name their targets by path. For peer, which holds a component, the path leads to the
  // object and the component of the field's type is taken from it. Owner lists itself in group, so
  // a scene object can refer to itself.
  ASSERT_TRUE(rt.LoadScene(R"({"objects":[
    {"name":"Target","components":[{"type":"Probe","label":"t","counter":2}]},
    {"name":"Owner","position":[1,2,3],"components":[
      {"type":"Probe","label":"o","other":"Target","peer":"Target","group":["Target","Owner"]}]},
    {"name":"Btn","size":[100,100],"components":[{"type":"Button","onClick":[
      {"target":"Target","method":"Add","arg":5},{"target":"Target","method":"Say","arg":"hi"}]}]}
  ]})"));
  Engine& e = rt.engine();
  auto* owner = e.Find("Owner")->GetComponent<Probe>();
  auto* target = e.Find("Target")->GetComponent<Probe>();
  EXPECT_EQ(owner->other.get(), e.Find("Target"));
  EXPECT_EQ(owner->peer.get(), target);
  ASSERT_EQ(owner->group.size(), 2u);
  EXPECT_EQ(owner->group[1].get(), e.Find("Owner"));
  EXPECT_EQ(e.Find("Owner")->localPosition(), (Vector3{1, 2, 3}));
  // Runs the bindings in the order they are listed: Add brings the counter from 2 to 2 + 5 = 7,
  // then Say writes the last journal entry.
  e.Find("Btn")->GetComponent<Button>()->Click();
  EXPECT_EQ(target->counter, 7);
  EXPECT_EQ(journal.entries.back(), "t:say:hi");
}

TEST_F(ScenesTest, MalformedSceneDataIsLoggedWithFileObjectAndFieldAndNeverCrashes) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Each row is a scene text and a part of the message it must log. The rows cover the file as a
  // whole, unknown types and fields, wrong values, references that lead nowhere and bindings that
  // do not fit.
  const Case cases[] = {
      {R"({"objects": [ {"name": "A"} )", "not valid JSON"},
      {R"({"things": []})", "expected {\"objects\""},
      {R"({"objects":[{"name":"A","components":[{"type":"NoSuchType"}]}]})",
       "unknown component type 'NoSuchType'"},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","nope":1}]}]})",
       "object 'A', field Probe.nope: no such field"},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","counter":"x"}]}]})",
       "Probe.counter: expected an integer"},
      // Whole numbers beyond what an integer field can take.
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","counter":5.5e56}]}]})",
       "Probe.counter: expected an integer"},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","counter":-1e19}]}]})",
       "Probe.counter: expected an integer"},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","counter":18446744073709551615}]}]})",
       "Probe.counter: expected an integer"},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","other":"Missing/Path"}]}]})",
       "no object at path 'Missing/Path'"},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","peer":"A/B"}]}]})",
       "no object at path 'A/B'"},
      {R"({"objects":[{"name":"B"},{"name":"A","components":[{"type":"Probe","peer":"B"}]}]})",
       "has no component of the field's type"},
      {R"({"objects":[{"name":"A","components":[{"type":"Button","onClick":[{"method":"Nope"}]}]}]})",
       "has no operation 'Nope'"},
      {R"({"objects":[{"name":"T","components":[{"type":"Probe"}]},{"name":"A","components":[{"type":"Button","onClick":[{"target":"T","method":"Add"}]}]}]})",
       "takes a different argument"},
      {R"({"objects":[{"name":"A","position":"up"}]})", "field position: expected [x, y, z]"},
  };
  for (const Case& c : cases) {
    HeadlessRuntime rt;
    // The second argument is the name under which the log reports the scene, checked below as
    // "Scene file Broken".
    EXPECT_FALSE(rt.LoadScene(c.json, "Broken")) << c.json;
    EXPECT_TRUE(rt.log().Contains(c.expected)) << c.json << "\n  wanted: " << c.expected;
    EXPECT_TRUE(rt.log().Contains("Scene file Broken")) << c.json;
    // Goes on for a few frames after the failure, since leftovers of a half-read scene might only
    // do harm once updates run.
    rt.StepFor(0.1f);
  }
}

TEST_F(ScenesTest, TemplatesLoadByNameOnceAndStayOutOfTheScene) {
  Assets assets({{"A", SceneWith("a")}});
  fs::create_directories(assets.root / "templates");
  std::ofstream(assets.root / "templates" / "Burst.json")
      << R"({"object":{"name":"Burst","components":[{"type":"Probe","label":"burst"},{"type":"ParticleSystem"}]}})";
  HeadlessRuntime rt(assets.Options());
  GameObject* t = rt.engine().LoadTemplate("Burst");
  ASSERT_NE(t, nullptr);
  // The same pointer comes back, so every caller shares one template and a change to it would show
  // in later copies.
  EXPECT_EQ(rt.engine().LoadTemplate("Burst"), t);
  // The template is kept outside the scene's tree. If Find could see it, it could be taken for the
  // copy made below.
  EXPECT_EQ(rt.engine().Find("Burst"), nullptr);
  rt.Step();
  EXPECT_TRUE(journal.entries.empty());  // a template's components never run
  GameObject* copy = rt.engine().Instantiate(*t, Vector3{0, 0, 46}, Quaternion{});
  EXPECT_EQ(rt.engine().Find("Burst"), copy);
  // Create runs inside Instantiate, before the next step, and only for the copy.
  EXPECT_EQ(journal.entries, std::vector<std::string>{"burst:create"});
  // An unknown name gives null and a log line, so callers have to check the result before copying
  // it.
  EXPECT_EQ(rt.engine().LoadTemplate("Missing"), nullptr);
  EXPECT_TRUE(rt.log().Contains("Template 'Missing' not found"));
}
