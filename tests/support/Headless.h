#pragma once
// The headless runtime: the engine with a virtual clock and recording doubles for every
// service, so a test builds a scene, steps frames, injects pointers and reads back everything a
// player would see or hear.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/DiskFileSystem.h"
#include "engine/MemorySettings.h"
#include "platform/Engine.h"
#include "platform/Photo.h"

class RecordingLog : public ILog {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  void Write(LogLevel level, std::string_view line) override;
  const std::vector<Line>& lines() const { return lines_; }
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(std::string_view text) const;  // a line containing `text`
  int Count(std::string_view exactText) const;
  void Clear() { lines_.clear(); }
  bool echo = false;  // also print to stderr

 private:
  std::vector<Line> lines_;
};

class FakeDevice : public IDevice {
 public:
  std::string language = "English";
  PlatformKind platform = PlatformKind::Android;
  std::string applicationId = "com.example.dressup";
  NetworkReachability reachability = NetworkReachability::ViaLocalArea;
  std::vector<std::string> openedUrls;

  std::string SystemLanguage() const override { return language; }
  PlatformKind Platform() const override { return platform; }
  std::string ApplicationId() const override { return applicationId; }
  NetworkReachability Reachability() const override { return reachability; }
  void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
};

// Seeded uniform numbers; values queued by a test come out first.
class ScriptedRandom : public IRandom {
 public:
  explicit ScriptedRandom(uint32_t seed = 1) : rng_(seed) {}
  int Range(int minInclusive, int maxInclusive) override;
  float Range(float minInclusive, float maxInclusive) override;
  void QueueInt(int v) { ints_.push_back(v); }
  void QueueFloat(float v) { floats_.push_back(v); }
  // Every draw so far, in order: ("int", lo, hi, result) as text like "int 1..5 -> 3".
  const std::vector<std::string>& draws() const { return draws_; }
  void Reseed(uint32_t seed) { rng_.seed(seed); }

 private:
  std::mt19937 rng_;
  std::deque<int> ints_;
  std::deque<float> floats_;
  std::vector<std::string> draws_;
};

class RecordingAudio : public IAudioBackend {
 public:
  struct Voice {
    std::string clip;
    bool loop = false;
    float volume = 1;
    bool muted = false;
    bool playing = true;
  };
  int Play(const std::string& clip, bool loop, float volume, bool muted) override;
  void Stop(int voice) override;
  void SetMuted(int voice, bool muted) override;
  bool IsPlaying(int voice) const override;
  void SetListenerVolume(float volume) override { listenerVolume = volume; }
  void Prepare(const std::vector<std::string>& clips) override {
    prepared.insert(prepared.end(), clips.begin(), clips.end());
  }
  std::vector<std::string> prepared;  // clips announced ahead, in order

  const std::vector<Voice>& voices() const { return voices_; }
  // Clips started so far, in order.
  std::vector<std::string> PlayedClips() const;
  int PlayCount(const std::string& clip) const;
  // A voice of this clip that plays unmuted while the listener volume is above 0.
  bool Audible(const std::string& clip) const;
  // Ends a voice as if its clip had finished.
  void Finish(int voice);
  float listenerVolume = 1;

 private:
  std::vector<Voice> voices_;
};

// Photos asked for, each as the paths of its subjects; every one is answered with `answer`.
class RecordingPhotoCamera : public IPhotoCamera {
 public:
  PhotoResult answer{.saved = true,
                     .place = "~/Pictures",
                     .file = "/home/player/Pictures/look-2026-05-01-101500.png",
                     .error = ""};
  std::vector<std::vector<std::string>> photos;
  PhotoResult TakePhoto(const std::vector<const GameObject*>& subjects) override;
};

class MemoryConfig : public IConfig {
 public:
  std::map<std::string, std::string> values;
  std::string GetString(const std::string& key, const std::string& fallback) const override;
  double GetNumber(const std::string& key, double fallback, NumberRange range = {}) const override;
  bool GetBool(const std::string& key, bool fallback) const override;
};

