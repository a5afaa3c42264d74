/*
 * Reads, replaces, moves aside and recovers files by path. Writes go either straight to
 * ReplaceFile or into staged_, to be finished later. Exists, Read and Write first finish a staged
 * write of the same path, so callers see its outcome and it cannot land on top of newer bytes. Two
 * clean-up methods deal with what is left on disk: one removes stale temporary files, the other
 * takes over or discards staged ones. Under Emscripten nothing is staged, and every write is made
 * at once.
 */
#include "engine/DiskFileSystem.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <tuple>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "engine/FileSync.h"
#include "engine/RegularFile.h"
#include "engine/ReplaceFile.h"

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kAsideMark = ".unreadable-";
constexpr int kMostKeptAside = 1000;

std::string SystemReason() {
  return std::strerror(errno);
}

void Explain(std::string* error, const std::string& path, const std::string& what) {
  if (error) *error = path + ": " + what;
}
}  // namespace

bool DiskFileSystem::Exists(const std::string& path) const {
#ifndef __EMSCRIPTEN__
  staged_.Finish(path);
#endif
  std::error_code ec;
  // Only a definite "not found" counts as absent: a path whose status cannot be read, say for lack
  // of permission, is reported as existing. Links are followed, so a dangling one is absent.
  return fs::status(path, ec).type() != fs::file_type::not_found;
}

std::optional<std::string> DiskFileSystem::Read(const std::string& path, std::string* error) {
#ifndef __EMSCRIPTEN__
  staged_.Finish(path);  // what was written is what is read
#endif
  return ReadRegularFile(path, error);
}

bool DiskFileSystem::WriteAtomically(const std::string& path, std::string_view bytes,
                                     std::string* error) {
  return WriteAtomicallyInPieces(
      path, [bytes](const PieceSink& sink) { sink(bytes); }, error);
}

bool DiskFileSystem::WriteSecretAtomically(const std::string& path, std::string_view bytes,
                                           std::string* error) {
  // This differs from WriteAtomically only in the true, which reaches ReplaceFile as ownerOnly.
  return Write(
      path, [bytes](const PieceSink& sink) { sink(bytes); }, true, error);
}

bool DiskFileSystem::WriteAtomicallyInPieces(const std::string& path,
                                             const std::function<void(const PieceSink&)>& produce,
                                             std::string* error) {
  return Write(path, produce, false, error);
}

bool DiskFileSystem::WriteAtomicallySoon(const std::string& path, std::string_view bytes,
                                         std::string* error) {
#ifdef __EMSCRIPTEN__
  // No threads here; the page writes the data folder back to the browser after the frame.
  return WriteAtomically(path, bytes, error);
#else
  // After a staged write failed, the next is made at once, so that its failure is told.
  if (!staged_.TakeFailure(path).empty()) return WriteAtomically(path, bytes, error);
  return staged_.Stage(path, bytes, error);
#endif
}

void DiskFileSystem::FinishWrites() {
#ifndef __EMSCRIPTEN__
  staged_.FinishAll();
#endif
}

bool DiskFileSystem::Write(const std::string& path,
                           const std::function<void(const PieceSink&)>& produce, bool ownerOnly,
                           std::string* error) {
#ifndef __EMSCRIPTEN__
  staged_.Finish(path);
#endif
  // A failed write returns before ForgetFailed, so an earlier staged failure stays on record until
  // a write of this path succeeds.
  if (!WriteNow(path, produce, ownerOnly, error)) return false;
#ifndef __EMSCRIPTEN__
  staged_.ForgetFailed(path);
#endif
  return true;
}

bool DiskFileSystem::WriteNow(const std::string& path,
                              const std::function<void(const PieceSink&)>& produce, bool ownerOnly,
                              std::string* error) {
  ReplaceOptions options;
  options.ownerOnly = ownerOnly;
  return ReplaceFile(path, produce, options, error);
}

std::optional<std::string> DiskFileSystem::MoveAside(const std::string& path, std::string* error) {
  // Numbers are tried from 1 up, so with ".unreadable-1" taken the file goes to ".unreadable-2".
  // When all 1000 are taken the move fails and the file stays where it is.
  for (int n = 1; n <= kMostKeptAside; ++n) {
    const std::string aside = path + std::string(kAsideMark) + std::to_string(n);
    // A hard link never replaces an existing name, so a file kept aside earlier is never
    // overwritten, even if its name was taken a moment ago.
    if (::link(path.c_str(), aside.c_str()) == 0) {
      // Between link and unlink the file has both names, so an interruption here loses no
      // contents. If the old name cannot be removed, the new one is taken away again.
      if (::unlink(path.c_str()) == 0) {
        SyncFolderOf(path);
        return aside;
      }
      // The reason is copied before the next unlink, which may overwrite errno.
      const std::string reason = SystemReason();
      ::unlink(aside.c_str());
      Explain(error, path, "cannot move aside: " + reason);
      return std::nullopt;
    }
    if (errno == EEXIST) continue;
    // Folders, and file systems without hard links: the name is taken only while it is free.
    std::error_code ec;
    // The link itself is examined, not its target, so even a dangling link counts as a taken name.
    // The check matters because rename would replace an existing file.
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
      Explain(error, path, "cannot move aside: " + SystemReason());
      return std::nullopt;
    }
    SyncFolderOf(path);
    return aside;
  }
  Explain(error, path, "cannot move aside: no free name");
  return std::nullopt;
}

