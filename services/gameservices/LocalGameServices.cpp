/*
 * Keeps one best score per leaderboard in a text file under the persistent data path and shows it
 * on the shared leaderboard screen. Activation and then a successful sign-in must come before a
 * score is accepted. A report reads the whole file, raises the board's entry if the new score
 * beats it, and writes everything back. Results of sign-ins and reports reach their callbacks
 * through Later(), not from inside the call.
 */
#include "services/gameservices/LocalGameServices.h"

#include <charconv>
#include <sstream>
#include <utility>
#include <vector>

namespace {
constexpr const char* kScoresFile = "/leaderboards.txt";
constexpr const char* kPlayerName = "Local player";

// One "id<TAB>score" line per leaderboard.
std::optional<std::map<std::string, int64_t>> ParseScores(const std::string& text) {
  std::map<std::string, int64_t> scores;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    const auto tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) return std::nullopt;
    int64_t score = 0;
    const char* first = line.data() + tab + 1;
    const char* last = line.data() + line.size();
    auto [end, error] = std::from_chars(first, last, score);
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    scores[line.substr(0, tab)] = score;
  }
  return scores;
}
}  // namespace

LocalGameServices::LocalGameServices(Engine& engine) : GameServicesStandIn(engine) {
  failSignIn = engine.config().GetBool("gameServices.signInFails", false);
}

void LocalGameServices::Activate() {
  activated_ = true;
  engine_.log().Info("Game services: local platform active");
}

void LocalGameServices::Authenticate(std::function<void(bool)> done) {
  // Decided at the time of the call: activating before the queued job runs does not turn a failure
  // into a success.
  const bool ok = activated_ && !failSignIn;
  Later([signedIn = authenticated_, ok, done = std::move(done)] {
    // Set before the callback, so that `done` can already report a score.
    if (ok) *signedIn = true;
    if (done) done(ok);
  });
}

std::string LocalGameServices::ScoresPath() const {
  return engine_.files().PersistentDataPath() + kScoresFile;
}

std::optional<std::map<std::string, int64_t>> LocalGameServices::ReadScores() {
  IFileSystem& files = engine_.files();
  const std::string path = ScoresPath();
  // A missing file is a normal first run and gives an empty map. Null is kept for a file that
  // exists but cannot be read or parsed, and ReportScore relies on that difference.
  if (!files.Exists(path)) return std::map<std::string, int64_t>{};
  std::string error;
  auto text = files.Read(path, &error);
  if (!text) {
    engine_.log().Warning("Game services: cannot read " + path + ": " + error);
    return std::nullopt;
  }
  auto scores = ParseScores(*text);
  if (!scores) engine_.log().Warning("Game services: " + path + " is corrupt");
  return scores;
}

std::map<std::string, int64_t> LocalGameServices::StoredScores() {
  // For display only: an unreadable file looks like no scores. Writing back from this result would
  // lose the file's contents.
  return ReadScores().value_or(std::map<std::string, int64_t>{});
}

bool LocalGameServices::WriteScores(const std::map<std::string, int64_t>& scores) {
  std::string text;
  for (const auto& [id, score] : scores) text += id + "\t" + std::to_string(score) + "\n";
  std::string error;
  if (engine_.files().WriteAtomically(ScoresPath(), text, &error)) return true;
  engine_.log().Warning("Game services: cannot write " + ScoresPath() + ": " + error);
  return false;
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> done) {
  bool ok = false;
  if (!activated_ || !*authenticated_) {
    // Refusals only log and leave `ok` false; the callback still runs at the end.
    engine_.log().Warning("Game services: score report without a signed-in player");
  } else if (leaderboardId.empty() || leaderboardId.find_first_of("\t\n") != std::string::npos) {
    // A tab or newline in an id would break the line format and make the whole file unreadable on
    // the next parse.
    engine_.log().Warning("Game services: invalid leaderboard id \"" + leaderboardId + "\"");
  } else {
    auto scores = ReadScores();
    if (!scores) {
      // Keep the unreadable file for inspection instead of writing over it.
      std::string error;
      if (auto aside = engine_.files().MoveAside(ScoresPath(), &error)) {
        engine_.log().Warning("Game services: moved the unreadable scores to " + *aside);
        // Starts again from an empty map. If the move fails, `scores` stays null, so nothing is
        // written and the report fails.
        scores.emplace();
      } else {
        engine_.log().Warning("Game services: cannot move " + ScoresPath() + " aside: " + error);
      }
    }
    if (scores) {
      // The first score is stored whatever its value; later ones only count if higher. With 120
      // stored, 90 leaves 120 and 150 replaces it. A lower score still reports success if the
      // write works.
      auto [entry, inserted] = scores->try_emplace(leaderboardId, score);
      if (!inserted && score > entry->second) entry->second = score;
      ok = WriteScores(*scores);
    }
  }
  // A board on screen shows a score that arrives while it is open (one sent after a sign-in).
  if (ok && screen_.shown() && shownLeaderboardId_ == leaderboardId)
    ShowLeaderboardUI(leaderboardId);
  Later([ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

void LocalGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
  // Remembered so that ReportScore can tell whether a new score belongs to the board on screen.
  shownLeaderboardId_ = leaderboardId;
  const auto scores = StoredScores();
  const auto score = scores.find(leaderboardId);
  // Kept apart from the value, so a stored score of 0 is shown as a score and not as an empty
  // board.
  const bool scored = score != scores.end();
  // The player reads the board in their language; the log stays English. There is no one else
  // on a board of this device alone: the screen says where the others are.
  screen_.Show(engine_.Translate("leaderboard.title"),
               {screen_.BestLine(scored ? std::optional<int64_t>(score->second) : std::nullopt), "",
                engine_.Translate("leaderboard.localOnly")});
  engine_.log().Info(
      "Game services: leaderboard \"" + leaderboardId + "\" shown, " +
      (scored ? std::string(kPlayerName) + ": " + std::to_string(score->second) : "No scores yet"));
}
