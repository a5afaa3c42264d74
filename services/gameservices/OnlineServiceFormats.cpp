/*
 * Turns the service's answers and the two local files from JSON into checked structures, and the
 * files' structures back into JSON. Parsing is told not to throw: malformed text gives a discarded
 * value, which the object checks reject, so callers see nullopt or an empty string. Fields a
 * caller cannot do without make the whole parse fail, while the others fall back to defaults.
 */
#include "services/gameservices/OnlineServiceFormats.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

// The string at `key`, or nullopt when it is missing or not a string.
std::optional<std::string> StringAt(const json& object, const char* key) {
  // On a value that is not an object, find returns end(), so this gives nullopt there as well.
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<int64_t> IntegerAt(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  // Values above INT64_MAX are stored unsigned and would turn negative in the conversion below.
  // Numbers written with a fraction or exponent, such as 5.0, are not integers here and are
  // refused earlier.
  if (it->is_number_unsigned() && it->get<uint64_t>() > INT64_MAX) return std::nullopt;
  return it->get<int64_t>();
}

// id, token and name of an account or registration.
std::optional<OnlineAccount> ReadPlayer(const json& object) {
  if (!object.is_object()) return std::nullopt;
  auto id = StringAt(object, "id");
  auto token = StringAt(object, "token");
  // The id later goes into a URL path and the token into a request header, so both must have the
  // exact expected form. A missing name is accepted as empty.
  if (!id || !token || !IsPlayerId(*id) || !IsPlayerToken(*token)) return std::nullopt;
  return OnlineAccount{"", *id, *token, StringAt(object, "name").value_or("")};
}

// The entries of an answer's list that are objects, with what they name.
std::vector<BoardEntry> ReadEntries(const json& list) {
  std::vector<BoardEntry> entries;
  for (const auto& e : list) {
    // One bad element costs only itself, not the whole board. An entry without a player gets an
    // empty id, which matches no account, as account ids are never empty.
    if (!e.is_object()) continue;
    BoardEntry entry;
    entry.rank = IntegerAt(e, "rank").value_or(0);
    entry.player = StringAt(e, "player").value_or("");
    entry.name = StringAt(e, "name").value_or("?");
    entry.score = IntegerAt(e, "score").value_or(0);
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool ReadScores(const json& stored, const char* key, std::map<std::string, int64_t>& into) {
  const auto it = stored.find(key);
  if (it == stored.end() || !it->is_object()) return false;
  for (const auto& [board, score] : it->items()) {
    // Stricter than the lists of an answer: one bad board id or score refuses the whole file.
    // Entries read before it remain in the output map, which the caller then discards.
    if (!IsBoardId(board) || !score.is_number_integer() ||
        (score.is_number_unsigned() && score.get<uint64_t>() > INT64_MAX))
      return false;
    into[board] = score.get<int64_t>();
  }
  return true;
}
}  // namespace

bool IsPlayerId(const std::string& text) {
  // At most 18 digits, so the number also fits a signed 64-bit integer. Signs and spaces are
  // refused.
  return !text.empty() && text.size() <= 18 &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

bool IsPlayerToken(const std::string& text) {
  // Exactly 64 lower-case hex digits; upper-case ones are refused.
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool IsBoardId(const std::string& id) {
  // None of these characters needs escaping in a URL path, which lets callers append the id as it
  // is. Capitals, dots and slashes are refused.
  return !id.empty() && id.size() <= 64 &&
         id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-") == std::string::npos;
}

std::optional<OnlineAccount> ParseAccount(const std::string& text) {
  const json stored = json::parse(text, nullptr, false);
  auto account = ReadPlayer(stored);
  if (!account) return std::nullopt;
  // Required, although ReadPlayer does not ask for it: without the URL the caller could not tell
  // which service the account belongs to.
  auto url = StringAt(stored, "url");
  if (!url) return std::nullopt;
  account->url = *url;
  return account;
}

std::string AccountText(const OnlineAccount& account) {
  return json{
      {"url", account.url}, {"id", account.id}, {"token", account.token}, {"name", account.name}}
      .dump();
}

std::optional<OnlineAccount> ParseRegistration(const std::string& body) {
  // The url of the result is empty; the caller fills it in before the account is written.
  return ReadPlayer(json::parse(body, nullptr, false));
}

std::optional<ScoreQueue> ParseQueue(const std::string& text) {
  const json stored = json::parse(text, nullptr, false);
  ScoreQueue queue;
  // Both maps must be present, if only as empty objects, so a file holding just one of them counts
  // as corrupt.
  if (!stored.is_object() || !ReadScores(stored, "pending", queue.pending) ||
      !ReadScores(stored, "best", queue.best))
    return std::nullopt;
  return queue;
}

std::string QueueText(const ScoreQueue& queue) {
  return json{{"pending", queue.pending}, {"best", queue.best}}.dump();
}

std::optional<ReportAnswer> ParseReportAnswer(const std::string& body) {
  const json answer = json::parse(body, nullptr, false);
  if (!answer.is_object()) return std::nullopt;
  auto best = IntegerAt(answer, "best");
  // Without the best score the caller cannot tell whether the queued one was taken, so the answer
  // is worthless. A missing rank or remaining amount just becomes 0.
  if (!best) return std::nullopt;
  ReportAnswer report;
  report.best = *best;
  report.rank = IntegerAt(answer, "rank").value_or(0);
  report.remaining = std::max<int64_t>(0, IntegerAt(answer, "remaining").value_or(0));
  if (const auto it = answer.find("retryAfter"); it != answer.end() && it->is_number()) {
    const double seconds = it->get<double>();
    // Zero, negative or non-finite waits are ignored and leave the field's default.
    if (std::isfinite(seconds) && seconds > 0) report.retryAfter = seconds;
  }
  return report;
}

std::optional<TopAnswer> ParseTopAnswer(const std::string& body) {
  const json answer = json::parse(body, nullptr, false);
  if (!answer.is_object()) return std::nullopt;
  const auto entries = answer.find("entries");
  // An empty list is a valid board with no scores yet; a missing one is a failed answer.
  if (entries == answer.end() || !entries->is_array()) return std::nullopt;
  return TopAnswer{IntegerAt(answer, "players"), ReadEntries(*entries)};
}

std::optional<StandingAnswer> ParseStandingAnswer(const std::string& body) {
  const json answer = json::parse(body, nullptr, false);
  if (!answer.is_object()) return std::nullopt;
  const auto player = answer.find("player");
  // The player object is what makes this a standing. The neighbours are optional, and without them
  // the rank is shown alone.
  if (player == answer.end() || !player->is_object()) return std::nullopt;
  StandingAnswer standing{IntegerAt(*player, "rank").value_or(0), IntegerAt(answer, "players"), {}};
  if (const auto around = answer.find("entries"); around != answer.end() && around->is_array())
    standing.around = ReadEntries(*around);
  return standing;
}

std::string ErrorText(const std::string& body) {
  const json answer = json::parse(body, nullptr, false);
  // Error bodies need not be JSON, for example a proxy's HTML page; such a body gives an empty
  // text and the log shows the status only.
  if (!answer.is_object()) return "";
  return StringAt(answer, "error").value_or("");
}
