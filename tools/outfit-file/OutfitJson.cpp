#include "OutfitJson.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>
#include <thread>
#include <utility>

#include "tools/outfit-file/DecimalText.h"

namespace outfit_file {

namespace {

// The text before field F's value in a line: {"hairIndex": then ,"clipsIndex": and so on.
template <std::size_t F>
constexpr auto MakePrefix() {
  constexpr std::string_view name = save::kOutfitFieldNames[F];
  std::array<char, name.size() + 4> prefix{};
  prefix[0] = F == 0 ? '{' : ',';
  prefix[1] = '"';
  for (std::size_t i = 0; i < name.size(); ++i) prefix[2 + i] = name[i];
  prefix[name.size() + 2] = '"';
  prefix[name.size() + 3] = ':';
  return prefix;
}
template <std::size_t F>
constexpr auto kPrefix = MakePrefix<F>();

constexpr auto kFields = std::make_index_sequence<save::kOutfitFieldCount>{};

constexpr std::size_t kBlockBytes = 1 << 18;

template <std::size_t F>
char* WriteField(char* at, const save::OutfitData& outfit) {
  std::memcpy(at, kPrefix<F>.data(), kPrefix<F>.size());
  return FormatInt32(at + kPrefix<F>.size(), outfit.*save::kOutfitFields[F]);
}

template <std::size_t... F>
char* WriteLine(char* at, const save::OutfitData& outfit, std::index_sequence<F...>) {
  ((at = WriteField<F>(at, outfit)), ...);
  *at++ = '}';
  *at++ = '\n';
  return at;
}

}  // namespace

char* FormatJsonLines(std::span<const save::OutfitData> outfits, char* out) {
  for (const auto& outfit : outfits) out = WriteLine(out, outfit, kFields);
  return out;
}

JsonLinesWriter::JsonLinesWriter(std::ostream& out)
    : out_(out), buffer_(kBlockBytes + kLongestJsonLine + kInt32TextRoom) {}

// Written directly in the one shape a line has (keys in declared order, no spaces), the same
// bytes a JSON library's compact dump gives, without a tree per line.
void JsonLinesWriter::Write(std::span<const save::OutfitData> outfits) {
  char* const begin = buffer_.data();
  char* at = begin + used_;
  for (const auto& outfit : outfits) {
    at = WriteLine(at, outfit, kFields);
    if (static_cast<std::size_t>(at - begin) >= kBlockBytes) {
      out_.write(begin, at - begin);
      at = begin;
    }
  }
  used_ = static_cast<std::size_t>(at - begin);
}

void JsonLinesWriter::Finish() {
  out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
  used_ = 0;
}

void WriteJsonLines(std::span<const save::OutfitData> outfits, std::ostream& out) {
  JsonLinesWriter writer(out);
  writer.Write(outfits);
  writer.Finish();
}

namespace {

// The general reading: any JSON object with exactly the fifteen int fields, and the error that
// says what is wrong with anything else.
bool ParseLine(std::string_view text, save::OutfitData& outfit, std::string& error) {
  const auto line = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (line.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!line.is_object()) {
    error = "not a JSON object";
    return false;
  }
  for (const auto& [key, value] : line.items()) {
    bool known = false;
    for (auto name : save::kOutfitFieldNames) known = known || key == name;
    if (!known) {
      // Quoted as JSON, so a key holding a line break still makes a one-line message.
      error = "unknown field " + nlohmann::json(key).dump();
      return false;
    }
  }
  for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f) {
    const std::string name(save::kOutfitFieldNames[f]);
    const auto found = line.find(name);
    if (found == line.end()) {
      error = "missing field \"" + name + "\"";
      return false;
    }
    const bool isInt = found->is_number_integer() &&
                       (found->is_number_unsigned()
                            ? found->get<std::uint64_t>() <= std::numeric_limits<int>::max()
                            : found->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  found->get<std::int64_t>() <= std::numeric_limits<int>::max());
    if (!isInt) {
      error = "field \"" + name + "\" is not a 32-bit integer";
      return false;
    }
    outfit.*save::kOutfitFields[f] = found->get<int>();
  }
  return true;
}

// One field of the shape WriteJsonLines writes: its prefix, then a JSON integer (no leading
// zeros, no plus sign) within 32 bits.
template <std::size_t F>
bool ReadField(const char*& at, save::OutfitData& outfit) {
  if (std::memcmp(at, kPrefix<F>.data(), kPrefix<F>.size()) != 0) return false;
  at += kPrefix<F>.size();
  const bool negative = *at == '-';
  std::uint64_t magnitude = 0;
  const char* end = ParseInt32Digits(at + negative, magnitude);
  if (end == nullptr || magnitude > std::uint64_t{std::numeric_limits<int>::max()} + negative)
    return false;
  const auto bits = static_cast<std::uint32_t>(magnitude);
  outfit.*save::kOutfitFields[F] = static_cast<int>(negative ? 0u - bits : bits);
  at = end;
  return true;
}

// A whole line in the shape WriteJsonLines writes, optionally with a carriage return before
// its newline. Returns the start of the next line, or null for anything else, which then takes
// the general reading. Looks up to 20 bytes past the newline, which must be readable.
template <std::size_t... F>
const char* ReadWrittenLine(const char* at, save::OutfitData& outfit, std::index_sequence<F...>) {
  if (!(ReadField<F>(at, outfit) && ...) || *at++ != '}') return nullptr;
  if (*at == '\r') ++at;
  return *at == '\n' ? at + 1 : nullptr;
}

// Bytes kept readable after the text in the read buffer, for the look-ahead of the fast reading.
constexpr std::size_t kLookAhead = 32;

std::string LineError(std::uint64_t line, const std::string& reason) {
  return "line " + std::to_string(line) + ": " + reason;
}

// Where the outfits read go: a list.
class ToList {
 public:
  explicit ToList(std::vector<save::OutfitData>& outfits) : outfits_(outfits) {}
  void Add(const save::OutfitData& outfit) { outfits_.push_back(outfit); }

