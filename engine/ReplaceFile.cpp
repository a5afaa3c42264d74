/*
 * Writes a file's new content to a temporary file beside it and renames that over the old one, and
 * recognises temporary names whose writer is gone. ReplaceFile runs in a fixed order: create,
 * restrict rights, write the pieces, stop the flusher, sync, close, rename, sync the folder. The
 * first failure is kept in one string, later steps that depend on success are skipped, and the
 * temporary file is unlinked. The name made by TemporaryName must stay in the form
 * IsStaleTemporaryName parses.
 */
#include "engine/ReplaceFile.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "engine/FileSync.h"
#include "engine/FlushWhileWriting.h"

namespace {
constexpr std::string_view kTemporaryMark = ".tmp-";

std::string SystemReason() {
  return std::strerror(errno);
}

void Explain(std::string* error, const std::string& path, const std::string& what) {
  if (error) *error = path + ": " + what;
}

// For path "a.cfg" and process 42 this gives "a.cfg.tmp-42", or "a.cfg.tmp-42-0" for the first
// concurrent write. The counter is shared by all paths, and being atomic it gives two threads
// different numbers.
std::string TemporaryName(const std::string& path, bool concurrent) {
  static std::atomic<unsigned long> next{0};
  std::string name = path + std::string(kTemporaryMark) + std::to_string(::getpid());
  if (concurrent) name += "-" + std::to_string(next++);
  return name;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Names of earlier releases, which held no pid: "NAME.save.tmp" (saved looks), "sizes.txt.tmp"
// and "HASH_WxH.art.tmpN" (the art cache).
bool IsEarlierTemporaryName(std::string_view name) {
  if (name.ends_with(".save.tmp")) return name.size() > std::string_view(".save.tmp").size();
  if (name == "sizes.txt.tmp") return true;
  // "ab_64x64.art.tmp7" matches with "7" as the digits; "ab.art.tmp" has none and does not match,
  // nor does a name that begins with ".art.tmp".
  const size_t art = name.rfind(".art.tmp");
  return art != std::string_view::npos && art > 0 &&
         AllDigits(name.substr(art + std::string_view(".art.tmp").size()));
}
}  // namespace

// Signal 0 delivers nothing and only tests that the process exists; EPERM means it exists but may
// not be signalled. The pid must be positive, since kill treats zero and negative values as
// process groups.
bool ProcessRuns(int pid) {
  return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

bool IsStaleTemporaryName(std::string_view name) {
  if (IsEarlierTemporaryName(name)) return true;
  const size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return false;
  std::string_view digits = name.substr(mark + kTemporaryMark.size());
  // "PID-N": a write of one of several threads.
  if (const size_t dash = digits.find('-'); dash != std::string_view::npos) {
    if (!AllDigits(digits.substr(dash + 1))) return false;
    digits = digits.substr(0, dash);
  }
  pid_t pid = 0;
  // The whole text must be consumed: "42x" stops early and an oversized number sets ec, so both
  // count as foreign names and are not reported stale.
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || pid <= 0)
    return false;
  return !ProcessRuns(pid);
}

bool ReplaceFile(const std::string& path, const std::function<void(const PieceWriter&)>& produce,
                 const ReplaceOptions& options, std::string* error) {
  const std::string temporary = TemporaryName(path, options.concurrent);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                        options.ownerOnly ? 0600 : 0666);
  if (fd < 0) {
    // Nothing was made, so whatever holds the temporary name stays.
    Explain(error, path, "cannot create the temporary file " + temporary + ": " + SystemReason());
    return false;
  }
  // A leftover under the same name keeps its old rights through O_CREAT; a secret must not.
  if (options.ownerOnly && ::fchmod(fd, 0600) != 0) {
    const std::string reason = SystemReason();
    ::close(fd);
    ::unlink(temporary.c_str());
    Explain(error, path, "cannot restrict the temporary file " + temporary + ": " + reason);
    return false;
  }
  // Each reason is taken at once, before anything else can change errno.
  std::string failure;
  // A cache is not synced, so nothing is flushed ahead of a sync either.
  std::optional<FlushWhileWriting> flush;
  if (options.durable) flush.emplace(fd);
  try {
    // After the first failure further pieces are dropped, so produce runs to its end without being
    // told and the first reason is kept.
    produce([&](std::string_view piece) {
      if (!failure.empty()) return;
      if (!WriteAll(fd, piece)) {
        failure = "cannot write: " + SystemReason();
        return;
      }
      if (!flush) return;
      flush->Wrote(piece.size());
      if (const int reason = flush->Failure(); reason != 0)
        failure = std::string("cannot flush: ") + std::strerror(reason);
    });
  } catch (...) {
    // The flusher is stopped while the descriptor is still open; after close the number could be
    // reused for another file.
    if (flush) flush->Stop();
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  // Stop runs even after a failed write, but its reason is used only if there is no earlier one.
  if (const int reason = flush ? flush->Stop() : 0; reason != 0 && failure.empty())
    failure = std::string("cannot flush: ") + std::strerror(reason);
  if (failure.empty() && options.durable && ::fsync(fd) != 0)
    failure = "cannot flush: " + SystemReason();
  // The descriptor is closed on every path, and a close error counts as a failed write, so the
  // rename is not tried.
  if (::close(fd) != 0 && failure.empty()) failure = "cannot close: " + SystemReason();
  if (failure.empty()) {
    if (std::rename(temporary.c_str(), path.c_str()) == 0) {
      if (options.durable) SyncFolderOf(path);
      return true;
    }
    failure = "cannot replace: " + SystemReason();
  }
  ::unlink(temporary.c_str());
  Explain(error, path, failure);
  return false;
}
