/*
 * Sends the tests' requests to the leaderboard API and turns each reply into an Answer. Post and
 * Get both pass through Read, so a failed connection comes back as status 0 and not as an
 * exception. Register and Report build on Post, and Report needs the id and token that Register
 * gave. ClearBoard goes round the API and deletes the board's keys in Redis directly.
 */
#include "ApiClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <random>

std::string RandomLoopbackAddress() {
  static std::mt19937 random(std::random_device{}());
  // 127.0.0.1 is the game's and the stack's own; every other 127.x.y.z is this machine too.
  return "127." + std::to_string(1 + random() % 254) + "." + std::to_string(random() % 256) + "." +
         std::to_string(1 + random() % 254);
}

// The port stays 0, so the kernel picks a free one for each connection.
void BindToAddress(int socket, const std::string& address) {
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, address.c_str(), &local.sin_addr);
  bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local);
}

ApiClient::ApiClient(const std::string& url) : client_(url), address_(RandomLoopbackAddress()) {
  client_.set_connection_timeout(2);
  client_.set_tcp_nodelay(true);
  client_.set_read_timeout(5);
  // The lambda holds its own copy of the address and so does not depend on this object.
  client_.set_socket_options([address = address_](int socket) { BindToAddress(socket, address); });
}

Answer ApiClient::Read(const httplib::Result& result) {
  Answer answer;
  if (!result) return answer;
  answer.status = result->status;
  // With exceptions off, a body that is not JSON becomes a discarded value, and the status can
  // still be checked.
  answer.body = nlohmann::json::parse(result->body, nullptr, false);
  answer.retryAfter = result->get_header_value("Retry-After");
  return answer;
}

Answer ApiClient::Post(const std::string& path, const std::string& body, const std::string& token) {
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  return Read(client_.Post(path.c_str(), headers, body, "application/json"));
}

Answer ApiClient::Get(const std::string& path) {
  return Read(client_.Get(path.c_str()));
}

Player ApiClient::Register() {
  Answer answer = Post("/v1/players", "{}");
  EXPECT_EQ(answer.status, 201) << answer.body;
  if (answer.status != 201) return {};
  return {answer.body["id"], answer.body["token"], answer.body["name"]};
}

Answer ApiClient::Report(const Player& player, const std::string& board, long long score) {
  const nlohmann::json body{{"player", player.id}, {"score", score}};
  return Post("/v1/boards/" + board + "/scores", body.dump(), player.token);
}

void ClearBoard(int redisPort, const std::string& board) {
  lb::RedisConnection redis("127.0.0.1", redisPort, 2);
  const std::string key = "lb:board:{" + board + "}";
  ASSERT_TRUE(redis.Command({"DEL", key, key + ":gained"})) << redis.lastError();
}