 private:
  std::vector<save::OutfitData>& outfits_;
};

// Or straight into the save file's records, from position `first` of the list, with room for
// as many as the part's lines.
class ToRecords {
 public:
  ToRecords(std::size_t first, char* out) : next_(first), out_(out) {}
  void Add(const save::OutfitData& outfit) {
    out_ = save::EncodeOutfitRecords(next_++, {&outfit, 1}, out_);
  }
  std::size_t Next() const { return next_; }

 private:
  std::size_t next_;
  char* out_;
};

// Reads lines into `sink`, counting them for the error messages.
template <typename Sink>
class LineReader {
 public:
  LineReader(Sink& sink, bool fast) : sink_(sink), fast_(fast) {}

  // Reads the lines of [at, end), each ending with a newline; kLookAhead bytes after `end`
  // must be readable. On false, Reason() says what is wrong with line LinesRead().
  bool Lines(const char* at, const char* end) {
    while (at < end) {
      ++number_;
      save::OutfitData outfit;
      if (fast_) {
        if (const char* next = ReadWrittenLine(at, outfit, kFields)) {
          sink_.Add(outfit);
          at = next;
          continue;
        }
      }
      const auto* newline = static_cast<const char*>(std::memchr(at, '\n', end - at));
      if (!GeneralLine({at, static_cast<std::size_t>(newline - at)})) return false;
      at = newline + 1;
    }
    return true;
  }

  // Reads the last lines of a text from a copy with room to look ahead; the last line needs
  // no newline of its own.
  bool LastLines(std::string_view text) {
    if (text.empty()) return true;
    std::vector<char> copy(text.begin(), text.end());
    copy.resize(text.size() + 1 + kLookAhead);
    std::size_t size = text.size();
    if (text.back() != '\n') copy[size++] = '\n';
    return Lines(copy.data(), copy.data() + size);
  }

  std::uint64_t LinesRead() const { return number_; }
  const std::string& Reason() const { return reason_; }
  std::string Error() const { return LineError(number_, reason_); }

 private:
  bool GeneralLine(std::string_view text) {
    if (text.find_first_not_of(" \t\r") == std::string_view::npos) return true;
    save::OutfitData outfit;
    if (!ParseLine(text, outfit, reason_)) return false;
    sink_.Add(outfit);
    return true;
  }

