// Loaded into the game with LD_PRELOAD: syncing a file whose name begins with
// $STALLED_SYNC_NAMES to the disk never returns, as on a disk that stalls. Everything else
// behaves as usual.

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool Stalls(int fd) {
  const char* prefix = std::getenv("STALLED_SYNC_NAMES");
  if (!prefix || !*prefix) return false;
  char link[64], path[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = ::readlink(link, path, sizeof path - 1);
  if (length <= 0) return false;
  path[length] = '\0';
  const char* slash = std::strrchr(path, '/');
  return std::strncmp(slash ? slash + 1 : path, prefix, std::strlen(prefix)) == 0;
}

void StallForGood() {
  for (;;) ::pause();
}
}  // namespace

extern "C" {
int fsync(int fd) {
  static auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  if (Stalls(fd)) StallForGood();
  return next(fd);
}

int fdatasync(int fd) {
  static auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
  if (Stalls(fd)) StallForGood();
  return next(fd);
}
}
