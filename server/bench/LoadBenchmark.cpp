// leaderboard-load URL [--players N] [--reports N] [--reads N] [--connections N] [--redis-port P]
//                 [--watch NAME=PID[,PID...]]...
// (at most 250 connections)
//
// A load benchmark of the leaderboard service (not a test): registers the players, sends the
// score reports (each player's total only grows) and the reads (half top ten, half a player's
// neighbourhood) over keep-alive connections, one request in flight on each, and prints
// throughput and latency per phase. One thread drives every connection from an event loop, as
// redis-benchmark does, so the tool takes little of the CPU the stack it measures needs. With
// --redis-port it also prints Redis' memory per registered, ranked player. Each --watch names
// processes (with their children: nginx's workers) whose CPU time per request each phase prints,
// beside this tool's own.

#include <arpa/inet.h>
#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/keyvalq_struct.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "server/Redis.h"
#include "server/bench/ProcessCpu.h"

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
  long long score = 0;
};

// One request of a phase, and whether its answer is the expected one.
struct Request {
  evhttp_cmd_type method = EVHTTP_REQ_GET;
  std::string path;
  std::string body;   // sent as JSON when not empty
  std::string token;  // as a bearer token when not empty
  std::function<bool(int status, const std::string& body)> expected;
};
using MakeRequest = std::function<Request(int index, std::mt19937& rng)>;

struct Phase {
  std::string name;
  int requests = 0;
  int failures = 0;
  double seconds = 0;
  std::vector<double> latenciesMs;
  std::vector<double> cpuSeconds;  // per watched group, then this tool
};

std::vector<double> CpuSnapshot(const Options& o) {
  std::vector<double> snapshot;
  for (const auto& group : o.watched) {
    double total = 0;
    for (pid_t root : group.pids)
      for (pid_t pid : lb::WithChildren(root)) total += lb::CpuSeconds(pid);
    snapshot.push_back(total);
  }
  snapshot.push_back(lb::OwnCpuSeconds());
  return snapshot;
}

// The requests of one phase over every connection, each sending its next request as soon as the
// last one is answered.
class Runner {
 public:
  Runner(const Options& o, int count, MakeRequest make, Phase& phase)
      : count_(count), make_(std::move(make)), phase_(phase), base_(event_base_new()) {
    evhttp_uri* uri = evhttp_uri_parse(o.url.c_str());
    host_ = uri && evhttp_uri_get_host(uri) ? evhttp_uri_get_host(uri) : "127.0.0.1";
    const int port = uri && evhttp_uri_get_port(uri) > 0 ? evhttp_uri_get_port(uri) : 80;
    if (uri) evhttp_uri_free(uri);
    for (int c = 0; c < o.connections; ++c) {
      auto& slot = *slots_.emplace_back(std::make_unique<Slot>());
      slot.runner = this;
      slot.rng.seed(static_cast<unsigned>(c + 1));
      slot.connection =
          evhttp_connection_base_new(base_, nullptr, host_.c_str(), static_cast<ev_uint16_t>(port));
      // Each connection from an address of its own, as players are: the front bounds the
      // requests in progress per address.
      const std::string local = "127.200.0." + std::to_string(c + 1);
      evhttp_connection_set_local_address(slot.connection, local.c_str());
      evhttp_connection_set_timeout(slot.connection, 10);
    }
  }
  ~Runner() {
    for (auto& slot : slots_) evhttp_connection_free(slot->connection);
    event_base_free(base_);
  }

  void Run() {
    for (auto& slot : slots_) Next(*slot);
    if (answered_ < count_) event_base_dispatch(base_);
  }

 private:
  struct Slot {
    Runner* runner = nullptr;
    evhttp_connection* connection = nullptr;
    std::mt19937 rng;
    Request request;
    Clock::time_point sent;
  };