std::vector<std::string> DiskFileSystem::RemoveStaleTemporaryFiles() const {
  std::vector<std::string> removed;
  std::error_code ec;
  // Every folder the game writes lies under the data folder (the art cache, for one); links are
  // not followed out of it.
  for (fs::recursive_directory_iterator
           it(dataPath_, fs::directory_options::skip_permission_denied, ec),
       end;
       !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // is_regular_file follows links and would accept a link to a regular file, so links are ruled
    // out separately.
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
    if (!IsStaleTemporaryName(it->path().filename().string())) continue;
    std::error_code removeError;
    // A file that cannot be removed is left out of the result and the walk goes on, whereas an
    // error of the walk itself ends it with what was removed so far.
    if (fs::remove(it->path(), removeError)) removed.push_back(it->path().string());
  }
  return removed;
}

namespace {
struct StagedFile {
  fs::path path;
  fs::file_time_type written;
  unsigned long number = 0;
  bool ownerRuns = false;
  std::string contents;
  std::optional<uint64_t> writes;  // none: not a whole file
};

// "NAME.staged-PID-N" of `name`.
std::optional<StagedFile> StagedOf(const fs::directory_entry& entry, std::string_view name) {
  const std::string file = entry.path().filename().string();
  const std::string prefix = std::string(name) + std::string(StagedWrites::kMark);
  if (!file.starts_with(prefix)) return std::nullopt;
  const std::string_view rest = std::string_view(file).substr(prefix.size());
  pid_t pid = 0;
  StagedFile staged;
  staged.path = entry.path();
  // After the mark, "412-7" gives process 412 and number 7. Both numbers must use up the text
  // exactly, so "412", "412-" and "412-7x" are refused, and the end is tested before the dash is
  // read.
  auto [dash, pidError] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  if (pidError != std::errc() || dash == rest.data() + rest.size() || *dash != '-' || pid <= 0)
    return std::nullopt;
  auto [end, numberError] = std::from_chars(dash + 1, rest.data() + rest.size(), staged.number);
  if (numberError != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
  std::error_code ec;
  if (!entry.is_regular_file(ec)) return std::nullopt;
  staged.ownerRuns = ProcessRuns(pid);
  staged.written = entry.last_write_time(ec);
  return staged;
}

fs::file_time_type WrittenAt(const std::string& path) {
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(path, ec);
  // An unreadable time becomes the earliest possible one, so in a comparison by time the target
  // does not beat a staged file.
  return ec ? fs::file_time_type::min() : written;
}
}  // namespace

DiskFileSystem::StagedRecovery DiskFileSystem::RecoverStagedWrite(const std::string& path,
                                                                  const WriteCount& writeCount) {
  StagedRecovery recovery;
  const fs::path target(path);
  std::vector<StagedFile> found;
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec))
    if (auto staged = StagedOf(*it, target.filename().string())) found.push_back(*staged);
  if (found.empty()) return recovery;
  // A target that is missing or not whole has nothing to lose to any whole staged file.
  const std::optional<std::string> current = ReadRegularFile(path, nullptr);
  const std::optional<uint64_t> currentWrites = current ? writeCount(*current) : std::nullopt;
  const fs::file_time_type currentWritten = WrittenAt(path);
  const auto newer = [&](const StagedFile& staged) {
    // The write count decides first: against a target with 5, a staged 6 is newer and a staged 5
    // is not, whatever their times. Time counts only when both are 0.
    if (!staged.writes) return false;
    if (!currentWrites) return true;
    if (*staged.writes != *currentWrites) return *staged.writes > *currentWrites;
    return *staged.writes == 0 && staged.written > currentWritten;  // earlier releases' files
  };
  const StagedFile* best = nullptr;
  for (StagedFile& staged : found) {
    if (auto contents = ReadRegularFile(staged.path.string(), nullptr)) {
      staged.contents = std::move(*contents);
      staged.writes = writeCount(staged.contents);
    }
    if (!newer(staged)) continue;
    // Only files that passed newer get here, so writes is set and can be dereferenced. Equal
    // counts are settled by the later time, then by the higher number.
    const auto key = [](const StagedFile& f) { return std::tie(*f.writes, f.written, f.number); };
    // The pointer leads into found, which must therefore not grow or be reordered while best is in
    // use.
    if (!best || key(staged) > key(*best)) best = &staged;
  }
  if (best) {
    // The path is noted before the write, so a failure returns both taken and error. No staged
    // file has been removed by then, and a later call can try again.
    recovery.taken = best->path.string();
    if (!WriteAtomically(path, best->contents, &recovery.error)) return recovery;
  }
  for (const StagedFile& staged : found) {
    // A file that is not whole may still be being written by its running process, so it is left
    // alone. The rest are removed, including the one just taken, which is not listed as discarded.
    if (!staged.writes && staged.ownerRuns) continue;
    std::error_code removeError;
    if (fs::remove(staged.path, removeError) && staged.path.string() != recovery.taken)
      recovery.discarded.push_back(staged.path.string());
  }
  return recovery;
}
