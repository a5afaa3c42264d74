// Loaded into the game with LD_PRELOAD: files whose names begin with $FULL_DISK_NAMES cannot be
// created, as on a full disk (ENOSPC). Everything else, and every file once the variable is
// empty, behaves as usual.

#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {
template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool Refused(const char* path, int flags) {
  const char* prefix = std::getenv("FULL_DISK_NAMES");
  if (!prefix || !*prefix || !(flags & O_CREAT) || !path) return false;
  const char* slash = std::strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  if (std::strncmp(name, prefix, std::strlen(prefix)) != 0) return false;
  errno = ENOSPC;
  return true;
}

mode_t ModeOf(int flags, va_list modes) {
  return (flags & O_CREAT) ? static_cast<mode_t>(va_arg(modes, int)) : 0;
}
}  // namespace

extern "C" {
int open(const char* path, int flags, ...) {
  static auto next = Next<int (*)(const char*, int, ...)>("open");
  va_list modes;
  va_start(modes, flags);
  const mode_t mode = ModeOf(flags, modes);
  va_end(modes);
  return Refused(path, flags) ? -1 : next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  static auto next = Next<int (*)(const char*, int, ...)>("open64");
  va_list modes;
  va_start(modes, flags);
  const mode_t mode = ModeOf(flags, modes);
  va_end(modes);
  return Refused(path, flags) ? -1 : next(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  static auto next = Next<int (*)(int, const char*, int, ...)>("openat");
  va_list modes;
  va_start(modes, flags);
  const mode_t mode = ModeOf(flags, modes);
  va_end(modes);
  return Refused(path, flags) ? -1 : next(folder, path, flags, mode);
}
}
