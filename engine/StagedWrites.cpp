/*
 * Each write moves through three states guarded by mutex_: waiting_ holds it until the thread
 * picks it up, working_ names its target while it runs, and a failure leaves its reason in
 * failures_ and its file in failedFiles_. Stage fills a file on the caller's thread and hands it
 * over; Run takes one at a time, has Complete put it in place, then makes an empty spare for the
 * next Stage of that target. File system calls in Stage and Run happen mostly outside the lock, so
 * a slow disk does not hold up callers. changed_ serves both directions: it wakes the thread for
 * work and the Finish calls for progress.
 */
#include "engine/StagedWrites.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "engine/FileSync.h"

namespace {
constexpr int kNameTries = 100;

std::string SystemReason() {
  return std::strerror(errno);
}
}  // namespace

// Shared by all objects of the process, since the pid in the name cannot tell two of them apart.
std::atomic<unsigned long> StagedWrites::next_ = 0;

StagedWrites::~StagedWrites() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // Run returns only once waiting_ is empty, so the join completes what was staged. After it no
  // other thread touches spares_, which is why the next line needs no lock.
  if (thread_.joinable()) thread_.join();
  for (auto& [target, spare] : spares_) Discard(spare);
}

StagedWrites::Staged StagedWrites::Create(const std::string& target) {
  const std::string prefix = target + std::string(kMark) + std::to_string(::getpid()) + "-";
  Staged staged;
  for (int tries = 0; staged.fd < 0 && tries < kNameTries; ++tries) {
    staged.file = prefix + std::to_string(next_++);
    // A name left by an earlier run of the same pid is never written into.
    staged.fd = ::open(staged.file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a taken name is worth another number; another error, such as a missing folder, ends the
    // loop at once. The caller sees fd still at -1, with the last name tried left in file for its
    // message.
    if (staged.fd < 0 && errno != EEXIST) break;
  }
  return staged;
}

void StagedWrites::Discard(Staged& staged) {
  ::close(staged.fd);
  ::unlink(staged.file.c_str());
  staged = {};
}

bool StagedWrites::Stage(const std::string& target, std::string_view bytes, std::string* error) {
  Staged staged;
  {
    std::lock_guard lock(mutex_);
    if (auto spare = spares_.find(target); spare != spares_.end()) {
      // Taken out of the map under the lock, so the descriptor has one owner from here on.
      staged = spare->second;
      spares_.erase(spare);
    }
  }
  if (staged.fd < 0) staged = Create(target);
  if (staged.fd < 0) {
    if (error)
      *error = target + ": cannot create the staged file " + staged.file + ": " + SystemReason();
    return false;
  }
  if (!WriteAll(staged.fd, bytes)) {
    // The reason is read before Discard, whose close and unlink may change errno.
    if (error) *error = target + ": cannot write: " + SystemReason();
    Discard(staged);
    return false;
  }
  Staged dropped;
  {
    std::lock_guard lock(mutex_);
    // A new slot starts with fd -1, so dropped is a real file only when an unstarted write was
    // waiting. Its removal is left until the lock is released.
    Staged& slot = waiting_[target];
    dropped = slot;
    slot = staged;
    // The thread starts with the first write; an object that never stages has none.
    if (!thread_.joinable()) thread_ = std::thread(&StagedWrites::Run, this);
  }
  changed_.notify_all();
  if (dropped.fd >= 0) Discard(dropped);
  return true;
}

void StagedWrites::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
    // Stopping alone does not end the loop: writes still waiting are completed first.
    if (waiting_.empty()) return;  // stopping, with nothing left to do
    auto it = waiting_.begin();
    const std::string target = it->first;
    Staged staged = it->second;
    waiting_.erase(it);
    // Set under the same lock that removed the entry, so Finish cannot find the target in neither
    // place while its write is still to do.
    working_ = target;
    lock.unlock();
    const std::string failure = Complete(target, staged);
    lock.lock();
    std::vector<std::string> older;
    if (failure.empty()) {
      failures_.erase(target);
      if (auto failed = failedFiles_.find(target); failed != failedFiles_.end()) {
        older = std::move(failed->second);
        failedFiles_.erase(failed);
      }
    } else {
      failures_[target] = failure;
      failedFiles_[target].push_back(staged.file);
    }
    // No spare is made while stopping.
    const bool spareWanted = !stopping_ && !spares_.count(target);
    lock.unlock();
    // Staged files of failed writes hold older contents than the target now does.
    for (const std::string& file : older) ::unlink(file.c_str());
    // Making a file waits on the file system's journal, tens of milliseconds while the disk is
    // busy: the next write of the target finds its file made here.
    Staged spare = spareWanted ? Create(target) : Staged{};
    lock.lock();
    if (spare.fd >= 0) {
      Staged& slot = spares_[target];
      if (slot.fd >= 0) Discard(slot);
      slot = spare;
    }
    // Cleared only after the older files are gone and the spare is stored, so Finish returns after
    // that cleanup too.
    working_.clear();
    changed_.notify_all();
  }
}

std::string StagedWrites::Complete(const std::string& target, Staged& staged) {
  std::string failure;
  if (::fsync(staged.fd) != 0) failure = "cannot flush: " + SystemReason();
  // The descriptor is closed even when the sync failed, and the first reason is the one kept.
  if (::close(staged.fd) != 0 && failure.empty()) failure = "cannot close: " + SystemReason();
  staged.fd = -1;
  if (failure.empty()) {
    if (std::rename(staged.file.c_str(), target.c_str()) == 0) {
      // The rename itself lives in the folder, so the folder is synced after it.
      SyncFolderOf(target);
      return "";
    }
    failure = "cannot replace: " + SystemReason();
  }
  // The staged file stays: its contents are the newest there are, for the next start to take.
  return target + ": " + failure;
}

void StagedWrites::Finish(const std::string& target) {
  std::unique_lock lock(mutex_);
  // Both conditions are needed: a target can be written by the thread while a newer write of it
  // already waits.
  changed_.wait(lock, [&] { return !waiting_.count(target) && working_ != target; });
}

void StagedWrites::FinishAll() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return waiting_.empty() && working_.empty(); });
}

std::string StagedWrites::TakeFailure(const std::string& target) {
  std::lock_guard lock(mutex_);
  auto it = failures_.find(target);
  if (it == failures_.end()) return "";
  std::string failure = std::move(it->second);
  // Erased as it is handed out, so a second call returns an empty string until another write
  // fails.
  failures_.erase(it);
  return failure;
}

void StagedWrites::ForgetFailed(const std::string& target) {
  std::vector<std::string> files;
  {
    std::lock_guard lock(mutex_);
    auto it = failedFiles_.find(target);
    if (it == failedFiles_.end()) return;
    files = std::move(it->second);
    failedFiles_.erase(it);
  }
  for (const std::string& file : files) ::unlink(file.c_str());
}