  void Next(Slot& slot) {
    if (next_ >= count_) return;
    slot.request = make_(next_++, slot.rng);
    evhttp_request* request = evhttp_request_new(OnAnswer, &slot);
    evkeyvalq* headers = evhttp_request_get_output_headers(request);
    evhttp_add_header(headers, "Host", host_.c_str());
    if (!slot.request.token.empty())
      evhttp_add_header(headers, "Authorization", ("Bearer " + slot.request.token).c_str());
    if (!slot.request.body.empty()) {
      evhttp_add_header(headers, "Content-Type", "application/json");
      evbuffer_add(evhttp_request_get_output_buffer(request), slot.request.body.data(),
                   slot.request.body.size());
    }
    slot.sent = Clock::now();
    if (evhttp_make_request(slot.connection, request, slot.request.method,
                            slot.request.path.c_str()) != 0)
      Answered(slot, nullptr);  // libevent freed the request
  }

  static void OnAnswer(evhttp_request* answer, void* arg) {
    auto& slot = *static_cast<Slot*>(arg);
    slot.runner->Answered(slot, answer);
  }

  void Answered(Slot& slot, evhttp_request* answer) {
    phase_.latenciesMs.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - slot.sent).count());
    bool ok = false;
    if (answer && evhttp_request_get_response_code(answer) > 0) {
      evbuffer* input = evhttp_request_get_input_buffer(answer);
      std::string body(evbuffer_get_length(input), '\0');
      evbuffer_copyout(input, body.data(), body.size());
      ok = slot.request.expected(evhttp_request_get_response_code(answer), body);
    }
    if (!ok) ++phase_.failures;
    if (++answered_ == count_)
      event_base_loopbreak(base_);
    else
      Next(slot);
  }

  int count_;
  MakeRequest make_;
  Phase& phase_;
  event_base* base_;
  std::string host_;
  std::vector<std::unique_ptr<Slot>> slots_;
  int next_ = 0, answered_ = 0;
};

Phase Run(const Options& o, const std::string& name, int count, MakeRequest make) {
  Phase phase;
  phase.name = name;
  phase.requests = count;
  Runner runner(o, count, std::move(make), phase);
  const std::vector<double> cpuBefore = CpuSnapshot(o);
  const auto start = Clock::now();
  runner.Run();
  phase.seconds = std::chrono::duration<double>(Clock::now() - start).count();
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

  Phase registering = Run(o, "register", o.players, [&](int i, std::mt19937&) {
    Player& p = players[static_cast<std::size_t>(i)];
    return Request{EVHTTP_REQ_POST, "/v1/players", "{}", "",
                   [&p](int status, const std::string& b) {
                     if (status != 201) return false;
                     auto body = nlohmann::json::parse(b, nullptr, false);
                     p.id = body.is_object() ? body.value("id", "") : "";
                     p.token = body.is_object() ? body.value("token", "") : "";
                     return !p.id.empty();
                   }};
  });
  Phase reporting = Run(o, "report", o.reports, [&](int, std::mt19937& rng) {
    Player& p = players[rng() % players.size()];
    p.score += 1 + static_cast<long long>(rng() % 3);
    const nlohmann::json body{{"player", p.id}, {"score", p.score}};
    return Request{EVHTTP_REQ_POST, "/v1/boards/" + board + "/scores", body.dump(), p.token,
                   [](int status, const std::string&) { return status == 200; }};
  });
  Phase reading = Run(o, "read", o.reads, [&](int i, std::mt19937& rng) {
    const Player& p = players[rng() % players.size()];
    const std::string path = i % 2 ? "/v1/boards/" + board + "/top?limit=10"
                                   : "/v1/boards/" + board + "/players/" + p.id + "?around=2";
    // A player without a report yet has no rank: 404 is the right answer then.
    return Request{EVHTTP_REQ_GET, path, "", "", [&p](int status, const std::string&) {
                     return status == 200 || (status == 404 && p.score == 0);
                   }};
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
