// How long a frame that changed a stored setting spends writing it: the whole durable write in
// the frame against the staged write whose sync runs on a thread of its own, on a quiet disk and
// while another program fills the disk (as a download or an update does on a phone). The worst
// frame is what a player sees as a freeze; `worst_ms` reports it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/DiskFileSystem.h"
#include "engine/FileSettings.h"
#include "tests/support/Headless.h"

namespace fs = std::filesystem;

namespace {
// Writes and syncs 8 MB at a time to a file of its own until stopped.
class DiskFlood {
 public:
  explicit DiskFlood(const fs::path& file) : file_(file), thread_([this] { Run(); }) {}
  ~DiskFlood() {
    stop_ = true;
    thread_.join();
    fs::remove(file_);
  }

 private:
  void Run() {
    const std::string chunk(8 << 20, 'x');
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (int n = 0; fd >= 0 && !stop_; ++n) {
      if (::write(fd, chunk.data(), chunk.size()) < 0) break;
      ::fsync(fd);
      if (n % 32 == 31) ::ftruncate(fd, 0), ::lseek(fd, 0, SEEK_SET);  // at most 256 MB
    }
    if (fd >= 0) ::close(fd);
  }
  fs::path file_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

void BM_SettingChangedInAFrame(benchmark::State& state) {
  const bool staged = state.range(0) != 0, flooded = state.range(1) != 0;
  const fs::path dir =
      fs::temp_directory_path() / ("dressup-bench-settings-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    DiskFileSystem files(dir.string());
    RecordingLog log;
    FileSettings settings((dir / "settings.json").string(), files, log);
    std::unique_ptr<DiskFlood> flood;
    if (flooded) flood = std::make_unique<DiskFlood>(dir / "flood");
    double worst = 0;
    int value = 0;
    for (auto _ : state) {
      settings.SetInt("MusicMuted", ++value % 2);
      const auto start = std::chrono::steady_clock::now();
      if (staged)
        settings.SaveIfChanged();
      else
        settings.Save();
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.SetIterationTime(seconds);
      worst = std::max(worst, seconds * 1000);
      // About one change every few frames, as a player tapping switches.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    settings.FinishWrites();
    state.counters["worst_ms"] = worst;
  }
  fs::remove_all(dir);
}
}  // namespace

BENCHMARK(BM_SettingChangedInAFrame)
    ->ArgNames({"staged", "flooded"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
