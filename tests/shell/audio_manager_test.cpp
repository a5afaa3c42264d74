// The audio manager: its three stored switches, the effect sources and vibration.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Scripts/music/AudioManager.h"
#include "services/haptics/RecordingHaptics.h"
#include "tests/support/Headless.h"
#include "tests/support/Files.h"

namespace {

// GAME_SOURCE_DIR has to expand to a string literal, because the path is formed by joining
// adjacent literals.
HeadlessOptions FixtureOptions() {
  HeadlessOptions options;
  options.assetsRoot = GAME_SOURCE_DIR "/tests/shell/fixtures";
  return options;
}

// Every test gets its own runtime and haptics recorder. The recorder lives outside the runtime, so
// its pulse list carries on across a Relaunch until a test clears it.
class Audio : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  // Loads tests/shell/fixtures/<file> as the scene `name` and runs its first frame.
  void Load(const std::string& file, const std::string& name = "Test") {
    file_ = file;
    name_ = name;
    // Provided before the scene is built and again on each load, so a manager made after a restart
    // reports to the same recorder.
    rt.engine().ProvideService<IHaptics>(&haptics);
    // A failed ASSERT here leaves only Load. The calling test carries on with its next line.
    ASSERT_TRUE(rt.LoadScene(ReadFile(GAME_SOURCE_DIR "/tests/shell/fixtures/" + file), name))
        << file;
    rt.Step(kFrame);
    EXPECT_EQ(rt.log().Texts(LogLevel::Error), std::vector<std::string>{}) << file;
  }
  // Relaunches the game and loads the same fixture again.
  void Relaunch() {
    // Settings survive the restart while the scene does not, so the reload shows what a new
    // manager makes of the stored values alone.
    rt.Restart();
    Load(file_, name_);
  }
  GameObject& Object(std::string_view path) {
    GameObject* object = rt.engine().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  int Pulses() const { return static_cast<int>(haptics.impacts().size()); }

  AudioManager& manager() { return *AudioManager::Instance; }
  AudioSource& Source(const char* name) {
    return *Object(std::string("Audio/") + name).GetComponent<AudioSource>();
  }
  // Names of the children of "Audio" that the effects switch mutes as a group. Music is left out
  // because it has its own switch.
  static constexpr const char* kEffects[] = {"Click", "Battle", "Win", "Fail", "Shutter"};

  HeadlessRuntime rt{FixtureOptions()};
  RecordingHaptics haptics;

 private:
  std::string file_;
  std::string name_;
};

TEST_F(Audio, FirstLaunchHasEverythingOnAndStoresNothing) {
  Load("audio.json");
  EXPECT_FALSE(manager().IsMusicMuted());
  EXPECT_FALSE(manager().AreEffectsMuted());
  EXPECT_TRUE(manager().IsVibrationEnabled());
  EXPECT_TRUE(rt.audio().Audible("sounds/music.wav"));
  // Reading the switches must not write their defaults, so the keys are still absent after the
  // first frame.
  for (const char* key : {"MusicMuted", "EffectsMuted", "VibrationEnabled"})
    EXPECT_FALSE(rt.settings().HasKey(key)) << key;
}

// A stored value is compared with exactly 1 for all three keys, so one odd value pulls the
// switches different ways: 2 leaves music and effects audible but turns vibration off.
TEST_F(Audio, StoredSwitchesCountOnlyAnExactOne) {
  struct Case {
    int stored;
    bool muted;  // both mute switches
    bool vibrationEnabled;
  };
  for (const Case& test : std::vector<Case>{
           {1, true, true}, {0, false, false}, {2, false, false}, {-1, false, false}}) {
    SCOPED_TRACE("stored " + std::to_string(test.stored));
    rt.settings().values.clear();
    for (const char* key : {"MusicMuted", "EffectsMuted", "VibrationEnabled"})
      rt.settings().SetInt(key, test.stored);
    // The restart follows the writes so that the manager loaded next starts from them rather than
    // from the state of the previous row.
    rt.Restart();
    Load("audio.json");
    EXPECT_EQ(manager().IsMusicMuted(), test.muted);
    EXPECT_EQ(manager().AreEffectsMuted(), test.muted);
    EXPECT_EQ(manager().IsVibrationEnabled(), test.vibrationEnabled);
    EXPECT_EQ(Source("Music").mute, test.muted);
    for (const char* effect : kEffects) EXPECT_EQ(Source(effect).mute, test.muted) << effect;
  }
}

TEST_F(Audio, TogglesFlipMuteFlagsAndStoreTheirSwitch) {
  Load("audio.json");
  // Baseline for the check that toggling only mutes the source: a stop and replay would raise this
  // count.
  const int musicPlays = Source("Music").playCount();
  // Two rounds from the first-launch state: the mute keys go to 1 and back to 0, while
  // VibrationEnabled, which starts on, goes to 0 and back to 1, hence 1 - expected.
  for (int expected : {1, 0}) {
    manager().ToggleMusic();
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(rt.settings().GetInt("MusicMuted", -1), expected);
    EXPECT_EQ(Source("Music").mute, expected == 1);
    EXPECT_EQ(rt.audio().Audible("sounds/music.wav"), expected == 0);

    manager().ToggleEffects();
    EXPECT_EQ(rt.settings().GetInt("EffectsMuted", -1), expected);
    for (const char* effect : kEffects) EXPECT_EQ(Source(effect).mute, expected == 1) << effect;

    manager().ToggleVibration();
    EXPECT_EQ(rt.settings().GetInt("VibrationEnabled", -1), 1 - expected);
  }
  EXPECT_EQ(Source("Music").playCount(), musicPlays) << "the music is never restarted";
  EXPECT_TRUE(Source("Music").isPlaying());
  EXPECT_EQ(rt.settings().saveCount, 0) << "the engine saves in its own time";
}

TEST_F(Audio, EffectsPlayOnlyWhileOnAndASkippedOneIsNotPlayedLater) {
  Load("audio.json");
  struct Case {
    // A pointer to member, so that one loop can drive all five play methods through the same
    // checks.
    void (AudioManager::*play)();
    const char* clip;
  };
  const std::vector<Case> cases = {{&AudioManager::PlayClick, "sounds/click.wav"},
                                   {&AudioManager::PlayBattle, "sounds/battle.wav"},
                                   {&AudioManager::PlayWin, "sounds/win.wav"},
                                   {&AudioManager::PlayFail, "sounds/fail.wav"},
                                   {&AudioManager::PlayShutter, "sounds/shutter.wav"}};
  // The effects are off while all five are requested and on again before time runs, so a request
  // that was merely held back would surface in the next half second.
  manager().ToggleEffects();
  for (const Case& test : cases) (manager().*test.play)();
  manager().ToggleEffects();
  rt.StepFor(0.5f);
  for (const Case& test : cases) EXPECT_EQ(rt.audio().PlayCount(test.clip), 0) << test.clip;
  for (const Case& test : cases) {
    (manager().*test.play)();
    // Exactly 1, not 2: the earlier muted request must leave no trace in the count.
    EXPECT_EQ(rt.audio().PlayCount(test.clip), 1) << test.clip;
  }
}

// The switch mutes the battle source without stopping it, which is why the sound is heard again
// after the second toggle with no new PlayBattle.
TEST_F(Audio, BattleSoundFollowsTheEffectsSwitchAndStopsEvenWhenMuted) {
  Load("audio.json");
  manager().PlayBattle();
  EXPECT_TRUE(rt.audio().Audible("sounds/battle.wav"));
  manager().ToggleEffects();
  EXPECT_FALSE(rt.audio().Audible("sounds/battle.wav"));
  manager().ToggleEffects();
  EXPECT_TRUE(rt.audio().Audible("sounds/battle.wav"));
  manager().ToggleEffects();
  manager().StopBattle();
  // Checks isPlaying rather than Audible, since a muted source is inaudible whether or not
  // StopBattle worked.
  EXPECT_FALSE(Source("Battle").isPlaying());
}

TEST_F(Audio, VibrationPulsesHeavyOnAndroidMediumOnIPhoneAndNothingElsewhere) {
  struct Case {
    PlatformKind platform;
    bool enabled;
    std::vector<HapticImpact> pulses;
  };
  const std::vector<Case> cases = {
      {PlatformKind::Android, true, {HapticImpact::Heavy}},
      {PlatformKind::IPhone, true, {HapticImpact::Medium}},
      {PlatformKind::Desktop, true, {}},
      {PlatformKind::Android, false, {}},
      {PlatformKind::IPhone, false, {}},
  };
  // Loaded once for all rows: the platform is changed afterwards, so the manager must not settle
  // on a pulse strength at load.
  Load("audio.json");
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.platform));
    // Without this, each row would also compare the pulses of the rows before it.
    haptics.Clear();
    rt.device().platform = test.platform;
    test.enabled ? manager().EnableVibration() : manager().DisableVibration();
    manager().TriggerVibration();
    EXPECT_EQ(haptics.impacts(), test.pulses);
  }
  rt.engine().ProvideService<IHaptics>(nullptr);
  manager().EnableVibration();
  manager().TriggerVibration();  // a device without haptics: no pulse, no failure
}

