/*
 * Runs the game as a child process through the shell and hands back its exit code and output. A
 * sandbox makes a temporary folder for its lifetime; each run writes the script there, builds one
 * command line, waits for it to end and reads the log back. Script and log are overwritten by the
 * next run, but the data and screenshot folders stay, so a second run finds what the first one
 * stored.
 */
#include "GameRun.h"

#include <sys/wait.h>

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Inside single quotes the shell takes everything literally except the quote itself, so that one
// closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
}  // namespace

int GameRun::Count(const std::string& text) const {
  int n = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

GameSandbox::GameSandbox() {
  std::random_device rd;
  root_ = fs::temp_directory_path() / ("dressup-e2e-" + std::to_string(rd()));
  data_ = root_ / "data";
  shots_ = root_ / "shots";
  fs::create_directories(data_);
  fs::create_directories(shots_);
}

GameSandbox::~GameSandbox() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

GameRun GameSandbox::Run(const std::string& fixture, const std::string& script,
                         const std::vector<std::string>& extraArgs) {
  fs::path scriptFile = root_ / "run.script";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the game starts.
  std::ofstream(scriptFile) << script;
  fs::path logFile = root_ / "run.log";
  std::string assets = fixture.empty()          ? std::string(E2E_GAME_ASSETS)
                       : fixture.front() == '/' ? fixture
                                                : std::string(E2E_FIXTURES) + "/" + fixture;
  std::string cmd = "env";
  for (const std::string& name : unset_) cmd += " -u " + Quote(name);
  cmd += " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=C.UTF-8 LANGUAGE= ";
  // These come after the defaults because env lets the later assignment of a name win.
  for (const auto& [name, value] : environment_) cmd += name + "=" + Quote(value) + " ";
  cmd += "timeout " + std::to_string(kHungRunSeconds) + " " + Quote(DRESSUP_EXECUTABLE) +
         " --video dummy" + (realTime_ ? "" : " --fixed-dt 0.0166666667") + " --seed 7" +
         " --assets " + Quote(assets) +
         (dataDirGiven_ ? " --data-dir " + Quote(data_.string()) : "") + " --screenshot-dir " +
         Quote(shots_.string()) + " --script " + Quote(scriptFile.string());
  for (const std::string& a : extraArgs) cmd += " " + Quote(a);
  cmd += " > " + Quote(logFile.string()) + " 2>&1";
  int status = std::system(cmd.c_str());
  GameRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(logFile);
  std::ostringstream s;
  s << in.rdbuf();
  run.log = s.str();
  if (run.exitCode == 124)
    run.log += "test: the game was still running after " + std::to_string(kHungRunSeconds) +
               " s and was stopped\n";
  return run;
}
