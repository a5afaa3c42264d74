/*
 * Keeps at most one backend voice per source in voice_, which is negative while there is none;
 * Play stops the held voice before it asks for another.
 */
#include "platform/Audio.h"
#include "platform/Engine.h"

void AudioSource::Play() {
  IAudioBackend& backend = engine().audio();
  if (voice_ >= 0) backend.Stop(voice_);
  voice_ = backend.Play(clip, loop, volume, mute);
  ++playCount_;
}

void AudioSource::Stop() {
  if (voice_ >= 0) engine().audio().Stop(voice_);
  voice_ = -1;
}

void AudioSource::SetMute(bool muted) {
  // The flag is kept even without a voice, so that the next Play starts with it.
  mute = muted;
  if (voice_ >= 0) engine().audio().SetMuted(voice_, muted);
}

bool AudioSource::isPlaying() const {
  return voice_ >= 0 && engine().audio().IsPlaying(voice_);
}

void AudioSource::OnStart() {
  if (playOnAwake && voice_ < 0) Play();
}

void AudioSource::OnDestroy() {
  Stop();
}
