/*
 * Translates HTTP requests into store calls and the store's answers into JSON. Handle passes a
 * request to Route, which sets the CORS headers, settles preflights and content types, and picks a
 * handler from the method and path parts. The handlers check their input first, so a bad request
 * is refused without touching the store, and then return while the store works. The answer arrives
 * in a callback wrapped by Guarded, where Refused deals with all outcomes but Ok before any field
 * of the result is used.
 */
#include "server/LeaderboardApi.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "server/RequestReading.h"
#include "server/Tokens.h"

namespace lb {

namespace {
using nlohmann::json;

constexpr int kDefaultTop = 10;
constexpr int kDefaultAround = 2;

void Send(HttpExchange& exchange, int status, const json& body) {
  // dump throws when a string is not valid UTF-8; Handle or Guarded catches that and answers 500
  // with a fixed text.
  exchange.Reply(status, body.dump());
}

void Fail(HttpExchange& exchange, int status, const std::string& error) {
  Send(exchange, status, {{"error", error}});
}

// A whole-number query parameter within [low, high], or `fallback` when absent.
std::optional<int> IntParam(HttpExchange& exchange, const char* name, int fallback, int low,
                            int high) {
  const auto value = exchange.Param(name);
  // Param gives nothing for a malformed query too, so that also yields the fallback; only a value
  // that is present can make the result empty.
  if (!value) return fallback;
  return BoundedInt(*value, low, high);
}

json EntryJson(const Entry& e) {
  return {{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"score", e.score}};
}

json EntriesJson(const std::vector<Entry>& entries) {
  json list = json::array();
  for (const auto& e : entries) list.push_back(EntryJson(e));
  return list;
}

// The path's parts between slashes; empty when one of them is empty ("//", a trailing "/").
std::vector<std::string> Segments(const std::string& path) {
  // "/v1/boards/b/top" gives {"v1", "boards", "b", "top"}. For "/v1/" the second round starts at
  // the end of the path, finds an empty part and returns no parts at all, which no route matches.
  std::vector<std::string> segments;
  if (path.empty() || path[0] != '/') return {};
  for (std::size_t at = 1;;) {
    const auto slash = path.find('/', at);
    segments.push_back(path.substr(at, slash == std::string::npos ? slash : slash - at));
    if (segments.back().empty()) return {};
    if (slash == std::string::npos) return segments;
    at = slash + 1;
  }
}

// Answers from the store arrive after the handler has returned: what one of them throws (a JSON
// text that cannot be made) is answered 500 like the rest.
template <class F>
auto Guarded(std::shared_ptr<HttpExchange> exchange, F f) {
  // The callback owns a reference to the exchange, keeping it alive until the store answers; if
  // the callback is dropped without being run, the exchange's destructor still replies. When `f`
  // throws after it has replied, the 500 below is ignored by Reply.
  return [exchange = std::move(exchange), f = std::move(f)](auto&& answer) mutable {
    try {
      f(*exchange, std::forward<decltype(answer)>(answer));
    } catch (const std::exception&) {
      Fail(*exchange, 500, "internal error");
    }
  };
}
}  // namespace

std::string LeaderboardApi::ClientAddress(const HttpExchange& exchange) const {
  // Without lb:: the name would find this member function, which hides the free one.
  return lb::ClientAddress(exchange.peer(), exchange.Header("X-Forwarded-For"),
                           config_.trustedProxies);
}

// The answer of the store's refusals and failures; false when there was none to give.
bool LeaderboardApi::Refused(const Answer& answer, HttpExchange& exchange) const {
  switch (answer.outcome) {
    case Outcome::Ok:
      return false;
    case Outcome::AddressLimited:
    case Outcome::PlayerLimited:
      // The wait is raised to at least 1 s: a retryAfter of 0 is sent as "1", so a client is not
      // told to retry immediately.
      exchange.SetReplyHeader("Retry-After",
                              std::to_string(std::max<int64_t>(1, answer.retryAfter)));
      Fail(exchange, 429, "rate limited");
      return true;
    case Outcome::BadToken:
      Fail(exchange, 401, "bad token");
      return true;
    case Outcome::NotReplicated:
      // Written on the primary only: not acknowledged, and safe to send again.
      Fail(exchange, 503, "not replicated");
      return true;
    case Outcome::Unavailable:
      // Leaves the switch for the general 503 below, which differs from the one above only in its
      // error text.
      break;
  }
  Fail(exchange, 503, "store unavailable");
  return true;
}

void LeaderboardApi::AddCors(HttpExchange& exchange) const {
  // Every answer depends on the origin (some carry CORS headers, others not): a shared cache must
  // not give one origin's answer to another.
  exchange.SetReplyHeader("Vary", "Origin");
  const std::string origin = exchange.Header("Origin");
  // The origin must match a configured one exactly; any other still gets its answer, but without
  // the headers that let a browser's script read it.
  if (origin.empty() || config_.webOrigins.count(origin) == 0) return;
  exchange.SetReplyHeader("Access-Control-Allow-Origin", origin);
  // Browsers hide Retry-After from cross-origin scripts unless it is listed here, and the 429
  // answers depend on it.
  exchange.SetReplyHeader("Access-Control-Expose-Headers", "Retry-After");
}

void LeaderboardApi::Handle(const std::shared_ptr<HttpExchange>& exchange) {
  try {
    Route(exchange);
  } catch (const std::exception&) {
    Fail(*exchange, 500, "internal error");
  }
}

void LeaderboardApi::Route(const Exchange& exchange) {
  HttpExchange& x = *exchange;
  // Comes before any reply, since headers cannot be set afterwards, and so that errors carry the
  // CORS headers as well.
  AddCors(x);
  const std::string& method = x.method();
  // A preflight is answered the same for every path, known or not, and does not reach the store.
  if (method == "OPTIONS") {
    if (config_.webOrigins.count(x.Header("Origin")) == 0)
      return Fail(x, 403, "origin not allowed");
    x.SetReplyHeader("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    x.SetReplyHeader("Access-Control-Allow-Headers", "Authorization, Content-Type");
    x.SetReplyHeader("Access-Control-Max-Age", "600");
    return x.Reply(204, "");
  }
  // Only JSON bodies: a cross-site form or text/plain post, which a browser sends without asking
  // first, is refused before it does anything.
  if (method == "POST" && !IsJsonContentType(x.Header("Content-Type")))
    return Fail(x, 415, "expected Content-Type: application/json");

  const bool get = method == "GET" || method == "HEAD", post = method == "POST";
  // The path is already decoded, so an encoded slash splits too: "/v1/boards/a%2Fb/top" has five
  // parts with "b" in the fourth place, and ends as 404.
  const std::vector<std::string> s = Segments(x.path());
  // The size is tested before any part is indexed. A known path with the wrong method falls
  // through to the 404 as well.
  if (s.size() >= 2 && s[0] == "v1") {
    if (get && s.size() == 2 && s[1] == "health") return Health(exchange);
    if (post && s.size() == 2 && s[1] == "players") return RegisterPlayer(exchange);
    if (s[1] == "boards" && s.size() == 4 && s[3] == "scores" && post)
      return ReportScore(exchange, s[2]);
    if (s[1] == "boards" && s.size() == 4 && s[3] == "top" && get) return ReadTop(exchange, s[2]);
    if (s[1] == "boards" && s.size() == 5 && s[3] == "players" && get)
      return ReadAround(exchange, s[2], s[4]);
  }
  Fail(x, 404, "not found");
}

void LeaderboardApi::Health(const Exchange& exchange) {
  store_.Ping(Guarded(exchange, [](HttpExchange& x, bool up) {
    if (up)
      Send(x, 200, {{"ok", true}});
    else
      Fail(x, 503, "store unavailable");
  }));
}

void LeaderboardApi::RegisterPlayer(const Exchange& exchange) {
  if (!IsRegistrationBody(exchange->body()))
    return Fail(*exchange, 400, "expected an empty JSON object");
  store_.Register(ClientAddress(*exchange),
                  Guarded(exchange, [this](HttpExchange& x, Registration&& registration) {
                    if (Refused(registration, x)) return;
                    // No other answer of this class carries the token, so the client has to keep
                    // it from here.
                    Send(x, 201,
                         {{"id", registration.player},
                          {"token", registration.token},
                          {"name", registration.name}});
                  }));
}

void LeaderboardApi::ReportScore(const Exchange& exchange, const std::string& board) {
  HttpExchange& x = *exchange;
  const auto rule = config_.boards.find(board);
  // The board comes first because its rule is needed to read the body; the token's form is checked
  // last, so a bad body is reported ahead of a missing token.
  if (rule == config_.boards.end()) return Fail(x, 404, "unknown board");
  int status = 0;
  std::string reason;
  const auto read = ReadScoreReport(x.body(), rule->second, &status, &reason);
  if (!read) return Fail(x, status, reason);
  const std::string token = BearerToken(x.Header("Authorization"));
  if (!LooksLikeToken(token)) return Fail(x, 401, "missing or malformed token");

  store_.ReportScore(ClientAddress(x), board, read->player, token, read->score,
                     Guarded(exchange, [this](HttpExchange& x, Report&& report) {
                       if (Refused(report, x)) return;
                       json answer{{"accepted", report.accepted},
                                   {"best", report.best},
                                   {"rank", report.rank},
                                   {"taken", report.taken},
                                   {"remaining", report.remaining}};
                       // More than is plausible now: the rest can be sent again after this many
                       // seconds.
                       if (report.remaining > 0) answer["retryAfter"] = report.nextPointSeconds;
                       // A partly taken score is still a 200: its wait goes into the JSON body,
                       // not into the Retry-After header that a 429 uses.
                       Send(x, 200, answer);
                     }));
}

void LeaderboardApi::ReadTop(const Exchange& exchange, const std::string& board) {
  HttpExchange& x = *exchange;
  if (config_.boards.count(board) == 0) return Fail(x, 404, "unknown board");
  // No limit means 10; "limit=0" is below the lower bound and gets a 400 rather than being
  // clamped.
  const auto limit = IntParam(x, "limit", kDefaultTop, 1, config_.topLimit);
  if (!limit) return Fail(x, 400, "limit out of range");
  // `board` refers to a path part held by Route, which is gone once Route returns, so the callback
  // captures its own copy.
  store_.Top(
      ClientAddress(x), board, *limit,
      Guarded(exchange, [this, board](HttpExchange& x, TopRead&& top) {
        if (Refused(top, x)) return;
        Send(x, 200,
             {{"board", board}, {"players", top.players}, {"entries", EntriesJson(top.entries)}});
      }));
}

void LeaderboardApi::ReadAround(const Exchange& exchange, const std::string& board,
                                const std::string& player) {
  HttpExchange& x = *exchange;
  if (config_.boards.count(board) == 0) return Fail(x, 404, "unknown board");
  if (!IsPlayerId(player)) return Fail(x, 400, "malformed player id");
  // Unlike limit, 0 is accepted here; without the parameter it is 2.
  const auto around = IntParam(x, "around", kDefaultAround, 0, config_.aroundLimit);
  if (!around) return Fail(x, 400, "around out of range");
  store_.Around(ClientAddress(x), board, player, *around,
                Guarded(exchange, [this, board](HttpExchange& x, AroundRead&& read) {
                  if (Refused(read, x)) return;
                  // The store can answer Ok without a standing, so this must be tested before the
                  // fields below are read.
                  if (!read.standing) return Fail(x, 404, "not ranked");
                  Send(x, 200,
                       {{"board", board},
                        {"players", read.players},
                        {"player", EntryJson(read.standing->player)},
                        {"entries", EntriesJson(read.standing->around)}});
                }));
}

}  // namespace lb
