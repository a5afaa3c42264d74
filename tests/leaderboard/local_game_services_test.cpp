// The local game-services stand-in: sign-in, best scores in a file, the leaderboard screen.

#include <gtest/gtest.h>

#include <string>

#include "services/gameservices/LocalGameServices.h"
#include "tests/support/Files.h"
#include "tests/support/Headless.h"

namespace {

// Checks the local game services on a headless runtime: sign-in results that arrive a frame late,
// best scores kept in a text file, and the board's screen. Most tests follow one order: activate,
// authenticate, step a frame, report a score, step again, then look at the callback's result, the
// file or the screen. The file at ScoresPath is the state they share with the services, so a test
// can plant text there before signing in and read back what a report left.
class LocalGameServicesTest : public ::testing::Test {
 protected:
  LocalGameServicesTest() : services(runtime.engine()) {}
  void SignIn() {
    services.Activate();
    services.Authenticate(nullptr);
    // The result of Authenticate arrives on a later frame; without this step the check below would
    // still find nobody signed in.
    runtime.Step();
    ASSERT_TRUE(services.IsAuthenticated());
  }
  std::string FileText() { return ReadFile(services.ScoresPath()); }
  // The leading :: picks the helper outside the class; a plain WriteFile would find this
  // one-argument member and not compile.
  void WriteFile(const std::string& text) { ::WriteFile(services.ScoresPath(), text); }

  // Declared before the services, which are built on its engine: members are built in this order
  // and destroyed in reverse, so the engine outlives them.
  HeadlessRuntime runtime;
  LocalGameServices services;
};

TEST_F(LocalGameServicesTest, ResultsArriveOnALaterFrameNotInsideTheCall) {
  services.Activate();
  int calls = 0;
  bool result = false;
  services.Authenticate([&](bool ok) {
    ++calls;
    result = ok;
  });
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(services.IsAuthenticated());
  runtime.StepFor(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(result);
}

TEST_F(LocalGameServicesTest, SignInFailsBeforeActivationOrWhenToldTo) {
  for (bool activate : {false, true}) {
    // In the first pass the flag is off and the missing activation makes the sign-in fail; in the
    // second the services are active and the flag does. The result starts as true, so a callback
    // that never ran would fail the test as well.
    services.failSignIn = activate;  // the activated case fails on purpose
    if (activate) services.Activate();
    bool result = true;
    services.Authenticate([&](bool ok) { result = ok; });
    runtime.Step();
    EXPECT_FALSE(result);
    EXPECT_FALSE(services.IsAuthenticated());
  }
}

TEST_F(LocalGameServicesTest, KeepsTheBestScoreOfEachBoardInAFile) {
  SignIn();
  int successes = 0;
  // Adding a bool counts each true as 1. All three reports succeed, the 3 after the 5 too: a lower
  // score is no failure, it just leaves the 5 in the file.
  auto count = [&](bool ok) { successes += ok; };
  services.ReportScore(5, "a", count);
  services.ReportScore(3, "a", count);
  services.ReportScore(8, "b", count);
  runtime.Step();
  EXPECT_EQ(successes, 3);
  EXPECT_EQ(FileText(), "a\t5\nb\t8\n");
}

TEST_F(LocalGameServicesTest, ReportsFailWhenSignedOutOrForABadBoardId) {
  services.Activate();
  bool signedOutResult = true;
  // Reported while signed out, so it fails for good: the sign-in that follows does not revive it,
  // and no score file appears.
  services.ReportScore(5, "a", [&](bool ok) { signedOutResult = ok; });
  SignIn();
  bool badIdResult = true;
  // A tab separates id and score in the file, so a line for this id could not be read back.
  services.ReportScore(5, "a\tb", [&](bool ok) { badIdResult = ok; });
  runtime.Step();
  EXPECT_FALSE(signedOutResult);
  EXPECT_FALSE(badIdResult);
  EXPECT_FALSE(std::filesystem::exists(services.ScoresPath()));
}

TEST_F(LocalGameServicesTest, ACorruptFileIsKeptAsideAndANewOneStarted) {
  const std::string corrupt = "a\tnot a number\n";
  WriteFile(corrupt);
  SignIn();
  bool result = false;
  services.ReportScore(4, "a", [&](bool ok) { result = ok; });
  runtime.Step();
  EXPECT_TRUE(result);
  EXPECT_EQ(FileText(), "a\t4\n");
  EXPECT_TRUE(runtime.log().Contains("is corrupt"));
  bool keptAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(runtime.dataDir())) {
    // Passes over the new score file. Another file with exactly the old text counts under whatever
    // name it got.
    if (entry.path() == services.ScoresPath()) continue;
    keptAside |= ReadFile(entry.path()) == corrupt;
  }
  EXPECT_TRUE(keptAside);
}

TEST_F(LocalGameServicesTest, ScreenShowsTheBoardAndClosesByItsButton) {
  ASSERT_TRUE(runtime.LoadScene(R"({"objects": [{"name": "Camera", "position": [0, 0, -10],
    "components": [{"type": "Camera", "orthographicSize": 32}]}]})"));
  SignIn();
  services.ReportScore(12, "board", nullptr);
  services.ShowLeaderboardUI("board");
  ASSERT_TRUE(services.leaderboardShown());
  // The best here, and where the other players are.
  EXPECT_EQ(services.screen().EntriesText(),
            "Your best: 12\n\nOther players appear here when the game is online");
  EXPECT_TRUE(runtime.log().Contains("leaderboard \"board\" shown"));

  runtime.Step();  // the overlay's canvas takes its place over the camera's view
  runtime.TapObject(*services.screen().closeButton());
  EXPECT_FALSE(services.leaderboardShown());

  // Shown again, it survives a scene load.
  services.ShowLeaderboardUI("board");
  // The new scene holds no objects at all, so the screen can't depend on those of the scene in
  // which it was opened.
  ASSERT_TRUE(runtime.LoadScene(R"({"objects": []})", "Menu"));
  runtime.Step();
  EXPECT_TRUE(services.leaderboardShown());
}

}  // namespace

// The board's lines are the language's own, punctuation included: French puts a (no-break)
// space before the colon.
TEST(LocalGameServicesInLanguage, TheScoreLineUsesTheLanguagesOwnPunctuation) {
  const std::pair<const char*, const char*> cases[] = {
      {"en", "Your best: 12\n\nOther players appear here when the game is online"},
      {"fr",
       "Ton record\u00a0: 12\n\nLes autres joueurs apparaissent ici quand le jeu est en ligne"}};
  for (const auto& [language, line] : cases) {
    // Each pass builds its own runtime, because the language is an option given at construction.
    HeadlessOptions options;
    options.languages = {language};
    HeadlessRuntime runtime(options);
    LocalGameServices services(runtime.engine());
    services.Activate();
    services.Authenticate(nullptr);
    runtime.Step();
    services.ReportScore(12, "board", nullptr);
    services.ShowLeaderboardUI("board");
    EXPECT_EQ(services.screen().EntriesText(), line) << language;
  }
}
