#pragma once
// Audio sources over SDL2_mixer: one mixer channel per voice, chunks decoded once per clip.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"
#include "platform/Log.h"

struct Mix_Chunk;

class SdlAudio : public IAudioBackend {
 public:
  // Opens the audio device; without one (or when the mixer fails) the game gets a silent
  // backend and a warning in the log.
  static std::unique_ptr<IAudioBackend> Open(const std::string& assetsRoot, ILog& log);
  ~SdlAudio() override;

  int Play(const std::string& clip, bool loop, float volume, bool muted) override;
  void Stop(int voice) override;
  void SetMuted(int voice, bool muted) override;
  bool IsPlaying(int voice) const override;
  void SetListenerVolume(float volume) override;

 private:
  SdlAudio(std::string assetsRoot, ILog& log);
  Mix_Chunk* Chunk(const std::string& clip);
  // A voice id names a channel and the play on it, so a stale id never controls a later sound.
  struct Channel {
    int play = 0;
    float volume = 1;
  };
  int ChannelOf(int voice) const;

  std::string assetsRoot_;
  ILog& log_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: failed to load (logged once)
  std::vector<Channel> channels_;
  int plays_ = 0;
};
