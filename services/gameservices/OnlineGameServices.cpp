/*
 * Carries scores from the game to the leaderboard service over HTTP and brings boards back to the
 * screen. A score is first merged into a map saved to disk, then a self-renewing tick sends one
 * board's score at a time, registering a player first when there is none. Answers arrive in
 * callbacks that clear the in-flight flag, settle or keep the queued score and set the time of the
 * next attempt. Activation has to come first: until then nothing is queued, loaded or sent. Board
 * reads run beside the score queue and carry a generation number, so answers for an earlier
 * showing are dropped.
 */
#include "services/gameservices/OnlineGameServices.h"

#include "services/gameservices/OnlineServiceFormats.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

namespace {
using nlohmann::json;

constexpr const char* kAccountFile = "/leaderboard-account.json";
constexpr const char* kQueueFile = "/leaderboard-queue.json";
constexpr const char* kTitle = "leaderboard.title";  // the key of the board's title

// Sent as the limit of the top request; the number of lines shown is whatever the answer holds.
constexpr int kTopCount = 10;
constexpr int kNeighbours = 1;  // on each side of the player's own place, outside the top
// The back-off doubles from the first value up to the longest: 1, 2, 4, 8, 16, 32, then 60 seconds
// for each further failure.
constexpr double kFirstRetrySeconds = 1;
constexpr double kLongestRetrySeconds = 60;
// Upper bound on a wait the service asks for, so one answer cannot hold the queue back for longer
// than five minutes.
constexpr double kLongestRetryAfterSeconds = 300;

std::string Describe(const HttpResponse& response) {
  // Status 0 stands for a request that got no HTTP answer, so the transport's own error text is
  // used, when it has one.
  if (response.status == 0) return response.error.empty() ? "no answer" : response.error;
  std::string text = "HTTP " + std::to_string(response.status);
  if (const std::string error = ErrorText(response.body); !error.empty()) text += " " + error;
  return text;
}
}  // namespace

// Request paths are appended with a leading slash, so all trailing slashes are removed here. The
// stored account is compared with this trimmed form too, and the same service written with or
// without a slash keeps its player.
OnlineGameServices::OnlineGameServices(Engine& engine, std::string url,
                                       std::unique_ptr<IHttpTransport> transport)
    : GameServicesStandIn(engine), url_(std::move(url)), transport_(std::move(transport)) {
  while (!url_.empty() && url_.back() == '/') url_.pop_back();
}

// Callbacks still held by the transport or the job queue share this flag. They test it before
// touching any member, and so do nothing once the object is gone.
OnlineGameServices::~OnlineGameServices() {
  *alive_ = false;
}

// Each run queues the next one, which gives a tick per round of the queue without a component of
// its own. The chain ends when alive_ turns false.
void OnlineGameServices::ScheduleTick() {
  Later([this, alive = alive_] {
    if (!*alive) return;
    Tick();
    ScheduleTick();
  });
}

void OnlineGameServices::Activate() {
  // A second activation would start a second chain of ticks, so it is ignored.
  if (activated_) return;
  activated_ = true;
  engine_.log().Info("Game services: online leaderboard at " + url_);
  // The stored queue is loaded before any score can be enqueued; otherwise the first save would
  // overwrite the file without the scores it held.
  LoadQueue();
  ScheduleTick();
}

std::string OnlineGameServices::AccountPath() const {
  return engine_.files().PersistentDataPath() + kAccountFile;
}

std::string OnlineGameServices::QueuePath() const {
  return engine_.files().PersistentDataPath() + kQueueFile;
}

// ---- Sign-in ----

void OnlineGameServices::LoadAccount() {
  // The file is looked at once per run, whatever comes of it. After ForgetAccount the flag stays
  // set, so a dropped account is not picked up again.
  if (accountLoaded_) return;
  accountLoaded_ = true;
  IFileSystem& files = engine_.files();
  const std::string path = AccountPath();
  if (!files.Exists(path)) return;
  std::string error;
  auto text = files.Read(path, &error);
  if (!text) {
    engine_.log().Warning("Game services: cannot read " + path + ": " + error);
    return;
  }
  auto stored = ParseAccount(*text);
  if (!stored) return ForgetAccount(path + " is corrupt");
  // An id and token mean something only to the service that issued them, so an account saved under
  // another URL is not used and the player counts as unregistered here.
  if (stored->url != url_) {
    engine_.log().Info("Game services: the stored account belongs to another service");
    return;
  }
  account_ = Account{stored->id, stored->token, stored->name};
}

