// The real game against the real leaderboard service: a battle won, the board with the player's
// crowns and rank among seeded players, the board offline, and the queued score sent later.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ApiClient.h"
#include "Journey.h"
#include "ServiceStack.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kBoard = "crowns_total";
constexpr Box kBoardPanel{200, 700, 880, 1220};  // the entries of the leaderboard screen
constexpr int kArea(Box b) {
  return (b.x1 - b.x0) * (b.y1 - b.y0);
}

std::string PlayerId(const Journey& j) {
  std::ifstream in(j.dataDir() / "leaderboard-account.json");
  auto account = nlohmann::json::parse(in, nullptr, false);
  return account.is_object() ? account.value("id", "") : "";
}

// The name of the first screenshot starting with `prefix` written after the line with `text`.
std::string FirstShotAfter(const GameRun& run, const std::string& text, const std::string& prefix) {
  const auto at = run.log.find(text);
  if (at == std::string::npos) return "";
  const auto shot = run.log.find("/" + prefix, at);
  if (shot == std::string::npos) return "";
  const auto end = run.log.find(".png", shot);
  return run.log.substr(shot + 1, end - shot - 1);
}

}  // namespace

TEST(Journey, AWonCrownShowsOnTheOnlineBoardWithTheRankAmongOtherPlayers) {
  const StackAddress stack = TestStack();
  ClearBoard(stack.redisPort, kBoard);
  // Nine players ahead of anyone with fewer than four crowns, three behind anyone with one.
  ApiClient seeder(stack.url);
  std::vector<std::pair<Player, int>> seeds;
  for (int score : {12, 11, 10, 9, 8, 7, 6, 5, 4, 0, 0, 0})
    seeds.emplace_back(seeder.Register(), score);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // 12 points take 0.24 s
  for (const auto& [player, score] : seeds)
    ASSERT_EQ(seeder.Report(player, kBoard, score).status, 200);

  const std::string url = "gameServices.url=" + stack.url;
  Journey j("12-online-board");
  GameRun win = j.Play("12-online-board-win", {"--set", url});
  const int crowns = j.Settings().value("crowns", 0);
  ASSERT_GE(crowns, 1);
  ASSERT_LE(crowns, 3);
  const std::string taken =
      "score " + std::to_string(crowns) + " taken by \"crowns_total\", rank 10";
  EXPECT_TRUE(
      LoggedInOrder(win, {"Game services: online leaderboard at", "Game services: registered as",
                          "Authentication successful", "StartAnalayzer"}))
      << win.log;
  EXPECT_TRUE(win.Logged(taken)) << win.log;
  const std::string shown = "leaderboard \"crowns_total\" shown, 10 entries, Your rank: 10 of 13";
  EXPECT_TRUE(LoggedInOrder(win, {"ReportScore successful", shown.c_str()})) << win.log;

  // The service has the crowns under the player's id.
  const std::string id = PlayerId(j);
  ASSERT_FALSE(id.empty());
  Answer standing = seeder.Get("/v1/boards/crowns_total/players/" + id);
  EXPECT_EQ(standing.body["player"]["score"], crowns);
  EXPECT_EQ(standing.body["player"]["rank"], 10);

  // The first screenshot of the board taken after its answers arrived.
  const std::string boardShot = FirstShotAfter(win, shown, "03-board-");
  ASSERT_FALSE(boardShot.empty()) << "the board was not filled in time";
  fs::copy_file(j.gallery() / (boardShot + ".png"), j.gallery() / "03-online-board.png",
                fs::copy_options::overwrite_existing);
  Picture board = j.Shot(boardShot), closed = j.Shot("04-board-closed");
  EXPECT_GT(ChangedPixels(closed, board, kBoardPanel), kArea(kBoardPanel) / 3);

  // Without a network the board shows the local best and says so; a crown won meanwhile (set
  // here) waits in the queue and goes out once the network is back.
  auto settings = j.Settings();
  settings["crowns"] = crowns + 1;
  j.WriteSettings(settings);
  GameRun offline = j.Play("12-online-board-offline", {"--set", url, "--offline"});
  EXPECT_TRUE(offline.Logged("shown, 0 entries, offline, local best " + std::to_string(crowns + 1)))
      << offline.log;
  EXPECT_FALSE(offline.Logged("registered as"));  // the stored account signs in
  EXPECT_GT(ChangedPixels(closed, j.Shot("05-offline-board"), kBoardPanel), kArea(kBoardPanel) / 3);

  GameRun online = j.Play("12-online-board-back-online", {"--set", url});
  EXPECT_TRUE(online.Logged("score " + std::to_string(crowns + 1) + " taken by \"crowns_total\""))
      << online.log;
  standing = seeder.Get("/v1/boards/crowns_total/players/" + id);
  EXPECT_EQ(standing.body["player"]["score"], crowns + 1);
  EXPECT_EQ(standing.body["players"], 13);

  // Five more players ahead of everyone: the player is beyond the top ten, and the board shows
  // the top, then the player's own place between the neighbours on either side.
  std::vector<Player> ahead;
  for (int i = 0; i < 5; ++i) ahead.push_back(seeder.Register());
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // 17 points take 0.34 s
  for (int i = 0; i < 5; ++i) ASSERT_EQ(seeder.Report(ahead[i], kBoard, 13 + i).status, 200);
  standing = seeder.Get("/v1/boards/crowns_total/players/" + id);
  const int rank = standing.body["player"]["rank"];
  ASSERT_GT(rank, 11);
  GameRun around = j.Play("32-online-board-around", {"--set", url});
  const std::string aroundShown = "leaderboard \"crowns_total\" shown, 10 entries, 3 around, " +
                                  std::string("Your rank: ") + std::to_string(rank) + " of 18";
  EXPECT_TRUE(around.Logged(aroundShown)) << around.log;
  const std::string aroundShot = FirstShotAfter(around, aroundShown, "07-board-around-");
  ASSERT_FALSE(aroundShot.empty()) << "the board was not filled in time";
  fs::copy_file(j.gallery() / (aroundShot + ".png"), j.gallery() / "07-online-board-around.png",
                fs::copy_options::overwrite_existing);
  EXPECT_GT(ChangedPixels(closed, j.Shot(aroundShot), kBoardPanel), kArea(kBoardPanel) / 3);
}

