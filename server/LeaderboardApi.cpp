#include "server/LeaderboardApi.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "server/Tokens.h"

namespace lb {

namespace {
using nlohmann::json;

constexpr int kDefaultTop = 10;
constexpr int kDefaultAround = 2;
constexpr std::size_t kMaxPlayerIdDigits = 18;

void Send(httplib::Response& response, int status, const json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& response, int status, const std::string& error) {
  Send(response, status, {{"error", error}});
}

bool IsPlayerId(const std::string& id) {
  return !id.empty() && id.size() <= kMaxPlayerIdDigits &&
         id.find_first_not_of("0123456789") == std::string::npos && id[0] != '0';
}

// A whole-number query parameter within [low, high], or `fallback` when absent.
std::optional<int> IntParam(const httplib::Request& request, const char* name, int fallback,
                            int low, int high) {
  if (!request.has_param(name)) return fallback;
  const std::string text = request.get_param_value(name);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

json EntryJson(const Entry& e) {
  return {{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"score", e.score}};
}

json EntriesJson(const std::vector<Entry>& entries) {
  json list = json::array();
  for (const auto& e : entries) list.push_back(EntryJson(e));
  return list;
}

std::string BearerToken(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  constexpr std::string_view kScheme = "Bearer ";
  if (header.size() <= kScheme.size() || header.compare(0, kScheme.size(), kScheme) != 0) return {};
  return header.substr(kScheme.size());
}
}  // namespace

std::string LeaderboardApi::ClientAddress(const httplib::Request& request) const {
  if (config_.trustedProxies.count(request.remote_addr) == 0) return request.remote_addr;
  std::string forwarded = request.get_header_value("X-Forwarded-For");
  const auto comma = forwarded.rfind(',');
  if (comma != std::string::npos) forwarded = forwarded.substr(comma + 1);
  const auto first = forwarded.find_first_not_of(' ');
  if (first == std::string::npos) return request.remote_addr;
  forwarded = forwarded.substr(first, forwarded.find_last_not_of(' ') - first + 1);
  // Only plain address characters reach the keys of the rate limits.
  if (forwarded.size() > 45 ||
      forwarded.find_first_not_of("0123456789abcdefABCDEF.:") != std::string::npos)
    return request.remote_addr;
  return forwarded;
}

bool LeaderboardApi::WithinLimit(const std::string& kind, const std::string& who,
                                 const RateLimit& limit, httplib::Response& response) {
  int64_t retryAfter = limit.seconds;
  switch (store_.Hit(kind, who, limit, &retryAfter)) {
    case Limit::Allowed:
      return true;
    case Limit::Exceeded:
      response.set_header("Retry-After", std::to_string(retryAfter));
      Fail(response, 429, "rate limited");
      return false;
    case Limit::Unavailable:
      Fail(response, 503, "store unavailable");
      return false;
  }
  return false;
}

void LeaderboardApi::AddCors(const httplib::Request& request, httplib::Response& response) const {
  const std::string origin = request.get_header_value("Origin");
  // Error answers pass here twice (before routing and in the error handler); a browser refuses
  // a repeated header.
  if (origin.empty() || config_.webOrigins.count(origin) == 0 ||
      response.has_header("Access-Control-Allow-Origin"))
    return;
  response.set_header("Access-Control-Allow-Origin", origin);
  response.set_header("Access-Control-Expose-Headers", "Retry-After");
  response.set_header("Vary", "Origin");
}

void LeaderboardApi::Mount(httplib::Server& server) {
  server.set_payload_max_length(config_.maxBodyBytes);
  server.set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        AddCors(request, response);
        if (request.method == "OPTIONS") {
          const std::string origin = request.get_header_value("Origin");
          if (config_.webOrigins.count(origin) == 0) {
            Fail(response, 403, "origin not allowed");
          } else {
            response.status = 204;
            response.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
            response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
            response.set_header("Access-Control-Max-Age", "600");
          }
          return httplib::Server::HandlerResponse::Handled;
        }
        if (request.path == "/v1/health") return httplib::Server::HandlerResponse::Unhandled;
        if (!WithinLimit("address", ClientAddress(request), config_.perAddress, response))
          return httplib::Server::HandlerResponse::Handled;
        return httplib::Server::HandlerResponse::Unhandled;
      });
  server.set_error_handler([this](const httplib::Request& request, httplib::Response& response) {
    AddCors(request, response);
    if (!response.body.empty()) return;
    Fail(response, response.status,
         response.status == 413   ? "body too large"
         : response.status == 404 ? "not found"
                                  : "bad request");
  });
  server.set_exception_handler([](const httplib::Request&, httplib::Response& response,
                                  std::exception_ptr) { Fail(response, 500, "internal error"); });

