// libFuzzer target for what the game's online client reads: the leaderboard service's answers
// and its account and queue files. Nothing throws or crashes, and what is read is written back
// to the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/gameservices/OnlineServiceFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto account = ParseAccount(text)) {
    if (!IsPlayerId(account->id) || !IsPlayerToken(account->token)) std::abort();
    auto again = ParseAccount(AccountText(*account));
    if (!again || again->id != account->id || again->token != account->token ||
        again->url != account->url || again->name != account->name)
      std::abort();
  }
  if (auto queue = ParseQueue(text)) {
    auto again = ParseQueue(QueueText(*queue));
    if (!again || again->pending != queue->pending || again->best != queue->best) std::abort();
  }
  ParseRegistration(text);
  if (auto report = ParseReportAnswer(text))
    if (report->remaining < 0 || !(report->retryAfter >= 0)) std::abort();
  ParseTopAnswer(text);
  ParseStandingAnswer(text);
  ErrorText(text);
  return 0;
}
