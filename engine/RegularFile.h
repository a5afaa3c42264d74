#pragma once
// Reading files the game did not write itself (stored settings, configuration, scenes, art,
// scripts). Only regular files are read: opening a FIFO would block start-up for good, and a
// device or folder never yields a file's contents.

#include <cstdint>
#include <optional>
#include <string>

// The whole file, or nothing with `error` set to "PATH: what failed: the system's reason". A
// file of more than `mostBytes` is not read ("too large").
std::optional<std::string> ReadRegularFile(const std::string& path, std::string* error,
                                           uint64_t mostBytes = UINT64_MAX);

// Whether `path` names a regular file (following links), for readers that open files
// themselves; otherwise false with `error` set like ReadRegularFile's.
bool IsRegularFile(const std::string& path, std::string* error);
