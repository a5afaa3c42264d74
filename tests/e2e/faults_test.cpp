// The real executable meeting bad surroundings: files that are not files, scenes that cannot
// load, and its own shutdown.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "GameRun.h"
#include "Png.h"

namespace fs = std::filesystem;

namespace {
// A copy of the game's assets made of links, in which single files can be replaced.
class AssetsCopy {
 public:
  AssetsCopy()
      : root_(fs::temp_directory_path() /
              ("dressup-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
    fs::remove_all(root_);
    Link(E2E_GAME_ASSETS, root_);
  }
  ~AssetsCopy() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string path() const { return root_.string(); }
  void Replace(const std::string& file, const std::string& text) {
    fs::remove(root_ / file);
    std::ofstream(root_ / file) << text;
  }
  void Remove(const std::string& file) { fs::remove(root_ / file); }

 private:
  static void Link(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
      if (entry.is_directory())
        Link(entry.path(), to / entry.path().filename());
      else
        fs::create_symlink(entry.path(), to / entry.path().filename());
    }
  }
  static inline int counter_ = 0;
  fs::path root_;
};

const char* kToTheMenuAndLiora =
    "2 tap @ConsentDialog/Panel/Accept\n"
    "7 screenshot menu\n7.5 tap 540 960\n10 screenshot after\n10.5 quit\n";

// Share of pixels that are not black: a scene drawn, not a blank screen.
double LitShare(const Picture& p) {
  if (p.pixels.empty()) return 0;
  size_t lit = 0;
  for (const Rgba& px : p.pixels) lit += px.Distance(Rgba{0, 0, 0, 255}) > 30;
  return static_cast<double>(lit) / static_cast<double>(p.pixels.size());
}
}  // namespace

TEST(Faults, AFifoNamedSettingsJsonIsKeptAsideInsteadOfBlockingStartUp) {
  GameSandbox box;
  const fs::path settings = box.dataDir() / "settings.json";
  ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
  GameRun run = box.Run("splash", "0.2 quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.log;  // 124: timed out, blocked on the FIFO
  EXPECT_TRUE(run.Logged("not a regular file")) << run.log;
  EXPECT_TRUE(fs::is_regular_file(settings));
  int fifosKept = 0;
  for (const auto& entry : fs::directory_iterator(box.dataDir()))
    fifosKept +=
        entry.is_fifo() && entry.path().filename().string().find("unreadable") != std::string::npos;
  EXPECT_EQ(fifosKept, 1);
}

TEST(Faults, AFifoAsAScriptOrSceneFileIsRefusedAtOnce) {
  GameSandbox box;
  const fs::path fifo = box.dataDir() / "script.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  GameRun script = box.Run("splash", "", {"--script", fifo.string()});
  EXPECT_EQ(script.exitCode, 2) << script.log;
  EXPECT_TRUE(script.Logged("not a regular file")) << script.log;

  AssetsCopy assets;
  assets.Remove("scenes/Splash.json");
  ASSERT_EQ(::mkfifo((fs::path(assets.path()) / "scenes/Splash.json").c_str(), 0600), 0);
  GameRun scene = box.Run(assets.path(), "5 quit\n");
  EXPECT_EQ(scene.exitCode, 1) << scene.log;
  EXPECT_TRUE(scene.Logged("not a regular file")) << scene.log;
}

TEST(Faults, WithoutItsFirstSceneOrTheMenuTheGameEndsWithAClearMessage) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;  // nullptr: the file is missing
    const char* scene;
  } cases[] = {
      {"missing first scene", "scenes/Splash.json", nullptr, "Splash"},
      {"first scene not JSON", "scenes/Splash.json", "{\"objects\": [", "Splash"},
      {"missing menu", "scenes/Menu.json", nullptr, "Menu"},
      {"menu not a scene", "scenes/Menu.json", "[1, 2, 3]", "Menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssetsCopy assets;
    if (c.text)
      assets.Replace(c.file, c.text);
    else
      assets.Remove(c.file);
    GameSandbox box;
    GameRun run = box.Run(assets.path(), "30 quit\n", {"--draw-screenshots-only"});
    EXPECT_EQ(run.exitCode, 1) << run.log;
    EXPECT_TRUE(run.Logged(std::string("Cannot load scene '") + c.scene + "'")) << run.log;
    EXPECT_TRUE(run.Logged(std::string("Cannot go on without scene '") + c.scene + "'")) << run.log;
    EXPECT_FALSE(run.Logged("Quit by script")) << run.log;
  }
}

