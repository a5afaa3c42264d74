#pragma once
// What the service reads from a request before it asks Redis anything: pure functions of the
// request's texts, so that any bytes can be tried on them (fuzz/leaderboard_request_fuzzer.cpp).

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "server/ServiceConfig.h"

namespace lb {

// Player ids are decimal digits without a leading zero, at most 18 of them.
bool IsPlayerId(const std::string& id);
// Whether a Content-Type header names JSON (parameters such as charset aside, any case).
bool IsJsonContentType(const std::string& contentType);
// The token of an "Authorization: Bearer <token>" header, empty when it has none.
std::string BearerToken(const std::string& authorization);
// The client's address: the peer's, or the last hop of X-Forwarded-For when the peer is a trusted
// proxy and that hop is a plain address.
std::string ClientAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::set<std::string>& trustedProxies);
// A whole-number query value within [low, high]; nullopt when it is not one.
std::optional<int> BoundedInt(const std::string& text, int low, int high);
// Whether the body of a registration is the empty JSON object it must be.
bool IsRegistrationBody(const std::string& body);

struct ScoreReport {
  std::string player;
  int64_t score = 0;
};
// A score report's body for `board`; nullopt with the answer's status (400, 422) and reason.
std::optional<ScoreReport> ReadScoreReport(const std::string& body, const Board& board, int* status,
                                           std::string* reason);

}  // namespace lb
