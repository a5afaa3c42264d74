// The stored settings reach the disk when the system sends the app to the background or ends it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/SettingsLifecycle.h"
#include "engine/DiskFileSystem.h"
#include "tests/support/Headless.h"

namespace fs = std::filesystem;

TEST(SettingsLifecycle, BackgroundAndTerminationSaveChangedSettingsAsTheyAreSent) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  const fs::path dir =
      fs::temp_directory_path() / ("dressup-lifecycle-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "settings.json").string();
  RecordingLog log;
  {
    // Its writes finish on a thread of their own, which also makes the next one's file ahead: the
    // folder can be removed only once it is gone.
    DiskFileSystem files(dir.string());
    for (Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_TERMINATING}) {
      SCOPED_TRACE(type);
      FileSettings settings(path, files, log);
      SettingsLifecycle lifecycle(settings);
      settings.SetInt("Muted", static_cast<int>(type));
      SDL_Event event{};
      event.type = type;
      SDL_PushEvent(&event);  // the loop has not polled it yet
      EXPECT_FALSE(settings.dirty());
      EXPECT_EQ(FileSettings(path, files, log).GetInt("Muted", 0), static_cast<int>(type));
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Other events write nothing.
    {
      FileSettings settings(path, files, log);
      SettingsLifecycle lifecycle(settings);
      settings.SetInt("Muted", 0);
      SDL_Event event{};
      event.type = SDL_APP_DIDENTERFOREGROUND;
      SDL_PushEvent(&event);
      lifecycle.OnEvent(event);
      EXPECT_TRUE(settings.dirty());
      lifecycle.FrameEnded();
      EXPECT_FALSE(settings.dirty());
    }
  }
  EXPECT_TRUE(log.lines().empty());
  fs::remove_all(dir);
  SDL_Quit();
}
