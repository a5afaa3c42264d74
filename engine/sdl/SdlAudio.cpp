#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <utility>

#include "engine/RegularFile.h"

#include "engine/sdl/NullAudio.h"

namespace {
constexpr int kChannels = 32;
constexpr int kPlaysPerChannel = 1 << 20;
// The rate every clip of the game is made at (tools/soundgen): mixing at it makes decoding a
// clip a copy, where resampling the music to 44.1 kHz took 40-50 ms. The system's audio layer
// converts the mixed stream to the device's own rate as it plays.
constexpr int kMixFrequency = 22050;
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
  if (Mix_OpenAudio(kMixFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log.Warning(std::string("Audio device unavailable, running silently: ") + Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<NullAudio>();
  }
  Mix_AllocateChannels(kChannels);
  // SDL picks its sample converters, without a lock, the first time a conversion is set up. Set
  // up first on the decoding thread while another thread did the same, they were found missing
  // ("No conversion from source format to float available") and the clips stayed silent. One
  // set up here, before any thread of ours starts, picks them for good.
  SDL_AudioCVT warmUp;
  SDL_BuildAudioCVT(&warmUp, AUDIO_S16SYS, 1, kMixFrequency, AUDIO_F32SYS, 2, kMixFrequency);
  return std::unique_ptr<IAudioBackend>(new SdlAudio(assetsRoot, log));
}

SdlAudio::SdlAudio(std::string assetsRoot, ILog& log)
    : assetsRoot_(std::move(assetsRoot)), log_(log), channels_(kChannels) {}

SdlAudio::~SdlAudio() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    toDecode_.clear();
  }
  decodedOne_.notify_all();
  if (decoder_.joinable()) decoder_.join();
  Mix_HaltChannel(-1);
  if (silence_) Mix_FreeChunk(silence_);
  for (auto& [clip, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  for (auto& [clip, decoded] : decoded_)
    if (decoded.chunk) Mix_FreeChunk(decoded.chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudio::Decoded SdlAudio::Decode(const std::string& path) {
  Decoded decoded;
  decoded.chunk = Mix_LoadWAV(path.c_str());
  if (!decoded.chunk) decoded.error = Mix_GetError();  // the error is the calling thread's
  return decoded;
}

void SdlAudio::Prepare(const std::vector<std::string>& clips) {
#ifndef __EMSCRIPTEN__  // no threads there: clips are decoded when first played
  {
    std::lock_guard lock(mutex_);
    for (const std::string& clip : clips)
      if (!chunks_.count(clip) && !decoded_.count(clip) && decoding_ != clip &&
          std::find(toDecode_.begin(), toDecode_.end(), clip) == toDecode_.end())
        toDecode_.push_back(clip);
    if (toDecode_.empty()) return;
    if (!decoder_.joinable())
      decoder_ = std::thread([this] {
        DecodeAhead();
        SDL_TLSCleanup();  // not SDL's thread: its error texts would outlive it
      });
  }
  decodedOne_.notify_all();
#else
  (void)clips;
#endif
}

void SdlAudio::DecodeAhead() {
  std::unique_lock lock(mutex_);
  for (;;) {
    decodedOne_.wait(lock, [&] { return stopping_ || !toDecode_.empty(); });
    if (stopping_) return;
    decoding_ = toDecode_.front();
    toDecode_.pop_front();
    lock.unlock();
    Decoded decoded = Decode(assetsRoot_ + "/" + decoding_);
    lock.lock();
    decoded_[decoding_] = std::move(decoded);
    decoding_.clear();
    decodedOne_.notify_all();
  }
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  Decoded decoded;
  {
    std::unique_lock lock(mutex_);
    // Asked for ahead: its decoding is waited for rather than done twice.
    if (auto queued = std::find(toDecode_.begin(), toDecode_.end(), clip);
        queued != toDecode_.end())
      toDecode_.erase(queued);
    decodedOne_.wait(lock, [&] { return decoding_ != clip; });
    if (auto done = decoded_.find(clip); done != decoded_.end()) {
      decoded = std::move(done->second);
      decoded_.erase(done);
    } else {
      lock.unlock();
      decoded = Decode(assetsRoot_ + "/" + clip);
    }
  }
  if (!decoded.chunk)
    log_.Warning("Audio clip could not be loaded: " + clip + " (" + decoded.error + ")");
  chunks_.emplace(clip, decoded.chunk);
  return decoded.chunk;
}

int SdlAudio::Play(const std::string& clip, bool loop, float volume, bool muted) {
  if (arriving_ && !chunks_.count(clip) && !IsRegularFile(assetsRoot_ + "/" + clip, nullptr)) {
    // Not there yet: music waits for it; an effect heard late would be out of place.
    if (!loop) return -1;
    static Uint8 zeros[4096];
    if (!silence_) silence_ = Mix_QuickLoad_RAW(zeros, sizeof zeros);
    const int voice = Start(silence_, true, volume, muted);
    if (voice >= 0) waiting_.push_back({voice, clip});
    return voice;
  }
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return -1;
  return Start(chunk, loop, volume, muted);
}

void SdlAudio::SetClipsArriving(bool arriving) {
  arriving_ = arriving;
  if (arriving) return;
  for (const Waiting& waiting : std::exchange(waiting_, {})) {
    const int channel = ChannelOf(waiting.voice);
    if (channel < 0 || !Mix_Playing(channel)) continue;  // stopped meanwhile
    // On the same channel: the voice id the caller holds goes on naming it.
    if (Mix_Chunk* chunk = Chunk(waiting.clip))
      Mix_PlayChannel(channel, chunk, -1);
    else
      Mix_HaltChannel(channel);
  }
}

int SdlAudio::Start(Mix_Chunk* chunk, bool loop, float volume, bool muted) {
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
