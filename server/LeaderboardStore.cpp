#include "server/LeaderboardStore.h"

#include <openssl/evp.h>

#include <algorithm>
#include <iostream>

#include "server/Names.h"
#include "server/Tokens.h"

namespace lb {

namespace {
constexpr std::size_t kTokenBytes = 32;

std::string BoardKey(const std::string& board) {
  return "lb:board:{" + board + "}";
}
std::string GainedKey(const std::string& board) {
  return BoardKey(board) + ":gained";
}
std::string RateKey(const std::string& kind, const std::string& who) {
  return "lb:rate:" + kind + ":" + who;
}

// Counts a request against a limit of ARGV requests in a window of seconds that starts with the
// first of them; answers 0 when it is allowed, else the seconds until the window ends.
#define LB_HIT_FUNCTION                                      \
  "local function hit(key, limit, window)\n"                 \
  "  if tonumber(limit) == 0 then return 0 end\n"            \
  "  local n = redis.call('INCR', key)\n"                    \
  "  if n == 1 then redis.call('EXPIRE', key, window) end\n" \
  "  if n <= tonumber(limit) then return 0 end\n"            \
  "  return math.max(1, redis.call('TTL', key))\n"           \
  "end\n"

// KEYS: next id, address counter, registration counter. ARGV: token hash, name, address limit
// and window, registration limit and window. The registration time is Redis' clock, which the
// report script reads.
constexpr const char* kRegisterScript = LB_HIT_FUNCTION R"(
local wait = hit(KEYS[2], ARGV[3], ARGV[4])
if wait > 0 then return {-1, wait} end
wait = hit(KEYS[3], ARGV[5], ARGV[6])
if wait > 0 then return {-2, wait} end
local id = redis.call('INCR', KEYS[1])
local t = redis.call('TIME')
redis.call('HSET', 'lb:player:' .. id, 'token', ARGV[1], 'name', ARGV[2],
           'since', string.format('%d.%06d', t[1], t[2]))
return {1, id})";

// KEYS: player, board, gained, address counter, player counter. ARGV: player id, token hash,
// score, secondsPerPoint, allowanceCap, firstAllowance, address limit and window, player limit
// and window.
// Keeps the best score. A gain is taken up to the player's allowance, which grows by one point
// per secondsPerPoint up to the cap and is spent by what is taken; the first report of a player
// also has the one-time allowance and what grew since the registration. What is left of the
// allowance beyond the cap is not kept, so it cannot be saved up.
// Returns {1, best, rank, taken, remaining, ms until the next point}, {-1, wait} address
// limited, {-2} bad token, {-3, wait} player limited.
constexpr const char* kReportScript = LB_HIT_FUNCTION R"(
local wait = hit(KEYS[4], ARGV[7], ARGV[8])
if wait > 0 then return {-1, wait} end
local stored = redis.call('HMGET', KEYS[1], 'token', 'since')
if not stored[1] or stored[1] ~= ARGV[2] then return {-2} end
wait = hit(KEYS[5], ARGV[9], ARGV[10])
if wait > 0 then return {-3, wait} end
local score = tonumber(ARGV[3])
local per = tonumber(ARGV[4])
local cap = tonumber(ARGV[5])
local best = tonumber(redis.call('ZSCORE', KEYS[2], ARGV[1]) or '-1')
local taken, remaining, nextPoint = 0, 0, 0
if score > best then
  local base = math.max(best, 0)
  local gain = score - base
  local allowed = gain
  if per > 0 then
    local t = redis.call('TIME')
    local now = tonumber(t[1]) + tonumber(t[2]) / 1000000
    local state = redis.call('HGET', KEYS[3], ARGV[1])
    local allowance
    if state then
      local a, at = string.match(state, '^(%S+) (%S+)$')
      if a then
        allowance = tonumber(a) or 0
        at = tonumber(at) or now
      else
        -- Kept by an earlier version: the time of the last accepted gain.
        allowance, at = 0, tonumber(state) or now
      end
      allowance = math.min(cap, allowance + math.max(0, now - at) / per)
    else
      local since = tonumber(stored[2]) or now
      allowance = tonumber(ARGV[6]) + math.min(cap, math.max(0, now - since) / per)
    end
    allowed = math.min(gain, math.floor(allowance + 1e-9))
    allowance = math.min(cap, allowance - allowed)
    redis.call('HSET', KEYS[3], ARGV[1], string.format('%.6f %.6f', allowance, now))
    if allowed < gain then nextPoint = math.ceil((1 - allowance) * per * 1000) end
  end
  if allowed > 0 or best < 0 then
    best = base + allowed
    redis.call('ZADD', KEYS[2], best, ARGV[1])
  end
  taken, remaining = allowed, gain - allowed
end
local rank = redis.call('ZREVRANK', KEYS[2], ARGV[1])
return {1, best, rank and rank + 1 or 0, taken, remaining, nextPoint})";

