#include "server/LeaderboardApi.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "server/RequestReading.h"
#include "server/Tokens.h"

namespace lb {

namespace {
using nlohmann::json;

constexpr int kDefaultTop = 10;
constexpr int kDefaultAround = 2;

void Send(httplib::Response& response, int status, const json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& response, int status, const std::string& error) {
  Send(response, status, {{"error", error}});
}

// A whole-number query parameter within [low, high], or `fallback` when absent.
std::optional<int> IntParam(const httplib::Request& request, const char* name, int fallback,
                            int low, int high) {
  if (!request.has_param(name)) return fallback;
  return BoundedInt(request.get_param_value(name), low, high);
}

json EntryJson(const Entry& e) {
  return {{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"score", e.score}};
}

json EntriesJson(const std::vector<Entry>& entries) {
  json list = json::array();
  for (const auto& e : entries) list.push_back(EntryJson(e));
  return list;
}

}  // namespace

std::string LeaderboardApi::ClientAddress(const httplib::Request& request) const {
  return lb::ClientAddress(request.remote_addr, request.get_header_value("X-Forwarded-For"),
                           config_.trustedProxies);
}

// The answer of the store's refusals and failures; false when there was none to give.
bool LeaderboardApi::Refused(const Answer& answer, httplib::Response& response) const {
  switch (answer.outcome) {
    case Outcome::Ok:
      return false;
    case Outcome::AddressLimited:
    case Outcome::PlayerLimited:
      response.set_header("Retry-After", std::to_string(std::max<int64_t>(1, answer.retryAfter)));
      Fail(response, 429, "rate limited");
      return true;
    case Outcome::BadToken:
      Fail(response, 401, "bad token");
      return true;
    case Outcome::NotReplicated:
      // Written on the primary only: not acknowledged, and safe to send again.
      Fail(response, 503, "not replicated");
      return true;
    case Outcome::Unavailable:
      break;
  }
  Fail(response, 503, "store unavailable");
  return true;
}

void LeaderboardApi::AddCors(const httplib::Request& request, httplib::Response& response) const {
  // Error answers pass here twice (before routing and in the error handler); a browser refuses
  // a repeated header.
  if (response.has_header("Vary")) return;
  // Every answer depends on the origin (some carry CORS headers, others not): a shared cache must
  // not give one origin's answer to another.
  response.set_header("Vary", "Origin");
  const std::string origin = request.get_header_value("Origin");
  if (origin.empty() || config_.webOrigins.count(origin) == 0) return;
  response.set_header("Access-Control-Allow-Origin", origin);
  response.set_header("Access-Control-Expose-Headers", "Retry-After");
}

void LeaderboardApi::Mount(httplib::Server& server) {
  server.set_payload_max_length(config_.maxBodyBytes);
  server.set_pre_routing_handler([this](const httplib::Request& request,
                                        httplib::Response& response) {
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
    // Only JSON bodies: a cross-site form or text/plain post, which a browser sends without
    // asking first, is refused before it does anything.
    if (request.method == "POST" && !IsJsonContentType(request.get_header_value("Content-Type"))) {
      Fail(response, 415, "expected Content-Type: application/json");
      return httplib::Server::HandlerResponse::Handled;
    }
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
  if (!IsRegistrationBody(request.body))
    return Fail(response, 400, "expected an empty JSON object");
  const Registration registration = store_.Register(ClientAddress(request));
  if (Refused(registration, response)) return;
  Send(response, 201,
       {{"id", registration.player}, {"token", registration.token}, {"name", registration.name}});
}

void LeaderboardApi::ReportScore(const httplib::Request& request, httplib::Response& response) {
  const std::string board = request.matches[1];
  const auto rule = config_.boards.find(board);
  if (rule == config_.boards.end()) return Fail(response, 404, "unknown board");
  int status = 0;
  std::string reason;
  const auto read = ReadScoreReport(request.body, rule->second, &status, &reason);
  if (!read) return Fail(response, status, reason);
  const std::string token = BearerToken(request.get_header_value("Authorization"));
  if (!LooksLikeToken(token)) return Fail(response, 401, "missing or malformed token");

  const Report report =
      store_.ReportScore(ClientAddress(request), board, read->player, token, read->score);
  if (Refused(report, response)) return;
  json answer{{"accepted", report.accepted},
              {"best", report.best},
              {"rank", report.rank},
              {"taken", report.taken},
              {"remaining", report.remaining}};
  // More than is plausible now: the rest can be sent again after this many seconds.
  if (report.remaining > 0) answer["retryAfter"] = report.nextPointSeconds;
  Send(response, 200, answer);
}

void LeaderboardApi::ReadTop(const httplib::Request& request, httplib::Response& response) {
  const std::string board = request.matches[1];
  if (config_.boards.count(board) == 0) return Fail(response, 404, "unknown board");
  const auto limit = IntParam(request, "limit", kDefaultTop, 1, config_.topLimit);
  if (!limit) return Fail(response, 400, "limit out of range");
  const TopRead top = store_.Top(ClientAddress(request), board, *limit);
  if (Refused(top, response)) return;
  Send(response, 200,
       {{"board", board}, {"players", top.players}, {"entries", EntriesJson(top.entries)}});
}

void LeaderboardApi::ReadAround(const httplib::Request& request, httplib::Response& response) {
  const std::string board = request.matches[1];
  const std::string player = request.matches[2];
  if (config_.boards.count(board) == 0) return Fail(response, 404, "unknown board");
  if (!IsPlayerId(player)) return Fail(response, 400, "malformed player id");
  const auto around = IntParam(request, "around", kDefaultAround, 0, config_.aroundLimit);
  if (!around) return Fail(response, 400, "around out of range");
  const AroundRead read = store_.Around(ClientAddress(request), board, player, *around);
  if (Refused(read, response)) return;
  if (!read.standing) return Fail(response, 404, "not ranked");
  Send(response, 200,
       {{"board", board},
        {"players", read.players},
        {"player", EntryJson(read.standing->player)},
        {"entries", EntriesJson(read.standing->around)}});
}

}  // namespace lb
