/*
 * Runs the engine frame by frame for tests and keeps a record of what it asks of its services. The
 * doubles append calls to plain vectors, and the runtime owns them, so their records outlast any
 * one engine. MakeEngine hands pointers to them to a new Engine. Injected touches, mouse events
 * and the back key wait in pending members until Step passes them to the engine's input and runs
 * one frame, so nothing injected has an effect before the next Step.
 */
#include "tests/support/Headless.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "engine/SceneLoader.h"
#include "engine/SeededRandom.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;

// --- Doubles ----------------------------------------------------------------------------------

void RecordingLog::Write(LogLevel level, std::string_view line) {
  lines_.push_back({level, std::string(line)});
  if (echo) std::cerr << "[log] " << line << "\n";
}

std::vector<std::string> RecordingLog::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

bool RecordingLog::Contains(std::string_view text) const {
  for (auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

int RecordingLog::Count(std::string_view exactText) const {
  int n = 0;
  for (auto& l : lines_) n += l.text == exactText;
  return n;
}

// Keeps each subject's path instead of its pointer, so the record can still be read after the
// objects are gone. The subjects must not be null.
PhotoResult RecordingPhotoCamera::TakePhoto(const std::vector<const GameObject*>& subjects) {
  std::vector<std::string> paths;
  for (const GameObject* subject : subjects) paths.push_back(subject->Path());
  photos.push_back(std::move(paths));
  return answer;
}

// A queued value is returned as it is, without a check against the range, and leaves the generator
// untouched. With 9 queued, Range(1, 5) returns 9 and records "int 1..5 -> 9"; the next unqueued
// draw is the one the seed would have given anyway.
int ScriptedRandom::Range(int minInclusive, int maxInclusive) {
  int v;
  if (!ints_.empty()) {
    v = ints_.front();
    ints_.pop_front();
  } else {
    v = SeededRandom::Draw(rng_, minInclusive, maxInclusive);
  }
  draws_.push_back("int " + std::to_string(minInclusive) + ".." + std::to_string(maxInclusive) +
                   " -> " + std::to_string(v));
  return v;
}

float ScriptedRandom::Range(float minInclusive, float maxInclusive) {
  float v;
  if (!floats_.empty()) {
    v = floats_.front();
    floats_.pop_front();
  } else {
    v = SeededRandom::Draw(rng_, minInclusive, maxInclusive);
  }
  // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000"; tests that compare
  // draws depend on this form.
  std::ostringstream s;
  s << "float " << minInclusive << ".." << maxInclusive << " -> " << v;
  draws_.push_back(s.str());
  return v;
}

// The returned handle is the voice's index. Voices are never erased, so a handle stays valid and
// the vector doubles as the history behind PlayedClips and PlayCount, which therefore include
// stopped voices.
int RecordingAudio::Play(const std::string& clip, bool loop, float volume, bool muted) {
  voices_.push_back({clip, loop, volume, muted, true});
  return static_cast<int>(voices_.size()) - 1;
}

void RecordingAudio::Stop(int voice) {
  // An unknown handle, such as -1, is ignored.
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].playing = false;
}

void RecordingAudio::SetMuted(int voice, bool muted) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].muted = muted;
}

bool RecordingAudio::IsPlaying(int voice) const {
  return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[voice].playing;
}

std::vector<std::string> RecordingAudio::PlayedClips() const {
  std::vector<std::string> out;
  for (auto& v : voices_) out.push_back(v.clip);
  return out;
}

int RecordingAudio::PlayCount(const std::string& clip) const {
  int n = 0;
  for (auto& v : voices_) n += v.clip == clip;
  return n;
}

bool RecordingAudio::Audible(const std::string& clip) const {
  // Only the listener volume is weighed here; a voice's own volume has no part in the answer.
  if (listenerVolume <= 0) return false;
  for (auto& v : voices_)
    if (v.clip == clip && v.playing && !v.muted) return true;
  return false;
}

void RecordingAudio::Finish(int voice) {
  Stop(voice);
}

std::string MemoryConfig::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values.find(key);
  return it == values.end() ? fallback : it->second;
}

double MemoryConfig::GetNumber(const std::string& key, double fallback, NumberRange range) const {
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  const double v = std::strtod(it->second.c_str(), nullptr);
  // A number outside the range gives the fallback; it is not clamped to the nearest bound.
  return range.Holds(v) ? v : fallback;
}

bool MemoryConfig::GetBool(const std::string& key, bool fallback) const {
  auto it = values.find(key);
  // A key that is present but holds other text is false, not the fallback: "yes" reads as false
  // even when the fallback is true.
  return it == values.end() ? fallback : (it->second == "true" || it->second == "1");
}

