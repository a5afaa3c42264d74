#pragma once
// The small steps of the game's durable writes (engine/DiskFileSystem.h, engine/StagedWrites.h).

#include <string>
#include <string_view>

// Writes all of `bytes` to `fd`, through short writes and interruptions; false with errno set.
bool WriteAll(int fd, std::string_view bytes);

// Makes a rename in the folder of `path` survive a power cut. Some file systems cannot sync a
// folder; the file is replaced all the same, so that is no failure.
void SyncFolderOf(const std::string& path);