void OnlineGameServices::ForgetAccount(const std::string& why) {
  // The account in memory goes first, even when there is no file or it cannot be moved. The next
  // TrySend with a queued score, or the next Authenticate, then registers a new player.
  account_.reset();
  std::string error;
  if (!engine_.files().Exists(AccountPath())) return;
  if (auto aside = engine_.files().MoveAside(AccountPath(), &error))
    engine_.log().Warning("Game services: " + why +
                          "; a new player will be registered (old account kept as " + *aside + ")");
  else
    engine_.log().Warning("Game services: " + why + "; cannot move it aside: " + error);
}

// Four outcomes: false before activation, true with a stored account, false without a network,
// otherwise the result of a registration. The immediate answers go through Later, so the caller's
// callback does not run inside this call. An empty callback is accepted.
void OnlineGameServices::Authenticate(std::function<void(bool)> done) {
  if (!activated_) {
    Later([done = std::move(done)] {
      if (done) done(false);
    });
    return;
  }
  LoadAccount();
  if (account_) {
    Later([done = std::move(done)] {
      if (done) done(true);
    });
    return;
  }
  if (engine_.device().Reachability() == NetworkReachability::NotReachable) {
    engine_.log().Info("Game services: no network to register the player");
    Later([done = std::move(done)] {
      if (done) done(false);
    });
    return;
  }
  // Callers that arrive during a registration join the waiting list instead of starting another,
  // which would create a second player. The registration may also have been started by TrySend for
  // a queued score.
  signInWaiters_.push_back(std::move(done));
  if (!registering_) Register();
}

void OnlineGameServices::Register() {
  // Set before the request goes out and cleared in its callback; while it is set, TrySend sends no
  // scores.
  registering_ = true;
  HttpRequest request{"POST", url_ + "/v1/players", {{"Content-Type", "application/json"}}, "{}"};
  transport_->Send(std::move(request), [this, alive = alive_](HttpResponse response) {
    if (!*alive) return;
    registering_ = false;
    // Both a 201 status and a body with a well-formed id and token are needed. Anything else
    // counts as a failure, with the back-off applied before the waiters hear of it.
    auto registered = response.status == 201 ? ParseRegistration(response.body) : std::nullopt;
    if (!registered) {
      engine_.log().Warning("Game services: registration failed: " + Describe(response));
      RetryLater(response);
      return FinishSignIn(false);
    }
    // The answer does not name the service, so its URL is added here for the check LoadAccount
    // makes on the next launch.
    registered->url = url_;
    std::string error;
    // The token is the player's only key: readable by the player alone.
    if (!engine_.files().WriteSecretAtomically(AccountPath(), AccountText(*registered), &error)) {
      // Without the file the next launch registers again; this run still plays signed in.
      engine_.log().Warning("Game services: cannot write " + AccountPath() + ": " + error);
    }
    account_ = Account{registered->id, registered->token, registered->name};
    engine_.log().Info("Game services: registered as " + account_->name);
    // A new player has nothing on the boards yet: what this game reached goes to it in full.
    bool queued = false;
    // Merges each board's best into the queue and keeps the higher value. With a best of 90 and 40
    // still pending, 90 is queued; a board whose score was already settled for a former player is
    // queued again.
    for (const auto& [board, best] : best_) {
      auto [entry, first] = pending_.try_emplace(board, best);
      if (!first && entry->second < best) entry->second = best;
      queued = true;
    }
    if (queued) SaveQueue();
    // The registration shows the service is answering, so the next failure starts again from the
    // shortest delay.
    retryDelay_ = 0;
    FinishSignIn(true);
  });
}

void OnlineGameServices::FinishSignIn(bool ok) {
  // The list is taken out before the callbacks run, because a callback may call Authenticate again
  // and add to signInWaiters_ while this loop is going.
  auto waiters = std::move(signInWaiters_);
  signInWaiters_.clear();
  for (auto& done : waiters)
    if (done) done(ok);
  if (ok) nextAttempt_ = 0;  // send what waited for the sign-in
}

// ---- Score queue ----

