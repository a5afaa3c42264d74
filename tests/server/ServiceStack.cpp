#include "ServiceStack.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <httplib.h>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/Redis.h"

namespace {
constexpr int kReadyAttempts = 200;  // of 25 ms: 5 s at most
constexpr auto kReadyPause = std::chrono::milliseconds(25);

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("no free port");
  close(fd);
  return ntohs(address.sin_port);
}

// Starts `args` with its output in `logFile`. The child dies with this process, so a test killed
// on a timeout leaves no Redis or service behind.
pid_t Spawn(const std::vector<std::string>& args, const std::string& logFile) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;  // the parent, or -1
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);  // the parent ended before the line above
  const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (log >= 0) {
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    close(log);
  }
  execvp(argv[0], argv.data());
  _exit(127);
}

bool Running(pid_t pid) {
  return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0;
}

// How long a process asked to stop may take before it is killed outright.
constexpr auto kStopGrace = std::chrono::seconds(10);

void Kill(pid_t& pid, int signal) {
  if (pid <= 0) return;
  kill(pid, signal);
  kill(pid, SIGCONT);  // a paused process takes its signal only once it runs again
  // A process that does not end on its signal must not hang the test run: it is killed, and
  // said so, since a service that does not stop when asked is a fault worth a look.
  const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr,
                   "ServiceStack: process %d did not end within %lld s of signal %d; killed\n",
                   static_cast<int>(pid), static_cast<long long>(kStopGrace.count()), signal);
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid = -1;
}
}  // namespace

ServiceStack::ServiceStack(std::string config) : config_(std::move(config)) {
  char pattern[] = "/tmp/leaderboard-test.XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
  folder_ = pattern;
  redisPort_ = FreePort();
  servicePort_ = FreePort();
}

ServiceStack::~ServiceStack() {
  Kill(service_, SIGTERM);
  Kill(redis_, SIGTERM);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool ServiceStack::StartRedis() {
  redis_ =
      Spawn({"redis-server", "--port", std::to_string(redisPort_), "--bind", "127.0.0.1", "--dir",
             folder_, "--appendonly", "yes", "--appendfsync", "always", "--save", ""},
            folder_ + "/redis.log");
  lb::RedisConnection redis("127.0.0.1", redisPort_, 1);
  for (int i = 0; i < kReadyAttempts && Running(redis_); ++i) {
    // Answers with an error while it is still loading the append-only file.
    if (auto pong = redis.Command({"PING"}); pong && pong->text == "PONG") return true;
    std::this_thread::sleep_for(kReadyPause);
  }
  return false;
}

bool ServiceStack::StartService() {
  service_ = Spawn({LEADERBOARD_SERVER, "--config", config_, "--port", std::to_string(servicePort_),
                    "--redis-port", std::to_string(redisPort_)},
                   folder_ + "/service.log");
  httplib::Client client(url());
  client.set_connection_timeout(1);
  for (int i = 0; i < kReadyAttempts && Running(service_); ++i) {
    if (auto health = client.Get("/v1/health"); health && health->status == 200) return true;
    std::this_thread::sleep_for(kReadyPause);
  }
  return false;
}

void ServiceStack::KillRedis(int signal) {
  Kill(redis_, signal);
}
void ServiceStack::KillService(int signal) {
  Kill(service_, signal);
}

void ServiceStack::PauseService() {
  if (service_ > 0) kill(service_, SIGSTOP);
}

StackAddress TestStack() {
  const char* url = std::getenv("LEADERBOARD_TEST_URL");
  const char* redisPort = std::getenv("LEADERBOARD_TEST_REDIS_PORT");
  if (url && *url && redisPort && *redisPort) return {url, std::atoi(redisPort)};
  static std::unique_ptr<ServiceStack> own;
  if (!own) {
    own = std::make_unique<ServiceStack>(LEADERBOARD_TEST_CONFIG);
    if (!own->Start()) throw std::runtime_error("cannot start a leaderboard in " + own->folder());
  }
  return {own->url(), own->redisPort()};
}
