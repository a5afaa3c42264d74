#pragma once
// A private leaderboard for tests: a redis-server and the service on free ports of 127.0.0.1,
// with a folder of their own, each process started and killed on demand and both stopped at the
// end. TestStack() reuses the one that scripts/check started when LEADERBOARD_TEST_URL and
// LEADERBOARD_TEST_REDIS_PORT are set.

#include <sys/types.h>

#include <memory>
#include <string>

class ServiceStack {
 public:
  // `config` is the service's configuration file; the ports given there are overridden.
  explicit ServiceStack(std::string config);
  ~ServiceStack();
  ServiceStack(const ServiceStack&) = delete;
  ServiceStack& operator=(const ServiceStack&) = delete;

  // Each waits (bounded) until the process answers; false when it does not.
  bool StartRedis();
  bool StartService();
  bool Start() { return StartRedis() && StartService(); }
  // Sends `signal` and waits for the process to end.
  void KillRedis(int signal);
  void KillService(int signal);
  // Freezes the service (SIGSTOP): connections are taken by the system but never answered.
  void PauseService();

  std::string url() const { return "http://127.0.0.1:" + std::to_string(servicePort_); }
  int redisPort() const { return redisPort_; }
  const std::string& folder() const { return folder_; }

 private:
  std::string config_;
  std::string folder_;
  int redisPort_ = 0;
  int servicePort_ = 0;
  pid_t redis_ = -1;
  pid_t service_ = -1;
};

// Where a test reaches the leaderboard.
struct StackAddress {
  std::string url;
  int redisPort = 0;
};
// The stack of scripts/check, or one started for this test process (kept until it exits).
StackAddress TestStack();