void OnlineGameServices::LoadQueue() {
  // Loading again would replace scores queued since the first load with the older ones in the
  // file.
  if (queueLoaded_) return;
  queueLoaded_ = true;
  IFileSystem& files = engine_.files();
  const std::string path = QueuePath();
  if (!files.Exists(path)) return;
  std::string error;
  auto text = files.Read(path, &error);
  // Both maps are taken from the file or neither is. A failed read and a failed parse end up in
  // the same place below, told apart only by the reason logged.
  if (auto stored = text ? ParseQueue(*text) : std::nullopt) {
    pending_ = std::move(stored->pending);
    best_ = std::move(stored->best);
    return;
  }
  std::string reason = text ? path + " is corrupt" : "cannot read " + path + ": " + error;
  // Moving the bad file aside keeps its content, since the next SaveQueue writes to the same path.
  // The game goes on with an empty queue.
  if (auto aside = files.MoveAside(path, &error))
    engine_.log().Warning("Game services: " + reason + "; moved to " + *aside);
  else
    engine_.log().Warning("Game services: " + reason);
}

// Writes both maps together after each change. A failed write is only logged: the scores stay in
// memory and the next save tries them again.
void OnlineGameServices::SaveQueue() {
  std::string error;
  if (!engine_.files().WriteAtomically(QueuePath(), QueueText({pending_, best_}), &error))
    engine_.log().Warning("Game services: cannot write " + QueuePath() + ": " + error);
}

bool OnlineGameServices::Enqueue(int64_t score, const std::string& leaderboardId) {
  // The board id becomes part of a URL path and a key in the queue file, so an unusable one is
  // turned away before it reaches either.
  if (!activated_ || !IsBoardId(leaderboardId)) return false;
  // best_ remembers the highest score for good, while pending_ holds only what is still to be
  // sent. With a best of 50 and nothing pending, a score of 30 leaves the best at 50 and queues
  // 30.
  auto [bestEntry, firstBest] = best_.try_emplace(leaderboardId, score);
  if (!firstBest) bestEntry->second = std::max(bestEntry->second, score);
  auto [entry, first] = pending_.try_emplace(leaderboardId, score);
  if (!first) entry->second = std::max(entry->second, score);
  SaveQueue();
  return true;
}

// True means the score is queued, not that the service has it. No sign-in is needed, and unlike
// ReportScore this leaves a running back-off in place.
bool OnlineGameServices::KeepScore(int64_t score, const std::string& leaderboardId) {
  if (!Enqueue(score, leaderboardId)) return false;
  // The registration goes on in the background until it succeeds; then the score goes out.
  TrySend();
  return true;
}

void OnlineGameServices::ReportScore(int64_t score, const std::string& leaderboardId,
                                     std::function<void(bool)> done) {
  // Moves the callback out of done, so it can be used once; both uses return at once. The answer
  // comes through Later, not inside ReportScore.
  auto fail = [this, &done] {
    Later([done = std::move(done)] {
      if (done) done(false);
    });
  };
  if (!activated_ || !account_) {
    engine_.log().Warning("Game services: score report without a signed-in player");
    return fail();
  }
  if (!Enqueue(score, leaderboardId)) {
    engine_.log().Warning("Game services: invalid leaderboard id \"" + leaderboardId + "\"");
    return fail();
  }
  // Waiters are kept per board, because one send answers for all reports merged into that board's
  // queued score. They must be added before TrySend, which takes them along with the request.
  reportWaiters_[leaderboardId].push_back(std::move(done));
  // A new report goes out now rather than after a long back-off, and before the reads of a
  // leaderboard screen asked for right after it.
  nextAttempt_ = 0;
  TrySend();
}

void OnlineGameServices::Tick() {
  // Polling comes first, so that an answer delivered here can clear the in-flight flag and let the
  // next score go out in the same tick.
  transport_->Poll();
  TrySend();
}

void OnlineGameServices::TrySend() {
  // One request at a time: a score send and a registration exclude each other, and neither starts
  // before the back-off ends or without a queued score.
  if (sending_ || registering_ || pending_.empty() || engine_.time() < nextAttempt_) return;
  if (engine_.device().Reachability() == NetworkReachability::NotReachable) {
    // Being offline counts as a failed attempt, so the network is not checked again on each tick.
    // The waiters are told false, but their scores stay queued.
    RetryLater(HttpResponse{0, "", "no network", ""});
    // Answered on a later frame: this may run inside ReportScore.
    Later([waiting = std::move(reportWaiters_)] {
      for (auto& [board, waiters] : waiting)
        for (auto& done : waiters)
          if (done) done(false);
    });
    reportWaiters_.clear();
    return;
  }
  // A score kept without a sign-in can get here before Authenticate has read the account file;
  // without this a second player would be registered.
  LoadAccount();
  // Scores kept while signed out, or for a player the service forgot, need a player first.
  if (!account_) return Register();
  SendNext();
}