TEST(Faults, ABrokenDressUpSceneLeavesThePlayerInTheMenu) {
  // Valid JSON whose objects fail once gave a black scene with no way back, or a scene with
  // fields left at their defaults.
  const char* wrongTypes =
      R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera", "orthographicSize": "big"}]},
                      {"name": "Battle", "components": [{"type": "FindCompetitor",
                                                         "animationName": 7}]},
                      {"name": "Wardrobe", "components": [{"type": "Liora"}]}]})";
  for (const char* text : {static_cast<const char*>(nullptr),
                           "{\"objects\": [ {\"name\": ", "{\"objects\": []}", wrongTypes}) {
    SCOPED_TRACE(text ? text : "missing file");
    AssetsCopy assets;
    if (text)
      assets.Replace("scenes/Liora.json", text);
    else
      assets.Remove("scenes/Liora.json");
    GameSandbox box;
    GameRun run = box.Run(assets.path(), kToTheMenuAndLiora, {"--draw-screenshots-only"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Logged("Cannot load scene 'Liora'")) << run.log;
    EXPECT_TRUE(run.Logged("staying in scene 'Menu'")) << run.log;
    EXPECT_FALSE(run.Logged("Scene: Liora")) << run.log;
    auto after = ReadPng((box.shots() / "after.png").string());
    ASSERT_TRUE(after);
    EXPECT_GT(LitShare(*after), 0.5);  // the menu, not a black screen
  }
}

TEST(Exit, SdlObjectsAreReleasedBeforeWhatMadeThem) {
  GameSandbox box;
  // The sanitizer runtime otherwise insists on being loaded first.
  box.SetEnvironment("LD_PRELOAD", TEARDOWN_PROBE);
  box.SetEnvironment("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
  GameRun run = box.Run("", kToTheMenuAndLiora, {"--draw-screenshots-only"});
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_TRUE(run.Logged("Frames:")) << run.log;
  EXPECT_FALSE(run.Logged("teardown-probe:")) << run.log;
}

TEST(Exit, TwentyRunsToTheEndNeverCrash) {
  GameSandbox box;
  for (int i = 0; i < 20; ++i) {
    GameRun run = box.Run("", "1 tap @ConsentDialog/Panel/Accept\n1.5 quit\n",
                          {"--draw-screenshots-only", "--seed", std::to_string(100 + i)});
    ASSERT_EQ(run.exitCode, 0) << "run " << i << ":\n" << run.log;
    ASSERT_TRUE(run.Logged("Frames:")) << run.log;
  }
}

TEST(Video, WithoutAGpuTheSoftwareRendererIsTheDefault) {
  GameSandbox box;
  // Mesa's modules report leaks of their own under the sanitizer.
  box.SetEnvironment("ASAN_OPTIONS", "detect_leaks=0");
  GameRun offscreen = box.Run("splash", "0.1 quit\n", {"--video", "offscreen"});
  ASSERT_EQ(offscreen.exitCode, 0) << offscreen.log;
  EXPECT_TRUE(offscreen.Logged("Video: offscreen, renderer software")) << offscreen.log;
  GameRun dummy = box.Run("splash", "0.1 quit\n");
  EXPECT_TRUE(dummy.Logged("renderer software")) << dummy.log;
  EXPECT_EQ(box.Run("splash", "0.1 quit\n", {"--renderer", "vulkan"}).exitCode, 2);
  // Asked for, GL is used where the offscreen driver has it.
  GameRun gl = box.Run("splash", "0.1 quit\n", {"--video", "offscreen", "--renderer", "gl"});
  ASSERT_EQ(gl.exitCode, 0) << gl.log;
  if (!gl.Logged("renderer opengl")) GTEST_SKIP() << "no GL through EGL here:\n" << gl.log;
}

TEST(Faults, ConfigurationOfTheWrongKindIsNamedAndAnUnsafeAppIdStopsTheGame) {
  AssetsCopy assets;
  assets.Replace("config.json", R"({"app": {"id": 42, "title": "Style Stars"},
      "ads": {"interstitialMinSeconds": 1e300, "fake": {"loadSeconds": "soon", "density": 1e9}}})");
  GameSandbox box;
  GameRun run = box.Run(assets.path(), "3 quit\n", {"--draw-screenshots-only"});
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_TRUE(run.Logged("app.id is 42, not a string; using the default \"dressup\"")) << run.log;
  EXPECT_TRUE(run.Logged("ads.fake.loadSeconds is \"soon\", not a number")) << run.log;
  EXPECT_TRUE(run.Logged("ads.fake.density is 1000000000.0, not a number from")) << run.log;
  EXPECT_TRUE(run.Logged("ads.interstitialMinSeconds is 1e+300, not a number from 0 to 3600"))
      << run.log;

  for (const char* id : {"../../../escaped", "com.example/../../x", ""}) {
    SCOPED_TRACE(id);
    assets.Replace("config.json", std::string(R"({"app": {"id": ")") + id + "\"}}");
    GameRun unsafe = box.Run(assets.path(), "1 quit\n");
    EXPECT_EQ(unsafe.exitCode, 1) << unsafe.log;
    EXPECT_TRUE(unsafe.Logged("is not a reverse-domain identifier")) << unsafe.log;
    EXPECT_FALSE(unsafe.Logged("Data folder:")) << unsafe.log;
  }
}

