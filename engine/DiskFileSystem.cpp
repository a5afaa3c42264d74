#include "engine/DiskFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "engine/RegularFile.h"

namespace fs = std::filesystem;

bool DiskFileSystem::Exists(const std::string& path) const {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::optional<std::string> DiskFileSystem::Read(const std::string& path, std::string* error) {
  return ReadRegularFile(path, error);
}

bool DiskFileSystem::WriteAtomically(const std::string& path, std::string_view bytes,
                                     std::string* error) {
  std::string temp = path + ".tmp-" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  const bool created = f != nullptr;
  // `reason` is taken before cleaning up, which may change errno. Only a temporary file made
  // here is removed, never whatever else holds its name.
  auto fail = [&](const std::string& what, const std::string& reason) {
    if (f) std::fclose(f);
    if (created) ::unlink(temp.c_str());
    if (error) *error = path + ": " + what + ": " + reason;
    return false;
  };
  if (!f) return fail("cannot create the temporary file " + temp, std::strerror(errno));
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
    return fail("cannot write", std::strerror(errno));
  if (std::fflush(f) != 0 || ::fsync(::fileno(f)) != 0)
    return fail("cannot flush", std::strerror(errno));
  if (std::fclose(f) != 0) {
    f = nullptr;
    return fail("cannot close", std::strerror(errno));
  }
  f = nullptr;
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) return fail("cannot replace", ec.message());
  return true;
}

std::optional<std::string> DiskFileSystem::MoveAside(const std::string& path, std::string* error) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    std::string aside = path + ".unreadable-" + std::to_string(n);
    if (fs::exists(aside, ec)) continue;
    fs::rename(path, aside, ec);
    if (ec) {
      if (error) *error = "cannot move " + path + " aside: " + ec.message();
      return std::nullopt;
    }
    return aside;
  }
  if (error) *error = "no free name to move " + path + " aside";
  return std::nullopt;
}
