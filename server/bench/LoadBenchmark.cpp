// leaderboard-load URL [--players N] [--reports N] [--reads N] [--connections N] [--redis-port P]
//                 [--watch NAME=PID[,PID...]]...
// (at most 250 connections)
//
// A load benchmark of the leaderboard service (not a test): registers the players, sends the
// score reports (each player's total only grows) and the reads (half top ten, half a player's
// neighbourhood) over keep-alive connections, and prints throughput and latency per phase.
// With --redis-port it also prints Redis' memory per registered, ranked player. Each --watch
// names processes (with their children: nginx's workers) whose CPU time per request each phase
// prints, beside this tool's own.

#include <httplib.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/Redis.h"

namespace {
using Clock = std::chrono::steady_clock;

// Processes whose CPU time a phase accounts for.
struct Watched {
  std::string name;
  std::vector<pid_t> pids;
};

struct Options {
  std::string url;
  std::vector<Watched> watched;
  int players = 10000;
  int reports = 100000;
  int reads = 100000;
  int connections = 64;
  int redisPort = 0;
};

struct Player {
  std::string id, token;
  std::atomic<long long> score{0};
};

struct Phase {
  std::string name;
  int requests = 0;
  int failures = 0;
  double seconds = 0;
  std::vector<double> latenciesMs;
  std::vector<double> cpuSeconds;  // per watched group, then this tool
};

// User and system time of `pid` (all its threads), from /proc; 0 once it is gone.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return 0;
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // After the name: state (3), ..., utime (14), stime (15).
  for (int i = 3; i < 14 && fields >> field; ++i) {
  }
  long long user = 0, system = 0;
  fields >> user >> system;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// `pid` and its children (nginx's master and its workers).
std::vector<pid_t> WithChildren(pid_t pid) {
  std::vector<pid_t> found{pid};
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text;
    if (!std::getline(stat, text) || text.rfind(')') == std::string::npos) continue;
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    char state = 0;
    pid_t parent = 0;
    if (rest >> state >> parent && parent == pid) found.push_back(std::stoi(name));
  }
  return found;
}

double OwnCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::vector<double> CpuSnapshot(const Options& o) {
  std::vector<double> snapshot;
  for (const auto& group : o.watched) {
    double total = 0;
    for (pid_t root : group.pids)
      for (pid_t pid : WithChildren(root)) total += CpuSeconds(pid);
    snapshot.push_back(total);
  }
  snapshot.push_back(OwnCpuSeconds());
  return snapshot;
}

// Runs `count` requests spread over the connections; `request(client, i, rng)` returns whether
// the answer was the expected one.
template <class Request>
Phase Run(const Options& o, const std::string& name, int count, Request request) {
  Phase phase;
  phase.name = name;
  phase.requests = count;
  std::atomic<int> next{0}, failures{0};
  std::mutex merge;
  const std::vector<double> cpuBefore = CpuSnapshot(o);
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < o.connections; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client(o.url);
      // Each connection from an address of its own, as players are: the front bounds the
      // requests in progress per address.
      client.set_socket_options([c](int socket) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl((127u << 24) | (200u << 16) | static_cast<unsigned>(c + 1));
        bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local);
      });
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      client.set_read_timeout(10);
      std::mt19937 rng(c + 1);
      std::vector<double> mine;
      for (int i = next++; i < count; i = next++) {
        const auto t0 = Clock::now();
        const bool ok = request(client, i, rng);
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!ok) ++failures;
      }
      std::lock_guard lock(merge);
      phase.latenciesMs.insert(phase.latenciesMs.end(), mine.begin(), mine.end());
    });
  }
  for (auto& t : threads) t.join();
  phase.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  phase.failures = failures;
  const std::vector<double> cpuAfter = CpuSnapshot(o);
  for (std::size_t i = 0; i < cpuAfter.size(); ++i)
    phase.cpuSeconds.push_back(cpuAfter[i] - cpuBefore[i]);
  return phase;
}

double Percentile(std::vector<double>& values, double p) {
  if (values.empty()) return 0;
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
  return values[at];
}

