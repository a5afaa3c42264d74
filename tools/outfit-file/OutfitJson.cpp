#include "OutfitJson.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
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

// Reads lines into `outfits`, counting them for the error messages.
class LineReader {
 public:
  LineReader(std::vector<save::OutfitData>& outfits, bool fast) : outfits_(outfits), fast_(fast) {}

  // Reads the lines of [at, end), each ending with a newline; kLookAhead bytes after `end`
  // must be readable. On false, Reason() says what is wrong with line LinesRead().
  bool Lines(const char* at, const char* end) {
    while (at < end) {
      ++number_;
      save::OutfitData outfit;
      if (fast_) {
        if (const char* next = ReadWrittenLine(at, outfit, kFields)) {
          outfits_.push_back(outfit);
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
    std::vector<char> copy(text.size() + 1 + kLookAhead);
    std::memcpy(copy.data(), text.data(), text.size());
    std::size_t size = text.size();
    if (text.back() != '\n') copy[size++] = '\n';
    return Lines(copy.data(), copy.data() + size);
  }

  std::uint64_t LinesRead() const { return number_; }
  const std::string& Reason() const { return reason_; }
  std::string Error() const { return LineError(number_, reason_); }

  static std::string LineError(std::uint64_t line, const std::string& reason) {
    return "line " + std::to_string(line) + ": " + reason;
  }

 private:
  bool GeneralLine(std::string_view text) {
    if (text.find_first_not_of(" \t\r") == std::string_view::npos) return true;
    save::OutfitData outfit;
    if (!ParseLine(text, outfit, reason_)) return false;
    outfits_.push_back(outfit);
    return true;
  }

  std::vector<save::OutfitData>& outfits_;
  const bool fast_;
  std::uint64_t number_ = 0;
  std::string reason_;
};

bool ReadLines(std::istream& in, std::vector<save::OutfitData>& outfits, std::string& error,
               bool fast) {
  LineReader reader(outfits, fast);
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
bool ReadRange(LineReader& reader, std::string_view text, std::size_t inPlaceEnd, std::size_t begin,
               std::size_t end) {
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
constexpr std::size_t kPartsPerThread = 4;

}  // namespace

bool ReadJsonLines(std::istream& in, std::vector<save::OutfitData>& outfits, std::string& error) {
  return ReadLines(in, outfits, error, true);
}

bool ReadJsonLines(std::string_view text, std::vector<save::OutfitData>& outfits,
                   std::string& error) {
  LineReader reader(outfits, true);
  if (!ReadRange(reader, text, InPlaceEnd(text), 0, text.size())) {
    error = reader.Error();
    return false;
  }
  return true;
}

struct PartsReader::Part {
  std::size_t begin = 0, end = 0;
  std::size_t outfitLines = 0;
  std::vector<save::OutfitData> outfits;
  bool read = false;  // under the reader's mutex
  bool ok = true;
  std::uint64_t lines = 0;  // read, up to and including a wrong one
  std::string reason;
};

PartsReader::PartsReader(std::string_view text, const PartReading& reading)
    : text_(text), inPlaceEnd_(InPlaceEnd(text)) {
  const std::size_t threads = std::max<std::size_t>(reading.threads, 1);
  const std::size_t partBytes = std::max<std::size_t>(
      {reading.leastPartBytes, text.size() / (threads * kPartsPerThread) + 1, 1});
  std::size_t begin = 0;
  for (const std::size_t end : SplitAtLines(text, partBytes)) {
    parts_.emplace_back();
    parts_.back().begin = begin;
    parts_.back().end = end;
    begin = end;
  }
  firstWrong_ = parts_.size();
  // The calling thread is one of the threads: it takes the parts.
  for (std::size_t t = 1; t < threads && t <= parts_.size(); ++t) {
    try {
      helpers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those there are do the rest
    }
  }
  CountParts();
  for (const Part& part : parts_) outfitLines_ += part.outfitLines;
}

PartsReader::~PartsReader() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
  helpers_.clear();
}

// Counts parts until none is left, then waits for the others' counts: reading a part starts
// from its count.
void PartsReader::CountParts() {
  for (std::size_t i; (i = nextToCount_.fetch_add(1)) < parts_.size();) {
    Part& part = parts_[i];
    part.outfitLines = CountOutfitLines(text_.substr(part.begin, part.end - part.begin));
    std::lock_guard lock(mutex_);
    if (++counted_ == parts_.size()) changed_.notify_all();
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return counted_ == parts_.size(); });
}

void PartsReader::Work() {
  CountParts();
  for (std::size_t i; (i = nextToRead_.fetch_add(1)) < parts_.size();) {
    // Parts after a wrong line are not needed: the earliest wrong line is the error.
    if (!stopped_ && i <= firstWrong_) Read(i);
    {
      std::lock_guard lock(mutex_);
      parts_[i].read = true;
    }
    changed_.notify_all();
  }
  // Then frees the parts the caller is finished with, so that their memory is given back here
  // while the caller goes on, not by the caller at the end.
  for (std::size_t i; (i = nextToFree_.fetch_add(1)) < parts_.size();) {
    std::vector<save::OutfitData> finished;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this, i] { return finishedWith_ > i || stopped_; });
      if (finishedWith_ <= i) return;
      finished.swap(parts_[i].outfits);
    }
  }
}

void PartsReader::Read(std::size_t index) {
  Part& part = parts_[index];
  // Room for every outfit the part holds, so its list is filled in place.
  part.outfits.reserve(part.outfitLines);
  LineReader reader(part.outfits, true);
  part.ok = ReadRange(reader, text_, inPlaceEnd_, part.begin, part.end);
  part.lines = reader.LinesRead();
  if (part.ok) return;
  part.reason = reader.Reason();
  for (std::size_t wrong = firstWrong_.load(); index < wrong;) {
    if (firstWrong_.compare_exchange_weak(wrong, index)) break;
  }
}

std::vector<save::OutfitData>* PartsReader::Next() {
  if (!helpers_.empty()) {
    {
      std::lock_guard lock(mutex_);
      finishedWith_ = taken_;
    }
    changed_.notify_all();
  }
  if (taken_ == parts_.size() || !error_.empty()) return nullptr;
  Part& part = parts_[taken_];
  if (helpers_.empty()) {
    Read(taken_);
  } else {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&part] { return part.read; });
  }
  if (!part.ok) {
    error_ = LineReader::LineError(linesTaken_ + part.lines, part.reason);
    return nullptr;
  }
  linesTaken_ += part.lines;
  ++taken_;
  return &part.outfits;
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
