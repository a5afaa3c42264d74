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

// One request's way through Run: what to send where, and whether it was tried already.
struct LeaderboardStore::Pending {
  Role role;
  std::shared_ptr<const RedisCommands> commands;
  const char* what;
  Then<Replies> then;
  int attempt = 0;
  RedisAddress address;
  AsyncRedis* connection = nullptr;
  bool textsSent = false;
};

LeaderboardStore::LeaderboardStore(event_base* base, const ServiceConfig& config)
    : base_(base), config_(config), nodes_(base, config) {}

LeaderboardStore::~LeaderboardStore() {
  // What is in flight is answered now (as Unavailable), while everything it needs still exists.
  stopping_ = true;
  connections_.clear();
  nodes_.Stop();
}

AsyncRedis& LeaderboardStore::Connection(const RedisAddress& address) {
  // A WAIT holds its connection until a replica has the write, so writes that wait need a
  // connection each; without it a few pipelined connections carry everything.
  const std::size_t bound = config_.waitReplicas > 0 ? 64 : 4;
  auto& pool = connections_[address];
  AsyncRedis* least = nullptr;
  for (const auto& connection : pool)
    if (!least || connection->inFlight() < least->inFlight()) least = connection.get();
  if (least && (least->inFlight() == 0 || pool.size() >= bound)) return *least;
  pool.push_back(std::make_unique<AsyncRedis>(base_, address, config_.redisTimeoutSeconds));
  return *pool.back();
}

void LeaderboardStore::Run(Role role, RedisCommands commands, const char* what,
                           Then<Replies> then) {
  auto call = std::make_shared<Pending>();
  call->role = role;
  call->commands = std::make_shared<const RedisCommands>(std::move(commands));
  call->what = what;
  call->then = std::move(then);
  Attempt(std::move(call));
}

void LeaderboardStore::Attempt(std::shared_ptr<Pending> call) {
  nodes_.WhenKnown([this, call] {
    if (stopping_) return call->then(std::nullopt);
    std::optional<RedisAddress> address;
    if (call->role == Role::Replica) address = nodes_.Replica();
    if (!address) address = nodes_.primary();
    if (!address) {
      if (call->attempt++ == 0) return Attempt(call);  // the Sentinels are asked again
      Warn(call->what, "no primary known");
      return call->then(std::nullopt);
    }
    call->address = *address;
    call->connection = &Connection(*address);
    call->connection->Send(*call->commands,
                           [this, call](RedisResult&& result) { Finish(call, std::move(result)); });
  });
}

void LeaderboardStore::Finish(std::shared_ptr<Pending> call, RedisResult&& result) {
  if (result.ok()) return call->then(std::move(result.replies));
  if (!stopping_ && !call->textsSent && StartsWith(result.error, "NOSCRIPT")) {
    call->textsSent = true;
    return call->connection->Send(WithScriptTexts(*call->commands),
                                  [this, call](RedisResult&& r) { Finish(call, std::move(r)); });
  }
  // A broken connection, a primary demoted to a replica, a Redis still loading its data: the
  // next try connects again, to the node the Sentinels name now.
  const bool again = result.broken || StartsWith(result.error, "READONLY") ||
                     StartsWith(result.error, "LOADING") || StartsWith(result.error, "MASTERDOWN");
  if (again && !stopping_ && call->attempt++ == 0) {
    nodes_.Failed(call->address);
    call->textsSent = false;
    return Attempt(std::move(call));
  }
  Warn(call->what, result.error);
  call->then(std::nullopt);
}

std::vector<std::string> LeaderboardStore::HitCommand(const std::string& kind,
                                                      const std::string& who,
                                                      const RateLimit& limit) const {
  return Call(kHit, false, {RateKey(kind, who)},
              {std::to_string(limit.requests), std::to_string(limit.seconds)});
}

