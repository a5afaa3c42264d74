#pragma once
// Starts the game executable offscreen (dummy video and audio drivers, a steady frame duration
// unless told otherwise, a fixed seed) with a data folder and a screenshot folder of its own.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A run still going after this long has hung: it is stopped and ends with exit code 124. Far
// longer than any run takes, so that a machine busy with other work never trips it.
inline constexpr int kHungRunSeconds = 600;

struct GameRun {
  int exitCode = -1;
  std::string log;  // everything the game wrote to stdout and stderr
  bool Logged(const std::string& text) const { return log.find(text) != std::string::npos; }
  int Count(const std::string& text) const;
};

class GameSandbox {
 public:
  GameSandbox();
  ~GameSandbox();
  const std::filesystem::path& dataDir() const { return data_; }
  const std::filesystem::path& shots() const { return shots_; }
  // Runs the game on the fixture assets `fixture` ("": the game's own assets; an absolute path:
  // that folder) with `script` and extra arguments.
  GameRun Run(const std::string& fixture, const std::string& script,
              const std::vector<std::string>& extraArgs = {});
  // An environment variable for the next runs, over the defaults (e.g. SDL_AUDIODRIVER=disk).
  void SetEnvironment(const std::string& name, const std::string& value) {
    environment_.emplace_back(name, value);
  }
  // A variable the next runs do not have at all.
  void UnsetEnvironment(const std::string& name) { unset_.push_back(name); }
  void ClearEnvironment() {
    environment_.clear();
    unset_.clear();
  }
  // Later runs get no --data-dir: the game chooses its data folder itself.
  void LeaveTheDataFolderToTheGame() { dataDirGiven_ = false; }
  // Later runs step by the real time that passed, as a player's game does, instead of a steady
  // frame duration: art then arrives when the workers have made it, not at once.
  void PlayInRealTime() { realTime_ = true; }

 private:
  std::filesystem::path root_, data_, shots_;
  std::vector<std::pair<std::string, std::string>> environment_;
  std::vector<std::string> unset_;
  bool realTime_ = false;
  bool dataDirGiven_ = true;
};
