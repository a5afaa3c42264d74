// outfit-file: shows a save file as JSON lines, or writes one from them, as the game does.
#include <iostream>
#include <string>

#include "OutfitJson.h"
#include "save/OutfitStore.h"

namespace {

int Usage() {
  std::cerr << "usage: outfit-file to-json FILE | outfit-file from-json [--allow-empty] FILE "
               "< lines.json\n";
  return 2;
}

int ToJson(const std::string& path) {
  const auto loaded = save::LoadOutfitsFromFile(path);
  if (loaded.status == save::LoadStatus::Missing) {
    std::cerr << "outfit-file: " << path << ": no such file\n";
    return 1;
  }
  if (loaded.status == save::LoadStatus::Unreadable) {
    std::cerr << "outfit-file: " << loaded.error << '\n';
    return 1;
  }
  outfit_file::WriteJsonLines(loaded.outfits, std::cout);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "outfit-file: cannot write standard output\n";
    return 1;
  }
  return 0;
}

int FromJson(const std::string& path, bool allowEmpty) {
  std::vector<save::OutfitData> outfits;
  std::string error;
  if (!outfit_file::ReadJsonLines(std::cin, outfits, error)) {
    std::cerr << "outfit-file: standard input, " << error << '\n';
    return 1;
  }
  // Empty input is most often a failed step before this one in a pipe; writing it would wipe
  // every saved outfit.
  if (outfits.empty() && !allowEmpty) {
    std::cerr << "outfit-file: standard input holds no outfit; " << path
              << " is left as it was (--allow-empty writes an empty list)\n";
    return 1;
  }
  if (!save::SaveOutfitsToFile(path, outfits, error)) {
    std::cerr << "outfit-file: " << error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Standard input and output are used only through iostreams: unsynchronised, they buffer.
  std::ios::sync_with_stdio(false);
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  if (command == "to-json" && argc == 3) return ToJson(argv[2]);
  if (command == "from-json" && argc == 3) return FromJson(argv[2], false);
  if (command == "from-json" && argc == 4 && std::string(argv[2]) == "--allow-empty") {
    return FromJson(argv[3], true);
  }
  return Usage();
}
