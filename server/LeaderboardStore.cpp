#include "server/LeaderboardStore.h"

#include <algorithm>
#include <iostream>

#include "server/Names.h"
#include "server/Tokens.h"

namespace lb {

namespace {
constexpr std::size_t kTokenBytes = 32;

std::string PlayerKey(const std::string& player) {
  return "lb:player:" + player;
}
std::string BoardKey(const std::string& board) {
  return "lb:board:{" + board + "}";
}
std::string GainedKey(const std::string& board) {
  return BoardKey(board) + ":gained";
}

// Records the registration time by Redis' clock, the one the report script reads.
constexpr const char* kRegisterScript = R"(
local t = redis.call('TIME')
redis.call('HSET', KEYS[1], 'token', ARGV[1], 'name', ARGV[2],
           'since', string.format('%d.%06d', t[1], t[2]))
return 1)";

// Keeps the best score, atomically with the plausibility rule: a gain over the best needs at
// least secondsPerPoint per point since the last accepted gain (or the registration). A gain
// refused leaves the clock running, so a player who earned points offline gets there later.
// Returns {1, best} accepted, {0, best} kept (not better), {-1, best} implausible.
constexpr const char* kReportScript = R"(
local t = redis.call('TIME')
local now = tonumber(t[1]) + tonumber(t[2]) / 1000000
local score = tonumber(ARGV[2])
local per = tonumber(ARGV[3])
local best = redis.call('ZSCORE', KEYS[1], ARGV[1])
local base = 0
if best then
  base = tonumber(best)
  if score <= base then return {0, base} end
end
if per > 0 then
  local last = tonumber(redis.call('HGET', KEYS[2], ARGV[1]) or ARGV[4]) or now
  if (score - base) * per > now - last then return {-1, base} end
end
redis.call('ZADD', KEYS[1], 'GT', score, ARGV[1])
redis.call('HSET', KEYS[2], ARGV[1], string.format('%.6f', now))
return {1, score})";

// A window starts with the first request of `who` and lasts the limit's seconds. Returns the
// count so far and the seconds left of the window.
constexpr const char* kHitScript = R"(
local n = redis.call('INCR', KEYS[1])
if n == 1 then redis.call('EXPIRE', KEYS[1], ARGV[1]) end
return {n, redis.call('TTL', KEYS[1])})";

void Warn(const std::string& what, const std::string& why) {
  std::cerr << "leaderboard: " << what << ": " << why << std::endl;
}

std::optional<int64_t> ToInt(const RedisValue& value) {
  if (value.kind == RedisValue::Kind::Integer) return value.integer;
  if (value.kind != RedisValue::Kind::String) return std::nullopt;
  try {
    std::size_t used = 0;
    const long long n = std::stoll(value.text, &used);
    if (used != value.text.size()) return std::nullopt;
    return n;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}
}  // namespace

LeaderboardStore::Lease::Lease(LeaderboardStore& store) : store_(store) {
  {
    std::lock_guard lock(store.poolMutex_);
    if (!store.idle_.empty()) {
      connection_ = std::move(store.idle_.back());
      store.idle_.pop_back();
    }
  }
  if (!connection_)
    connection_ = std::make_unique<RedisConnection>(
        store.config_.redisHost, store.config_.redisPort, store.config_.redisTimeoutSeconds);
}

LeaderboardStore::Lease::~Lease() {
  std::lock_guard lock(store_.poolMutex_);
  store_.idle_.push_back(std::move(connection_));
}

std::optional<Registration> LeaderboardStore::Register() {
  Lease redis(*this);
  auto id = redis->Command({"INCR", "lb:players:next"});
  if (!id || id->kind != RedisValue::Kind::Integer) {
    Warn("registration", redis->lastError());
    return std::nullopt;
  }
  Registration r{std::to_string(id->integer), RandomHex(kTokenBytes), MakePlayerName()};
  if (!redis->Command(
          {"EVAL", kRegisterScript, "1", PlayerKey(r.player), Sha256Hex(r.token), r.name})) {
    Warn("registration", redis->lastError());
    return std::nullopt;
  }
  return r;
}

Auth LeaderboardStore::Authenticate(const std::string& player, const std::string& token,
                                    std::string* since) {
  Lease redis(*this);
  auto stored = redis->Command({"HMGET", PlayerKey(player), "token", "since"});
  if (!stored || stored->items.size() != 2) {
    Warn("authentication", redis->lastError());
    return Auth::Unavailable;
  }
  // An unknown player costs the same comparison as a known one.
  const std::string expected =
      stored->items[0].nil() ? std::string(64, '0') : stored->items[0].text;
  const bool match = ConstantTimeEquals(Sha256Hex(token), expected);
  if (!match || stored->items[0].nil()) return Auth::BadToken;
  if (since) *since = stored->items[1].text;
  return Auth::Ok;
}

