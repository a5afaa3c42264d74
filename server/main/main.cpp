// leaderboard-server [--config FILE] [--port N] [--redis-port N]
// Serves the leaderboard API over HTTP on the configured address (127.0.0.1 unless configured:
// TLS belongs to a reverse proxy in front). Ends on SIGINT or SIGTERM.

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "server/LeaderboardApi.h"
#include "server/LeaderboardStore.h"
#include "server/ServiceConfig.h"

namespace {
httplib::Server* running = nullptr;

void Stop(int) {
  if (running) running->stop();
}

int Usage() {
  std::cerr << "usage: leaderboard-server [--config FILE] [--port N] [--redis-port N]\n";
  return 2;
}

// The library listens with a backlog of 5, which refuses connections under a burst of clients;
// its listening socket (the one bound to `port`) gets the system's largest backlog instead.
void WidenBacklog(int port) {
  for (int fd = 0; fd < 1024; ++fd) {
    int listening = 0;
    socklen_t size = sizeof listening;
    sockaddr_storage address{};
    socklen_t addressSize = sizeof address;
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) continue;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressSize) != 0) continue;
    const int bound = address.ss_family == AF_INET
                          ? ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port)
                          : ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    if (bound == port) listen(fd, SOMAXCONN);
  }
}

bool ParsePort(const char* text, int* port) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > 65535) return false;
  *port = static_cast<int>(value);
  return true;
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

  lb::LeaderboardStore store(*config);
  lb::LeaderboardApi api(*config, store);
  httplib::Server server;
  const int threads = config->threads;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server.set_read_timeout(5, 0);
  server.set_write_timeout(5, 0);
  server.set_keep_alive_timeout(10);
  // Answers go out in more than one write; without this each waits for the peer's delayed ACK.
  server.set_tcp_nodelay(true);
  api.Mount(server);

  running = &server;
  std::signal(SIGINT, Stop);
  std::signal(SIGTERM, Stop);
  if (!server.bind_to_port(config->host.c_str(), config->port)) {
    std::cerr << "leaderboard: cannot listen on " << config->host << ":" << config->port << "\n";
    return 1;
  }
  WidenBacklog(config->port);
  std::cout << "leaderboard: listening on http://" << config->host << ":" << config->port
            << " (Redis at " << config->redisHost << ":" << config->redisPort << ")" << std::endl;
  server.listen_after_bind();
  std::cout << "leaderboard: stopped" << std::endl;
  return 0;
}