void OnlineGameServices::SendNext() {
  // Needs an account and a non-empty queue, both checked by TrySend. Board and score are copied,
  // since the map entry may be raised while the request is under way. The map is ordered, so the
  // board with the lowest id goes first.
  const auto [board, score] = *pending_.begin();
  // Only the reports made so far belong to this request. Later ones for the same board start a new
  // list and wait for the next send.
  auto waiters = std::move(reportWaiters_[board]);
  reportWaiters_.erase(board);
  sending_ = true;
  const json body{{"player", account_->id}, {"score", score}};
  HttpRequest request{
      "POST",
      url_ + "/v1/boards/" + board + "/scores",
      {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + account_->token}},
      body.dump()};
  transport_->Send(std::move(request),
                   [this, alive = alive_, board = board, score = score,
                    waiters = std::move(waiters)](HttpResponse response) mutable {
                     if (!*alive) return;
                     // Cleared before OnReported runs the callers' callbacks, so a report made
                     // from one of them can be sent at once.
                     sending_ = false;
                     OnReported(board, score, response, std::move(waiters));
                   });
}

void OnlineGameServices::OnReported(const std::string& board, int64_t score,
                                    const HttpResponse& response,
                                    std::vector<std::function<void(bool)>> waiters) {
  const int status = response.status;
  const auto answer = status == 200 ? ParseReportAnswer(response.body) : std::nullopt;
  // Only an answer that names the board's best for this player settles a queued score; nothing
  // the service says otherwise drops a crown the game shows.
  const bool ok = answer.has_value();
  // The request itself is wrong (an unknown board, a malformed body): sending it again cannot help.
  const bool unusable = status == 400 || status == 404 || status == 413;
  std::string taken = "score " + std::to_string(score) + " taken by \"" + board + "\"";
  // Partial acceptance: for a score of 100 answered with best 40 and remaining 60, the entry stays
  // at 100 and is sent again after the wait asked for, held between 1 and 300 seconds.
  if (ok && answer->remaining > 0 && answer->best < score) {
    // Taken up to what the service finds plausible now: the rest goes again when it says.
    engine_.log().Info("Game services: " + taken + " up to " + std::to_string(answer->best) +
                       ", rank " + std::to_string(answer->rank) + "; the rest in " +
                       std::to_string(static_cast<int>(std::ceil(answer->retryAfter))) + " s");
    retryDelay_ = 0;
    nextAttempt_ = engine_.time() +
                   std::clamp(answer->retryAfter, kFirstRetrySeconds, kLongestRetryAfterSeconds);
  } else if (ok) {
    engine_.log().Info("Game services: " + taken + ", rank " + std::to_string(answer->rank));
    retryDelay_ = 0;
    nextAttempt_ = 0;
  } else if (unusable) {
    engine_.log().Warning("Game services: score " + std::to_string(score) + " refused by \"" +
                          board + "\": " + Describe(response));
  } else if (status == 401) {
    // The score is not settled, so it stays queued; after the delay TrySend finds no account,
    // registers a new player and sends it for them.
    ForgetAccount("the service does not know this player's token");
    RetryLater(response);
  } else {
    engine_.log().Warning("Game services: score " + std::to_string(score) + " not sent (" +
                          Describe(response) + "); retrying");
    RetryLater(response);
  }
  // A board on screen shows a score that arrives while it is open (one sent after a sign-in).
  if (ok && screen_.shown() && shownLeaderboardId_ == board) FetchBoard(board);
  // Settled means the board's best has reached the score, or the request can never succeed.
  // Partial answers, lost connections and server errors leave the entry for another try.
  const bool settled = (ok && answer->best >= score) || unusable;
  // A higher score queued meanwhile stays for the next send.
  if (auto it = pending_.find(board); settled && it != pending_.end() && it->second <= score) {
    pending_.erase(it);
    SaveQueue();
  }
  // A partly taken score still reports true, as the service did accept it. The callbacks run last,
  // when the queue and the next attempt are already up to date.
  for (auto& done : waiters)
    if (done) done(ok);
}

