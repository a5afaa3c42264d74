/*
 * Reads a whole regular file into memory under a size limit, or tells whether a path names one,
 * and reports failures through the caller's error text. The read opens first and checks the open
 * descriptor, so type, size and contents belong to the same file even if the path is replaced
 * meanwhile.
 */
#include "engine/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A null error means the caller does not want the text.
void Explain(std::string* error, const std::string& path, const std::string& what) {
  if (error) *error = path + ": " + what;
}

// Reads errno, so the failure paths call it before close, which may overwrite the value.
std::string SystemReason() {
  return std::strerror(errno);
}
}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, std::string* error,
                                           uint64_t mostBytes) {
  // Non-blocking, so a FIFO opens at once and fstat can turn it down.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    Explain(error, path, "cannot open: " + SystemReason());
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    Explain(error, path, "cannot read: " + SystemReason());
    ::close(fd);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    Explain(error, path, "not a regular file");
    ::close(fd);
    return std::nullopt;
  }
  // The limit is inclusive: a file of exactly mostBytes passes.
  if (static_cast<uint64_t>(info.st_size) > mostBytes) {
    Explain(error, path, "too large (" + std::to_string(info.st_size) + " bytes)");
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<size_t>(info.st_size));
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      // A signal arrived before any byte was read; nothing is lost, so the read is simply
      // repeated.
      if (errno == EINTR) continue;
      Explain(error, path, "cannot read: " + SystemReason());
      ::close(fd);
      return std::nullopt;
    }
    bytes.append(chunk, static_cast<size_t>(got));
    // Checked after each chunk, so the string exceeds the limit by at most one chunk, 65536 bytes,
    // before the read gives up.
    if (bytes.size() > mostBytes) {  // it grew while it was read
      Explain(error, path, "too large (more than " + std::to_string(mostBytes) + " bytes)");
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return bytes;
}

bool IsRegularFile(const std::string& path, std::string* error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    Explain(error, path, "cannot open: " + SystemReason());
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    Explain(error, path, "not a regular file");
    return false;
  }
  return true;
}
