#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/sdl/NullAudio.h"

namespace {
constexpr int kChannels = 32;
constexpr int kPlaysPerChannel = 1 << 20;
int MixVolume(float volume) {
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

std::unique_ptr<IAudioBackend> SdlAudio::Open(const std::string& assetsRoot, ILog& log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.Warning(std::string("Audio unavailable, running silently: ") + SDL_GetError());
    return std::make_unique<NullAudio>();
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log.Warning(std::string("Audio device unavailable, running silently: ") + Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<NullAudio>();
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<IAudioBackend>(new SdlAudio(assetsRoot, log));
}

SdlAudio::SdlAudio(std::string assetsRoot, ILog& log)
    : assetsRoot_(std::move(assetsRoot)), log_(log), channels_(kChannels) {}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  for (auto& [clip, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  const std::string path = assetsRoot_ + "/" + clip;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) log_.Warning("Audio clip could not be loaded: " + clip + " (" + Mix_GetError() + ")");
  chunks_.emplace(clip, chunk);
  return chunk;
}

int SdlAudio::Play(const std::string& clip, bool loop, float volume, bool muted) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return -1;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return -1;  // every channel busy
  plays_ = plays_ % (kPlaysPerChannel - 1) + 1;        // never 0, the mark of an unused channel
  channels_[channel] = {plays_, volume};
  Mix_Volume(channel, muted ? 0 : MixVolume(volume));
  return channel + kChannels * plays_;
}

int SdlAudio::ChannelOf(int voice) const {
  if (voice < 0) return -1;
  int channel = voice % kChannels;
  return channels_[channel].play == voice / kChannels ? channel : -1;
}

void SdlAudio::Stop(int voice) {
  if (int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudio::SetMuted(int voice, bool muted) {
  if (int channel = ChannelOf(voice); channel >= 0)
    Mix_Volume(channel, muted ? 0 : MixVolume(channels_[channel].volume));
}

bool SdlAudio::IsPlaying(int voice) const {
  int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudio::SetListenerVolume(float volume) {
  // The master volume scales chunks only; music has its own.
  Mix_MasterVolume(MixVolume(volume));
  Mix_VolumeMusic(MixVolume(volume));
}
