/*
 * Scans one folder, without going into subfolders, and deletes the regular files whose names mark
 * them as leftovers. Errors are not reported: a file that cannot be removed is just missing from
 * the result, and a failed scan ends early with what was removed so far.
 */
#include "engine/StaleTemporaryFiles.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
bool ProcessRuns(pid_t pid) {
  // Signal 0 delivers nothing and only checks that the process exists. EPERM means it exists but
  // belongs to another user, so its file is kept.
  return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

bool IsStale(std::string_view name) {
  if (name.ends_with(".save.tmp")) return name.size() > std::string_view(".save.tmp").size();
  // The last mark counts, and it needs a name before it and nothing but a positive number after
  // it: "a.tmp-12" is judged by process 12, "a.tmp-12x" is left alone.
  const size_t mark = name.rfind(".tmp-");
  if (mark == std::string_view::npos || mark == 0) return false;
  const std::string_view digits = name.substr(mark + std::string_view(".tmp-").size());
  pid_t pid = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || pid <= 0)
    return false;
  return !ProcessRuns(pid);
}
}  // namespace

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder) {
  std::vector<std::string> removed;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // is_regular_file follows links, so a link to a regular file has to be excluded separately.
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (!IsStale(name)) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) removed.push_back(it->path().string());
  }
  return removed;
}
