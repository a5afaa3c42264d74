/*
 * Runs a leaderboard as child processes and controls them by pid and signal. Start spawns the
 * stack script and waits for its ready file; ReadEnvironment then takes ports and pids from the
 * file the script wrote. The other methods rest on those lists, so Start has to succeed first. The
 * lists of service ports and pids run in parallel by copy, and a restart puts the new pid in the
 * old one's place. Kill and Gone work for processes started here and for those of the script, and
 * the destructor uses them to end the stack before its folder is deleted.
 */
#include "ServiceStack.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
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
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "server/Redis.h"

namespace {
constexpr int kReadyAttempts = 200;  // of 25 ms: 5 s at most
constexpr auto kReadyPause = std::chrono::milliseconds(25);
// The whole stack, with Sentinels that wait for their replicas, on a machine busy with builds.
constexpr auto kStackStart = std::chrono::seconds(90);
// How long a process asked to stop may take before it is killed outright.
constexpr auto kStopGrace = std::chrono::seconds(10);

// Binding to port 0 makes the kernel choose a port, and getsockname reads the choice back.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("no free port");
  // Closed so that the server started with this number can bind it.
  close(fd);
  return ntohs(address.sin_port);
}

// Starts `args` with its output in `logFile`. The child gets `deathSignal` when this process
// ends, so a test killed on a timeout leaves nothing behind.
pid_t Spawn(const std::vector<std::string>& args, const std::string& logFile,
            int deathSignal = SIGKILL) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;  // the parent, or -1
  // The signal comes only for a parent that ends after this call, which is why the parent's pid
  // was taken before the fork and is compared next. The setting survives execvp.
  prctl(PR_SET_PDEATHSIG, deathSignal);
  if (getppid() != parent) _exit(127);  // the parent ended before the line above
  const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (log >= 0) {
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    close(log);
  }
  execvp(argv[0], argv.data());
  // Reached only when execvp fails; _exit skips the exit handlers and the buffered output copied
  // from the parent.
  _exit(127);
}

// A process is gone once it no longer exists or is a zombie (the script reaps its own later).
bool Gone(pid_t pid) {
  // This reaps a child of ours. For a process of the script waitpid fails, and /proc decides.
  if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  // The command name stands in parentheses and may itself hold spaces or ')', so the last ')' is
  // the one that counts: in `42 (a) b) Z 1` the state Z is two characters after it.
  const auto close = text.rfind(')');
  return close == std::string::npos || text.compare(close + 2, 1, "Z") == 0;
}

void Kill(pid_t pid, int signal) {
  // kill() takes 0 and negative numbers as process groups or, for -1, as every process it may
  // signal. script_ is -1 until Start, and Spawn returns -1 when the fork fails.
  if (pid <= 0) return;
  kill(pid, signal);
  kill(pid, SIGCONT);  // a paused process takes its signal only once it runs again
  // A process that does not end on its signal must not hang the test run: it is killed, and
  // said so, since a service that does not stop when asked is a fault worth a look.
  const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
  while (!Gone(pid)) {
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
}

std::vector<int> Numbers(const std::string& text) {
  std::vector<int> numbers;
  std::istringstream in(text);
  for (int n = 0; in >> n;) numbers.push_back(n);
  return numbers;
}

bool Answers(const std::string& url) {
  httplib::Client client(url);
  client.set_connection_timeout(1);
  auto health = client.Get("/v1/health");
  return health && health->status == 200;
}

// The parent of every process, from /proc.
std::map<pid_t, pid_t> Parents() {
  std::map<pid_t, pid_t> parents;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text;
    if (!std::getline(stat, text)) continue;
    const auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    if (state != 'Z') parents[std::stoi(name)] = parent;
  }
  return parents;
}
}  // namespace

ServiceStack::ServiceStack(std::string config, StackOptions options)
    : config_(std::move(config)), options_(options) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char pattern[] = "/tmp/leaderboard-test.XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
  folder_ = pattern;
}

ServiceStack::~ServiceStack() {
  // What was started here again first, then the script, which stops the rest.
  for (pid_t pid : servicePids_) Kill(pid, SIGTERM);
  for (pid_t pid : redisPids_) Kill(pid, SIGTERM);
  Kill(script_, SIGTERM);
  // With an error code remove_all does not throw for file errors; an exception leaving a
  // destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool ServiceStack::Start() {
  const std::string server = LEADERBOARD_SERVER;
  const std::string build =
      std::filesystem::path(server).parent_path().parent_path().string();  // build/server/x
  const std::string ready = folder_ + "/ready";
  // SIGTERM when this process dies: the script then stops what it started.
  script_ = Spawn({"bash", LEADERBOARD_STACK_SCRIPT, "--build", build, "--dir", folder_ + "/stack",
                   "--port", std::to_string(FreePort()), "--redis-port", std::to_string(FreePort()),
                   "--config", config_, "--replicas", std::to_string(options_.replicas), "--copies",
                   std::to_string(options_.copies), "--ready-file", ready},
                  folder_ + "/stack.log", SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kStackStart;
  while (!std::filesystem::exists(ready)) {
    // A script that ended early fails the start at once instead of using up the whole wait.
    if (Gone(script_) || std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kReadyPause);
  }
  return ReadEnvironment();
}

// A name that the file lacks reads as an empty text, which becomes port 0 or an empty list, so the
// check at the end also covers a missing file.
bool ServiceStack::ReadEnvironment() {
  std::ifstream in(folder_ + "/stack/stack.env");
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);)
    if (const auto equals = line.find('='); equals != std::string::npos) {
      // Strips one pair of surrounding quotes: `"1 2"` becomes `1 2`, which Numbers can read.
      std::string value = line.substr(equals + 1);
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      values[line.substr(0, equals)] = value;
    }
  frontPort_ = std::atoi(values["FRONT_PORT"].c_str());
  redisPorts_ = Numbers(values["REDIS_PORTS"]);
  redisPids_.clear();
  for (int pid : Numbers(values["REDIS_PIDS"])) redisPids_.push_back(pid);
  sentinelPorts_ = Numbers(values["SENTINEL_PORTS"]);
  servicePorts_ = Numbers(values["SERVICE_PORTS"]);
  servicePids_.clear();
  for (int pid : Numbers(values["SERVICE_PIDS"])) servicePids_.push_back(pid);
  service_ = values["SERVICE"];
  serviceConfig_ = values["SERVICE_CONFIG"];
  return frontPort_ > 0 && !redisPorts_.empty() && servicePorts_.size() == servicePids_.size() &&
         !servicePorts_.empty();
}

