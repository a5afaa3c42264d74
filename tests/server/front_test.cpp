// What the open internet can do to the stack's front: hold connections open idle or by sending a
// byte now and then, and flood it with headers. Others are still answered, and memory stays put.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ApiClient.h"
#include "ServiceStack.h"

namespace {

using Clock = std::chrono::steady_clock;

class FrontTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(stack.Start()) << "see the logs in " << stack.folder(); }

  // A connection to the front (or to `port`) from `address` (127.0.0.1 when empty); -1 when it
  // cannot be made.
  int Connect(const std::string& address = "", int port = 0) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (!address.empty()) BindToAddress(fd, address);
    sockaddr_in front{};
    front.sin_family = AF_INET;
    front.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::string url = stack.url();
    if (port == 0) port = std::stoi(url.substr(url.rfind(':') + 1));
    front.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&front), sizeof front) != 0) {
      close(fd);
      return -1;
    }
    return fd;
  }

  ServiceStack stack{LEADERBOARD_TEST_CONFIG};
};

bool SendAll(int fd, const std::string& bytes) {
  return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Whether the other end closes `fd` within `seconds`, whatever it sends first.
bool ClosedByTheOtherEnd(int fd, int seconds) {
  timeval wait{seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  char reply[512];
  ssize_t n;
  while ((n = recv(fd, reply, sizeof reply, 0)) > 0) {
  }
  return n == 0 || (n < 0 && errno == ECONNRESET);
}

TEST_F(FrontTest, IdleAndDrippingConnectionsDoNotStopOthersFromBeingAnswered) {
  constexpr int kIdle = 175, kDripping = 175;
  std::vector<int> idle, dripping;
  for (int i = 0; i < kIdle; ++i) idle.push_back(Connect());
  for (int i = 0; i < kDripping; ++i) {
    dripping.push_back(Connect());
    SendAll(dripping.back(), "GET /v1/health HTTP/1.1\r\nHost: x\r\nX-Slow: ");
  }
  for (int fd : idle) ASSERT_GE(fd, 0);
  for (int fd : dripping) ASSERT_GE(fd, 0);

  // A byte a second from every dripping connection while another client asks; each answer
  // within 1 s (one thread of a copy per connection would have stopped all of them).
  std::atomic<bool> done{false};
  std::thread drip([&] {
    while (!done) {
      for (int fd : dripping) SendAll(fd, "a");
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  });
  ApiClient player(stack.url());
  const Player p = player.Register();
  int answeredInTime = 0;
  constexpr int kRequests = 20;
  for (int i = 0; i < kRequests; ++i) {
    const auto start = Clock::now();
    const Answer a =
        i % 2 ? player.Get("/v1/boards/input_test/top") : player.Report(p, "input_test", i);
    const auto took = Clock::now() - start;
    EXPECT_EQ(a.status, 200) << i;
    if (a.status == 200 && took < std::chrono::seconds(1)) ++answeredInTime;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(answeredInTime, kRequests);

  // The front ends a request head that has not arrived whole within its 5 s: dripping does not
  // keep a connection for ever.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  done = true;
  drip.join();
  int closed = 0;
  for (int fd : dripping)
    if (ClosedByTheOtherEnd(fd, 2)) ++closed;
  EXPECT_EQ(closed, kDripping);
  for (int fd : idle) close(fd);
  for (int fd : dripping) close(fd);
}

TEST_F(FrontTest, FloodsOfHeadersAreCutOffAndLeaveTheMemoryOfTheStackAsItWas) {
  const auto processes = stack.Processes();
  ASSERT_GE(processes.size(), 4u);  // the script, Redis, two copies, nginx and its workers
  const long long before = ResidentBytes(stack.Processes());
  constexpr long long kFlood = 16LL << 20;
  std::atomic<long long> peak{before};
  std::atomic<int> running{8}, refused{0};
  std::vector<std::thread> floods;
  // Each of 8 clients sends 16 MB of small headers, connecting again whenever it is cut off.
  for (int i = 0; i < 8; ++i) {
    floods.emplace_back([&, i] {
      const std::string address = RandomLoopbackAddress();
      std::string line = "X-Flood-" + std::to_string(i) + ": " + std::string(90, 'h') + "\r\n";
      std::string chunk;
      while (chunk.size() < 64 * 1024) chunk += line;
      long long sent = 0;
      while (sent < kFlood) {
        const int fd = Connect(address);
        if (fd < 0) break;
        SendAll(fd, "GET /v1/health HTTP/1.1\r\nHost: x\r\n");
        while (sent < kFlood && SendAll(fd, chunk)) sent += static_cast<long long>(chunk.size());
        timeval wait{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char reply[16] = {};
        if (recv(fd, reply, sizeof reply - 1, 0) > 0 &&
            std::string(reply).rfind("HTTP/1.1 4", 0) == 0)
          ++refused;
        close(fd);
      }
      --running;
    });
  }
  while (running > 0) {
    peak = std::max(peak.load(), ResidentBytes(stack.Processes()));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (auto& t : floods) t.join();
  // Refused after a few buffers of 8 KB; the rest is read and thrown away.
  EXPECT_GE(refused.load(), 8);
  const long long after = ResidentBytes(stack.Processes());
  EXPECT_LE(peak - before, 100LL << 20) << "before " << before << ", peak " << peak;
  EXPECT_LE(after - before, 100LL << 20) << "before " << before << ", after " << after;
  ApiClient client(stack.url());
  EXPECT_EQ(client.Get("/v1/boards/input_test/top").status, 200);
}

// A copy reached without the front: open connections hold no thread of it, an idle one is closed,
// and a head past its bound is cut off, so it goes on answering others.
TEST_F(FrontTest, ACopyOnItsOwnIsNotStoppedByIdleConnectionsNorByLongHeads) {
  const int copy = stack.servicePorts().at(0);
  std::vector<int> idle, halfSent;
  for (int i = 0; i < 175; ++i) {
    idle.push_back(Connect("", copy));
    halfSent.push_back(Connect("", copy));
    ASSERT_GE(idle.back(), 0);
    ASSERT_GE(halfSent.back(), 0);
    SendAll(halfSent.back(), "GET /v1/health HTTP/1.1\r\nHost: x\r\nX-Slow: a");
  }

  const int flood = Connect("", copy);
  ASSERT_GE(flood, 0);
  SendAll(flood, "GET /v1/health HTTP/1.1\r\nHost: x\r\n");
  const std::string line = "X-Flood: " + std::string(90, 'h') + "\r\n";
  std::string chunk;
  while (chunk.size() < 64 * 1024) chunk += line;
  constexpr long long kFlood = 64LL << 20;
  long long sent = 0;
  while (sent < kFlood && SendAll(flood, chunk)) sent += static_cast<long long>(chunk.size());
  EXPECT_LT(sent, kFlood) << "the copy read 64 MB of headers";
  close(flood);

  ApiClient player("http://127.0.0.1:" + std::to_string(copy));
  const Player p = player.Register();
  for (int i = 0; i < 20; ++i) {
    const Answer a =
        i % 2 ? player.Get("/v1/boards/input_test/top") : player.Report(p, "input_test", i);
    EXPECT_EQ(a.status, 200) << i;
  }

  // The copy's own bound (10 s without a byte) closes what sends nothing more, idle or not.
  int closed = 0;
  for (const auto* held : {&idle, &halfSent})
    for (int fd : *held)
      if (ClosedByTheOtherEnd(fd, 30)) ++closed;
  EXPECT_EQ(closed, static_cast<int>(idle.size() + halfSent.size()));
  for (int fd : idle) close(fd);
  for (int fd : halfSent) close(fd);
}

}  // namespace