  Sink& sink_;
  const bool fast_;
  std::uint64_t number_ = 0;
  std::string reason_;
};

bool ReadLines(std::istream& in, std::vector<save::OutfitData>& outfits, std::string& error,
               bool fast) {
  ToList list(outfits);
  LineReader reader(list, fast);
  // Read in large blocks; a line cut by the end of a block is moved to the front and completed
  // by the next read. The buffer grows only for a line longer than itself.
  std::vector<char> buffer(kBlockBytes + kLookAhead);
  std::size_t kept = 0;
  for (;;) {
    if (kept == buffer.size() - kLookAhead) buffer.resize(2 * kept + kLookAhead);
    char* const begin = buffer.data();
    in.read(begin + kept, static_cast<std::streamsize>(buffer.size() - kLookAhead - kept));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) break;
    const std::size_t size = kept + got;
    std::size_t complete = size;  // up to and including the last newline
    while (complete > kept && begin[complete - 1] != '\n') --complete;
    if (complete == kept) {
      kept = size;
      continue;
    }
    if (!reader.Lines(begin, begin + complete)) {
      error = reader.Error();
      return false;
    }
    std::memmove(begin, begin + complete, size - complete);
    kept = size - complete;
  }
  if (in.bad()) {
    error = "cannot read standard input";
    return false;
  }
  if (!reader.LastLines({buffer.data(), kept})) {
    error = reader.Error();
    return false;
  }
  return true;
}

// A text in memory is read in place up to the end of its last line that leaves room to look
// ahead; the lines after it are read from a copy.
std::size_t InPlaceEnd(std::string_view text) {
  if (text.size() <= kLookAhead) return 0;
  const std::size_t newline = text.rfind('\n', text.size() - kLookAhead - 1);
  return newline == std::string_view::npos ? 0 : newline + 1;
}

// Reads the whole lines of text[begin, end).
template <typename Sink>
bool ReadRange(LineReader<Sink>& reader, std::string_view text, std::size_t inPlaceEnd,
               std::size_t begin, std::size_t end) {
  const std::size_t split = std::clamp(inPlaceEnd, begin, end);
  return reader.Lines(text.data() + begin, text.data() + split) &&
         reader.LastLines(text.substr(split, end - split));
}

// Splits the text after newlines into stretches of about `bytes` each: their ends.
std::vector<std::size_t> SplitAtLines(std::string_view text, std::size_t bytes) {
  std::vector<std::size_t> ends;
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t end = text.size();
    if (text.size() - begin > bytes) {
      const std::size_t newline = text.find('\n', begin + bytes - 1);
      if (newline != std::string_view::npos) end = newline + 1;
    }
    ends.push_back(end);
    begin = end;
  }
  return ends;
}

// Lines that are not blank: each is an outfit, or the error.
std::size_t CountOutfitLines(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t newline = text.find('\n', at);
    if (newline == std::string_view::npos) newline = text.size();
    if (text[at] == '{' ||
        text.substr(at, newline - at).find_first_not_of(" \t\r") != std::string_view::npos) {
      ++count;
    }
    at = newline + 1;
  }
  return count;
}

// More parts than threads, so that a thread slowed down on a busy machine leaves its share of
// the later parts to the others.
constexpr std::size_t kPartsPerThread = 8;

}  // namespace

bool ReadJsonLines(std::istream& in, std::vector<save::OutfitData>& outfits, std::string& error) {
  return ReadLines(in, outfits, error, true);
}

bool ReadJsonLines(std::string_view text, std::vector<save::OutfitData>& outfits,
                   std::string& error) {
  ToList list(outfits);
  LineReader reader(list, true);
  if (!ReadRange(reader, text, InPlaceEnd(text), 0, text.size())) {
    error = reader.Error();
    return false;
  }
  return true;
}

// What reading a part gives.
struct PartsReader::Reading {
  std::vector<save::OutfitData> outfits;
  // When encoded: the records of `encoded` outfits from position `first` of the list.
  std::size_t first = 0;
  std::size_t encoded = 0;
  std::size_t recordBytes = 0;
  Records records;
  bool ok = true;
  std::uint64_t lines = 0;  // read, up to and including a wrong one
  std::string reason;
};

namespace {
constexpr std::size_t kNotCounted = std::numeric_limits<std::size_t>::max();
}  // namespace

struct PartsReader::Part {
  std::size_t begin = 0, end = 0;
  std::atomic<std::size_t> outfitLines{kNotCounted};
  Reading reading;    // by the thread that claimed the part
  bool read = false;  // under the reader's mutex
};