void OnlineGameServices::RetryLater(const HttpResponse& response) {
  retryDelay_ =
      retryDelay_ == 0 ? kFirstRetrySeconds : std::min(retryDelay_ * 2, kLongestRetrySeconds);
  double delay = retryDelay_;
  if (!response.retryAfter.empty()) {
    try {
      // The service can lengthen the wait but not shorten it: with a back-off of 4, "120" gives
      // 120, "2" gives 4 and "900" gives 300. Text that does not start with a number, such as a
      // date, makes stod throw and leaves the back-off as it is.
      delay = std::clamp(std::stod(response.retryAfter), delay, kLongestRetryAfterSeconds);
    } catch (const std::exception&) {
    }
  }
  nextAttempt_ = engine_.time() + delay;
}

// ---- The leaderboard screen ----

void OnlineGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
  // The loading text goes up before the requests, because RenderBoard only updates a screen that
  // is already shown.
  screen_.Show(engine_.Translate(kTitle), {engine_.Translate("leaderboard.loading")},
               LeaderboardScreen::Style::List);
  FetchBoard(leaderboardId);
}

void OnlineGameServices::FetchBoard(const std::string& leaderboardId) {
  shownLeaderboardId_ = leaderboardId;
  // The counter is carried over the reset of the view; starting again at 0 would let late answers
  // for an earlier board pass as current.
  const int generation = view_.generation + 1;
  view_ = BoardView();
  view_.generation = generation;
  if (!IsBoardId(leaderboardId)) {
    view_.missing = BoardView::Missing::Unavailable;
    return RenderBoard(leaderboardId);
  }
  if (engine_.device().Reachability() == NetworkReachability::NotReachable) {
    view_.missing = BoardView::Missing::Unreachable;
    return RenderBoard(leaderboardId);
  }
  // Set before the first request, so the count is right whenever an answer comes. A signed-out
  // player has no standing to ask for, so only the top is awaited.
  view_.waiting = account_ ? 2 : 1;
  const std::string boardUrl = url_ + "/v1/boards/" + leaderboardId;
  transport_->Send({"GET", boardUrl + "/top?limit=" + std::to_string(kTopCount), {}, ""},
                   [this, alive = alive_, generation](HttpResponse response) {
                     if (*alive) OnTop(generation, response);
                   });
  if (account_)
    transport_->Send(
        {"GET",
         boardUrl + "/players/" + account_->id + "?around=" + std::to_string(kNeighbours),
         {},
         ""},
        [this, alive = alive_, generation](HttpResponse response) {
          if (*alive) OnStanding(generation, response);
        });
}

void OnlineGameServices::OnTop(int generation, const HttpResponse& response) {
  // An answer for an earlier showing must not lower the count or fill in the view of the current
  // one.
  if (generation != view_.generation) return;
  --view_.waiting;
  if (auto top = response.status == 200 ? ParseTopAnswer(response.body) : std::nullopt) {
    // Either answer may carry the number of players; one that lacks it leaves the value the other
    // brought.
    if (top->players) view_.players = top->players;
    view_.top = std::move(top->entries);
  } else {
    // No answer at all, or the front's word that the service behind it is down: unreachable.
    // Any other answer came from a service that is there.
    const int status = response.status;
    view_.missing = status == 0 || status == 502 || status == 503 || status == 504
                        ? BoardView::Missing::Unreachable
                        : BoardView::Missing::Unavailable;
    engine_.log().Warning("Game services: leaderboard \"" + shownLeaderboardId_ +
                          "\" unavailable: " + Describe(response));
  }
  if (view_.waiting <= 0) RenderBoard(shownLeaderboardId_);
}

// A player the board does not know yet (no score taken so far) is answered 404: the board
// shows without a rank for them, and that is no failure.
void OnlineGameServices::OnStanding(int generation, const HttpResponse& response) {
  if (generation != view_.generation) return;
  // Counted down on failure too, or the board would stay on its loading text. The top is then
  // shown without a rank.
  --view_.waiting;
  if (auto standing = response.status == 200 ? ParseStandingAnswer(response.body) : std::nullopt) {
    view_.rank = standing->rank;
    if (standing->players) view_.players = standing->players;
    view_.around = std::move(standing->around);
  } else if (response.status != 404) {
    engine_.log().Info("Game services: the player's rank on \"" + shownLeaderboardId_ +
                       "\" could not be read: " + Describe(response));
  }
  if (view_.waiting <= 0) RenderBoard(shownLeaderboardId_);
}

