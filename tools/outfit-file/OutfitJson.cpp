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

// No outfit line is shorter than this: the fifteen quoted keys, a digit each, braces, commas
// and a newline.
constexpr std::size_t kShortestLine = [] {
  std::size_t size = 3 + (save::kOutfitFieldCount - 1);
  for (auto name : save::kOutfitFieldNames) size += name.size() + 4;
  return size;
}();

// A stretch of whole lines of the text and what reading it gave.
struct TextPart {
  std::size_t begin = 0, end = 0;
  std::vector<save::OutfitData> outfits;
  bool ok = true;
  std::uint64_t lines = 0;  // read, up to and including a wrong one
  std::string reason;
};

// Splits the text after newlines into parts of about `bytes` each.
std::vector<TextPart> SplitAtLines(std::string_view text, std::size_t bytes) {
  std::vector<TextPart> parts;
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t end = text.size();
    if (text.size() - begin > bytes) {
      const std::size_t newline = text.find('\n', begin + bytes - 1);
      if (newline != std::string_view::npos) end = newline + 1;
    }
    parts.emplace_back().begin = begin;
    parts.back().end = end;
    begin = end;
  }
  return parts;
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

bool ReadJsonLinesInParts(std::string_view text, const PartReading& reading,
                          std::vector<std::vector<save::OutfitData>>& parts, std::string& error) {
  const std::size_t threads = std::max<std::size_t>(reading.threads, 1);
  const std::size_t partBytes = std::max<std::size_t>(
      {reading.leastPartBytes, text.size() / (threads * kPartsPerThread) + 1, 1});
  std::vector<TextPart> pieces = SplitAtLines(text, partBytes);
  const std::size_t inPlaceEnd = InPlaceEnd(text);

  std::atomic<std::size_t> next{0};
  // Parts after a wrong line are not needed: the earliest wrong line is the error.
  std::atomic<std::size_t> firstWrong{pieces.size()};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < pieces.size();) {
      if (i > firstWrong.load()) continue;
      TextPart& part = pieces[i];
      // Room for the most lines the part can hold, so its list never moves; reserved pages
      // that are never used cost nothing.
      part.outfits.reserve((part.end - part.begin) / kShortestLine + 1);
      LineReader reader(part.outfits, true);
      part.ok = ReadRange(reader, text, inPlaceEnd, part.begin, part.end);
      part.lines = reader.LinesRead();
      if (part.ok) continue;
      part.reason = reader.Reason();
      for (std::size_t wrong = firstWrong.load(); i < wrong;) {
        if (firstWrong.compare_exchange_weak(wrong, i)) break;
      }
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < std::min(threads, pieces.size()); ++t) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // no more threads to be had: those there are do the rest
      }
    }
    work();
  }

  std::uint64_t linesBefore = 0;
  for (TextPart& part : pieces) {
    if (!part.ok) {
      error = LineReader::LineError(linesBefore + part.lines, part.reason);
      return false;
    }
    linesBefore += part.lines;
    parts.push_back(std::move(part.outfits));
  }
  return true;
}

bool ReadJsonLinesThroughLibrary(std::istream& in, std::vector<save::OutfitData>& outfits,
                                 std::string& error) {
  return ReadLines(in, outfits, error, false);
}

}  // namespace outfit_file
