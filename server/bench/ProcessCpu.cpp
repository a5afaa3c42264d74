/*
 * Reads CPU times and parent links from /proc/PID/stat, and this process' own time from getrusage.
 * CpuSeconds and WithChildren share one parser, which hands them a stream that starts at the state
 * field, so both count fields from there. A process that ends before its file is read yields no
 * fields: it counts as 0 seconds and as no one's child.
 */
#include "server/bench/ProcessCpu.h"

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace lb {

namespace {
// The fields of /proc/PID/stat after the process' name (which may hold spaces), from the state on.
std::optional<std::istringstream> StatFields(const std::filesystem::path& process) {
  std::ifstream stat(process / "stat");
  std::string text;
  if (!std::getline(stat, text)) return std::nullopt;
  // The name may itself hold a ')', so the last one ends it: "7 (a) b) S 1" leaves "S 1".
  const auto close = text.rfind(')');
  if (close == std::string::npos || close + 2 > text.size()) return std::nullopt;
  return std::istringstream(text.substr(close + 2));
}
}  // namespace

double CpuSeconds(pid_t pid) {
  auto fields = StatFields("/proc/" + std::to_string(pid));
  if (!fields) return 0;
  // state (3), ppid (4), ..., utime (14), stime (15)
  std::string skipped;
  for (int field = 3; field < 14; ++field) *fields >> skipped;
  long long user = 0, system = 0;
  *fields >> user >> system;
  // Clock ticks to seconds: 250 ticks at 100 per second are 2.5.
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::vector<pid_t> WithChildren(pid_t pid) {
  std::vector<pid_t> found{pid};
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    auto fields = StatFields(entry.path());
    char state = 0;
    pid_t parent = 0;
    // Only direct children match; grandchildren are left out.
    if (fields && *fields >> state >> parent && parent == pid) found.push_back(std::stoi(name));
  }
  return found;
}

double OwnCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace lb
