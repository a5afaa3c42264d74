#pragma once
// Audio sources with clips (play restarts, stop, mute flag, looping, volume) and the global
// listener volume (Engine::SetListenerVolume). A source is heard only while it is unmuted and
// the listener volume is above 0.

#include <string>
#include <vector>

#include "platform/Object.h"

class AudioSource : public Component {
 public:
  std::string clip;  // asset path, e.g. "sounds/click.wav"
  bool loop = false;
  float volume = 1;
  bool mute = false;
  bool playOnAwake = false;

  void Play();  // from the beginning; a playing source restarts
  void Stop();
  void SetMute(bool muted);
  bool isPlaying() const;
  int playCount() const { return playCount_; }  // how many times Play was called

  void OnStart() override;
  void OnDestroy() override;

 private:
  int voice_ = -1;
  int playCount_ = 0;
};

// What an audio backend does for the engine: the real one mixes, the headless one records.
class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  // Starts `clip`; returns a voice id (negative when nothing could be played).
  virtual int Play(const std::string& clip, bool loop, float volume, bool muted) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetMuted(int voice, bool muted) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetListenerVolume(float volume) = 0;
  // The clips a scene about to load plays: decoded ahead where that can run beside the frames,
  // so the scene's first frame does not wait for them.
  virtual void Prepare(const std::vector<std::string>& clips) { (void)clips; }
  // Clips still on their way (a browser downloads most sounds once the game runs): while
  // arriving, a looped clip that is not there yet plays, silent, until it has come, and a
  // one-shot one is left out; once arrived, a clip that did not come is missing as any other.
  virtual void SetClipsArriving(bool arriving) { (void)arriving; }
};