TEST(Journey, FortyCrownsWonBeforeTheFirstOnlineLaunchAllReachTheBoard) {
  const StackAddress stack = TestStack();
  // offline_test: 20 points once for what was won offline, then one a tenth of a second.
  const std::vector<std::string> online = {"--set", "gameServices.url=" + stack.url, "--set",
                                           "leaderboard.id=offline_test"};
  Journey j("12-online-board-offline-crowns");
  j.WriteSettings({{"crowns", 40}});
  std::string script =
      "3.2 tap @ConsentDialog/Panel/Accept\n4.5 tap @Deck\n10 tap @Canvas/TopBar/Leaderboard\n";
  for (int i = 0; i < 12; ++i)
    script += std::to_string(11 + i) + " screenshot 07-offline-crowns-" + std::to_string(i) + "\n";
  GameRun first = j.PlayText("12-online-board-offline-crowns", script + "24 quit\n", online);
  // More than the allowance is taken in part and the rest waits in the queue, not dropped.
  EXPECT_TRUE(first.Logged("score 40 taken by \"offline_test\" up to")) << first.log;
  EXPECT_FALSE(first.Logged("refused")) << first.log;
  // What is still queued goes out on the next launch, if this one did not finish it.
  GameRun second = j.Play("12-online-board-back-online", online);
  const std::string id = PlayerId(j);
  ASSERT_FALSE(id.empty());
  ApiClient reader(stack.url);
  Answer standing = reader.Get("/v1/boards/offline_test/players/" + id);
  EXPECT_EQ(standing.body["player"]["score"], 40) << first.log << second.log;
  EXPECT_EQ(j.Settings().value("crowns", 0), 40);
}