// --- Runtime ----------------------------------------------------------------------------------

namespace {
std::string DefaultAssets() {
#ifdef GAME_SOURCE_DIR
  return std::string(GAME_SOURCE_DIR) + "/assets";
#else
  return "assets";
#endif
}

}  // namespace

bool FaultyFileSystem::WriteAtomically(const std::string& path, std::string_view bytes,
                                       std::string* error) {
  // Goes through this class's own override, which counts the write and applies the failure;
  // counting here too would make one write two.
  return WriteAtomicallyInPieces(
      path, [bytes](const PieceSink& sink) { sink(bytes); }, error);
}

bool FaultyFileSystem::WriteAtomicallyInPieces(const std::string& path,
                                               const std::function<void(const PieceSink&)>& produce,
                                               std::string* error) {
  // Counted before the failure check, so refused writes show in writes() as well. On a refusal
  // `produce` is never run and the disk is not touched.
  ++writes_;
  if (failure_.empty()) return DiskFileSystem::WriteAtomicallyInPieces(path, produce, error);
  if (error) *error = path + ": cannot write: " + failure_;
  return false;
}

bool FaultyFileSystem::WriteAtomicallySoon(const std::string& path, std::string_view bytes,
                                           std::string* error) {
  ++writes_;
  if (failure_.empty()) return DiskFileSystem::WriteAtomicallySoon(path, bytes, error);
  if (error) *error = path + ": cannot write: " + failure_;
  return false;
}

