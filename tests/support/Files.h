#pragma once
// Reading and writing whole files in tests: fixtures, what the game stored, logs.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

// The file's bytes as they are (no newline translation); empty if it is missing or unreadable
// (a folder too: tests read every entry of a data folder), which a test then sees as content
// that differs from what it expects.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();  // a read error ends the copy instead of throwing
  return bytes.str();
}

// Replaces the file with `bytes`, directly (a test sets the stage; nothing to protect).
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
