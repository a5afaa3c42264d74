// Sounds that arrive while the game runs (a browser downloads most of them after the menu is
// up), heard through SDL's disk audio driver, which writes what is mixed to a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "../ScratchFolder.h"
#include "engine/Headless.h"
#include "engine/sdl/SdlAudio.h"

namespace fs = std::filesystem;

namespace {
std::vector<char> BytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
bool AnySound(const std::vector<char>& mixed, size_t from) {
  for (size_t i = from; i < mixed.size(); ++i)
    if (mixed[i] != 0) return true;
  return false;
}
}  // namespace

// Music asked for before its clip has come holds its voice in silence and is heard once the
// clip is there; an effect that has not come is left out; a waiting voice that was stopped
// meanwhile stays stopped.
TEST(SdlAudio, MusicAskedForBeforeItsClipHasComeIsHeardOnceItHas) {
  ScratchFolder folder("sdl-audio");
  fs::create_directories(folder.path() / "sounds");
  const fs::path mixed = folder.path() / "mixed.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", mixed.c_str(), 1);
  RecordingLog log;
  std::unique_ptr<IAudioBackend> audio = SdlAudio::Open(folder.path().string(), log);
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(dynamic_cast<SdlAudio*>(audio.get()), nullptr) << "no disk audio device";

  audio->SetClipsArriving(true);
  const int music = audio->Play("sounds/music.wav", true, 1, false);
  ASSERT_GE(music, 0);
  EXPECT_TRUE(audio->IsPlaying(music));
  EXPECT_LT(audio->Play("sounds/click.wav", false, 1, false), 0);
  const int stopped = audio->Play("sounds/battle.wav", true, 1, false);
  ASSERT_GE(stopped, 0);
  audio->Stop(stopped);

  // Some of the waiting has been mixed, as silence.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (BytesOf(mixed).size() < 16384 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (const char* clip : {"music.wav", "click.wav", "battle.wav"})
    fs::copy_file(fs::path(GAME_SOURCE_DIR) / "assets/sounds" / clip,
                  folder.path() / "sounds" / clip);
  const std::vector<char> before = BytesOf(mixed);
  ASSERT_GE(before.size(), 16384u);
  EXPECT_FALSE(AnySound(before, 0)) << "nothing was heard before the clips came";

  audio->SetClipsArriving(false);
  EXPECT_TRUE(audio->IsPlaying(music));
  EXPECT_FALSE(audio->IsPlaying(stopped));
  bool heard = false;
  while (!heard && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    heard = AnySound(BytesOf(mixed), before.size());
  }
  EXPECT_TRUE(heard) << "the music was not heard once it had come";
  audio->Stop(music);
  EXPECT_FALSE(audio->IsPlaying(music));
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}