TEST(Faults, TheDataFolderFollowsTheXdgRulesWhateverTheEnvironmentHolds) {
  GameSandbox box;
  box.LeaveTheDataFolderToTheGame();
  const fs::path home = box.dataDir() / "home";
  fs::create_directories(home);
  const std::string accountHome = ::getpwuid(::getuid())->pw_dir;
  // Relative values are taken as they would be by mistake: from the test's current folder.
  const std::string relative = fs::relative(box.dataDir() / "relative", fs::current_path());
  struct Case {
    const char* what;
    std::optional<std::string> xdg, home;  // nullopt: unset
    std::string dataHome;                  // where the data belongs
  } cases[] = {
      {"empty XDG_DATA_HOME", "", home.string(), home / ".local/share"},
      {"relative XDG_DATA_HOME", relative, home.string(), home / ".local/share"},
      {"XDG_DATA_HOME with a tilde", "~/" + relative, home.string(), home / ".local/share"},
      {"absolute XDG_DATA_HOME", (box.dataDir() / "xdg").string(), "", box.dataDir() / "xdg"},
      {"empty HOME", std::nullopt, "", accountHome + "/.local/share"},
      {"no HOME", std::nullopt, std::nullopt, accountHome + "/.local/share"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An id of this run's own, so that a folder made anywhere can be found and removed.
    const std::string id =
        "com.example.e2e.data" + std::to_string(::getpid()) + "n" + std::to_string(n++);
    const fs::path expected = fs::path(c.dataHome) / id;
    box.ClearEnvironment();
    for (auto [name, value] : {std::pair{"XDG_DATA_HOME", c.xdg}, std::pair{"HOME", c.home}}) {
      if (value)
        box.SetEnvironment(name, *value);
      else
        box.UnsetEnvironment(name);
    }
    GameRun run = box.Run("splash", "0.1 quit\n", {"--set", "app.id=" + id});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Logged("Data folder: " + expected.string())) << run.log;
    EXPECT_TRUE(fs::is_directory(expected)) << run.log;
    // Where the data went before: the root, or the current folder.
    for (const fs::path& wrong :
         {fs::path("/") / id, fs::path("/.local/share") / id, fs::current_path() / "settings.json"})
      if (fs::exists(wrong)) {
        ADD_FAILURE() << "data written to " << wrong;
        fs::remove_all(wrong);
      }
    if (expected.string().starts_with(accountHome + "/.local")) fs::remove_all(expected);
  }
  EXPECT_FALSE(fs::exists(box.dataDir() / "relative"));
  std::error_code ignored;
  fs::remove(fs::current_path() / "~", ignored);  // made on the way to "~/.."
}

// A FIFO among the cached art once blocked a worker, and the start waiting for it, for good; a
// temporary file a full disk left in the cache's folder stayed there, as the start cleaned only
// the top of the data folder.
TEST(Faults, AnArtCacheLeftInABadStateNeitherBlocksTheStartNorLingers) {
  GameSandbox box;
  ASSERT_EQ(box.Run("doll", "0.5 quit\n").exitCode, 0);
  const fs::path cache = box.dataDir() / "cache" / "art";
  int fifos = 0;
  for (const auto& entry : fs::directory_iterator(cache)) {
    const fs::path file = entry.path();
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    ++fifos;
  }
  ASSERT_GT(fifos, 1);                 // the art and sizes.txt
  const std::string dead = "4194305";  // past the kernel's largest pid
  for (const char* leftover : {"sizes.txt.tmp", "0123456789abcdef_10x10.art.tmp3"})
    std::ofstream(cache / leftover) << "x";
  std::ofstream(cache / ("sizes.txt.tmp-" + dead)) << "x";
  GameRun run = box.Run("doll", "0.5 quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.log;  // 124: hung on a FIFO
  EXPECT_TRUE(run.Logged("Art cache entry was unreadable and is made again")) << run.log;
  EXPECT_EQ(run.Count("Removed a temporary file of an interrupted save"), 3) << run.log;
  for (const auto& entry : fs::directory_iterator(cache)) {
    EXPECT_TRUE(entry.is_regular_file()) << entry.path();
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  }
}
