// outfit-file: shows a save file as JSON lines, or writes one from them, as the game does.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Scripts/save/OutfitStore.h"
#include "engine/DiskFileSystem.h"
#include "tools/outfit-file/OutfitJson.h"
#include "tools/outfit-file/ParallelLinesWriter.h"

namespace {

int Usage() {
  std::cerr << "usage: outfit-file to-json FILE | outfit-file from-json [--allow-empty] FILE "
               "< lines.json\n";
  return 2;
}

// Threads for the text of a large list: its lines are independent. More than eight made both
// directions slower, not faster: both wait on their one writing thread, and each thread costs
// time to start and takes CPU from that thread on a busy machine.
unsigned HelperThreads() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

int ToJson(const std::string& path) {
  // Written as the file is read, a batch at a time: a large list is never held whole, neither
  // as outfits nor as text.
  outfit_file::ParallelJsonLinesWriter writer(std::cout, HelperThreads());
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

  // Drops the mapping of the whole pages within `part` of Text(), which are mapped again from
  // the file if read again: unmapping a large text at the end took milliseconds after the save.
  void DropPagesOf(std::string_view part) const {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto begin = static_cast<std::size_t>(part.data() - mapped_);
    const std::size_t first = (begin + page - 1) / page * page;
    const std::size_t last = (begin + part.size()) / page * page;
    if (last > first) madvise(const_cast<char*>(mapped_) + first, last - first, MADV_DONTNEED);
  }

 private:
  const char* mapped_ = nullptr;
  std::size_t size_ = 0;
  std::size_t offset_ = 0;
};

int WrongInput(const std::string& error) {
  std::cerr << "outfit-file: standard input, " << error << '\n';
  return 1;
}

// Empty input is most often a failed step before this one in a pipe; writing it would wipe
// every saved outfit.
int NoOutfit(const std::string& path) {
  std::cerr << "outfit-file: standard input holds no outfit; " << path
            << " is left as it was (--allow-empty writes an empty list)\n";
  return 1;
}

int NotSaved(const std::string& error) {
  std::cerr << "outfit-file: " << error << '\n';
  return 1;
}

// Written the way the game writes its data folder, here the file's own folder.
DiskFileSystem FolderOf(const std::string& path) {
  return DiskFileSystem(std::filesystem::path(path).parent_path().string());
}

// Thrown to end the write at the input's first wrong line; the reader has its error.
struct WrongLine {};

// The file is written while the text is read: its outfits are counted first, then each part
// is encoded by the thread that read it and written as soon as it is there, so the writing
// thread does nothing but write while the others read and encode the later parts. A wrong
// line ends the write, which removes the temporary file and leaves the old one as it was.
int FromMappedText(const MappedInput& input, const std::string& path, bool allowEmpty) {
  outfit_file::PartsReader reader(
      input.Text(), {.threads = HelperThreads(),
                     .encodeRecords = true,
                     .partRead = [&input](std::string_view part) { input.DropPagesOf(part); }});
  if (reader.OutfitLines() == 0 && !allowEmpty) return NoOutfit(path);
  auto nextPart = [&reader]() -> std::optional<save::EncodedOutfits> {
    if (auto part = reader.NextEncoded()) return part;
    if (!reader.Error().empty()) throw WrongLine{};
    return std::nullopt;
  };
  DiskFileSystem files = FolderOf(path);
  std::string error;
  try {
    if (save::SaveOutfits(files, path, reader.OutfitLines(), nextPart, error)) return 0;
  } catch (const WrongLine&) {
    return WrongInput(reader.Error());
  }
  // A wrong line is reported before a failed write, as when the text is read before writing.
  while (reader.NextEncoded()) {
  }
  return reader.Error().empty() ? NotSaved(error) : WrongInput(reader.Error());
}

int FromJson(const std::string& path, bool allowEmpty) {
  const MappedInput input;
  if (input.Mapped()) return FromMappedText(input, path, allowEmpty);
  std::vector<save::OutfitData> outfits;
  std::string error;
  if (!outfit_file::ReadJsonLines(std::cin, outfits, error)) return WrongInput(error);
  if (outfits.empty() && !allowEmpty) return NoOutfit(path);
  DiskFileSystem files = FolderOf(path);
  if (!save::SaveOutfits(files, path, outfits, error)) return NotSaved(error);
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
