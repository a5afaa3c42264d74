#pragma once
// The HTTP API, JSON under /v1:
//
//   POST /v1/players                         {}                        -> 201 {id, token, name}
//   POST /v1/boards/<board>/scores           {player, score}, Authorization: Bearer <token>
//                                            -> 200 {accepted, best, rank, taken, remaining
//                                                    [, retryAfter: seconds]}
//   GET  /v1/boards/<board>/top?limit=N      -> 200 {board, players, entries: [{rank, name,
//                                                    score}]}
//   GET  /v1/boards/<board>/players/<id>?around=N
//                                            -> 200 {board, players, player: {...}, entries}
//   GET  /v1/health                          -> 200 {ok}
//
// A report gaining more than the player's allowance is taken up to it: `remaining` says what was
// not taken and `retryAfter` when more can be. POST bodies must be Content-Type: application/json.
// Errors are {error: "..."} with 400 (malformed), 401 (token), 404 (board, player), 413 (body too
// large), 415 (not JSON), 422 (score out of range), 429 (rate limit, with Retry-After) or 503
// (Redis unavailable, or a write no replica took; safe to retry: a report only keeps the best).

#include <memory>
#include <string>

#include "server/HttpServer.h"
#include "server/LeaderboardStore.h"
#include "server/ServiceConfig.h"

namespace lb {

class LeaderboardApi {
 public:
  LeaderboardApi(const ServiceConfig& config, LeaderboardStore& store)
      : config_(config), store_(store) {}
  // Routes, limits and CORS: every request of the HTTP server comes here.
  void Handle(const std::shared_ptr<HttpExchange>& exchange);

 private:
  using Exchange = std::shared_ptr<HttpExchange>;
  void Route(const Exchange& exchange);
  void Health(const Exchange& exchange);
  void RegisterPlayer(const Exchange& exchange);
  void ReportScore(const Exchange& exchange, const std::string& board);
  void ReadTop(const Exchange& exchange, const std::string& board);
  void ReadAround(const Exchange& exchange, const std::string& board, const std::string& player);
  // The address a request came from: the peer, or the last hop of X-Forwarded-For when the peer
  // is a trusted proxy.
  std::string ClientAddress(const HttpExchange& exchange) const;
  // True (with the answer sent) when the store refused or failed.
  bool Refused(const Answer& answer, HttpExchange& exchange) const;
  void AddCors(HttpExchange& exchange) const;

  const ServiceConfig& config_;
  LeaderboardStore& store_;
};

}  // namespace lb
