#pragma once
// Outfits written as JSON lines with the formatting spread over threads, for large lists.

#include <condition_variable>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "Scripts/generated/OutfitData.h"

namespace outfit_file {

// The bytes JsonLinesWriter writes, in the same order. The outfits it is given are gathered
// into jobs of `jobOutfits`, each formatted on one of `threads` helper threads, and the
// finished text is written on the calling thread, job after job. Without a thread to be had,
// it formats on the calling thread.
class ParallelJsonLinesWriter {
 public:
  ParallelJsonLinesWriter(std::ostream& out, unsigned threads, std::size_t jobOutfits = 1024);
  ParallelJsonLinesWriter(const ParallelJsonLinesWriter&) = delete;
  ParallelJsonLinesWriter& operator=(const ParallelJsonLinesWriter&) = delete;
  ~ParallelJsonLinesWriter();

  void Write(std::span<const save::OutfitData> outfits);
  // Writes what is still to be written and stops the helpers.
  void Finish();

 private:
  // One helper and the job it has: jobs go to the helpers in turn, so the text of a helper's
  // job is written before it is given the next.
  struct Helper {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<save::OutfitData> outfits;
    std::vector<char> text;
    std::size_t textSize = 0;
    bool working = false;
    bool stop = false;
    std::jthread thread;
  };

  void Submit();
  void WriteFinished(Helper& helper);
  static void Format(const std::vector<save::OutfitData>& outfits, std::vector<char>& text,
                     std::size_t& size);
  static void Work(Helper& helper);

  std::ostream& out_;
  const std::size_t jobOutfits_;
  std::vector<save::OutfitData> gathered_;
  std::vector<std::unique_ptr<Helper>> helpers_;
  std::size_t next_ = 0;  // the helper given the next job
  bool finished_ = false;
};

}  // namespace outfit_file
