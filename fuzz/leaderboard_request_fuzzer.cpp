// libFuzzer target for what the leaderboard service reads from a request before Redis: the
// input's lines are the Content-Type, Authorization and X-Forwarded-For headers, the peer's
// address, a query value and the body (the rest). Nothing crashes, and what is taken holds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/RequestReading.h"

namespace {
// The next line of `text` from `at` (the rest when there is no newline).
std::string Line(const std::string& text, std::size_t& at) {
  const auto end = text.find('\n', at);
  std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
  at = end == std::string::npos ? text.size() : end + 1;
  return line;
}

void Check(bool holds) {
  if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  const std::string contentType = Line(input, at), authorization = Line(input, at),
                    forwarded = Line(input, at), peer = Line(input, at), query = Line(input, at);
  const std::string body = input.substr(at);

  lb::IsJsonContentType(contentType);
  const std::string token = lb::BearerToken(authorization);
  Check(token.empty() || authorization == "Bearer " + token);
  const std::string address = lb::ClientAddress(peer, forwarded, {peer});
  Check(address == peer ||
        (address.size() <= 45 &&
         address.find_first_not_of("0123456789abcdefABCDEF.:") == std::string::npos));
  Check(lb::ClientAddress(peer, forwarded, {}) == peer);
  if (auto value = lb::BoundedInt(query, -5, 50)) Check(*value >= -5 && *value <= 50);
  lb::IsPlayerId(query);
  lb::IsRegistrationBody(body);

  lb::Board board;
  board.maxScore = 1000;
  int status = 0;
  std::string reason;
  if (auto report = lb::ReadScoreReport(body, board, &status, &reason)) {
    Check(lb::IsPlayerId(report->player) && report->score >= 0 && report->score <= 1000);
  } else {
    Check((status == 400 || status == 422) && !reason.empty());
  }
  return 0;
}