// random_ reads the seed from options_, not from the parameter, which has been moved from by then.
// This relies on options_ being declared before random_.
HeadlessRuntime::HeadlessRuntime(HeadlessOptions options)
    : options_(std::move(options)), random_(options_.seed) {
  // Must be settled first, because the path of build.json below is derived from it.
  if (options_.assetsRoot.empty()) options_.assetsRoot = DefaultAssets();
  if (options_.build.empty()) {
    std::string buildFile = options_.assetsRoot + "/build.json";
    if (fs::exists(buildFile))
      options_.build = scene_loader::ReadBuildList(ReadFile(buildFile), buildFile, log_);
  }
  dataDir_ = options_.dataDir;
  if (dataDir_.empty()) {
    std::string pattern = (fs::temp_directory_path() / "dressup-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a null character.
    buf.push_back('\0');
    if (char* made = ::mkdtemp(buf.data())) {
      dataDir_ = made;
      // Set only for a folder made here, so that the destructor leaves a folder named by the
      // caller alone.
      ownsDataDir_ = true;
    }
  }
  // Made once and before the engine, which takes a pointer to it. Restart keeps the same object,
  // so the write count and a failure set by FailWrites carry over.
  files_ = std::make_unique<FaultyFileSystem>(dataDir_);
  MakeEngine();
}

HeadlessRuntime::~HeadlessRuntime() {
  // The engine goes first, while the folder and the services it points to still exist.
  engine_.reset();
  if (ownsDataDir_) {
    std::error_code ec;
    // The error_code overload reports a failure without throwing, which a destructor must not do.
    fs::remove_all(dataDir_, ec);
  }
}

void HeadlessRuntime::MakeEngine() {
  // These are plain pointers to the runtime's members, so the engine must be destroyed before
  // them. Their order has to match the fields of EngineServices.
  EngineServices services{&settings_, files_.get(), &device_, &random_, &log_, &config_, &audio_};
  EngineOptions opts;
  opts.assetsRoot = options_.assetsRoot;
  opts.build = options_.build;
  opts.screen = options_.screen;
  opts.fitCamerasToScreen = options_.fitCamerasToScreen;
  opts.languages = options_.languages;
  opts.canQuit = options_.canQuit;
  opts.prepareArt = options_.prepareArt;
  opts.artReady = options_.artReady;
  opts.mostSecondsWaitedForArt = options_.mostSecondsWaitedForArt;
  opts.assetsArriving = options_.assetsArriving;
  opts.strict = true;
  engine_ = std::make_unique<Engine>(services, opts);
  // The camera is not among the EngineServices, so it has to be provided again to each new engine.
  engine_->ProvideService<IPhotoCamera>(&photos_);
}

bool HeadlessRuntime::LoadScene(const std::string& json, const std::string& name) {
  // Compares error counts, so older errors don't matter but a new one fails the load even if the
  // engine accepted the scene: 2 errors before and 3 after return false.
  size_t errors = log_.Texts(LogLevel::Error).size();
  bool ok = engine_->LoadSceneFromText(name, json);
  return ok && log_.Texts(LogLevel::Error).size() == errors;
}

bool HeadlessRuntime::LoadBuildScene(const std::string& name) {
  for (const BuildEntry& entry : options_.build)
    if (entry.name == name)
      return LoadScene(ReadFile(options_.assetsRoot + "/" + entry.file), name);
  // The miss is logged as an error, so it also turns up in later checks of the error log.
  log_.Error("No scene '" + name + "' in the build");
  return false;
}

void HeadlessRuntime::Step(float dt) {
  class Input& in = engine_->input();
  in.BeginFrame();
  if (pendingBack_) in.PressBackKey();
  pendingBack_ = false;
  if (!pendingTouches_.empty()) {
    // Merge this frame's touch events into the touches still down.
    std::vector<Touch> touches;
    for (int i = 0; i < in.touchCount(); ++i) touches.push_back(in.GetTouch(i));
    // Events are matched by finger. A touch at (10, 10) followed by a move to (14, 13) gets the
    // delta (4, 3). Several events for one finger in the same Step collapse into the last, so a
    // Began and an Ended queued together arrive as Ended only; give each phase its own Step.
    for (const Touch& t : pendingTouches_) {
      bool merged = false;
      for (Touch& existing : touches)
        if (existing.fingerId == t.fingerId) {
          Touch next = t;
          next.deltaPosition = t.position - existing.position;
          existing = next;
          merged = true;
        }
      if (!merged) touches.push_back(t);
    }
    in.SetTouches(touches);
    pendingTouches_.clear();
  }
  // Replayed in the order queued, each position before its button, so a press lands where it was
  // aimed. Unlike touches, these events are not merged.
  for (auto& m : pendingMouse_) {
    in.MouseMove(m.position);
    if (m.button >= 0) in.MouseButton(m.button == 1);
  }
  pendingMouse_.clear();
  engine_->Frame(dt);
}

void HeadlessRuntime::StepFor(float seconds, float dt) {
  // The slack stops rounding in the summed clock from adding a frame: if 60 frames add up to
  // 0.9999999 s, that is past 0.999999 and the loop for 1 s ends.
  double end = engine_->time() + seconds - 1e-6;
  while (engine_->time() < end) Step(dt);
}

bool HeadlessRuntime::StepUntil(const std::function<bool()>& done, float maxSeconds, float dt) {
  double end = engine_->time() + maxSeconds;
  // `done` is tested before the clock, so a condition that already holds costs no frame, and one
  // met by the last frame still counts.
  while (!done()) {
    if (engine_->time() >= end) return false;
    Step(dt);
  }
  return true;
}

void HeadlessRuntime::TouchBegin(Vector2 p, int finger) {
  // The delta is left empty here; Step works it out from the finger's previous position.
  pendingTouches_.push_back({finger, p, {}, TouchPhase::Began});
}
void HeadlessRuntime::TouchMove(Vector2 p, int finger) {
  pendingTouches_.push_back({finger, p, {}, TouchPhase::Moved});
}
void HeadlessRuntime::TouchEnd(Vector2 p, int finger) {
  pendingTouches_.push_back({finger, p, {}, TouchPhase::Ended});
}
void HeadlessRuntime::MouseDown(Vector2 p) {
  pendingMouse_.push_back({p, 1});
}
void HeadlessRuntime::MouseMove(Vector2 p) {
  pendingMouse_.push_back({p, -1});
}
void HeadlessRuntime::MouseUp(Vector2 p) {
  pendingMouse_.push_back({p, 0});
}

// Advances the game by two default frames, 2/60 s. Other input already pending goes in with the
// press.
void HeadlessRuntime::Tap(Vector2 p) {
  MouseDown(p);
  Step();
  MouseUp(p);
  Step();
}

Vector2 HeadlessRuntime::ScreenPointOf(const GameObject& object) {
  Vector3 w = object.position();
  if (Camera* cam = engine_->MainCamera()) {
    Vector3 s = cam->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  // With no main camera, world coordinates are taken as screen pixels.
  return {w.x, w.y};
}

void HeadlessRuntime::TapObject(const GameObject& object) {
  // The point is computed once, so the release lands there even if the object moves during the
  // press frame.
  Tap(ScreenPointOf(object));
}

void HeadlessRuntime::Restart() {
  engine_.reset();  // the game saves its settings when it quits
  // Save comes before Revert so that what the old engine wrote while closing is stored first. The
  // new engine has no scene loaded yet, references into the old one are dead, and the doubles keep
  // their earlier records.
  settings_.Save();
  settings_.Revert();
  MakeEngine();
}