// KEYS: board. ARGV: count. Returns {players, id, score, name, ...}.
constexpr const char* kTopScript = R"(
local range = redis.call('ZREVRANGE', KEYS[1], 0, tonumber(ARGV[1]) - 1, 'WITHSCORES')
local out = {redis.call('ZCARD', KEYS[1])}
for i = 1, #range, 2 do
  out[#out + 1] = range[i]
  out[#out + 1] = range[i + 1]
  out[#out + 1] = redis.call('HGET', 'lb:player:' .. range[i], 'name') or ''
end
return out)";

// KEYS: board. ARGV: player id, neighbours. Returns {players, first rank, id, score, name, ...},
// with first rank 0 when the player has no score.
constexpr const char* kAroundScript = R"(
local out = {redis.call('ZCARD', KEYS[1])}
local rank = redis.call('ZREVRANK', KEYS[1], ARGV[1])
if not rank then
  out[2] = 0
  return out
end
local n = tonumber(ARGV[2])
local first = math.max(0, rank - n)
out[2] = first + 1
local range = redis.call('ZREVRANGE', KEYS[1], first, rank + n, 'WITHSCORES')
for i = 1, #range, 2 do
  out[#out + 1] = range[i]
  out[#out + 1] = range[i + 1]
  out[#out + 1] = redis.call('HGET', 'lb:player:' .. range[i], 'name') or ''
end
return out)";

// KEYS: counter. ARGV: limit, window.
constexpr const char* kHitScript = LB_HIT_FUNCTION "return hit(KEYS[1], ARGV[1], ARGV[2])";

std::string Sha1Hex(const char* text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text, std::char_traits<char>::length(text), digest, &size, EVP_sha1(), nullptr);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0xf];
  }
  return hex;
}

// A script is sent by its SHA-1; a Redis that does not know it yet (after a restart or on a new
// primary) is sent the text once.
struct Script {
  const char* body;
  std::string sha = Sha1Hex(body);
};
const Script kScripts[] = {
    {kRegisterScript}, {kReportScript}, {kTopScript}, {kAroundScript}, {kHitScript}};
const Script& kRegister = kScripts[0];
const Script& kReport = kScripts[1];
const Script& kTop = kScripts[2];
const Script& kAround = kScripts[3];
const Script& kHit = kScripts[4];

// A read-only script may run on a replica.
std::vector<std::string> Call(const Script& script, bool readOnly,
                              std::initializer_list<std::string> keys,
                              std::initializer_list<std::string> args) {
  std::vector<std::string> command{readOnly ? "EVALSHA_RO" : "EVALSHA", script.sha,
                                   std::to_string(keys.size())};
  command.insert(command.end(), keys);
  command.insert(command.end(), args);
  return command;
}

// The same commands with each script's text instead of its SHA-1.
std::vector<std::vector<std::string>> WithScriptTexts(
    std::vector<std::vector<std::string>> commands) {
  for (auto& command : commands) {
    if (command.size() < 2 || command[0].rfind("EVALSHA", 0) != 0) continue;
    for (const auto& script : kScripts)
      if (script.sha == command[1]) command[1] = script.body;
    command[0] = command[0] == "EVALSHA_RO" ? "EVAL_RO" : "EVAL";
  }
  return commands;
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

int64_t IntegerAt(const RedisValue& array, std::size_t i) {
  if (i >= array.items.size()) return 0;
  const RedisValue& v = array.items[i];
  if (v.kind == RedisValue::Kind::Integer) return v.integer;
  try {
    return std::stoll(v.text);
  } catch (const std::exception&) {
    return 0;
  }
}

// {id, score, name} triples from `at` on, ranked from `firstRank`.
std::vector<Entry> Entries(const RedisValue& reply, std::size_t at, int64_t firstRank) {
  std::vector<Entry> entries;
  for (std::size_t i = at; i + 2 < reply.items.size(); i += 3) {
    entries.push_back({firstRank + static_cast<int64_t>(entries.size()), reply.items[i].text,
                       reply.items[i + 2].text, IntegerAt(reply, i + 1)});
  }
  return entries;
}

void Warn(const std::string& what, const std::string& why) {
  std::cerr << "leaderboard: " << what << ": " << why << std::endl;
}
}  // namespace

LeaderboardStore::Lease::Lease(LeaderboardStore& store, Role role, const RedisAddress& address)
    : store_(store), role_(role) {
  {
    std::lock_guard lock(store.poolMutex_);
    auto& idle = store.idle_[static_cast<int>(role)];
    // Connections to a node that is no longer the one asked for (after a failover) are closed.
    while (!idle.empty() && !connection_) {
      std::unique_ptr<RedisConnection> candidate = std::move(idle.back());
      idle.pop_back();
      if (candidate->host() == address.host && candidate->port() == address.port)
        connection_ = std::move(candidate);
    }
  }
  if (!connection_)
    connection_ = std::make_unique<RedisConnection>(address.host, address.port,
                                                    store.config_.redisTimeoutSeconds);
}

LeaderboardStore::Lease::~Lease() {
  std::lock_guard lock(store_.poolMutex_);
  store_.idle_[static_cast<int>(role_)].push_back(std::move(connection_));
}

std::optional<std::vector<RedisValue>> LeaderboardStore::Run(
    Role role, const std::vector<std::vector<std::string>>& commands, const char* what) {
  std::string why = "no primary known";
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::optional<RedisAddress> address;
    if (role == Role::Replica) address = nodes_.Replica();
    const Role used = address ? Role::Replica : Role::Primary;
    if (!address) address = nodes_.Primary();
    if (!address) continue;
    Lease redis(*this, used, *address);
    auto replies = redis->Pipeline(commands);
    if (!replies && StartsWith(redis->lastError(), "NOSCRIPT"))
      replies = redis->Pipeline(WithScriptTexts(commands));
    if (replies) return replies;
    why = redis->lastError();
    // A broken connection, a primary demoted to a replica, a Redis still loading its data: the
    // next try connects again, to the node the Sentinels name now.
    const bool again = redis->broken() || StartsWith(why, "READONLY") ||
                       StartsWith(why, "LOADING") || StartsWith(why, "MASTERDOWN");
    if (!again) break;
    nodes_.Failed(*address);
  }
  Warn(what, why);
  return std::nullopt;
}

