#pragma once
// A private leaderboard for tests, started by scripts/leaderboard-server on free ports of
// 127.0.0.1 in a folder of its own: the front, the copies of the service, Redis (with replicas and
// Sentinels when asked). Processes can be killed, frozen and started again one by one; all of it
// stops at the end. TestStack() reuses the one that scripts/check started when
// LEADERBOARD_TEST_URL and LEADERBOARD_TEST_REDIS_PORT are set.

#include <sys/types.h>

#include <string>
#include <vector>

struct StackOptions {
  int replicas = 0;  // with Sentinels when above 0
  int copies = 2;    // of the service, behind the front
};

class ServiceStack {
 public:
  // `config` is the service's configuration file; its addresses are the stack's own.
  explicit ServiceStack(std::string config, StackOptions options = {});
  ~ServiceStack();
  ServiceStack(const ServiceStack&) = delete;
  ServiceStack& operator=(const ServiceStack&) = delete;

  // Waits (bounded) until everything answers; false when it does not.
  bool Start();

  // Redis `index` (0 is the first primary): `signal` sent and its end awaited; started again from
  // its own configuration and data, waiting until it answers.
  void KillRedis(int signal, int index = 0);
  bool StartRedis(int index = 0);
  // Every copy of the service, or the one `copy`.
  void KillService(int signal);
  void KillServiceCopy(int copy, int signal);
  bool StartService();
  // Freezes every copy (SIGSTOP): the front takes requests but they are never answered.
  void PauseService();

  std::string url() const { return "http://127.0.0.1:" + std::to_string(frontPort_); }
  int redisPort(int index = 0) const { return redisPorts_.at(static_cast<std::size_t>(index)); }
  const std::vector<int>& sentinelPorts() const { return sentinelPorts_; }
  const std::vector<int>& servicePorts() const { return servicePorts_; }
  const std::string& folder() const { return folder_; }
  // Every process of the stack now running: the script's descendants and those started here.
  std::vector<pid_t> Processes() const;

 private:
  bool ReadEnvironment();

  std::string config_;
  StackOptions options_;
  std::string folder_;
  pid_t script_ = -1;
  int frontPort_ = 0;
  std::vector<int> redisPorts_, sentinelPorts_, servicePorts_;
  std::vector<pid_t> redisPids_, servicePids_;
  std::string service_, serviceConfig_;
};

// Where a test reaches the leaderboard.
struct StackAddress {
  std::string url;
  int redisPort = 0;
};
// The stack of scripts/check, or one started for this test process (kept until it exits).
StackAddress TestStack();
// The resident memory of `pids` together, in bytes.
long long ResidentBytes(const std::vector<pid_t>& pids);
