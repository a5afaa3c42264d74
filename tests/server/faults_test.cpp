// Faults on a private leaderboard: Redis killed outright and restarted, the service killed in
// the middle of a request and restarted, one copy of the service and the primary killed under
// load.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "ApiClient.h"
#include "ServiceStack.h"

namespace {

constexpr const char* kBoard = "fault_test";
using Clock = std::chrono::steady_clock;

// Players reporting ever higher scores, each from a client of its own, until stopped: what the
// service acknowledged for each, and the longest time a player's reports went unanswered.
class ReportLoad {
 public:
  ReportLoad(const std::string& url, int players) {
    for (int i = 0; i < players; ++i) {
      auto client = std::make_unique<ApiClient>(url);
      players_.emplace_back().player = client->Register();
      clients_.push_back(std::move(client));
    }
    for (std::size_t i = 0; i < players_.size(); ++i) threads_.emplace_back([this, i] { Run(i); });
  }
  ~ReportLoad() { Stop(); }
  void Stop() {
    stop_ = true;
    for (auto& t : threads_)
      if (t.joinable()) t.join();
  }
  // Waits until every player has had `count` more reports answered (bounded).
  bool AnsweredMore(int count) {
    std::vector<int> start;
    for (const auto& p : players_) start.push_back(p.answered);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    for (;;) {
      bool all = true;
      for (std::size_t i = 0; i < players_.size(); ++i)
        all &= players_[i].answered - start[i] >= count;
      if (all) return true;
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  struct State {
    Player player;
    std::atomic<long long> acknowledged{0};
    std::atomic<int> answered{0};
  };
  const std::deque<State>& players() const { return players_; }
  double longestGapSeconds() const { return longestGapMs_ / 1000.0; }
  int failures() const { return failures_; }

 private:
  void Run(std::size_t i) {
    State& state = players_[i];
    auto lastAnswer = Clock::now();
    for (long long score = 1; !stop_; ++score) {
      const Answer a = clients_[i]->Report(state.player, kBoard, score);
      if (a.status == 200 && a.body.value("best", 0LL) >= score) {
        state.acknowledged = score;
        ++state.answered;
        const auto now = Clock::now();
        const long long gap =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - lastAnswer).count();
        long long longest = longestGapMs_;
        while (gap > longest && !longestGapMs_.compare_exchange_weak(longest, gap)) {
        }
        lastAnswer = now;
      } else {
        ++failures_;
        --score;  // the same score again: retrying is what the game does
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
  }

  std::vector<std::unique_ptr<ApiClient>> clients_;
  std::deque<State> players_;
  std::vector<std::thread> threads_;
  std::atomic<bool> stop_{false};
  std::atomic<long long> longestGapMs_{0};
  std::atomic<int> failures_{0};
};

// Every acknowledged score is on the board (at least: a report may land after its answer was lost).
void ExpectNothingLost(const ReportLoad& load, const std::string& url) {
  ApiClient reader(url);
  for (const auto& state : load.players()) {
    const Answer standing =
        reader.Get(std::string("/v1/boards/") + kBoard + "/players/" + state.player.id);
    ASSERT_EQ(standing.status, 200) << standing.body;
    EXPECT_GE(standing.body["player"]["score"].get<long long>(), state.acknowledged.load())
        << state.player.id;
  }
}

class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(stack.Start()) << "see the logs in " << stack.folder(); }
  ServiceStack stack{LEADERBOARD_TEST_CONFIG};
};

TEST_F(FaultTest, AfterARedisRestartEveryReadIsAnsweredOnceRedisAnswers) {
  // Enough at once that both copies pool many connections, all of them dead after the restart.
  auto readTogether = [&](int count) {
    std::atomic<int> answered{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 20; ++r)
      readers.emplace_back([&] {
        ApiClient reader(stack.url());
        for (int i = 0; i < count / 20; ++i)
          if (reader.Get(std::string("/v1/boards/") + kBoard + "/top").status == 200) ++answered;
      });
    for (auto& t : readers) t.join();
    return answered.load();
  };
  ASSERT_EQ(readTogether(200), 200);
  stack.KillRedis(SIGKILL);
  ASSERT_TRUE(stack.StartRedis());
  EXPECT_EQ(readTogether(200), 200);
  ApiClient api(stack.url());
  EXPECT_EQ(api.Post("/v1/players", "{}").status, 201);
}

TEST_F(FaultTest, OneCopyOfTheServiceKilledUnderLoadAndTheOtherGoesOnAnswering) {
  ReportLoad load(stack.url(), 8);
  ASSERT_TRUE(load.AnsweredMore(20));
  stack.KillServiceCopy(0, SIGKILL);
  // Reports in flight on the killed copy may fail and are sent again; then all go on.
  ASSERT_TRUE(load.AnsweredMore(50)) << "failures: " << load.failures();
  load.Stop();
  EXPECT_LT(load.longestGapSeconds(), 5) << "failures: " << load.failures();
  ExpectNothingLost(load, stack.url());
}

TEST_F(FaultTest, EveryAcknowledgedScoreSurvivesRedisKilledWithSigkill) {
  ApiClient api(stack.url());
  std::vector<std::pair<Player, int>> acknowledged;
  for (int i = 0; i < 60; ++i) {
    Player p = ApiClient(stack.url()).Register();  // each from an address of its own
    const int score = 1000 + i * 7;
    if (api.Report(p, kBoard, score).status == 200) acknowledged.emplace_back(p, score);
  }
  ASSERT_EQ(acknowledged.size(), 60u);
  // Right after the last answer: each acknowledged write must already be in the file.
  stack.KillRedis(SIGKILL);

  // While Redis is gone the service says so, and recovers on its own once it is back.
  EXPECT_EQ(api.Get(std::string("/v1/boards/") + kBoard + "/top").status, 503);
  ASSERT_TRUE(stack.StartRedis());
  for (const auto& [player, score] : acknowledged) {
    Answer standing = api.Get(std::string("/v1/boards/") + kBoard + "/players/" + player.id);
    ASSERT_EQ(standing.status, 200) << standing.body;
    EXPECT_EQ(standing.body["player"]["score"], score);
  }
  EXPECT_EQ(api.Report(acknowledged.front().first, kBoard, 5000).status, 200);  // tokens too
}

TEST_F(FaultTest, AReportCutOffByAServiceRestartIsRetriedAndCountedOnce) {
  ApiClient api(stack.url());
  const Player p = api.Register();
  ASSERT_EQ(api.Report(p, kBoard, 10).status, 200);

  // Half a request is on the wire when the service dies.
  const std::string body = R"({"player":")" + p.id + R"(","score":42})";
  const std::string head =
      "POST /v1/boards/fault_test/scores HTTP/1.1\r\nHost: 127.0.0.1\r\n"
      "Authorization: Bearer " +
      p.token +
      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\n\r\n";
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Straight to a copy of the service: the front would hold the half request itself.
  address.sin_port = htons(static_cast<uint16_t>(stack.servicePorts().front()));
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string partial = head + body.substr(0, body.size() / 2);
  ASSERT_EQ(send(fd, partial.data(), partial.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(partial.size()));
  stack.KillService(SIGKILL);
  char reply[64];
  EXPECT_LE(recv(fd, reply, sizeof reply, 0), 0);  // no answer: the client must retry
  close(fd);

  ASSERT_TRUE(stack.StartService());
  Answer retried = api.Report(p, kBoard, 42);
  EXPECT_EQ(retried.status, 200);
  EXPECT_EQ(retried.body["best"], 42);
  // The same report again, as after an answer lost on the way back: counted once.
  Answer again = api.Report(p, kBoard, 42);
  EXPECT_EQ(again.body["accepted"], false);
  Answer top = api.Get(std::string("/v1/boards/") + kBoard + "/top");
  ASSERT_EQ(top.body["entries"].size(), 1u);
  EXPECT_EQ(top.body["entries"][0]["score"], 42);
}

}  // namespace

namespace {

TEST(FailoverTest, ThePrimaryKilledUnderLoadLosesNoAcknowledgedScoreAndWritesComeBack) {
  // Two replicas: after the failover one is left to take each write before it is acknowledged.
  ServiceStack stack(LEADERBOARD_TEST_CONFIG, {.replicas = 2, .copies = 2});
  ASSERT_TRUE(stack.Start()) << "see the logs in " << stack.folder();
  ReportLoad load(stack.url(), 8);
  ASSERT_TRUE(load.AnsweredMore(20));

  // Reads go to the replica while it is in sync.
  ApiClient reader(stack.url());
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(reader.Get(std::string("/v1/boards/") + kBoard + "/top").status, 200);
  int replicaReads = 0;
  for (int index : {1, 2}) {
    lb::RedisConnection replica("127.0.0.1", stack.redisPort(index), 2);
    auto stats = replica.Command({"INFO", "commandstats"});
    ASSERT_TRUE(stats) << replica.lastError();
    replicaReads += stats->text.find("cmdstat_evalsha_ro:calls=") != std::string::npos;
  }
  EXPECT_GE(replicaReads, 1);

  stack.KillRedis(SIGKILL, 0);
  const auto killed = Clock::now();
  // The Sentinels promote the replica; every player's reports are answered again.
  ASSERT_TRUE(load.AnsweredMore(10)) << "failures: " << load.failures();
  const double seconds = std::chrono::duration<double>(Clock::now() - killed).count();
  load.Stop();
  EXPECT_LT(load.longestGapSeconds(), 15) << "after the kill " << seconds << " s";
  std::printf(
      "FailoverTest: writes answered again %.1f s after the kill (longest gap %.1f s, %d "
      "failed reports)\n",
      seconds, load.longestGapSeconds(), load.failures());
  ExpectNothingLost(load, stack.url());
}

}  // namespace