// ToggleVibration stores its result but DisableVibration changes only the running manager. The
// relaunch therefore goes back to the stored 1, and the pulse total rises from 1 to 2.
TEST_F(Audio, StoredVibrationSwitchWinsOverUnstoredChangesAfterARelaunch) {
  rt.settings().SetInt("VibrationEnabled", 0);
  Load("audio.json");
  manager().TriggerVibration();
  EXPECT_EQ(Pulses(), 0);
  manager().ToggleVibration();
  EXPECT_EQ(rt.settings().GetInt("VibrationEnabled", -1), 1);
  manager().TriggerVibration();
  EXPECT_EQ(Pulses(), 1);

  manager().DisableVibration();
  Relaunch();
  EXPECT_TRUE(manager().IsVibrationEnabled());
  manager().TriggerVibration();
  EXPECT_EQ(Pulses(), 2);
}

TEST_F(Audio, ALaterManagerRemovesItselfAndTheFirstKeepsWorking) {
  Load("audio.json", "First");
  // Kept to compare identity later: the instance must still be this very object, not an equal
  // replacement.
  AudioManager* first = &manager();
  manager().DisableVibration();  // not stored: only the first manager knows it
  Load("audio.json", "Second");
  // An extra frame so that the second manager's removal is over before the components are counted.
  rt.Step(kFrame);
  EXPECT_EQ(AudioManager::Instance.get(), first);
  EXPECT_EQ(rt.engine().FindComponents<AudioManager>().size(), 1u);
  // A manager started afresh would have vibration on, as no key was stored, so false shows that
  // the first one's state lived on.
  EXPECT_FALSE(manager().IsVibrationEnabled());
  manager().PlayWin();
  EXPECT_EQ(rt.audio().PlayCount("sounds/win.wav"), 1);
}

}  // namespace
