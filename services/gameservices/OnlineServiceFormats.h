#pragma once
// What the online game services read from outside: the leaderboard service's answers and the
// account and queue files of the data folder. Each reader takes any text and gives nullopt when
// it is not what it should be; none throws.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct OnlineAccount {
  std::string url;  // the service the account belongs to
  std::string id, token, name;
};

// The queue file: per board, the score waiting to be sent and the best the player reached here.
struct ScoreQueue {
  std::map<std::string, int64_t> pending;
  std::map<std::string, int64_t> best;
};

// A 200 answer to a score report. A report above what the service finds plausible now is taken
// up to that amount: `remaining` is what it did not take, and `retryAfter` the seconds until
// more of it can be.
struct ReportAnswer {
  int64_t best = 0;
  int64_t rank = 0;
  int64_t remaining = 0;
  double retryAfter = 0;
};

// Player ids are digits; tokens 64 lower-case hex digits; board ids [a-z0-9_-]{1,64}.
bool IsPlayerId(const std::string& text);
bool IsPlayerToken(const std::string& text);
bool IsBoardId(const std::string& id);

std::optional<OnlineAccount> ParseAccount(const std::string& text);
std::string AccountText(const OnlineAccount& account);
// A 201 answer to a registration (no url: the caller knows it).
std::optional<OnlineAccount> ParseRegistration(const std::string& body);
std::optional<ScoreQueue> ParseQueue(const std::string& text);
std::string QueueText(const ScoreQueue& queue);
std::optional<ReportAnswer> ParseReportAnswer(const std::string& body);
struct BoardEntry {
  int64_t rank = 0;
  std::string player;
  std::string name = "?";
  int64_t score = 0;
};
// A 200 answer with a board's top: its entries (those that are objects, with what they name)
// and the number of players when it says.
struct TopAnswer {
  std::optional<int64_t> players;
  std::vector<BoardEntry> entries;
};
std::optional<TopAnswer> ParseTopAnswer(const std::string& body);
// A 200 answer with the player's standing: the player's rank, the number of players when it
// says, and the entries around the player (the player's among them) when it has them.
struct StandingAnswer {
  int64_t rank = 0;
  std::optional<int64_t> players;
  std::vector<BoardEntry> around;
};
std::optional<StandingAnswer> ParseStandingAnswer(const std::string& body);
// The "error" text of an error answer, empty when there is none.
std::string ErrorText(const std::string& body);
