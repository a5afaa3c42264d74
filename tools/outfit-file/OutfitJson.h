#pragma once
// The outfit-file tool's text form: one JSON object per outfit per line, keyed by field name.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Scripts/generated/OutfitData.h"
#include "Scripts/save/OutfitFile.h"
#include "tools/outfit-file/DecimalText.h"

namespace outfit_file {

// The most bytes a line takes: every value ten digits and a sign.
inline constexpr std::size_t kLongestJsonLine = [] {
  std::size_t size = 2;  // "}\n"
  for (auto name : save::kOutfitFieldNames) size += name.size() + 4 + 11;
  return size;
}();

// Writes the lines of `outfits` at `out` and returns their end. Needs room for
// outfits.size() * kLongestJsonLine + kInt32TextRoom bytes.
char* FormatJsonLines(std::span<const save::OutfitData> outfits, char* out);

// Writes outfits as lines to `out` in large blocks, as many batches as it is given.
class JsonLinesWriter {
 public:
  explicit JsonLinesWriter(std::ostream& out);
  void Write(std::span<const save::OutfitData> outfits);
  // Writes what is still buffered.
  void Finish();

 private:
  std::ostream& out_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

void WriteJsonLines(std::span<const save::OutfitData> outfits, std::ostream& out);

// Reads lines until the end of `in`, appending to `outfits`; blank lines are skipped. Returns
// false with `error` set (naming the line) for anything but objects with exactly the fifteen
// int fields. Lines in the shape WriteJsonLines writes are read without the JSON library.
bool ReadJsonLines(std::istream& in, std::vector<save::OutfitData>& outfits, std::string& error);

// The same reading of a whole text in memory (a mapped file), read in place.
bool ReadJsonLines(std::string_view text, std::vector<save::OutfitData>& outfits,
                   std::string& error);

struct PartReading {
  unsigned threads = 1;  // the calling thread among them
  // No part is shorter than this but the last, so a small text is read in one.
  std::size_t leastPartBytes = 1 << 20;
  // Each part's outfits are encoded as the save file's records by the thread that read them,
  // and kept only so (taken with NextEncoded): the thread writing the file only passes them on.
  bool encodeRecords = false;
  // Parts read ahead of the one the caller takes, at most; 0 for twice the threads.
  std::size_t partsAhead = 0;
  // How long the caller waits for a helper's count or part before it does that one itself;
  // unset, about the time a part takes to read.
  std::optional<std::chrono::microseconds> patience = std::nullopt;
  // Called on the reading thread with a part's text once it is read, to give back memory held
  // for it while the rest is read. The caller may still read that text again (a part it read in
  // place of a held-up helper), so its bytes must stay as they are.
  std::function<void(std::string_view text)> partRead = nullptr;
};

// The same reading of a whole text in memory, split after newlines into parts that helper
// threads read while the caller takes them in text order. Every line that is not blank is an
// outfit or the error, so the outfits are counted first: a list can be written out while the
// text is still being read.
class PartsReader {
 public:
  PartsReader(std::string_view text, const PartReading& reading);
  PartsReader(const PartsReader&) = delete;
  PartsReader& operator=(const PartsReader&) = delete;
  // Stops the helpers; parts not yet taken are not read.
  ~PartsReader();

  // The lines that are not blank: the outfits the text holds, when every line reads.
  std::size_t OutfitLines() const { return outfitLines_; }
  // The next part's outfits once they are read, theirs to use (or move out) until the next
  // call. Null after the last part, or at a part with a wrong line: then Error() is the error
  // of the text's earliest wrong line, as a reading in one piece gives it.
  std::vector<save::OutfitData>* Next();
  // The same when the parts are encoded: the next part's records, valid until the next call.
  std::optional<save::EncodedOutfits> NextEncoded();
  const std::string& Error() const { return error_; }

 private:
  struct Part;
  struct Reading;
  struct Records {
    std::unique_ptr<char[]> bytes;
    std::size_t room = 0;
  };
  void Count(std::size_t index);
  void CountParts(bool caller);
  void Work();
  // The next part for a helper to read, once it is few enough parts ahead of the caller; false
  // when none is left.
  bool Claim(std::size_t& index);
  void Read(std::size_t index, Reading& into);
  Records RoomFor(std::size_t bytes);
  Reading* Take();

  const std::string_view text_;
  const std::size_t inPlaceEnd_;
  const bool encodeRecords_;
  const std::function<void(std::string_view)> partRead_;
  std::size_t partsAhead_ = 1;
  // How long the caller waits for a helper's count or part before it does that one itself.
  std::chrono::microseconds patience_{1000};
  std::vector<Part> parts_;
  std::size_t outfitLines_ = 0;
  std::atomic<std::size_t> nextToCount_{0}, firstWrong_{0};
  std::atomic<bool> freerChosen_{false};
  std::mutex mutex_;
  std::condition_variable counted_, read_, room_, finished_;
  // Under mutex_:
  bool stopped_ = false;
  std::size_t partsCounted_ = 0;
  std::size_t nextToRead_ = 0;
  std::size_t finishedWith_ = 0;  // parts before it are no longer used
  // The records of parts finished with, for later parts: a long text's records are written
  // into the same memory again and again, not into fresh memory that the system must clear.
  std::vector<Records> spare_;
  std::vector<Records> toFree_;  // of parts finished with once none is left to read
  // The caller's own:
  std::size_t taken_ = 0;
  std::uint64_t linesTaken_ = 0;
  std::string error_;
  const std::unique_ptr<Reading> stolen_;  // a part read here while its helper was held up
  bool lastStolen_ = false;
  bool helped_ = false;
  // The first helper starts the others: a thread started on a busy machine may take the CPU of
  // the thread that started it, which should be counting and reading, not waiting its turn.
  std::jthread firstHelper_;
  std::vector<std::jthread> otherHelpers_;  // made by the first helper
};

// The same reading, every part taken: the outfits are appended to `parts`, a list per part.
bool ReadJsonLinesInParts(std::string_view text, const PartReading& reading,
                          std::vector<std::vector<save::OutfitData>>& parts, std::string& error);

// The same reading with every line parsed by the JSON library, which decides every error: for
// comparing the two.
bool ReadJsonLinesThroughLibrary(std::istream& in, std::vector<save::OutfitData>& outfits,
                                 std::string& error);

}  // namespace outfit_file
