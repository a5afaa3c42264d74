// Reads every file in the folders named on the command line as a save file and prints one line
// for each, sorted by name: what the readers made of it (the list's size and a digest of it, or
// the error). Built natively and for the browser (32-bit wasm, run by node) by
// `scripts/fuzz --wasm-replay`, which compares the two: a size that fits in 64 bits but not in
// 32 shows there as a difference, an abort or a failed allocation.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "Scripts/save/NrbfReader.h"
#include "Scripts/save/OutfitDirectReader.h"
#include "Scripts/save/OutfitFile.h"

namespace {
uint64_t Digest(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Describe(const std::string& bytes) {
  std::string graph;
  try {
    const nrbf::Graph g = nrbf::Read(bytes);
    graph = "graph " + std::to_string(g.objects.size()) + " objects";
  } catch (const nrbf::FormatError& e) {
    graph = std::string("graph refused: ") + e.what();
  }
  const auto direct = save::DecodeUsualOutfitLayout(bytes);
  const save::DecodeResult decoded = save::DecodeOutfits(bytes);
  char digest[32];
  std::snprintf(digest, sizeof digest, "%016llx",
                static_cast<unsigned long long>(Digest(save::EncodeOutfits(decoded.outfits))));
  return graph + "; direct " + (direct ? (direct->ok ? "read" : "refused") : "not usual") + "; " +
         (decoded.ok ? std::to_string(decoded.outfits.size()) + " outfits " + digest + " +" +
                           std::to_string(decoded.trailingBytes)
                     : "refused: " + decoded.error);
}
}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> lines;  // by name, so both builds print in one order
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(argv[i], ec), end; !ec && it != end;
         it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      std::ifstream in(it->path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      lines[it->path().filename().string()] = Describe(bytes);
    }
  }
  for (const auto& [name, line] : lines) std::printf("%s: %s\n", name.c_str(), line.c_str());
  return 0;
}