void Print(const Options& o, Phase& phase) {
  const double p50 = Percentile(phase.latenciesMs, 0.50);
  const double p99 = Percentile(phase.latenciesMs, 0.99);
  const double max = phase.latenciesMs.empty()
                         ? 0
                         : *std::max_element(phase.latenciesMs.begin(), phase.latenciesMs.end());
  std::printf(
      "%-10s %8d requests %6d failed %8.2f s %9.0f req/s   p50 %6.2f ms   p99 %6.2f ms   max %7.2f "
      "ms\n",
      phase.name.c_str(), phase.requests, phase.failures, phase.seconds,
      phase.requests / phase.seconds, p50, p99, max);
  std::printf("%-10s CPU per request:", "");
  for (std::size_t i = 0; i < phase.cpuSeconds.size(); ++i)
    std::printf(" %s %.0f us%s", i < o.watched.size() ? o.watched[i].name.c_str() : "load tool",
                phase.cpuSeconds[i] * 1e6 / phase.requests,
                i + 1 < phase.cpuSeconds.size() ? "," : "\n");
}

// NAME=PID[,PID...]
std::optional<Watched> ParseWatched(const std::string& text) {
  const auto equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return std::nullopt;
  Watched watched{text.substr(0, equals), {}};
  std::istringstream pids(text.substr(equals + 1));
  for (std::string pid; std::getline(pids, pid, ',');) {
    const int value = std::atoi(pid.c_str());
    if (value <= 0) return std::nullopt;
    watched.pids.push_back(value);
  }
  if (watched.pids.empty()) return std::nullopt;
  return watched;
}

long long UsedMemory(int port) {
  lb::RedisConnection redis("127.0.0.1", port, 2);
  auto info = redis.Command({"INFO", "memory"});
  if (!info) return -1;
  const auto at = info->text.find("used_memory:");
  return at == std::string::npos ? -1 : std::atoll(info->text.c_str() + at + 12);
}

int Usage() {
  std::fprintf(stderr,
               "usage: leaderboard-load URL [--players N] [--reports N] [--reads N] "
               "[--connections N] [--redis-port P] [--watch NAME=PID[,PID...]]...\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  Options o;
  o.url = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--watch") {
      auto watched = ParseWatched(argv[i + 1]);
      if (!watched) return Usage();
      o.watched.push_back(*watched);
      continue;
    }
    const int value = std::atoi(argv[i + 1]);
    if (value <= 0) return Usage();
    if (arg == "--connections" && value > 250) return Usage();
    if (arg == "--players")
      o.players = value;
    else if (arg == "--reports")
      o.reports = value;
    else if (arg == "--reads")
      o.reads = value;
    else if (arg == "--connections")
      o.connections = value;
    else if (arg == "--redis-port")
      o.redisPort = value;
    else
      return Usage();
  }
  const std::string board = "crowns_total";
  const long long memoryBefore = o.redisPort ? UsedMemory(o.redisPort) : -1;
  std::vector<Player> players(static_cast<std::size_t>(o.players));

  Phase registering = Run(o, "register", o.players, [&](httplib::Client& c, int i, std::mt19937&) {
    auto r = c.Post("/v1/players", "{}", "application/json");
    if (!r || r->status != 201) return false;
    auto body = nlohmann::json::parse(r->body, nullptr, false);
    players[static_cast<std::size_t>(i)].id = body.value("id", "");
    players[static_cast<std::size_t>(i)].token = body.value("token", "");
    return true;
  });
  Phase reporting = Run(o, "report", o.reports, [&](httplib::Client& c, int, std::mt19937& rng) {
    Player& p = players[rng() % players.size()];
    const long long score = p.score += 1 + static_cast<long long>(rng() % 3);
    const nlohmann::json body{{"player", p.id}, {"score", score}};
    auto r = c.Post(("/v1/boards/" + board + "/scores").c_str(),
                    {{"Authorization", "Bearer " + p.token}}, body.dump(), "application/json");
    return r && r->status == 200;
  });
  Phase reading = Run(o, "read", o.reads, [&](httplib::Client& c, int i, std::mt19937& rng) {
    const Player& p = players[rng() % players.size()];
    const std::string path = i % 2 ? "/v1/boards/" + board + "/top?limit=10"
                                   : "/v1/boards/" + board + "/players/" + p.id + "?around=2";
    auto r = c.Get(path.c_str());
    // A player without a report yet has no rank: 404 is the right answer then.
    return r && (r->status == 200 || (r->status == 404 && p.score == 0));
  });
  std::printf("%d players, %d connections, %s\n", o.players, o.connections, o.url.c_str());
  Print(o, registering);
  Print(o, reporting);
  Print(o, reading);
  if (o.redisPort) {
    const long long memoryAfter = UsedMemory(o.redisPort);
    std::printf("Redis memory: %.1f MB for %d players, %.0f bytes per player\n",
                (memoryAfter - memoryBefore) / 1e6, o.players,
                static_cast<double>(memoryAfter - memoryBefore) / o.players);
  }
  return registering.failures + reporting.failures + reading.failures ? 1 : 0;
}
