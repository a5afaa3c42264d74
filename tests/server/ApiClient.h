#pragma once
// The leaderboard API as the tests call it: each client connects from an address of its own
// (127.x.y.z), so tests running side by side do not share rate limits.

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "server/Redis.h"

struct Player {
  std::string id, token, name;
};

struct Answer {
  int status = 0;  // 0: no answer
  nlohmann::json body;
  std::string retryAfter;
};

class ApiClient {
 public:
  // A client with a random address of 127.0.0.0/8.
  explicit ApiClient(const std::string& url);
  Answer Post(const std::string& path, const std::string& body, const std::string& token = "");
  Answer Get(const std::string& path);
  // Registers a player (the test fails when it cannot).
  Player Register();
  Answer Report(const Player& player, const std::string& board, long long score);
  const std::string& address() const { return address_; }

 private:
  Answer Read(const httplib::Result& result);
  httplib::Client client_;
  std::string address_;
};

std::string RandomLoopbackAddress();
// Binds `socket` to `address` before it connects.
void BindToAddress(int socket, const std::string& address);

// Removes every key of `board`, so a test starts from an empty board.
void ClearBoard(int redisPort, const std::string& board);
