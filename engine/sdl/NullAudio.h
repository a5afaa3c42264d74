#pragma once
// The audio backend of a machine without a sound device: nothing is heard. Looping voices count
// as playing until stopped so components that wait on them behave as with sound; one-shot voices
// end at once.

#include <set>

#include "platform/Audio.h"

class NullAudio : public IAudioBackend {
 public:
  int Play(const std::string&, bool loop, float, bool) override {
    int voice = next_++;
    if (loop) looping_.insert(voice);
    return voice;
  }
  void Stop(int voice) override { looping_.erase(voice); }
  void SetMuted(int, bool) override {}
  bool IsPlaying(int voice) const override { return looping_.count(voice) > 0; }
  void SetListenerVolume(float) override {}

 private:
  int next_ = 0;
  std::set<int> looping_;
};
