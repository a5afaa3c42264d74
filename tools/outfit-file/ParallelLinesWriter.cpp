/*
 * Formats outfits as JSON lines on helper threads while the calling thread alone writes them to
 * the stream, in the order given. Write gathers outfits into jobs of a fixed size, and Submit
 * deals these to the helpers in turn. Each helper holds one job at a time, passed back and forth
 * through its `working` flag under its mutex. Finish must be called at the end, since the
 * destructor writes nothing.
 */
#include "tools/outfit-file/ParallelLinesWriter.h"

#include <algorithm>
#include <ostream>
#include <system_error>

#include "tools/outfit-file/OutfitJson.h"

namespace outfit_file {

// A job size of zero is raised to one, as Write would otherwise take nothing per round and never
// end.
ParallelJsonLinesWriter::ParallelJsonLinesWriter(std::ostream& out, unsigned threads,
                                                 std::size_t jobOutfits)
    : out_(out), jobOutfits_(std::max<std::size_t>(jobOutfits, 1)) {
  gathered_.reserve(jobOutfits_);
  for (unsigned t = 0; t < threads; ++t) {
    auto helper = std::make_unique<Helper>();
    try {
      helper->thread = std::jthread(Work, std::ref(*helper));
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those there are do the work
    }
    helpers_.push_back(std::move(helper));
  }
}

ParallelJsonLinesWriter::~ParallelJsonLinesWriter() {
  for (auto& helper : helpers_) {
    {
      std::lock_guard lock(helper->mutex);
      helper->stop = true;
    }
    helper->changed.notify_all();
  }
}

void ParallelJsonLinesWriter::Write(std::span<const save::OutfitData> outfits) {
  while (!outfits.empty()) {
    const std::size_t taken = std::min(outfits.size(), jobOutfits_ - gathered_.size());
    gathered_.insert(gathered_.end(), outfits.begin(), outfits.begin() + taken);
    outfits = outfits.subspan(taken);
    if (gathered_.size() == jobOutfits_) Submit();
  }
}

void ParallelJsonLinesWriter::Finish() {
  if (finished_) return;
  finished_ = true;
  if (!gathered_.empty()) Submit();
  // The helpers' last jobs, oldest first.
  for (std::size_t i = 0; i < helpers_.size(); ++i) {
    // `next_` is the helper whose job is oldest: after four jobs on three helpers it is 1, so jobs
    // 2, 3 and 4 are written in that order.
    WriteFinished(*helpers_[(next_ + i) % helpers_.size()]);
  }
}

void ParallelJsonLinesWriter::Submit() {
  if (helpers_.empty()) {
    std::vector<char> text;
    std::size_t size = 0;
    Format(gathered_, text, size);
    out_.write(text.data(), static_cast<std::streamsize>(size));
    gathered_.clear();
    return;
  }
  Helper& helper = *helpers_[next_];
  next_ = (next_ + 1) % helpers_.size();
  // This helper's previous job is older than all others still held, so its text must go out before
  // the helper gets new work.
  WriteFinished(helper);
  {
    std::lock_guard lock(helper.mutex);
    helper.outfits.swap(gathered_);
    helper.working = true;
  }
  helper.changed.notify_all();
  gathered_.clear();
  gathered_.reserve(jobOutfits_);
}

// Waits for the helper's job, if it has one, and writes its text.
void ParallelJsonLinesWriter::WriteFinished(Helper& helper) {
  std::unique_lock lock(helper.mutex);
  helper.changed.wait(lock, [&helper] { return !helper.working; });
  if (helper.textSize == 0) return;
  out_.write(helper.text.data(), static_cast<std::streamsize>(helper.textSize));
  // Zero marks the text as written, so a later call does not write it again.
  helper.textSize = 0;
}

void ParallelJsonLinesWriter::Format(const std::vector<save::OutfitData>& outfits,
                                     std::vector<char>& text, std::size_t& size) {
  // The buffer is kept from job to job, so its pages are touched once.
  const std::size_t room = outfits.size() * kLongestJsonLine + kInt32TextRoom;
  if (text.size() < room) text.resize(room);
  size = static_cast<std::size_t>(FormatJsonLines(outfits, text.data()) - text.data());
}

void ParallelJsonLinesWriter::Work(Helper& helper) {
  std::unique_lock lock(helper.mutex);
  for (;;) {
    helper.changed.wait(lock, [&helper] { return helper.working || helper.stop; });
    // `working` is tested before `stop` counts, so a job already handed over is still formatted.
    if (!helper.working) return;
    // Formatting needs no lock: the caller leaves the outfits and text alone until `working` is
    // false.
    lock.unlock();
    std::size_t size = 0;
    Format(helper.outfits, helper.text, size);
    lock.lock();
    helper.textSize = size;
    helper.working = false;
    helper.changed.notify_all();
  }
}

}  // namespace outfit_file