void ServiceStack::KillRedis(int signal, int index) {
  Kill(redisPids_.at(static_cast<std::size_t>(index)), signal);
}

bool ServiceStack::StartRedis(int index) {
  const std::size_t i = static_cast<std::size_t>(index);
  const std::string folder = folder_ + "/stack/redis-" + std::to_string(index);
  // The new pid replaces the old one, so later kills, Processes and the destructor reach the new
  // process. Call KillRedis first, because the old pid is lost here.
  redisPids_.at(i) = Spawn({"redis-server", folder + "/redis.conf"}, folder + "/restarted.log");
  lb::RedisConnection redis("127.0.0.1", redisPorts_.at(i), 1);
  for (int attempt = 0; attempt < kReadyAttempts && !Gone(redisPids_[i]); ++attempt) {
    // Answers with an error while it is still loading the append-only file.
    if (auto pong = redis.Command({"PING"}); pong && pong->text == "PONG") return true;
    std::this_thread::sleep_for(kReadyPause);
  }
  return false;
}

void ServiceStack::KillService(int signal) {
  for (std::size_t copy = 0; copy < servicePids_.size(); ++copy)
    KillServiceCopy(static_cast<int>(copy), signal);
}

void ServiceStack::KillServiceCopy(int copy, int signal) {
  Kill(servicePids_.at(static_cast<std::size_t>(copy)), signal);
}

bool ServiceStack::StartService() {
  for (std::size_t copy = 0; copy < servicePids_.size(); ++copy) {
    // A copy that still runs is left alone, and so is one frozen by PauseService, since a stopped
    // process is not gone.
    if (!Gone(servicePids_[copy])) continue;
    const std::string port = std::to_string(servicePorts_[copy]);
    servicePids_[copy] = Spawn({service_, "--config", serviceConfig_, "--port", port},
                               folder_ + "/stack/service-" + std::to_string(copy) + ".log");
    bool up = false;
    for (int attempt = 0; attempt < kReadyAttempts && !up && !Gone(servicePids_[copy]); ++attempt) {
      up = Answers("http://127.0.0.1:" + port);
      if (!up) std::this_thread::sleep_for(kReadyPause);
    }
    if (!up) return false;
  }
  // The copies started above answered on their own ports; this asks through the front.
  return Answers(url());
}

// Kill sends SIGCONT after its signal, so frozen copies can still be stopped.
void ServiceStack::PauseService() {
  for (pid_t pid : servicePids_)
    if (pid > 0) kill(pid, SIGSTOP);
}

std::vector<pid_t> ServiceStack::Processes() const {
  const auto parents = Parents();
  std::vector<pid_t> found;
  std::vector<pid_t> roots{script_};
  for (pid_t pid : redisPids_) roots.push_back(pid);
  for (pid_t pid : servicePids_) roots.push_back(pid);
  // The list grows while it is walked, which takes in children of children. Hence the index and
  // the copy of the pid, as push_back may move the elements.
  for (std::size_t i = 0; i < roots.size(); ++i) {
    const pid_t root = roots[i];
    if (!parents.count(root)) continue;
    bool known = false;
    // A pid can come up twice, as a root and as a child of the script, but is listed once.
    for (pid_t pid : found) known |= pid == root;
    if (known) continue;
    found.push_back(root);
    for (const auto& [pid, parent] : parents)
      if (parent == root) roots.push_back(pid);
  }
  return found;
}

// The kernel gives the figure in kB: `VmRSS: 1000 kB` adds 1000 * 1024 = 1024000. A process that
// has ended has no status file and adds nothing.
long long ResidentBytes(const std::vector<pid_t>& pids) {
  long long total = 0;
  for (pid_t pid : pids) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmRSS:", 0) == 0) total += std::atoll(line.c_str() + 6) * 1024;
  }
  return total;
}

StackAddress TestStack() {
  const char* url = std::getenv("LEADERBOARD_TEST_URL");
  const char* redisPort = std::getenv("LEADERBOARD_TEST_REDIS_PORT");
  if (url && *url && redisPort && *redisPort) return {url, std::atoi(redisPort)};
  // Destroyed at normal exit, which stops the stack; later calls reuse it.
  static std::unique_ptr<ServiceStack> own;
  if (!own) {
    own = std::make_unique<ServiceStack>(LEADERBOARD_TEST_CONFIG);
    if (!own->Start()) throw std::runtime_error("cannot start a leaderboard in " + own->folder());
  }
  return {own->url(), own->redisPort()};
}