void LeaderboardStore::AddWait(RedisCommands& commands) const {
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

void LeaderboardStore::Register(const std::string& address, Then<Registration> then) {
  Registration r;
  r.token = RandomHex(kTokenBytes);
  r.name = MakePlayerName();
  const auto& a = config_.perAddress;
  const auto& g = config_.registrationsPerAddress;
  RedisCommands commands{
      Call(kRegister, false,
           {"lb:players:next", RateKey("address", address), RateKey("register", address)},
           {Sha256Hex(r.token), r.name, std::to_string(a.requests), std::to_string(a.seconds),
            std::to_string(g.requests), std::to_string(g.seconds)})};
  AddWait(commands);
  Run(Role::Primary, std::move(commands), "registration",
      [this, r = std::move(r), then = std::move(then)](Replies&& replies) mutable {
        if (!replies) return then(std::move(r));
        const RedisValue& reply = replies->front();
        const int64_t code = IntegerAt(reply, 0);
        if (code < 0) {
          r.outcome = code == -1 ? Outcome::AddressLimited : Outcome::PlayerLimited;
          r.retryAfter = IntegerAt(reply, 1);
        } else if (code == 1) {
          r.outcome = Replicated(*replies) ? Outcome::Ok : Outcome::NotReplicated;
          r.player = std::to_string(IntegerAt(reply, 1));
        }
        then(std::move(r));
      });
}

void LeaderboardStore::ReportScore(const std::string& address, const std::string& board,
                                   const std::string& player, const std::string& token,
                                   int64_t score, Then<Report> then) {
  const Board& rule = config_.boards.at(board);
  const auto& a = config_.perAddress;
  const auto& p = config_.perToken;
  RedisCommands commands{
      Call(kReport, false,
           {"lb:player:" + player, BoardKey(board), GainedKey(board), RateKey("address", address),
            RateKey("token", player)},
           {player, Sha256Hex(token), std::to_string(score), std::to_string(rule.secondsPerPoint),
            std::to_string(rule.allowanceCap), std::to_string(rule.firstAllowance),
            std::to_string(a.requests), std::to_string(a.seconds), std::to_string(p.requests),
            std::to_string(p.seconds)})};
  AddWait(commands);
  Run(Role::Primary, std::move(commands), "score report",
      [this, then = std::move(then)](Replies&& replies) {
        Report report;
        if (!replies) return then(std::move(report));
        const RedisValue& reply = replies->front();
        switch (IntegerAt(reply, 0)) {
          case 1:
            report.outcome = Replicated(*replies) ? Outcome::Ok : Outcome::NotReplicated;
            report.best = IntegerAt(reply, 1);
            report.rank = IntegerAt(reply, 2);
            report.taken = IntegerAt(reply, 3);
            report.remaining = IntegerAt(reply, 4);
            report.nextPointSeconds = static_cast<double>(IntegerAt(reply, 5)) / 1000;
            report.accepted = report.taken > 0;
            break;
          case -1:
            report.outcome = Outcome::AddressLimited;
            report.retryAfter = IntegerAt(reply, 1);
            break;
          case -2:
            report.outcome = Outcome::BadToken;
            break;
          case -3:
            report.outcome = Outcome::PlayerLimited;
            report.retryAfter = IntegerAt(reply, 1);
            break;
          default:
            break;
        }
        then(std::move(report));
      });
}

void LeaderboardStore::CountedRead(const std::string& address, std::vector<std::string> command,
                                   const char* what,
                                   std::function<void(Answer, std::optional<RedisValue>&&)> then) {
  auto hit = HitCommand("address", address, config_.perAddress);
  // The count's answer: 0 when the read may go ahead, else the seconds to wait.
  auto limited = [](const RedisValue& counted, Answer& answer) {
    if (counted.integer <= 0) return false;
    answer.outcome = Outcome::AddressLimited;
    answer.retryAfter = counted.integer;
    return true;
  };
  if (!nodes_.withSentinels()) {
    return Run(Role::Primary, {std::move(hit), std::move(command)}, what,
               [limited, then = std::move(then)](Replies&& replies) {
                 Answer answer;
                 if (!replies) return then(answer, std::nullopt);
                 if (limited((*replies)[0], answer)) return then(answer, std::nullopt);
                 answer.outcome = Outcome::Ok;
                 then(answer, std::move((*replies)[1]));
               });
  }
  Run(Role::Primary, {std::move(hit)}, "rate limit",
      [this, limited, what, command = std::move(command),
       then = std::move(then)](Replies&& counted) mutable {
        Answer answer;
        if (!counted) return then(answer, std::nullopt);
        if (limited(counted->front(), answer)) return then(answer, std::nullopt);
        Run(Role::Replica, {std::move(command)}, what, [then = std::move(then)](Replies&& replies) {
          Answer answer;
          if (!replies) return then(answer, std::nullopt);
          answer.outcome = Outcome::Ok;
          then(answer, std::move(replies->front()));
        });
      });
}

void LeaderboardStore::Top(const std::string& address, const std::string& board, int count,
                           Then<TopRead> then) {
  CountedRead(address, Call(kTop, true, {BoardKey(board)}, {std::to_string(count)}), "top",
              [then = std::move(then)](Answer answer, std::optional<RedisValue>&& reply) {
                TopRead read;
                static_cast<Answer&>(read) = answer;
                if (reply) {
                  read.players = IntegerAt(*reply, 0);
                  read.entries = Entries(*reply, 1, 1);
                }
                then(std::move(read));
              });
}

void LeaderboardStore::Around(const std::string& address, const std::string& board,
                              const std::string& player, int neighbours, Then<AroundRead> then) {
  CountedRead(address, Call(kAround, true, {BoardKey(board)}, {player, std::to_string(neighbours)}),
              "rank",
              [player, then = std::move(then)](Answer answer, std::optional<RedisValue>&& reply) {
                AroundRead read;
                static_cast<Answer&>(read) = answer;
                if (!reply) return then(std::move(read));
                read.players = IntegerAt(*reply, 0);
                const int64_t firstRank = IntegerAt(*reply, 1);
                if (firstRank == 0) return then(std::move(read));
                Standing standing;
                standing.around = Entries(*reply, 2, firstRank);
                for (const auto& e : standing.around)
                  if (e.player == player) standing.player = e;
                if (!standing.player.player.empty()) read.standing = std::move(standing);
                then(std::move(read));
              });
}

void LeaderboardStore::Ping(Then<bool> then) {
  Run(Role::Primary, {{"PING"}}, "health",
      [then = std::move(then)](Replies&& pong) { then(pong && pong->front().text == "PONG"); });
}

}  // namespace lb