std::string OnlineGameServices::EntryLine(const BoardEntry& entry) const {
  const bool mine = account_ && entry.player == account_->id;
  return std::to_string(entry.rank) + ". " + entry.name + "  " + std::to_string(entry.score) +
         (mine ? "  (you)" : "");
}

std::vector<std::string> OnlineGameServices::BoardLines(const std::string& board,
                                                        std::string& summary) const {
  std::vector<std::string> lines;
  // No top means there is no board to show, even if the standing arrived. The lines fall back to
  // the best score known here, which needs no network.
  if (!view_.top) {
    const auto best = best_.find(board);
    const std::optional<int64_t> shownBest =
        best == best_.end() ? std::nullopt : std::optional<int64_t>(best->second);
    const bool offline = view_.missing == BoardView::Missing::Unreachable;
    summary = std::string(offline ? "0 entries, offline" : "0 entries, unavailable") +
              ", local best " + (shownBest ? std::to_string(*shownBest) : std::string("none"));
    lines.push_back(engine_.Translate(offline ? "leaderboard.offline" : "leaderboard.unavailable"));
    lines.push_back(screen_.BestLine(shownBest));
    if (offline) lines.push_back(engine_.Translate("leaderboard.later"));
    return lines;
  }
  const std::vector<BoardEntry>& top = *view_.top;
  for (const BoardEntry& entry : top) lines.push_back(EntryLine(entry));
  if (top.empty()) lines.push_back(engine_.Translate("leaderboard.empty"));
  // Outside the top, the player's own place with the neighbours on either side.
  const int64_t lastOfTop = top.empty() ? 0 : top.back().rank;
  // Neighbours are shown only when the player's rank lies beyond the last rank of the top;
  // otherwise the player is already in the list above.
  const bool outsideTop = view_.rank && *view_.rank > lastOfTop;
  int aroundShown = 0;
  for (const BoardEntry& entry : view_.around) {
    if (!outsideTop || entry.rank <= lastOfTop) continue;
    // The ellipsis marks a gap in the ranks. After a top ending at 10, neighbours 14 to 16 get one
    // before 14. Neighbours 10 to 12 get none: 10 is skipped as already listed and 11 follows on
    // directly.
    if (aroundShown++ == 0 && entry.rank > lastOfTop + 1) lines.push_back("…");
    lines.push_back(EntryLine(entry));
  }
  lines.push_back("");
  summary = std::to_string(top.size()) + " entries, " +
            (aroundShown > 0 ? std::to_string(aroundShown) + " around, " : std::string());
  if (view_.rank) {
    const std::string rank = std::to_string(*view_.rank);
    // When neither answer gave the number of players, the player's own rank stands in as the least
    // it can be: rank 12 shows as 12 of 12.
    const std::string players = std::to_string(view_.players.value_or(*view_.rank));
    summary += "Your rank: " + rank + " of " + players;
    lines.push_back(LeaderboardScreen::Fill(
        LeaderboardScreen::Fill(engine_.Translate("leaderboard.rank"), "{rank}", rank), "{players}",
        players));
  } else {
    summary += "Your rank: not ranked yet";
    lines.push_back(engine_.Translate("leaderboard.unranked"));
  }
  // The service takes a large total a part at a time (and a send may be under way): crowns
  // still queued here are not on the board yet, so the board says more are coming.
  int64_t onBoard = 0;
  // Finds the player's score as the service lists it, in the top or among the neighbours. It stays
  // 0 for an unlisted player, so with 100 queued and 40 listed, or nothing listed, the line about
  // more crowns appears.
  for (const std::vector<BoardEntry>* entries : {&top, &view_.around})
    for (const BoardEntry& entry : *entries)
      if (account_ && entry.player == account_->id) onBoard = std::max(onBoard, entry.score);
  if (const auto queued = pending_.find(board);
      queued != pending_.end() && queued->second > onBoard) {
    summary += ", more crowns on the way";
    lines.push_back(engine_.Translate("leaderboard.moreCrowns"));
  }
  return lines;
}

void OnlineGameServices::RenderBoard(const std::string& board) {
  std::string summary;
  const std::vector<std::string> lines = BoardLines(board, summary);
  // A screen closed while the answers were on their way is not opened again; the result is still
  // logged.
  if (screen_.shown())
    screen_.Show(engine_.Translate(kTitle), lines,
                 view_.top ? LeaderboardScreen::Style::List : LeaderboardScreen::Style::Single);
  engine_.log().Info("Game services: leaderboard \"" + board + "\" shown, " + summary);
}
