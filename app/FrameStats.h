#pragma once
// Per-scene frame statistics for `--stats`: what a player feels (frames drawn, median and worst
// frame time, slow frames, the wait for a scene's first frame and whether it showed every
// picture) and the process's peak memory.
// Scenes are reported in the order they were visited; a scene visited twice is two entries.

#include <array>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

// Where one frame's time went, for a frame too slow to pass unseen: the time from the frame's
// start to each named step's end.
class FramePhases {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FramePhases(Clock::time_point start);
  void Mark(const char* phase);
  double TotalMs() const;
  // "Slow frame in SCENE: T ms (step a, settings b, ...; on the CPU c)": a slow frame with little
  // time on the CPU waited, or the machine gave its CPU to others.
  std::string Describe(const std::string& scene) const;

 private:
  Clock::time_point last_, start_;
  double cpuStartMs_ = -1, cpuLastMs_ = -1;  // the main thread's CPU time; -1 where unknown
  // Every frame keeps these, so they live in place rather than on the heap.
  static constexpr size_t kMostPhases = 8;
  std::array<std::pair<const char*, double>, kMostPhases> phases_{};
  size_t count_ = 0;
};

class FrameStats {
 public:
  // A new scene became active; its wait for the first frame starts at `nowMs`.
  void SceneStarted(const std::string& name, double nowMs);
  // A frame of the current scene was drawn: its work took `frameMs`, it was shown at `nowMs`, and
  // `missingPictures` pictures it should show were not made yet (left out).
  void FrameDrawn(double frameMs, double nowMs, int missingPictures = 0);
  // The report: one line per visit, then the peak resident memory.
  std::string Report() const;

  struct Visit {
    std::string scene;
    double startedMs = 0;
    double firstFrameMs = -1;     // from the switch to the first drawn frame; -1 while none
    int missingInFirstFrame = 0;  // pictures its first frame left out, not made yet
    std::vector<float> frameMs;
  };
  const std::vector<Visit>& visits() const { return visits_; }

  // Peak resident memory of this process in MB (0 where unknown).
  static double PeakMemoryMB();

 private:
  std::vector<Visit> visits_;
};
