/*
 * Measures frames in two ways. FramePhases splits one frame into named steps, with wall time
 * between marks and the thread's CPU time over the whole frame. FrameStats keeps a list of scene
 * visits, adds each drawn frame to the latest one, and sorts the times only when the report is
 * made.
 */
#include "app/FrameStats.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

namespace {
constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr double kTwoFramesMs = 33.0;

double ThreadCpuMs() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return -1;
  return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}
}  // namespace

FramePhases::FramePhases(Clock::time_point start)
    : last_(start), start_(start), cpuStartMs_(ThreadCpuMs()), cpuLastMs_(cpuStartMs_) {}

// `phase` is stored as a pointer, so its text must outlive this object. Steps beyond the eighth
// are not listed but still move last_, so TotalMs covers them. The CPU clock is the calling
// thread's, so marks belong on the thread that constructed the object.
void FramePhases::Mark(const char* phase) {
  const Clock::time_point now = Clock::now();
  cpuLastMs_ = ThreadCpuMs();
  if (count_ < kMostPhases)
    phases_[count_++] = {phase, std::chrono::duration<double, std::milli>(now - last_).count()};
  last_ = now;
}

double FramePhases::TotalMs() const {
  return std::chrono::duration<double, std::milli>(last_ - start_).count();
}

std::string FramePhases::Describe(const std::string& scene) const {
  char part[64];
  std::snprintf(part, sizeof part, "%.1f ms (", TotalMs());
  std::string line = "Slow frame in " + scene + ": " + part;
  for (size_t i = 0; i < count_; ++i) {
    std::snprintf(part, sizeof part, "%s%s %.1f", i ? ", " : "", phases_[i].first,
                  phases_[i].second);
    line += part;
  }
  if (cpuStartMs_ >= 0 && cpuLastMs_ >= 0) {
    std::snprintf(part, sizeof part, "; on the CPU %.1f", cpuLastMs_ - cpuStartMs_);
    line += part;
  }
  return line + ")";
}

void FrameStats::SceneStarted(const std::string& name, double nowMs) {
  visits_.push_back(Visit{name, nowMs, -1, 0, {}});
}

void FrameStats::FrameDrawn(double frameMs, double nowMs, int missingPictures) {
  // Frames drawn before any scene is announced still need an entry, timed from 0.
  if (visits_.empty()) SceneStarted("(start)", 0);
  Visit& v = visits_.back();
  // A negative value marks a visit with no frame yet. A scene started at 1200 and first shown at
  // 1450 gets 250.
  if (v.firstFrameMs < 0) {
    v.firstFrameMs = nowMs - v.startedMs;
    v.missingInFirstFrame = missingPictures;
  }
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
      "first frame after ms, pictures missing in the first frame\n";
  char line[256];
  for (const Visit& v : visits_) {
    std::vector<float> sorted = v.frameMs;
    std::sort(sorted.begin(), sorted.end());
    // With an even count this is the upper of the two middle values: of four frames, the third.
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    const double worst = sorted.empty() ? 0 : sorted.back();
    // Counts frames strictly above the limit: for 10, 20 and 40 ms that is two over 16.7 and one
    // over 33. The limit is narrowed to float to match the stored times.
    const auto over = [&](double limit) {
      return static_cast<long>(
          sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), static_cast<float>(limit)));
    };
    std::snprintf(line, sizeof line, "Stats: %s, %zu, %.2f, %.2f, %ld, %ld, %.1f, %d\n",
                  v.scene.c_str(), sorted.size(), median, worst, over(kFrameBudgetMs),
                  over(kTwoFramesMs), v.firstFrameMs, v.missingInFirstFrame);
    out += line;
  }
  std::snprintf(line, sizeof line, "Stats: peak memory %.1f MB\n", PeakMemoryMB());
  return out + line;
}
