// leaderboard-server [--config FILE] [--port N] [--redis-port N]
// Serves the leaderboard API over HTTP on the configured address (127.0.0.1 unless configured:
// TLS belongs to the front). Each of the configured threads runs an event loop of its own, with
// its own connections to Redis, and takes its share of the connections to the port. Ends on
// SIGINT or SIGTERM.

#include <arpa/inet.h>
#include <event2/event.h>
#include <event2/thread.h>
#include <event2/util.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/HttpServer.h"
#include "server/LeaderboardApi.h"
#include "server/LeaderboardStore.h"
#include "server/ServiceConfig.h"

namespace {

int Usage() {
  std::cerr << "usage: leaderboard-server [--config FILE] [--port N] [--redis-port N]\n";
  return 2;
}

bool ParsePort(const char* text, int* port) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > 65535) return false;
  *port = static_cast<int>(value);
  return true;
}

// A listening socket on host:port; with `shared`, the kernel shares the port's connections out
// among the loops' sockets. -1 with the reason on stderr when it cannot be made.
int Listen(const std::string& host, int port, bool shared) {
  addrinfo hints{}, *found = nullptr;
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  if (const int error = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found)) {
    std::cerr << "leaderboard: " << host << ": " << gai_strerror(error) << "\n";
    return -1;
  }
  const int fd = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  const bool listening =
      fd >= 0 && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
      (!shared || setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) == 0) &&
      bind(fd, found->ai_addr, found->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0 &&
      evutil_make_socket_nonblocking(fd) == 0;
  freeaddrinfo(found);
  if (listening) return fd;
  std::cerr << "leaderboard: cannot listen on " << host << ":" << port << ": "
            << std::strerror(errno) << "\n";
  if (fd >= 0) close(fd);
  return -1;
}

int BoundPort(int fd) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  return address.ss_family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port)
                                      : ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
}

// One loop: its HTTP server on `listening`, its store, until event_base_loopexit.
void Serve(event_base* base, const lb::ServiceConfig& config, int listening) {
  // Declared first, so it goes last: what the store still answers as it stops goes through it.
  lb::HttpServer http(base, {.maxBodyBytes = config.maxBodyBytes});
  lb::LeaderboardStore store(base, config);
  lb::LeaderboardApi api(config, store);
  http.Serve([&api](std::shared_ptr<lb::HttpExchange> exchange) { api.Handle(exchange); });
  if (!http.Accept(listening)) {
    std::cerr << "leaderboard: cannot take connections" << std::endl;
    std::exit(1);
  }
  event_base_dispatch(base);
}

}  // namespace

int main(int argc, char** argv) {
  std::string configPath = LEADERBOARD_DEFAULT_CONFIG;
  int port = -1, redisPort = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    if (arg == "--config") {
      configPath = argv[++i];
    } else if (arg == "--port") {
      if (!ParsePort(argv[++i], &port)) return Usage();
    } else if (arg == "--redis-port") {
      if (!ParsePort(argv[++i], &redisPort)) return Usage();
    } else {
      return Usage();
    }
  }
  std::ifstream file(configPath);
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  auto config = file ? lb::ParseServiceConfig(text.str(), &error) : std::nullopt;
  if (!config) {
    std::cerr << "leaderboard: cannot use " << configPath << ": "
              << (file ? error : std::string(std::strerror(errno))) << "\n";
    return 1;
  }
  if (port >= 0) config->port = port;
  if (redisPort >= 0) config->redisPort = redisPort;

  // The loops are stopped from this thread: libevent must lock them.
  evthread_use_pthreads();
  // The signals to stop come to this thread only, which waits for them below.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  std::vector<int> sockets;
  for (int i = 0; i < config->threads; ++i) {
    // Port 0 picks a free one for the first; the others share it.
    sockets.push_back(
        Listen(config->host, i == 0 ? config->port : BoundPort(sockets[0]), config->threads > 1));
    if (sockets.back() < 0) return 1;
  }
  std::vector<event_base*> bases;
  std::vector<std::thread> loops;
  event_config* options = event_config_new();
  // Each request turns reading and writing on and off several times; the changes within one turn
  // of the loop go to the kernel as one.
  event_config_set_flag(options, EVENT_BASE_FLAG_EPOLL_USE_CHANGELIST);
  for (int fd : sockets) {
    bases.push_back(event_base_new_with_config(options));
    loops.emplace_back(Serve, bases.back(), std::cref(*config), fd);
  }
  event_config_free(options);
  std::cout << "leaderboard: listening on http://" << config->host << ":" << BoundPort(sockets[0])
            << " (" << config->threads << " event loops; Redis at " << config->redisHost << ":"
            << config->redisPort << ")" << std::endl;

  int signal = 0;
  sigwait(&stop, &signal);
  for (event_base* base : bases) event_base_loopexit(base, nullptr);
  for (auto& loop : loops) loop.join();
  for (event_base* base : bases) event_base_free(base);
  std::cout << "leaderboard: stopped" << std::endl;
  return 0;
}
