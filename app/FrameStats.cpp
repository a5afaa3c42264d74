#include "app/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {
constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr double kTwoFramesMs = 33.0;
}  // namespace

void FrameStats::SceneStarted(const std::string& name, double nowMs) {
  visits_.push_back(Visit{name, nowMs, -1, {}});
}

void FrameStats::FrameDrawn(double frameMs, double nowMs) {
  if (visits_.empty()) SceneStarted("(start)", 0);
  Visit& v = visits_.back();
  if (v.firstFrameMs < 0) v.firstFrameMs = nowMs - v.startedMs;
  v.frameMs.push_back(static_cast<float>(frameMs));
}

double FrameStats::PeakMemoryMB() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

std::string FrameStats::Report() const {
  std::string out =
      "Stats: scene, frames drawn, median ms, worst ms, over 16.7 ms, over 33 ms, "
      "first frame after ms\n";
  char line[256];
  for (const Visit& v : visits_) {
    std::vector<float> sorted = v.frameMs;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    const double worst = sorted.empty() ? 0 : sorted.back();
    const auto over = [&](double limit) {
      return static_cast<long>(
          sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), static_cast<float>(limit)));
    };
    std::snprintf(line, sizeof line, "Stats: %s, %zu, %.2f, %.2f, %ld, %ld, %.1f\n",
                  v.scene.c_str(), sorted.size(), median, worst, over(kFrameBudgetMs),
                  over(kTwoFramesMs), v.firstFrameMs);
    out += line;
  }
  std::snprintf(line, sizeof line, "Stats: peak memory %.1f MB\n", PeakMemoryMB());
  return out + line;
}