// The data folder on disk, whose writes fail on demand as they would on a full disk (the file
// and the folder are left as they were). Counts the writes asked of it.
class FaultyFileSystem : public DiskFileSystem {
 public:
  using DiskFileSystem::DiskFileSystem;
  bool WriteAtomically(const std::string& path, std::string_view bytes,
                       std::string* error) override;
  bool WriteAtomicallyInPieces(const std::string& path,
                               const std::function<void(const PieceSink&)>& produce,
                               std::string* error) override;
  bool WriteAtomicallySoon(const std::string& path, std::string_view bytes,
                           std::string* error) override;
  // Every write from now on fails with `reason` in its error; an empty reason ends that.
  void FailWrites(std::string reason = "No space left on device") { failure_ = std::move(reason); }
  int writes() const { return writes_; }

 private:
  std::string failure_;
  int writes_ = 0;
};

struct HeadlessOptions {
  std::string assetsRoot;         // default: the repository's assets folder
  std::vector<BuildEntry> build;  // default: assets/build.json when present
  uint32_t seed = 1;
  std::string dataDir;  // default: a fresh temporary folder
  ScreenInfo screen;
  bool fitCamerasToScreen = true;      // see EngineOptions
  std::vector<std::string> languages;  // the texts' languages (see EngineOptions)
  bool canQuit = true;                 // see EngineOptions
  std::function<void(const std::string& scene, const SceneArt& art)> prepareArt;
  std::function<bool(const std::string& scene)> artReady;  // see EngineOptions
  double mostSecondsWaitedForArt = 3;
  bool assetsArriving = false;  // see EngineOptions
};

class HeadlessRuntime {
 public:
  explicit HeadlessRuntime(HeadlessOptions options = {});
  ~HeadlessRuntime();

  Engine& engine() { return *engine_; }
  MemorySettings& settings() { return settings_; }
  RecordingLog& log() { return log_; }
  FakeDevice& device() { return device_; }
  ScriptedRandom& random() { return random_; }
  RecordingAudio& audio() { return audio_; }
  MemoryConfig& config() { return config_; }
  RecordingPhotoCamera& photos() { return photos_; }
  FaultyFileSystem& files() { return *files_; }
  const std::string& dataDir() const { return dataDir_; }

  // Builds a scene from JSON text (see engine/SceneLoader.h for the format) and makes it the
  // current scene. False (with log errors) when the text is malformed.
  bool LoadScene(const std::string& json, const std::string& name = "Test");
  // Makes the build's scene `name` current at once, outside a frame, so a test can change its
  // components before they start in the next Step (a switch within a frame starts them at once).
  bool LoadBuildScene(const std::string& name);
  void Step(float dt = 1.0f / 60);
  void StepFor(float seconds, float dt = 1.0f / 60);
  // Steps until `done` holds or `maxSeconds` pass; returns whether it held.
  bool StepUntil(const std::function<bool()>& done, float maxSeconds, float dt = 1.0f / 60);

  // Pointer input for the next frame. Positions are screen pixels (lower-left origin).
  void TouchBegin(Vector2 p, int finger = 0);
  void TouchMove(Vector2 p, int finger = 0);
  void TouchEnd(Vector2 p, int finger = 0);
  void MouseDown(Vector2 p);
  void MouseMove(Vector2 p);
  void MouseUp(Vector2 p);
  // A full tap (press frame, release frame) at a screen point or on an object's rectangle.
  void Tap(Vector2 p);
  void TapObject(const GameObject& object);
  Vector2 ScreenPointOf(const GameObject& object);
  // The back key for the next frame.
  void PressBackKey() { pendingBack_ = true; }

  // Ends this engine (saving settings as the game does on quit) and starts a new one with the
  // same settings store, data folder and device, as a relaunch of the game.
  void Restart();

 private:
  void MakeEngine();
  HeadlessOptions options_;
  std::string dataDir_;
  bool ownsDataDir_ = false;
  MemorySettings settings_;
  RecordingLog log_;
  FakeDevice device_;
  ScriptedRandom random_;
  RecordingAudio audio_;
  MemoryConfig config_;
  RecordingPhotoCamera photos_;
  std::unique_ptr<FaultyFileSystem> files_;
  std::unique_ptr<Engine> engine_;
  std::vector<Touch> pendingTouches_;
  struct MouseEvent {
    Vector2 position;
    int button;  // -1 move, 1 down, 0 up
  };
  std::vector<MouseEvent> pendingMouse_;
  bool pendingBack_ = false;
};