PartsReader::PartsReader(std::string_view text, const PartReading& reading)
    : text_(text),
      inPlaceEnd_(InPlaceEnd(text)),
      encodeRecords_(reading.encodeRecords),
      partRead_(reading.partRead),
      stolen_(std::make_unique<Reading>()) {
  const std::size_t threads = std::max<std::size_t>(reading.threads, 1);
  partsAhead_ = reading.partsAhead > 0 ? reading.partsAhead : 2 * threads;
  const std::size_t partBytes = std::max<std::size_t>(
      {reading.leastPartBytes, text.size() / (threads * kPartsPerThread) + 1, 1});
  const std::vector<std::size_t> ends = SplitAtLines(text, partBytes);
  parts_ = std::vector<Part>(ends.size());
  for (std::size_t i = 0; i < ends.size(); ++i) {
    parts_[i].begin = i == 0 ? 0 : ends[i - 1];
    parts_[i].end = ends[i];
  }
  // About the time a thread takes to read a part, or count a few.
  patience_ = reading.patience.value_or(
      std::chrono::microseconds(std::max<std::size_t>(1000, partBytes / 1000)));
  firstWrong_ = parts_.size();
  // The calling thread is one of the threads: it takes the parts.
  const std::size_t helpers = parts_.empty() ? 0 : std::min(threads, parts_.size()) - 1;
  if (helpers > 0) {
    try {
      firstHelper_ = std::jthread([this, helpers] {
        for (std::size_t t = 1; t < helpers; ++t) {
          try {
            otherHelpers_.emplace_back([this] { Work(); });
          } catch (const std::system_error&) {
            break;  // no more threads to be had: those there are do the rest
          }
        }
        Work();
      });
      helped_ = true;
    } catch (const std::system_error&) {
      // No thread to be had: the caller reads every part.
    }
  }
  CountParts(true);
  for (const Part& part : parts_) outfitLines_ += part.outfitLines;
}

PartsReader::~PartsReader() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  counted_.notify_all();
  read_.notify_all();
  room_.notify_all();
  finished_.notify_all();
  if (firstHelper_.joinable()) firstHelper_.join();
  otherHelpers_.clear();
}

void PartsReader::Count(std::size_t index) {
  Part& part = parts_[index];
  const std::size_t lines = CountOutfitLines(text_.substr(part.begin, part.end - part.begin));
  std::size_t uncounted = kNotCounted;
  if (!part.outfitLines.compare_exchange_strong(uncounted, lines)) return;  // counted twice
  std::lock_guard lock(mutex_);
  if (++partsCounted_ == parts_.size()) counted_.notify_all();
}

// Counts parts until none is left, then waits for the others' counts: reading a part starts
// from its count. The caller does not wait long: a part whose count has not come by then, its
// thread held up on a busy machine, it counts too.
void PartsReader::CountParts(bool caller) {
  for (std::size_t i; (i = nextToCount_.fetch_add(1)) < parts_.size();) Count(i);
  std::unique_lock lock(mutex_);
  const auto allCounted = [this] { return partsCounted_ == parts_.size(); };
  if (caller && !counted_.wait_for(lock, patience_, allCounted)) {
    lock.unlock();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      if (parts_[i].outfitLines == kNotCounted) Count(i);
    }
    lock.lock();
  }
  counted_.wait(lock, allCounted);
}

bool PartsReader::Claim(std::size_t& index) {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [this] {
    return stopped_ || nextToRead_ >= parts_.size() || nextToRead_ < finishedWith_ + partsAhead_;
  });
  if (stopped_ || nextToRead_ >= parts_.size()) return false;
  index = nextToRead_++;
  return true;
}

void PartsReader::Work() {
  CountParts(false);
  for (std::size_t i; Claim(i);) {
    // Parts after a wrong line are not needed: the earliest wrong line is the error.
    if (i <= firstWrong_) Read(i, parts_[i].reading);
    {
      std::lock_guard lock(mutex_);
      parts_[i].read = true;
    }
    read_.notify_one();  // only the caller waits for a part
  }
  // The first helper out of parts to read then frees the records the caller is done with, as it
  // goes on writing: freeing them all at the end took milliseconds after the save.
  if (freerChosen_.exchange(true)) return;
  std::unique_lock lock(mutex_);
  std::vector<Records> unused;
  unused.swap(spare_);
  while (true) {
    lock.unlock();
    unused.clear();
    lock.lock();
    finished_.wait(lock, [this] { return stopped_ || !toFree_.empty(); });
    if (toFree_.empty()) return;
    unused.swap(toFree_);
  }
}

