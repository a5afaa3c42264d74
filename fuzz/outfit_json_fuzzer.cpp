// libFuzzer target for outfit-file's JSON lines: any text is refused with the line that is
// wrong, or read as outfits that write back as the same lines; the fast reading of the written
// shape, in place and in parts, agrees with the JSON library's reading in every result and
// error, and so do the save file's records made of the parts as they are read; the lines
// written on helper threads are the lines written on one.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tools/outfit-file/OutfitJson.h"
#include "tools/outfit-file/ParallelLinesWriter.h"

namespace {

// The lines as the JSON library dumps them, keys in declared order.
std::string LibraryDump(const std::vector<save::OutfitData>& outfits) {
  std::string text;
  for (const auto& outfit : outfits) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f)
      line[std::string(save::kOutfitFieldNames[f])] = outfit.*save::kOutfitFields[f];
    text += line.dump() + "\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::vector<save::OutfitData> outfits;
  std::string error;
  const bool ok = outfit_file::ReadJsonLines(in, outfits, error);

  std::istringstream again(text);
  std::vector<save::OutfitData> throughLibrary;
  std::string libraryError;
  const bool libraryOk =
      outfit_file::ReadJsonLinesThroughLibrary(again, throughLibrary, libraryError);
  if (ok != libraryOk || error != libraryError || outfits != throughLibrary) std::abort();
  std::vector<save::OutfitData> inPlace;
  std::string inPlaceError;
  // Exactly `size` bytes, so reading past the text's end is an overflow the sanitizer reports.
  const bool inPlaceOk = outfit_file::ReadJsonLines(
      std::string_view(reinterpret_cast<const char*>(data), size), inPlace, inPlaceError);
  if (inPlaceOk != ok || inPlaceError != error || inPlace != outfits) std::abort();
  // In parts cut after any newline (the first byte picks how small), on two threads.
  std::vector<std::vector<save::OutfitData>> parts;
  std::string partsError;
  const bool partsOk = outfit_file::ReadJsonLinesInParts(
      std::string_view(reinterpret_cast<const char*>(data), size),
      {.threads = 2, .leastPartBytes = size == 0 ? 1 : 1 + data[0] % 64u}, parts, partsError);
  std::vector<save::OutfitData> joined;
  for (const auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  if (partsOk != ok || partsError != error || joined != outfits) std::abort();
  // Encoded on the threads that read them, the parts are the records of the outfits read; the
  // caller reads any part not ready at once again itself.
  outfit_file::PartsReader encoded(std::string_view(reinterpret_cast<const char*>(data), size),
                                   {.threads = 2,
                                    .leastPartBytes = size == 0 ? 1 : 1 + data[0] % 64u,
                                    .encodeRecords = true,
                                    .partsAhead = size == 0 ? 1 : 1 + data[0] % 3u,
                                    .patience = std::chrono::microseconds(0)});
  std::string records;
  while (const auto part = encoded.NextEncoded()) records += part->records;
  if (encoded.Error() != error) std::abort();
  if (ok) {
    std::string expected(save::OutfitRecordsSize(0, outfits.size()), '\0');
    save::EncodeOutfitRecords(0, outfits, expected.data());
    if (records != expected) std::abort();
  }
  // The outfits counted before reading are those read.
  const outfit_file::PartsReader counted(
      std::string_view(reinterpret_cast<const char*>(data), size),
      {.threads = 1, .leastPartBytes = 1});
  if (ok && counted.OutfitLines() != outfits.size()) std::abort();

  if (!ok) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  std::ostringstream out;
  outfit_file::WriteJsonLines(outfits, out);
  if (out.str() != LibraryDump(outfits)) std::abort();
  std::ostringstream inJobs;
  outfit_file::ParallelJsonLinesWriter writer(inJobs, 2, 1 + outfits.size() % 3);
  writer.Write(outfits);
  writer.Finish();
  if (inJobs.str() != out.str()) std::abort();
  std::istringstream back(out.str());
  std::vector<save::OutfitData> reread;
  if (!outfit_file::ReadJsonLines(back, reread, error) || reread != outfits) std::abort();
  return 0;
}