Report LeaderboardStore::ReportScore(const std::string& board, const std::string& player,
                                     int64_t score, const std::string& since) {
  Lease redis(*this);
  const auto& rule = config_.boards.at(board);
  auto reply =
      redis->Command({"EVAL", kReportScript, "2", BoardKey(board), GainedKey(board), player,
                      std::to_string(score), std::to_string(rule.secondsPerPoint), since});
  Report report;
  if (!reply || reply->items.size() != 2) {
    Warn("score report", redis->lastError());
    return report;
  }
  const int64_t verdict = reply->items[0].integer;
  report.best = reply->items[1].integer;
  report.outcome = verdict > 0    ? ReportOutcome::Accepted
                   : verdict == 0 ? ReportOutcome::Kept
                                  : ReportOutcome::Implausible;
  if (auto rank = redis->Command({"ZREVRANK", BoardKey(board), player}); rank && !rank->nil())
    report.rank = rank->integer + 1;
  return report;
}

std::optional<std::vector<Entry>> LeaderboardStore::WithNames(Lease& redis, const RedisValue& range,
                                                              int64_t firstRank) {
  std::vector<Entry> entries;
  std::vector<std::vector<std::string>> lookups;
  for (std::size_t i = 0; i + 1 < range.items.size(); i += 2) {
    Entry e;
    e.rank = firstRank + static_cast<int64_t>(i / 2);
    e.player = range.items[i].text;
    e.score = ToInt(range.items[i + 1]).value_or(0);
    lookups.push_back({"HGET", PlayerKey(e.player), "name"});
    entries.push_back(std::move(e));
  }
  if (lookups.empty()) return entries;
  auto names = redis->Pipeline(lookups);
  if (!names) {
    Warn("names", redis->lastError());
    return std::nullopt;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].name = (*names)[i].text;
  return entries;
}

std::optional<std::vector<Entry>> LeaderboardStore::Top(const std::string& board, int count) {
  Lease redis(*this);
  auto range =
      redis->Command({"ZREVRANGE", BoardKey(board), "0", std::to_string(count - 1), "WITHSCORES"});
  if (!range) {
    Warn("top", redis->lastError());
    return std::nullopt;
  }
  return WithNames(redis, *range, 1);
}

std::optional<int64_t> LeaderboardStore::PlayerCount(const std::string& board) {
  Lease redis(*this);
  auto count = redis->Command({"ZCARD", BoardKey(board)});
  if (!count) return std::nullopt;
  return count->integer;
}

std::optional<std::optional<Standing>> LeaderboardStore::Around(const std::string& board,
                                                                const std::string& player,
                                                                int neighbours) {
  Lease redis(*this);
  auto rank = redis->Command({"ZREVRANK", BoardKey(board), player});
  if (!rank) {
    Warn("rank", redis->lastError());
    return std::nullopt;
  }
  if (rank->nil()) return std::optional<Standing>{};
  const int64_t first = std::max<int64_t>(0, rank->integer - neighbours);
  auto range = redis->Command({"ZREVRANGE", BoardKey(board), std::to_string(first),
                               std::to_string(rank->integer + neighbours), "WITHSCORES"});
  if (!range) return std::nullopt;
  auto entries = WithNames(redis, *range, first + 1);
  if (!entries) return std::nullopt;
  Standing standing;
  standing.around = std::move(*entries);
  for (const auto& e : standing.around)
    if (e.player == player) standing.player = e;
  if (standing.player.player.empty()) return std::optional<Standing>{};  // removed meanwhile
  return std::optional<Standing>{std::move(standing)};
}

Limit LeaderboardStore::Hit(const std::string& kind, const std::string& who, const RateLimit& limit,
                            int64_t* retryAfter) {
  if (limit.requests == 0) return Limit::Allowed;
  const std::string key = "lb:rate:" + kind + ":" + who;
  Lease redis(*this);
  auto reply = redis->Command({"EVAL", kHitScript, "1", key, std::to_string(limit.seconds)});
  if (!reply || reply->items.size() != 2) {
    Warn("rate limit", redis->lastError());
    return Limit::Unavailable;
  }
  if (reply->items[0].integer <= limit.requests) return Limit::Allowed;
  if (retryAfter) *retryAfter = std::max<int64_t>(1, reply->items[1].integer);
  return Limit::Exceeded;
}

bool LeaderboardStore::Ping() {
  Lease redis(*this);
  auto pong = redis->Command({"PING"});
  return pong && pong->text == "PONG";
}

}  // namespace lb
