/*
 * Readies the game's files in an order where each step needs the one before. StartUp finds the
 * assets folder, reads config.json and lays the run's overrides over it, then loads the build
 * list. The resulting configuration supplies app.id, which is checked before it may help to choose
 * the data folder. In that folder leftovers of interrupted writes are dealt with before the
 * settings are opened. A step that cannot go on logs the reason and returns null, which also frees
 * what was made so far.
 */
#include "app/Startup.h"

#include <filesystem>

#include "app/AppId.h"
#include "app/ConfigOverrides.h"
#include "engine/LogValue.h"
#include "engine/RegularFile.h"
#include "engine/SceneLoader.h"

#ifndef GAME_ASSETS_DIR
// Used when the build does not define the folder itself.
#define GAME_ASSETS_DIR "assets"
#endif

namespace {
namespace fs = std::filesystem;

std::string AssetsFolder(const AppOptions& o) {
  if (!o.assets.empty()) return o.assets;
  // With an error code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code ec;
  // Looks for build.json, not just the folder, so an unrelated "assets" directory without one is
  // not picked up.
  if (fs::exists("assets/build.json", ec)) return "assets";
  return GAME_ASSETS_DIR;
}

// The data folder, made if missing; empty when there is none (logged).
std::string DataFolder(const AppOptions& o, const JsonConfig& config,
                       const DataFolderSources& sources, ILog& log) {
  // A folder given with --data-dir is taken as it is; the sources are not asked and the note stays
  // empty.
  std::string path = o.dataDir;
  std::string note;
  if (path.empty()) {
    const DataFolderChoice choice =
        ChooseDataFolder(sources, config.GetString("app.id", "dressup"));
    if (choice.path.empty()) {
      log.Error("No data folder: " + choice.note + "; give one with --data-dir");
      return "";
    }
    path = choice.path;
    note = choice.note;
  }
  std::error_code ec;
  // Must be known before create_directories, after which the folder exists in either case.
  // Permissions are narrowed just for a folder newly made at the default place; an existing one,
  // or one named by --data-dir, keeps its own.
  const bool made = !fs::exists(path, ec);
  fs::create_directories(path, ec);
  // Only its owner reads the player's data (a leaderboard account is among it).
  if (!ec && made && o.dataDir.empty())
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
  if (ec) log.Error("Data folder " + path + " could not be made: " + ec.message());
  // Said in the one line that names the folder, so a player who looks for it finds it.
  log.Info("Data folder: " + path + (note.empty() ? "" : " (" + note + ")"));
  return path;
}

// Changes of the stored settings that a run staged but did not complete (it was killed) are
// its newest: they replace the file before it is read.
void TakeUpStagedSettings(DiskFileSystem& files, const std::string& path, ILog& log) {
  // WriteCountOf is handed over so that recovery can tell which staged write is newer. An empty
  // `taken` means there was nothing to complete; with `taken` set, `error` decides between the two
  // messages.
  const auto recovery = files.RecoverStagedWrite(path, &FileSettings::WriteCountOf);
  if (!recovery.error.empty())
    log.Error("Stored settings: the last run's unfinished write " + recovery.taken +
              " could not be completed: " + recovery.error);
  if (!recovery.taken.empty() && recovery.error.empty())
    log.Info("Stored settings: completed the last run's unfinished write " + recovery.taken);
  for (const std::string& file : recovery.discarded)
    log.Info("Stored settings: removed an older or cut-short unfinished write: " + file);
}
}  // namespace

std::unique_ptr<Startup> StartUp(const AppOptions& o, const DataFolderSources& sources, ILog& log,
                                 int& exitCode) {
  // Set first, so that a failing return needs to touch it only when its code is not 1.
  exitCode = 1;
  auto s = std::make_unique<Startup>();
  s->assets = AssetsFolder(o);
  const std::string& assets = s->assets;
  std::string configError;
  // A configuration that cannot be read is no reason to stop: an empty object takes its place, and
  // the overrides still apply to it.
  std::string configText = ReadRegularFile(assets + "/config.json", &configError).value_or("{}");
  if (!configError.empty()) log.Warning("No configuration (" + configError + "); using defaults");
  {
    std::string error;
    std::vector<std::string> leftOut;
    std::optional<std::string> overridden =
        ApplyConfigOverrides(configText, o.configOverrides, error, &leftOut);
    // Logged before the result is checked, so the skipped keys are reported even when the
    // overrides fail.
    for (const std::string& key : leftOut)
      log.Warning("Configuration " + assets + "/config.json: " + LogValue(key) +
                  " is nested too deep to be read; skipped");
    if (!overridden) {
      log.Error("Configuration " + assets + "/config.json: " + error);
      exitCode = 2;
      return nullptr;
    }
    configText = std::move(*overridden);
  }
  s->config = std::make_unique<JsonConfig>(configText, assets + "/config.json", log);
  std::string buildError;
  // A build list that is unreadable and one without entries both leave `build` empty and end in
  // the check below; buildError adds the cause when there is one.
  if (auto text = ReadRegularFile(assets + "/build.json", &buildError))
    s->build = scene_loader::ReadBuildList(*text, assets + "/build.json", log);
  if (s->build.empty()) {
    log.Error("No scenes to play: " + assets + "/build.json is missing or empty" +
              (buildError.empty() ? "" : " (" + buildError + ")"));
    return nullptr;
  }

  // Read after the overrides, so --set can change the id. The check applies with --data-dir too.
  // Its default must match the one in DataFolder, or the id checked here would not be the id used
  // there.
  if (const std::string id = s->config->GetString("app.id", "dressup"); !IsAppId(id)) {
    log.Error("Configuration " + assets + "/config.json: app.id \"" + id +
              "\" is not a reverse-domain identifier (letters, digits, '.', '_', '-' only); "
              "cannot choose a data folder");
    return nullptr;
  }
  const std::string data = DataFolder(o, *s->config, sources, log);
  if (data.empty()) return nullptr;
  s->files = std::make_unique<DiskFileSystem>(data);
  for (const std::string& stale : s->files->RemoveStaleTemporaryFiles())
    log.Info("Removed a temporary file of an interrupted save: " + stale);
  const std::string settingsPath = data + "/settings.json";
  // Has to come before FileSettings is made for the same path, or the game would start from the
  // older settings.
  TakeUpStagedSettings(*s->files, settingsPath, log);
  // FileSettings is given the file system that `files` owns. Startup declares `files` before
  // `settings`, so the settings are destroyed first; keep that order.
  s->settings = std::make_unique<FileSettings>(settingsPath, *s->files, log);
  exitCode = 0;
  return s;
}
