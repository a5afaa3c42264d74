#pragma once
// Photos kept as picture files that never replace one already there: look-2026-05-01-101500.png,
// then look-2026-05-01-101500-2.png and so on for photos within the same second.

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Photo.h"

// The file name of the `attempt`th try (1, 2, ...) for a photo taken at local time `when`.
std::string PhotoFileName(const std::tm& when, int attempt);

struct SavedPhotoFile {
  bool saved = false;
  std::filesystem::path path;  // the file written, or the one that could not be
  std::string error;           // what failed, with the system's reason
};

// Writes `bytes` into `folder` (made if missing) under the first free name for `when`. The file
// is created only if no file has that name, so a photo never overwrites another, even one saved
// at the same moment by another copy of the game. A write that fails leaves no file behind.
SavedPhotoFile SavePhotoFile(const std::filesystem::path& folder,
                             const std::vector<unsigned char>& bytes, const std::tm& when);

// Keeps a photo taken now in `folder`; its place is the folder, with the home folder as "~".
PhotoResult KeepPhotoInFolder(const std::string& folder, const std::string& home,
                              const std::vector<unsigned char>& png);
