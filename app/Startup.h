#pragma once
// What the game reads and readies before it opens a window or a sound device: the assets
// folder, config.json with the run's --set overrides, the build list, the data folder (named by
// app.id), the temporary files of writes cut short, and the stored settings, with a write the
// last run staged but did not complete taken up first. Needs no SDL, so tests run it headless.

#include <memory>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "app/Options.h"
#include "engine/DiskFileSystem.h"
#include "engine/FileSettings.h"
#include "engine/JsonConfig.h"
#include "platform/Log.h"
#include "platform/Scenes.h"

struct Startup {
  std::string assets;
  std::unique_ptr<JsonConfig> config;
  std::vector<BuildEntry> build;
  std::unique_ptr<DiskFileSystem> files;
  std::unique_ptr<FileSettings> settings;
};

// Null when the game cannot start (the reason is logged); `exitCode` then is the process's:
// 2 for a configuration the run's options made unusable, 1 otherwise. `log` must outlive the
// result. `sources` are where the data folder comes from without --data-dir.
std::unique_ptr<Startup> StartUp(const AppOptions& options, const DataFolderSources& sources,
                                 ILog& log, int& exitCode);
