// libFuzzer target for outfit-file's JSON lines: any text is refused with the line that is
// wrong, or read as outfits that write back as the same lines.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tools/outfit-file/OutfitJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<save::OutfitData> outfits;
  std::string error;
  if (!outfit_file::ReadJsonLines(in, outfits, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  std::ostringstream out;
  outfit_file::WriteJsonLines(outfits, out);
  std::istringstream back(out.str());
  std::vector<save::OutfitData> again;
  if (!outfit_file::ReadJsonLines(back, again, error) || again != outfits) std::abort();
  return 0;
}
