/*
 * Saves a photo as a new PNG file. KeepPhotoInFolder takes the current local time and calls
 * SavePhotoFile, which makes the folder, tries numbered names until one can be created, and has
 * WriteAll fill the file. File system failures come back as text in the result.
 */
#include "engine/PhotoFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/PicturesFolder.h"

namespace fs = std::filesystem;

namespace {
constexpr int kMostAttempts = 1000;  // photos within one second

std::string Reason(int error) {
  return std::strerror(error);
}

// Writes everything to `fd`, then makes it durable; the error text on failure.
std::string WriteAll(int fd, const std::vector<unsigned char>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may accept only part of the data, so the loop goes on from `done`; a call interrupted
    // by a signal is simply repeated.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes makes no progress and would loop forever, so it is reported as an I/O
    // error.
    if (n <= 0) return Reason(n < 0 ? errno : EIO);
    done += static_cast<size_t>(n);
  }
  // EINVAL and EROFS mean that this file does not support syncing, which does not count as a
  // failed write.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return Reason(errno);
  return "";
}
}  // namespace

std::string PhotoFileName(const std::tm& when, int attempt) {
  char stamp[80];  // room for any int the fields could hold
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 4 become 2026-05.
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d%02d", when.tm_year + 1900,
                when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  std::string name = std::string("look-") + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".png";
}

SavedPhotoFile SavePhotoFile(const fs::path& folder, const std::vector<unsigned char>& bytes,
                             const std::tm& when) {
  SavedPhotoFile out;
  std::error_code ec;
  // A folder that already exists is not an error here, and missing parent folders are made too.
  fs::create_directories(folder, ec);
  if (ec) {
    out.path = folder;
    out.error = "cannot make the folder " + folder.string() + ": " + ec.message();
    return out;
  }
  for (int attempt = 1; attempt <= kMostAttempts; ++attempt) {
    out.path = folder / PhotoFileName(when, attempt);
    // O_CREAT with O_EXCL checks the name and creates the file in one step, so two processes
    // cannot both get the same name.
    int fd = ::open(out.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Only a taken name is worth another attempt; an error such as a missing permission ends the
    // search.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      out.error = "cannot write " + out.path.string() + ": " + Reason(errno);
      return out;
    }
    std::string error = WriteAll(fd, bytes);
    // close can report a write error that was held back until now. An error from WriteAll came
    // first and is kept; either one leads to the file being removed.
    if (::close(fd) != 0 && error.empty()) error = Reason(errno);
    if (!error.empty()) {
      ::unlink(out.path.c_str());
      out.error = "cannot write " + out.path.string() + ": " + error;
      return out;
    }
    out.saved = true;
    return out;
  }
  out.path = folder;
  out.error = "no free file name in " + folder.string() + " for this second";
  return out;
}

PhotoResult KeepPhotoInFolder(const std::string& folder, const std::string& home,
                              const std::vector<unsigned char>& png) {
  PhotoResult result;
  if (folder.empty()) {
    result.error = "no pictures folder (neither --pictures-dir, XDG_PICTURES_DIR nor HOME)";
    return result;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const SavedPhotoFile file = SavePhotoFile(folder, png, local);
  result.saved = file.saved;
  result.error = file.error;
  // The place is filled in even when saving failed, while `file` is set only on success.
  result.place = ShownPath(folder, home);
  if (file.saved) result.file = file.path.string();
  return result;
}
