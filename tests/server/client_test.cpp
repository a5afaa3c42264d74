// The game's online client (libcurl) against the real service: registration, and a report whose
// request dies with the service, retried by the client and counted once.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "ApiClient.h"
#include "Scripts/LeaderboardManager.h"
#include "ServiceStack.h"
#include "tests/support/Headless.h"
#include "services/gameservices/CurlTransport.h"
#include "services/gameservices/OnlineGameServices.h"

namespace {

constexpr const char* kBoard = "fault_test";

class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stack.Start()) << "see the logs in " << stack.folder();
    services = std::make_unique<OnlineGameServices>(runtime.engine(), stack.url(),
                                                    std::make_unique<CurlTransport>());
    services->Activate();
  }
  // Steps frames, each after a short real pause for the network, until `done` holds; at most
  // `frames` frames (400: about 4 s of real and 7 s of game time).
  bool StepUntil(const std::function<bool()>& done, int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      runtime.Step();
    }
    return done();
  }

  ServiceStack stack{LEADERBOARD_TEST_CONFIG};
  HeadlessRuntime runtime;
  std::unique_ptr<OnlineGameServices> services;
};

TEST_F(ClientTest, AReportWhoseRequestDiesWithTheServiceIsRetriedAndCountedOnce) {
  services->Authenticate(nullptr);
  ASSERT_TRUE(StepUntil([&] { return services->IsAuthenticated(); })) << stack.folder();

  // The service takes the connection but never answers, and is then killed and restarted.
  stack.PauseService();
  bool result = true;
  services->ReportScore(3, kBoard, [&](bool ok) { result = ok; });
  runtime.Step();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  stack.KillService(SIGKILL);
  ASSERT_TRUE(StepUntil([&] { return services->retryDelay() > 0; }));
  EXPECT_FALSE(result);
  EXPECT_EQ(services->pending().at(kBoard), 3);
  ASSERT_TRUE(stack.StartService());
  ASSERT_TRUE(StepUntil([&] { return services->pending().empty(); }));
  EXPECT_TRUE(runtime.log().Contains("score 3 taken by \"fault_test\", rank 1"));

  // The same total reported again changes nothing on the board.
  services->ReportScore(3, kBoard, nullptr);
  ASSERT_TRUE(StepUntil([&] { return services->pending().empty(); }));
  ApiClient api(stack.url());
  Answer top = api.Get(std::string("/v1/boards/") + kBoard + "/top");
  ASSERT_EQ(top.status, 200);
  ASSERT_EQ(top.body["entries"].size(), 1u);
  EXPECT_EQ(top.body["entries"][0]["score"], 3);
  EXPECT_EQ(top.body["players"], 1);
}

// The board on the service as a player of this game sees it.
long long ScoreOnBoard(const std::string& url, const std::string& board, const std::string& id) {
  ApiClient api(url);
  const Answer standing = api.Get("/v1/boards/" + board + "/players/" + id);
  return standing.status == 200 ? standing.body["player"]["score"].get<long long>() : -1;
}

TEST_F(ClientTest, FortyCrownsWonOfflineReachTheBoardAsTheAllowanceGrows) {
  // offline_test: 20 points once for what was won offline, then one a tenth of a second.
  services->Authenticate(nullptr);
  ASSERT_TRUE(StepUntil([&] { return services->IsAuthenticated(); })) << stack.folder();
  services->ReportScore(40, "offline_test", nullptr);
  ASSERT_TRUE(StepUntil([&] { return services->pending().empty(); }, 3000)) << stack.folder();
  EXPECT_TRUE(runtime.log().Contains("score 40 taken by \"offline_test\" up to"));
  EXPECT_TRUE(runtime.log().Contains("score 40 taken by \"offline_test\", rank 1"));
  const auto account =
      nlohmann::json::parse(runtime.files().Read(services->AccountPath(), nullptr).value());
  EXPECT_EQ(ScoreOnBoard(stack.url(), "offline_test", account["id"]), 40);
}

TEST_F(ClientTest, CrownsReportedWhileTheFirstSignInFailsReachTheBoardOnceTheServiceIsBack) {
  stack.KillService(SIGKILL);  // the front answers, the service behind it does not
  runtime.config().values["leaderboard.id"] = kBoard;
  runtime.engine().ProvideService<IGameServices>(services.get());
  ASSERT_TRUE(runtime.LoadScene(
      R"({"objects": [{"name": "Leaderboard", "components": [{"type": "LeaderboardManager"}]}]})",
      "Liora"));
  ASSERT_TRUE(StepUntil([&] { return runtime.log().Count("Authentication failed") == 2; }));
  // The crown counter's control while signed out: the total is kept, not dropped.
  LeaderboardManager::instance->ReportScore(7);
  LeaderboardManager::instance->ShowLeaderboardUI();
  EXPECT_EQ(services->pending().at(kBoard), 7);

  ASSERT_TRUE(stack.StartService());
  ASSERT_TRUE(StepUntil([&] { return services->pending().empty(); }, 3000)) << stack.folder();
  EXPECT_TRUE(runtime.log().Contains("registered as"));
  const auto account =
      nlohmann::json::parse(runtime.files().Read(services->AccountPath(), nullptr).value());
  EXPECT_EQ(ScoreOnBoard(stack.url(), kBoard, account["id"]), 7);
}

TEST_F(ClientTest, TheBoardShowsOtherPlayersAndThePlayersRank) {
  ApiClient api(stack.url());
  for (int score : {30, 20, 10}) api.Report(api.Register(), kBoard, score);
  services->Authenticate(nullptr);
  ASSERT_TRUE(StepUntil([&] { return services->IsAuthenticated(); }));
  services->ReportScore(15, kBoard, nullptr);
  services->ShowLeaderboardUI(kBoard);
  ASSERT_TRUE(StepUntil([&] { return runtime.log().Contains("Your rank: 3 of 4"); }))
      << services->screen().EntriesText();
  const std::string text = services->screen().EntriesText();
  EXPECT_NE(text.find("1. "), std::string::npos) << text;
  EXPECT_NE(text.find("  30\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  15  (you)"), std::string::npos) << text;
}

}  // namespace
