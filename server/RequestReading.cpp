/*
 * Checks and extracts the parts of a request: ids, header values, numbers and JSON bodies. The
 * functions share no state and depend on their arguments alone. Bad input is an ordinary result
 * here (false, an empty string, nullopt or the peer's address), and JSON is parsed without
 * exceptions. ReadScoreReport also says which status and reason to answer with, and uses
 * IsPlayerId for the id.
 */
#include "server/RequestReading.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

namespace lb {

namespace {
using nlohmann::json;
constexpr std::size_t kMaxPlayerIdDigits = 18;
constexpr std::size_t kLongestAddress = 45;  // an IPv6 address with an IPv4 tail

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
}  // namespace

// "42" passes, while "", "0", "007" and "-5" do not. Eighteen digits stay below 2^63, so an
// accepted id fits a signed 64-bit integer.
bool IsPlayerId(const std::string& id) {
  return !id.empty() && id.size() <= kMaxPlayerIdDigits &&
         id.find_first_not_of("0123456789") == std::string::npos && id[0] != '0';
}

bool IsJsonContentType(const std::string& contentType) {
  // Without a semicolon find gives npos and the whole text is kept. "Application/JSON;
  // charset=utf-8" ends up as "application/json".
  std::string type = Trimmed(contentType.substr(0, contentType.find(';')));
  // std::tolower is undefined for negative values, hence the unsigned char.
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return type == "application/json";
}

std::string BearerToken(const std::string& authorization) {
  constexpr std::string_view kScheme = "Bearer ";
  // The scheme must match exactly, case included. `<=` also refuses "Bearer " with nothing after
  // it.
  if (authorization.size() <= kScheme.size() ||
      authorization.compare(0, kScheme.size(), kScheme) != 0)
    return {};
  return authorization.substr(kScheme.size());
}

std::string ClientAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::set<std::string>& trustedProxies) {
  if (trustedProxies.count(peer) == 0) return peer;
  // The last entry is the one added by the proxy that connected to us; earlier ones may be
  // whatever the client sent. From "a, b" this takes "b".
  const auto comma = forwardedFor.rfind(',');
  const std::string last =
      Trimmed(comma == std::string::npos ? forwardedFor : forwardedFor.substr(comma + 1));
  // Only plain address characters reach the keys of the rate limits.
  if (last.empty() || last.size() > kLongestAddress ||
      last.find_first_not_of("0123456789abcdefABCDEF.:") != std::string::npos)
    return peer;
  return last;
}

std::optional<int> BoundedInt(const std::string& text, int low, int high) {
  int value = 0;
  // from_chars skips no spaces and takes no plus sign. The end check refuses "12x", and a number
  // too large for int sets the error.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

bool IsRegistrationBody(const std::string& body) {
  const json parsed = json::parse(body, nullptr, false);
  // The object check is needed because null and [] count as empty too.
  return !parsed.is_discarded() && parsed.is_object() && parsed.empty();
}

std::optional<ScoreReport> ReadScoreReport(const std::string& body, const Board& board, int* status,
                                           std::string* reason) {
  // `status` and `reason` are written only on refusal and must not be null. 400 is for a wrong
  // shape, 422 for a score outside the board's range.
  auto refuse = [&](int code, const char* why) -> std::optional<ScoreReport> {
    *status = code;
    *reason = why;
    return std::nullopt;
  };
  const json parsed = json::parse(body, nullptr, false);
  // The order matters: indexing a const object by a missing key is undefined, so contains comes
  // first. The size check refuses extra keys, and a score of 1.0 is not an integer.
  if (parsed.is_discarded() || !parsed.is_object() || parsed.size() != 2 ||
      !parsed.contains("player") || !parsed.contains("score") || !parsed["player"].is_string() ||
      !parsed["score"].is_number_integer())
    return refuse(400, "expected {\"player\": string, \"score\": integer}");
  ScoreReport report{parsed["player"].get<std::string>(), 0};
  if (!IsPlayerId(report.player)) return refuse(400, "malformed player id");
  // Integers beyond 64 bits parse as unsigned or fail above; both are out of range here.
  if (parsed["score"].is_number_unsigned() && parsed["score"].get<uint64_t>() > INT64_MAX)
    return refuse(422, "score out of range");
  report.score = parsed["score"].get<int64_t>();
  // maxScore itself is allowed: with 5000, a score of 5000 passes and 5001 gets 422.
  if (report.score < 0 || report.score > board.maxScore) return refuse(422, "score out of range");
  return report;
}

}  // namespace lb
