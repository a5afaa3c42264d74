#pragma once
// The game services over the online leaderboard service (server/): sign-in registers the player
// once and keeps the account in the data folder; scores wait in a queue file of the data folder
// until the service has taken them in full, retried with a growing delay (and registering again
// when the first sign-in failed or the service forgot the player); the leaderboard screen shows
// the top ten and the player's rank, or the local best with a note when the service cannot be
// reached. Used when config.json has "gameServices.url".

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/gameservices/GameServicesStandIn.h"
#include "services/gameservices/HttpTransport.h"
#include "services/gameservices/OnlineServiceFormats.h"

class OnlineGameServices : public GameServicesStandIn {
 public:
  // `url` is the service's base URL (no trailing slash needed).
  OnlineGameServices(Engine& engine, std::string url, std::unique_ptr<IHttpTransport> transport);
  ~OnlineGameServices() override;

  void Activate() override;
  void ReportScore(int64_t score, const std::string& leaderboardId,
                   std::function<void(bool)> done) override;
  void ShowLeaderboardUI(const std::string& leaderboardId) override;
  // Queued in the file like a report, sent once a registration (tried again by itself) succeeds.
  bool KeepScore(int64_t score, const std::string& leaderboardId) override;

  void Authenticate(std::function<void(bool)> done) override;
  bool IsAuthenticated() const override { return account_.has_value(); }

  // For tests and the log.
  std::string AccountPath() const;
  std::string QueuePath() const;
  const std::map<std::string, int64_t>& pending() const { return pending_; }
  // Seconds until the next try of a failed send (0 after a success).
  double retryDelay() const { return retryDelay_; }

 private:
  struct Account {
    std::string id, token, name;
  };
  void ScheduleTick();
  void Tick();
  // Sends the next queued score when nothing is in flight, the back-off has passed and the
  // device has a network.
  void TrySend();
  void LoadAccount();
  void Register();
  void FinishSignIn(bool ok);
  void ForgetAccount(const std::string& why);
  void LoadQueue();
  void SaveQueue();
  // Queues `score` (keeping the higher) and saves the queue; false for an unusable board id.
  bool Enqueue(int64_t score, const std::string& leaderboardId);
  void SendNext();
  void OnReported(const std::string& board, int64_t score, const HttpResponse& response,
                  std::vector<std::function<void(bool)>> waiters);
  void RetryLater(const HttpResponse& response);
  // Asks for the board's top and the player's rank; the screen shows them once both are in.
  void FetchBoard(const std::string& leaderboardId);
  void OnTop(int generation, const HttpResponse& response);
  void OnStanding(int generation, const HttpResponse& response);
  void RenderBoard(const std::string& board);

  std::string url_;
  std::unique_ptr<IHttpTransport> transport_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool accountLoaded_ = false;
  bool registering_ = false;
  std::optional<Account> account_;
  std::vector<std::function<void(bool)>> signInWaiters_;

  bool queueLoaded_ = false;
  std::map<std::string, int64_t> pending_;  // board -> score waiting to be sent
  std::map<std::string, int64_t> best_;     // board -> best score the player reached here
  std::map<std::string, std::vector<std::function<void(bool)>>> reportWaiters_;
  bool sending_ = false;
  double nextAttempt_ = 0;  // engine time
  double retryDelay_ = 0;

  // The board on screen: what has arrived for it so far. A newer showing ignores older answers.
  struct BoardView {
    int generation = 0;
    int waiting = 0;  // answers still to come
    // Why the top is not there: no network or no answer from the service, or an answer that
    // was no board.
    enum class Missing { Nothing, Unreachable, Unavailable };
    Missing missing = Missing::Nothing;
    std::optional<std::vector<BoardEntry>> top;
    std::vector<BoardEntry> around;  // the player and neighbours, when outside the top
    std::optional<int64_t> rank, players;
  };
  // The board's lines as the screen shows them, and what the log says of them.
  std::vector<std::string> BoardLines(const std::string& board, std::string& summary) const;
  std::string EntryLine(const BoardEntry& entry) const;
  BoardView view_;
};
