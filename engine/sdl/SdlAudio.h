#pragma once
// Audio sources over SDL2_mixer: one mixer channel per voice, chunks decoded once per clip.
// Decoding a clip converts it to the device's format, tens of milliseconds for a minute of
// music: the clips a scene will play are decoded on a thread of their own while the scene before
// it still plays (Prepare), and a clip played before its decoding is done waits for it.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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
  void Prepare(const std::vector<std::string>& clips) override;
  void SetClipsArriving(bool arriving) override;

 private:
  SdlAudio(std::string assetsRoot, ILog& log);
  Mix_Chunk* Chunk(const std::string& clip);
  void DecodeAhead();
  struct Decoded {
    Mix_Chunk* chunk = nullptr;
    std::string error;
  };
  static Decoded Decode(const std::string& path);
  // A voice id names a channel and the play on it, so a stale id never controls a later sound.
  struct Channel {
    int play = 0;
    float volume = 1;
  };
  int ChannelOf(int voice) const;
  int Start(Mix_Chunk* chunk, bool loop, float volume, bool muted);

  // While clips arrive: the looped plays of clips not there yet, each holding its channel with
  // a silent loop until its clip comes.
  bool arriving_ = false;
  Mix_Chunk* silence_ = nullptr;
  struct Waiting {
    int voice;
    std::string clip;
  };
  std::vector<Waiting> waiting_;

  std::string assetsRoot_;
  ILog& log_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: failed to load (logged once)
  // Shared with the decoding thread: clips asked for ahead, and what it made of them.
  std::mutex mutex_;
  std::condition_variable decodedOne_;
  std::deque<std::string> toDecode_;
  std::unordered_map<std::string, Decoded> decoded_;
  std::string decoding_;
  bool stopping_ = false;
  std::thread decoder_;
  std::vector<Channel> channels_;
  int plays_ = 0;
};
