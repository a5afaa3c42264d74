// The settings screen's three switches and the music button's whole-sound switch.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Scripts/music/AudioManager.h"
#include "Scripts/music/Music.h"
#include "Scripts/music/SoundScript.h"
#include "platform/Graphics.h"
#include "shell_scenes.h"

namespace {

// The runtime is held by pointer so that Relaunch can swap in a whole new one. References taken
// from the old runtime, such as the result of object(), must not be used after that.
class SoundSwitches : public ::testing::Test {
 protected:
  std::unique_ptr<HeadlessRuntime> rt = std::make_unique<HeadlessRuntime>(ShellTestOptions());
  // A fresh game with empty stored settings.
  void Relaunch() { rt = std::make_unique<HeadlessRuntime>(ShellTestOptions()); }
  // Two separate sprites, so that comparing the button's sprite with them tells which state the
  // script chose.
  const Sprite onSprite{std::make_shared<SpriteData>(SpriteData{"art/ui/sound_on.svg", {1, 1}})};
  const Sprite offSprite{std::make_shared<SpriteData>(SpriteData{"art/ui/sound_off.svg", {1, 1}})};

  // Loads the scene and runs its first frame; `beforeStart` may change it before that frame.
  void Open(const std::function<void()>& beforeStart = {}) {
    ASSERT_TRUE(rt->LoadBuildScene("Sound"));
    // Assigned between the load and the first frame, because the script picks the button's image
    // when it starts and would otherwise not show these two.
    soundScript().musicOnSprite = onSprite;
    soundScript().musicOffSprite = offSprite;
    // An empty std::function tests false, so a plain Open() skips the hook.
    if (beforeStart) beforeStart();
    rt->Step();
  }
  GameObject& object(const std::string& path) { return *rt->engine().Find(path); }
  bool shown(const std::string& name) { return object("Canvas/" + name).activeSelf(); }
  SoundScript& soundScript() { return *object("SoundSwitch").GetComponent<SoundScript>(); }
  const Sprite& buttonSprite() {
    return object("Canvas/SoundButton").GetComponent<Image>()->sprite;
  }
  void Click(const std::string& button) {
    object("Canvas/" + button).GetComponent<Button>()->Click();
    // Runs a frame so that checks made after a click see the settled screen.
    rt->Step();
  }
};

TEST_F(SoundSwitches, FirstLaunchShowsEverythingOn) {
  Open();
  for (const char* on : {"MusicOn", "EffectsOn", "VibrationOn"}) EXPECT_TRUE(shown(on)) << on;
  for (const char* off : {"MusicOff", "EffectsOff", "VibrationOff"})
    EXPECT_FALSE(shown(off)) << off;
  EXPECT_EQ(buttonSprite(), onSprite);
  EXPECT_EQ(rt->engine().ListenerVolume(), 1.0f);
  EXPECT_TRUE(rt->settings().values.empty()) << "nothing is written until the player flips";
}

TEST_F(SoundSwitches, EachClickFlipsItsSwitchOnceAndSwapsItsImages) {
  struct Case {
    std::string button, key;
    // Off is stored as 1 under the two mute keys but as 0 under VibrationEnabled, so the first
    // click from the all-on state gives a different number per row.
    int storedAfterFirstClick;
    std::string onImage, offImage;
  };
  const Case cases[] = {
      {"EffectsToggle", "EffectsMuted", 1, "EffectsOn", "EffectsOff"},
      {"MusicToggle", "MusicMuted", 1, "MusicOn", "MusicOff"},
      {"VibrationToggle", "VibrationEnabled", 0, "VibrationOn", "VibrationOff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each row starts from empty settings, which is what makes the count of one stored key below
    // meaningful.
    Relaunch();
    Open();
    Click(c.button);
    EXPECT_EQ(rt->settings().GetInt(c.key, -1), c.storedAfterFirstClick);
    EXPECT_FALSE(shown(c.onImage));
    EXPECT_TRUE(shown(c.offImage));
    EXPECT_EQ(rt->settings().values.size(), 1u) << "the other switches are untouched";

    Click(c.button);
    // The second click must write the opposite value rather than erase the key: 1 becomes 0 for
    // the mutes, 0 becomes 1 for vibration.
    EXPECT_EQ(rt->settings().GetInt(c.key, -1), 1 - c.storedAfterFirstClick);
    EXPECT_TRUE(shown(c.onImage));
    EXPECT_FALSE(shown(c.offImage));
  }
}

// "Muted" counts as set for any value but 0, unlike the manager's keys, where only 1 counts. A
// flip normalizes it: 7 becomes 0, and the next flip writes 1, not 7.
TEST_F(SoundSwitches, StoredMutedOfAnyNonZeroValueStartsSilent) {
  rt->settings().SetInt("Muted", 7);
  Open();
  EXPECT_EQ(buttonSprite(), offSprite);
  EXPECT_EQ(rt->engine().ListenerVolume(), 0.0f);

  soundScript().PauseMusic();
  EXPECT_EQ(rt->settings().GetInt("Muted", -1), 0);
  EXPECT_EQ(buttonSprite(), onSprite);
  EXPECT_EQ(rt->engine().ListenerVolume(), 1.0f);

  soundScript().PauseMusic();
  EXPECT_EQ(rt->settings().GetInt("Muted", -1), 1);
  EXPECT_EQ(buttonSprite(), offSprite);
}

// The two layers are independent: the whole-sound switch sets the listener volume and so silences
// music and click alike, while the manager's music switch mutes just the music.
TEST_F(SoundSwitches, WholeSoundSwitchAndManagerSwitchesActTogether) {
  struct Case {
    std::string name;
    int muted;       // -1: absent
    int musicMuted;  // -1: absent
    bool musicHeard, clickHeard;
  };
  const Case cases[] = {
      {"all on", -1, -1, true, true},
      {"whole sound off, manager all on", 1, -1, false, false},
      {"whole sound on, music switch off", 0, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Relaunch();
    // A negative value leaves the key absent, so the row tests the default and not a stored -1.
    if (c.muted >= 0) rt->settings().SetInt("Muted", c.muted);
    if (c.musicMuted >= 0) rt->settings().SetInt("MusicMuted", c.musicMuted);
    Open();
    AudioManager::Instance->PlayClick();
    rt->Step();
    EXPECT_EQ(rt->audio().Audible("sounds/music.ogg"), c.musicHeard);
    EXPECT_EQ(rt->audio().Audible("sounds/click.wav"), c.clickHeard);
  }
}

TEST_F(SoundSwitches, StoredMutedSilencesTheRunFromItsFirstFrameBeforeAnyMusicButtonStarts) {
  for (int muted : {1, 7, 0}) {
    SCOPED_TRACE(muted);
    Relaunch();
    rt->settings().SetInt("Muted", muted);
    // With its object inactive before the first frame, SoundScript never starts, so the stored
    // value has to be applied to the listener by something other than the button. The button's
    // sprite is not checked for the same reason.
    Open([this] { object("SoundSwitch").SetActive(false); });
    EXPECT_EQ(rt->engine().ListenerVolume(), muted ? 0.0f : 1.0f);
    EXPECT_EQ(rt->audio().Audible("sounds/music.ogg"), muted == 0);
  }
}

// With the holder inactive, PauseMusic must be a complete no-op: no key written, the volume still
// 1 and the image still the "on" one.
TEST_F(SoundSwitches, MusicButtonWithoutAHolderChangesNothing) {
  Open([this] { object("MusicHolder").SetActive(false); });
  soundScript().PauseMusic();
  EXPECT_FALSE(rt->settings().HasKey("Muted"));
  EXPECT_EQ(rt->engine().ListenerVolume(), 1.0f);
  EXPECT_EQ(buttonSprite(), onSprite);
}

TEST_F(SoundSwitches, MusicHolderBroughtByALaterSceneRemovesItself) {
  Open();
  // The raw pointer stays usable across the scene change because the holder is persistent, which
  // is checked below.
  Music* first = Music::instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->gameObject().persistent());
  rt->engine().LoadScene("Sound");
  // Long enough for the requested scene switch and the new scene's first frames, in which the
  // second holder removes itself.
  rt->StepFor(0.1f);
  EXPECT_EQ(Music::instance.get(), first);
  EXPECT_EQ(rt->engine().FindComponents<Music>().size(), 1u);
}

}  // namespace
