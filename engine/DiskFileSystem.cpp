#include "engine/DiskFileSystem.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

bool DiskFileSystem::Exists(const std::string& path) const {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::optional<std::string> DiskFileSystem::Read(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return std::nullopt;
  }
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  return s.str();
}

bool DiskFileSystem::WriteAtomically(const std::string& path, std::string_view bytes,
                                     std::string* error) {
  std::string temp = path + ".tmp-" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  auto fail = [&](const std::string& what) {
    if (f) std::fclose(f);
    std::remove(temp.c_str());
    if (error) *error = what + " " + path;
    return false;
  };
  if (!f) return fail("cannot create a temporary file for");
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return fail("cannot write");
  if (std::fflush(f) != 0 || ::fsync(::fileno(f)) != 0) return fail("cannot flush");
  if (std::fclose(f) != 0) {
    f = nullptr;
    return fail("cannot close");
  }
  f = nullptr;
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) return fail("cannot replace");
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