std::vector<std::string> LeaderboardStore::HitCommand(const std::string& kind,
                                                      const std::string& who,
                                                      const RateLimit& limit) const {
  return Call(kHit, false, {RateKey(kind, who)},
              {std::to_string(limit.requests), std::to_string(limit.seconds)});
}

void LeaderboardStore::AddWait(std::vector<std::vector<std::string>>& commands) const {
  if (config_.waitReplicas > 0)
    commands.push_back(
        {"WAIT", std::to_string(config_.waitReplicas), std::to_string(config_.waitMilliseconds)});
}

bool LeaderboardStore::Replicated(const std::vector<RedisValue>& replies) const {
  if (config_.waitReplicas == 0) return true;
  const RedisValue& wait = replies.back();
  if (wait.kind == RedisValue::Kind::Integer && wait.integer >= config_.waitReplicas) return true;
  Warn("replication",
       "no replica took the write within " + std::to_string(config_.waitMilliseconds) + " ms");
  return false;
}

Registration LeaderboardStore::Register(const std::string& address) {
  Registration r;
  r.token = RandomHex(kTokenBytes);
  r.name = MakePlayerName();
  const auto& a = config_.perAddress;
  const auto& g = config_.registrationsPerAddress;
  std::vector<std::vector<std::string>> commands{
      Call(kRegister, false,
           {"lb:players:next", RateKey("address", address), RateKey("register", address)},
           {Sha256Hex(r.token), r.name, std::to_string(a.requests), std::to_string(a.seconds),
            std::to_string(g.requests), std::to_string(g.seconds)})};
  AddWait(commands);
  auto replies = Run(Role::Primary, commands, "registration");
  if (!replies) return r;
  const RedisValue& reply = replies->front();
  const int64_t code = IntegerAt(reply, 0);
  if (code < 0) {
    r.outcome = code == -1 ? Outcome::AddressLimited : Outcome::PlayerLimited;
    r.retryAfter = IntegerAt(reply, 1);
    return r;
  }
  if (code != 1) return r;
  r.outcome = Replicated(*replies) ? Outcome::Ok : Outcome::NotReplicated;
  r.player = std::to_string(IntegerAt(reply, 1));
  return r;
}

