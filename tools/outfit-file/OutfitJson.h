#pragma once
// The outfit-file tool's text form: one JSON object per outfit per line, keyed by field name.

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/save/OutfitData.h"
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
  unsigned threads = 1;
  // No part is shorter than this but the last, so a small text is read in one.
  std::size_t leastPartBytes = 1 << 20;
};

// The same reading of a whole text in memory, split after newlines into parts read on up to
// `threads` threads. The outfits are appended to `parts`, a list per part in text order; the
// error is the one a reading in one piece gives, of the earliest wrong line.
bool ReadJsonLinesInParts(std::string_view text, const PartReading& reading,
                          std::vector<std::vector<save::OutfitData>>& parts, std::string& error);

// The same reading with every line parsed by the JSON library, which decides every error: for
// comparing the two.
bool ReadJsonLinesThroughLibrary(std::istream& in, std::vector<save::OutfitData>& outfits,
                                 std::string& error);

}  // namespace outfit_file
