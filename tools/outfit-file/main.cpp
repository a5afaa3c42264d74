// outfit-file: shows a save file as JSON lines, or writes one from them, as the game does.
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <span>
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
  // Written as the file is read, a batch at a time: a large list is never held whole, neither
  // as outfits nor as text.
  outfit_file::JsonLinesWriter writer(std::cout);
  std::string error;
  const auto status = save::VisitOutfitsInFile(
      path, [&writer](std::span<const save::OutfitData> batch) { writer.Write(batch); }, error);
  if (status == save::LoadStatus::Missing) {
    std::cerr << "outfit-file: " << path << ": no such file\n";
    return 1;
  }
  if (status == save::LoadStatus::Unreadable) {
    std::cerr << "outfit-file: " << error << '\n';
    return 1;
  }
  writer.Finish();
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "outfit-file: cannot write standard output\n";
    return 1;
  }
  return 0;
}

// No outfit line is shorter than this: the fifteen quoted keys, a digit each, braces, commas
// and a newline.
constexpr std::size_t kShortestLine = [] {
  std::size_t size = 3 + (save::kOutfitFieldCount - 1);
  for (auto name : save::kOutfitFieldNames) size += name.size() + 4;
  return size;
}();

int FromJson(const std::string& path, bool allowEmpty) {
  std::vector<save::OutfitData> outfits;
  // Room for as many outfits as a file on standard input can hold, so a large list is not
  // copied again each time it grows. Memory reserved but never used costs nothing.
  struct stat input {};
  if (fstat(STDIN_FILENO, &input) == 0 && S_ISREG(input.st_mode)) {
    outfits.reserve(static_cast<std::size_t>(input.st_size) / kShortestLine + 1);
  }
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
