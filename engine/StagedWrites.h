#pragma once
// Durable writes whose slow part runs on a thread of its own. The contents go at once to a new
// file beside the target, "NAME.staged-PID-N", which the kernel keeps whatever happens to the
// process; the thread then syncs that file to the disk, renames it over the target and syncs the
// folder. The sync is what takes long: a millisecond or two usually, hundreds of milliseconds
// while another program writes a lot, far too long for a frame.
//
// Until it is renamed, a staged file holds the newest contents of its target: a run killed
// before that leaves it behind for the next start to take (DiskFileSystem::RecoverStagedWrite).
// A power cut may leave it cut short, never the target.

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class StagedWrites {
 public:
  StagedWrites() = default;
  // Finishes every staged write.
  ~StagedWrites();
  StagedWrites(const StagedWrites&) = delete;
  StagedWrites& operator=(const StagedWrites&) = delete;

  // The contents are in a staged file when this returns true; an older staged write of the same
  // target that has not started is dropped, since this one replaces it.
  bool Stage(const std::string& target, std::string_view bytes, std::string* error);
  // Waits until no staged write of `target` is left to do.
  void Finish(const std::string& target);
  void FinishAll();
  // The failure of the last staged write of `target` that could not be completed, once.
  std::string TakeFailure(const std::string& target);
  // Removes the staged files of `target` whose write failed: its contents are now on the disk
  // by another way and they would only bring older ones back at the next start.
  void ForgetFailed(const std::string& target);

  static constexpr std::string_view kMark = ".staged-";

 private:
  struct Staged {
    int fd = -1;
    std::string file;
  };
  static Staged Create(const std::string& target);
  static void Discard(Staged& staged);
  void Run();
  // Sync, rename, folder sync; the reason when one fails.
  static std::string Complete(const std::string& target, Staged& staged);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Staged> waiting_;  // the newest not yet started, by target
  std::map<std::string, Staged> spares_;   // an empty staged file made ahead, by target
  std::string working_;                    // the target whose write runs now
  std::map<std::string, std::string> failures_;
  std::map<std::string, std::vector<std::string>> failedFiles_;
  static std::atomic<unsigned long> next_;  // of the process: one name per staged file
  bool stopping_ = false;
  std::thread thread_;
};
