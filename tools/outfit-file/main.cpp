// outfit-file: shows a save file as JSON lines, or writes one from them, as the game does.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

#include "OutfitJson.h"
#include "Scripts/save/OutfitStore.h"
#include "engine/DiskFileSystem.h"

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

// Standard input mapped, from where it stands, when it is a regular file: read in place, not
// copied.
class MappedInput {
 public:
  MappedInput() {
    struct stat input {};
    if (fstat(STDIN_FILENO, &input) != 0 || !S_ISREG(input.st_mode) || input.st_size <= 0) return;
    const off_t offset = lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (offset < 0 || offset >= input.st_size) return;
    size_ = static_cast<std::size_t>(input.st_size);
    void* mapped = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0);
    if (mapped == MAP_FAILED) return;
    madvise(mapped, size_, MADV_SEQUENTIAL);
    mapped_ = static_cast<const char*>(mapped);
    offset_ = static_cast<std::size_t>(offset);
  }
  MappedInput(const MappedInput&) = delete;
  MappedInput& operator=(const MappedInput&) = delete;
  ~MappedInput() {
    if (mapped_ != nullptr) munmap(const_cast<char*>(mapped_), size_);
  }

  bool Mapped() const { return mapped_ != nullptr; }
  std::string_view Text() const { return {mapped_ + offset_, size_ - offset_}; }

 private:
  const char* mapped_ = nullptr;
  std::size_t size_ = 0;
  std::size_t offset_ = 0;
};

int FromJson(const std::string& path, bool allowEmpty) {
  std::vector<save::OutfitData> outfits;
  std::string error;
  const MappedInput input;
  if (input.Mapped()) {
    // Room for as many outfits as the text can hold, so a large list is not copied again each
    // time it grows. Memory reserved but never used costs nothing.
    outfits.reserve(input.Text().size() / kShortestLine + 1);
  }
  if (!(input.Mapped() ? outfit_file::ReadJsonLines(input.Text(), outfits, error)
                       : outfit_file::ReadJsonLines(std::cin, outfits, error))) {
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
  // Written the way the game writes its data folder, here the file's own folder.
  DiskFileSystem files(std::filesystem::path(path).parent_path().string());
  if (!save::SaveOutfits(files, path, outfits, error)) {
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