Report LeaderboardStore::ReportScore(const std::string& address, const std::string& board,
                                     const std::string& player, const std::string& token,
                                     int64_t score) {
  const Board& rule = config_.boards.at(board);
  const auto& a = config_.perAddress;
  const auto& p = config_.perToken;
  std::vector<std::vector<std::string>> commands{
      Call(kReport, false,
           {"lb:player:" + player, BoardKey(board), GainedKey(board), RateKey("address", address),
            RateKey("token", player)},
           {player, Sha256Hex(token), std::to_string(score), std::to_string(rule.secondsPerPoint),
            std::to_string(rule.allowanceCap), std::to_string(rule.firstAllowance),
            std::to_string(a.requests), std::to_string(a.seconds), std::to_string(p.requests),
            std::to_string(p.seconds)})};
  AddWait(commands);
  Report report;
  auto replies = Run(Role::Primary, commands, "score report");
  if (!replies) return report;
  const RedisValue& reply = replies->front();
  switch (IntegerAt(reply, 0)) {
    case 1:
      break;
    case -1:
      report.outcome = Outcome::AddressLimited;
      report.retryAfter = IntegerAt(reply, 1);
      return report;
    case -2:
      report.outcome = Outcome::BadToken;
      return report;
    case -3:
      report.outcome = Outcome::PlayerLimited;
      report.retryAfter = IntegerAt(reply, 1);
      return report;
    default:
      return report;
  }
  report.outcome = Replicated(*replies) ? Outcome::Ok : Outcome::NotReplicated;
  report.best = IntegerAt(reply, 1);
  report.rank = IntegerAt(reply, 2);
  report.taken = IntegerAt(reply, 3);
  report.remaining = IntegerAt(reply, 4);
  report.nextPointSeconds = static_cast<double>(IntegerAt(reply, 5)) / 1000;
  report.accepted = report.taken > 0;
  return report;
}

std::optional<RedisValue> LeaderboardStore::CountedRead(const std::string& address,
                                                        const std::vector<std::string>& command,
                                                        const char* what, Answer& answer) {
  const auto hit = HitCommand("address", address, config_.perAddress);
  std::optional<RedisValue> counted, reply;
  if (nodes_.withSentinels()) {
    if (auto replies = Run(Role::Primary, {hit}, "rate limit")) counted = replies->front();
    if (counted && counted->integer == 0)
      if (auto replies = Run(Role::Replica, {command}, what)) reply = replies->front();
  } else if (auto replies = Run(Role::Primary, {hit, command}, what)) {
    counted = (*replies)[0];
    reply = (*replies)[1];
  }
  if (counted && counted->integer > 0) {
    answer.outcome = Outcome::AddressLimited;
    answer.retryAfter = counted->integer;
    return std::nullopt;
  }
  if (reply) answer.outcome = Outcome::Ok;
  return reply;
}

TopRead LeaderboardStore::Top(const std::string& address, const std::string& board, int count) {
  TopRead read;
  auto reply = CountedRead(address, Call(kTop, true, {BoardKey(board)}, {std::to_string(count)}),
                           "top", read);
  if (!reply) return read;
  read.players = IntegerAt(*reply, 0);
  read.entries = Entries(*reply, 1, 1);
  return read;
}

AroundRead LeaderboardStore::Around(const std::string& address, const std::string& board,
                                    const std::string& player, int neighbours) {
  AroundRead read;
  auto reply = CountedRead(
      address, Call(kAround, true, {BoardKey(board)}, {player, std::to_string(neighbours)}), "rank",
      read);
  if (!reply) return read;
  read.players = IntegerAt(*reply, 0);
  const int64_t firstRank = IntegerAt(*reply, 1);
  if (firstRank == 0) return read;
  Standing standing;
  standing.around = Entries(*reply, 2, firstRank);
  for (const auto& e : standing.around)
    if (e.player == player) standing.player = e;
  if (!standing.player.player.empty()) read.standing = std::move(standing);
  return read;
}

bool LeaderboardStore::Ping() {
  auto pong = Run(Role::Primary, {{"PING"}}, "health");
  return pong && pong->front().text == "PONG";
}

}  // namespace lb
