// Faults on a private leaderboard: Redis killed outright and restarted, the service killed in
// the middle of a request and restarted.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "ApiClient.h"
#include "ServiceStack.h"

namespace {

constexpr const char* kBoard = "fault_test";

class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(stack.Start()) << "see the logs in " << stack.folder(); }
  ServiceStack stack{LEADERBOARD_TEST_CONFIG};
};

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