  server.Get("/v1/health", [this](const httplib::Request&, httplib::Response& response) {
    if (store_.Ping())
      Send(response, 200, {{"ok", true}});
    else
      Fail(response, 503, "store unavailable");
  });
  server.Post("/v1/players",
              [this](const httplib::Request& q, httplib::Response& r) { RegisterPlayer(q, r); });
  server.Post(R"(/v1/boards/([^/]+)/scores)",
              [this](const httplib::Request& q, httplib::Response& r) { ReportScore(q, r); });
  server.Get(R"(/v1/boards/([^/]+)/top)",
             [this](const httplib::Request& q, httplib::Response& r) { ReadTop(q, r); });
  server.Get(R"(/v1/boards/([^/]+)/players/([^/]+))",
             [this](const httplib::Request& q, httplib::Response& r) { ReadAround(q, r); });
}

void LeaderboardApi::RegisterPlayer(const httplib::Request& request, httplib::Response& response) {
  const json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object() || !body.empty())
    return Fail(response, 400, "expected an empty JSON object");
  if (!WithinLimit("register", ClientAddress(request), config_.registrationsPerAddress, response))
    return;
  auto registration = store_.Register();
  if (!registration) return Fail(response, 503, "store unavailable");
  Send(
      response, 201,
      {{"id", registration->player}, {"token", registration->token}, {"name", registration->name}});
}

void LeaderboardApi::ReportScore(const httplib::Request& request, httplib::Response& response) {
  const std::string board = request.matches[1];
  const auto rule = config_.boards.find(board);
  if (rule == config_.boards.end()) return Fail(response, 404, "unknown board");
  const json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object() || body.size() != 2 || !body.contains("player") ||
      !body.contains("score") || !body["player"].is_string() || !body["score"].is_number_integer())
    return Fail(response, 400, "expected {\"player\": string, \"score\": integer}");
  const std::string player = body["player"].get<std::string>();
  if (!IsPlayerId(player)) return Fail(response, 400, "malformed player id");
  // Integers beyond 64 bits parse as unsigned or fail above; both are out of range here.
  if (body["score"].is_number_unsigned() && body["score"].get<uint64_t>() > INT64_MAX)
    return Fail(response, 422, "score out of range");
  const int64_t score = body["score"].get<int64_t>();
  if (score < 0 || score > rule->second.maxScore) return Fail(response, 422, "score out of range");
  const std::string token = BearerToken(request);
  if (!LooksLikeToken(token)) return Fail(response, 401, "missing or malformed token");

  std::string since;
  switch (store_.Authenticate(player, token, &since)) {
    case Auth::Ok:
      break;
    case Auth::BadToken:
      return Fail(response, 401, "bad token");
    case Auth::Unavailable:
      return Fail(response, 503, "store unavailable");
  }
  if (!WithinLimit("token", player, config_.perToken, response)) return;
  const Report report = store_.ReportScore(board, player, score, since);
  switch (report.outcome) {
    case ReportOutcome::Unavailable:
      return Fail(response, 503, "store unavailable");
    case ReportOutcome::Implausible:
      return Send(response, 422, {{"error", "implausible"}, {"best", report.best}});
    case ReportOutcome::Accepted:
    case ReportOutcome::Kept:
      return Send(response, 200,
                  {{"accepted", report.outcome == ReportOutcome::Accepted},
                   {"best", report.best},
                   {"rank", report.rank}});
  }
}

void LeaderboardApi::ReadTop(const httplib::Request& request, httplib::Response& response) {
  const std::string board = request.matches[1];
  if (config_.boards.count(board) == 0) return Fail(response, 404, "unknown board");
  const auto limit = IntParam(request, "limit", kDefaultTop, 1, config_.topLimit);
  if (!limit) return Fail(response, 400, "limit out of range");
  auto entries = store_.Top(board, *limit);
  auto count = store_.PlayerCount(board);
  if (!entries || !count) return Fail(response, 503, "store unavailable");
  Send(response, 200, {{"board", board}, {"players", *count}, {"entries", EntriesJson(*entries)}});
}

void LeaderboardApi::ReadAround(const httplib::Request& request, httplib::Response& response) {
  const std::string board = request.matches[1];
  const std::string player = request.matches[2];
  if (config_.boards.count(board) == 0) return Fail(response, 404, "unknown board");
  if (!IsPlayerId(player)) return Fail(response, 400, "malformed player id");
  const auto around = IntParam(request, "around", kDefaultAround, 0, config_.aroundLimit);
  if (!around) return Fail(response, 400, "around out of range");
  auto standing = store_.Around(board, player, *around);
  auto count = store_.PlayerCount(board);
  if (!standing || !count) return Fail(response, 503, "store unavailable");
  if (!*standing) return Fail(response, 404, "not ranked");
  Send(response, 200,
       {{"board", board},
        {"players", *count},
        {"player", EntryJson((*standing)->player)},
        {"entries", EntriesJson((*standing)->around)}});
}

}  // namespace lb
