/*
 * Plays sound effects, triggers vibration and stores the three audio switches. OnCreate claims the
 * shared Instance, loads the switches from the settings and applies the two mutes to the sources.
 * Effects start through PlayEffect, which checks the effects switch first. The toggles flip a
 * field, pass a mute on to the sources and write the new value to the settings, where the next
 * start reads it.
 */
#include "Scripts/music/AudioManager.h"

#include "platform/Engine.h"
#include "platform/Reflection.h"
#include "platform/sdk/Haptics.h"

namespace {

constexpr const char* kMusicMutedKey = "MusicMuted";
constexpr const char* kEffectsMutedKey = "EffectsMuted";
constexpr const char* kVibrationEnabledKey = "VibrationEnabled";

// Only an exact 1 sets a switch; any other stored value reads as 0.
bool StoredFlag(const IStoredSettings& settings, const char* key, int absent) {
  // The default passed as absent decides a first run: 0 leaves music and effects unmuted, 1 leaves
  // vibration on. A stored 2 reads as off for each of the three.
  return settings.GetInt(key, absent) == 1;
}

void Mute(const Ref<AudioSource>& source, bool muted) {
  if (source) source->SetMute(muted);
}

}  // namespace

void AudioManager::OnCreate() {
  if (Instance) {
    // A second copy returns before it touches the settings or its sources, so Instance keeps
    // pointing at the first.
    engine().Destroy(&gameObject());
    return;
  }
  Instance = this;
  engine().KeepAcrossLoads(&gameObject());

  const IStoredSettings& settings = engine().settings();
  musicMuted = StoredFlag(settings, kMusicMutedKey, 0);
  effectsMuted = StoredFlag(settings, kEffectsMutedKey, 0);
  vibrationEnabled = StoredFlag(settings, kVibrationEnabledKey, 1);

  // The flags alone silence nothing that is already set to play, so the loaded values must also
  // reach the sources.
  Mute(musicSource, musicMuted);
  SetEffectsMuted(effectsMuted);
}

void AudioManager::PlayEffect(const Ref<AudioSource>& source) {
  // An effect asked for while muted is never started, so unmuting later does not reveal the tail
  // of it. The mute on the source itself covers effects that were already playing when the switch
  // was flipped.
  if (!effectsMuted && source) source->Play();
}

void AudioManager::PlayClick() {
  PlayEffect(clickSource);
}
void AudioManager::PlayBattle() {
  PlayEffect(battleSource);
}
void AudioManager::PlayWin() {
  PlayEffect(winSource);
}
void AudioManager::PlayFail() {
  PlayEffect(failSource);
}
void AudioManager::PlayShutter() {
  PlayEffect(shutterSource);
}
void AudioManager::PlayPhoto() {
  PlayEffect(photoSource);
}

void AudioManager::StopBattle() {
  // Stops without looking at effectsMuted: a battle sound muted midway may still be running
  // silently and would be heard again on unmuting.
  if (battleSource) battleSource->Stop();
}

void AudioManager::TriggerVibration() {
  if (!vibrationEnabled) return;
  IHaptics* haptics = engine().Service<IHaptics>();
  // Without a haptics service the request is dropped silently.
  if (!haptics) return;
  // The strength depends on the platform: Heavy on Android, Medium on iPhone, nothing on desktop.
  switch (engine().device().Platform()) {
    case PlatformKind::Android:
      haptics->Impact(HapticImpact::Heavy);
      break;
    case PlatformKind::IPhone:
      haptics->Impact(HapticImpact::Medium);
      break;
    case PlatformKind::Desktop:
      break;
  }
}

void AudioManager::ToggleMusic() {
  musicMuted = !musicMuted;
  // The music keeps playing silently, so unmuting resumes it where it is.
  Mute(musicSource, musicMuted);
  // Written as exactly 1 or 0, because StoredFlag accepts only 1 as set.
  engine().settings().SetInt(kMusicMutedKey, musicMuted ? 1 : 0);
}

void AudioManager::ToggleEffects() {
  effectsMuted = !effectsMuted;
  SetEffectsMuted(effectsMuted);
  engine().settings().SetInt(kEffectsMutedKey, effectsMuted ? 1 : 0);
}

void AudioManager::ToggleVibration() {
  vibrationEnabled = !vibrationEnabled;
  // There is no source to update here; TriggerVibration reads the field at each request.
  engine().settings().SetInt(kVibrationEnabledKey, vibrationEnabled ? 1 : 0);
}

void AudioManager::SetEffectsMuted(bool muted) {
  // The list holds pointers, so no Ref is copied. A new effect source must be added here as well,
  // or muting will not reach it while it plays. musicSource is left out because it follows its own
  // switch.
  for (const Ref<AudioSource>* source :
       {&clickSource, &battleSource, &winSource, &failSource, &shutterSource, &photoSource})
    Mute(*source, muted);
}

REGISTER_COMPONENT(AudioManager) {
  // The three switches are registered as fields, but OnCreate overwrites them from the settings,
  // so a value set before it runs does not last.
  b.Field("musicSource", &AudioManager::musicSource)
      .Field("clickSource", &AudioManager::clickSource)
      .Field("battleSource", &AudioManager::battleSource)
      .Field("winSource", &AudioManager::winSource)
      .Field("failSource", &AudioManager::failSource)
      .Field("shutterSource", &AudioManager::shutterSource)
      .Field("photoSource", &AudioManager::photoSource)
      .Field("musicMuted", &AudioManager::musicMuted)
      .Field("effectsMuted", &AudioManager::effectsMuted)
      .Field("vibrationEnabled", &AudioManager::vibrationEnabled)
      .Method("PlayClick", &AudioManager::PlayClick)
      .Method("PlayBattle", &AudioManager::PlayBattle)
      .Method("StopBattle", &AudioManager::StopBattle)
      .Method("PlayWin", &AudioManager::PlayWin)
      .Method("PlayFail", &AudioManager::PlayFail)
      .Method("PlayShutter", &AudioManager::PlayShutter)
      .Method("PlayPhoto", &AudioManager::PlayPhoto)
      .Method("TriggerVibration", &AudioManager::TriggerVibration)
      .Method("ToggleMusic", &AudioManager::ToggleMusic)
      .Method("ToggleEffects", &AudioManager::ToggleEffects)
      .Method("ToggleVibration", &AudioManager::ToggleVibration)
      .Method("EnableVibration", &AudioManager::EnableVibration)
      .Method("DisableVibration", &AudioManager::DisableVibration);
}