PartsReader::Records PartsReader::RoomFor(std::size_t bytes) {
  Records records;
  {
    std::lock_guard lock(mutex_);
    if (!spare_.empty()) {
      records = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  if (records.room < bytes) {
    // Parts differ a little in size: with some room to spare, each spare fits the later ones.
    records.room = bytes + bytes / 8;
    records.bytes = std::make_unique_for_overwrite<char[]>(records.room);
  }
  return records;
}

void PartsReader::Read(std::size_t index, Reading& into) {
  const Part& part = parts_[index];
  into.lines = 0;
  if (encodeRecords_) {
    // The text holds an outfit for every line counted before this part, or a wrong line, which
    // makes these records unused.
    into.first = 0;
    for (std::size_t before = 0; before < index; ++before) into.first += parts_[before].outfitLines;
    into.records = RoomFor(save::OutfitRecordsSize(into.first, part.outfitLines));
    ToRecords records(into.first, into.records.bytes.get());
    LineReader reader(records, true);
    into.ok = ReadRange(reader, text_, inPlaceEnd_, part.begin, part.end);
    into.lines = reader.LinesRead();
    into.reason = reader.Reason();
    into.encoded = records.Next() - into.first;
    into.recordBytes = save::OutfitRecordsSize(into.first, into.encoded);
  } else {
    into.outfits.clear();
    // Room for every outfit the part holds, so its list is filled in place.
    into.outfits.reserve(part.outfitLines);
    ToList list(into.outfits);
    LineReader reader(list, true);
    into.ok = ReadRange(reader, text_, inPlaceEnd_, part.begin, part.end);
    into.lines = reader.LinesRead();
    into.reason = reader.Reason();
  }
  if (partRead_) partRead_(text_.substr(part.begin, part.end - part.begin));
  if (into.ok) return;
  for (std::size_t wrong = firstWrong_.load(); index < wrong;) {
    if (firstWrong_.compare_exchange_weak(wrong, index)) break;
  }
}

std::vector<save::OutfitData>* PartsReader::Next() {
  Reading* reading = Take();
  return reading != nullptr ? &reading->outfits : nullptr;
}

std::optional<save::EncodedOutfits> PartsReader::NextEncoded() {
  const Reading* reading = Take();
  if (reading == nullptr) return std::nullopt;
  return save::EncodedOutfits{.first = reading->first,
                              .count = reading->encoded,
                              .records = {reading->records.bytes.get(), reading->recordBytes}};
}

PartsReader::Reading* PartsReader::Take() {
  std::vector<save::OutfitData> finished;
  bool readHere = !helped_;
  {
    std::lock_guard lock(mutex_);
    if (taken_ > 0) {
      // A part read here in place of its helper is left to the helper, which may still be on it.
      Reading& done = lastStolen_ ? *stolen_ : parts_[taken_ - 1].reading;
      finished.swap(done.outfits);
      // Kept for a later part while one is left to read, else freed by a helper.
      if (done.records.bytes) {
        (nextToRead_ < parts_.size() ? spare_ : toFree_).push_back(std::move(done.records));
      }
    }
    finishedWith_ = taken_;
    // A part no helper has started on is read here: on a busy machine a helper may start long
    // after it was made, and the caller would wait for it with nothing to do.
    if (helped_ && nextToRead_ == taken_ && taken_ < parts_.size()) {
      ++nextToRead_;
      readHere = true;
    }
  }
  room_.notify_one();  // one more part may be read ahead
  finished_.notify_one();
  lastStolen_ = false;
  if (taken_ == parts_.size() || !error_.empty()) return nullptr;
  Part& part = parts_[taken_];
  Reading* reading = &part.reading;
  if (readHere) {
    Read(taken_, part.reading);
  } else {
    std::unique_lock lock(mutex_);
    const auto isRead = [&part] { return part.read; };
    if (!read_.wait_for(lock, patience_, isRead)) {
      // Its helper is held up: the part is read here too, and the first reading is used.
      lock.unlock();
      Read(taken_, *stolen_);
      reading = stolen_.get();
      lastStolen_ = true;
    }
  }
  if (!reading->ok) {
    error_ = LineError(linesTaken_ + reading->lines, reading->reason);
    return nullptr;
  }
  linesTaken_ += reading->lines;
  ++taken_;
  return reading;
}

bool ReadJsonLinesInParts(std::string_view text, const PartReading& reading,
                          std::vector<std::vector<save::OutfitData>>& parts, std::string& error) {
  PartsReader reader(text, reading);
  while (std::vector<save::OutfitData>* part = reader.Next()) parts.push_back(std::move(*part));
  error = reader.Error();
  return error.empty();
}

bool ReadJsonLinesThroughLibrary(std::istream& in, std::vector<save::OutfitData>& outfits,
                                 std::string& error) {
  return ReadLines(in, outfits, error, false);
}

}  // namespace outfit_file
