// The wardrobe's camera and its "?" in the real dress-up scenes on the headless runtime: what a
// photo shows, what the player sees and hears around it, and the explanation on request.

#include <gtest/gtest.h>

#include "GameRuntime.h"
#include "Scripts/music/AudioManager.h"

namespace {

constexpr const char* kScenes[] = {"Liora", "Couple", "Prom"};
constexpr const char* kPhotoSound = "sounds/photo.wav";

GameObject* Find(GameRuntime& game, const std::string& path) {
  GameObject* o = game.rt.engine().Find(path);
  EXPECT_NE(o, nullptr) << path;
  return o;
}

bool Shown(GameRuntime& game, const std::string& path) {
  GameObject* o = game.rt.engine().Find(path);
  return o && o->activeInHierarchy();
}

std::string NoteText(GameRuntime& game, const std::string& note) {
  return Find(game, "Canvas/Photo/" + note + "/Text")->GetComponent<Text>()->text;
}

// A scene opened after the first visit: its one-time explanation has been seen.
void Open(GameRuntime& game, const std::string& scene) {
  game.rt.settings().SetInt("ads", 1);
  game.rt.settings().SetInt("ExplainPopUp", 0);
  game.rt.engine().LoadScene(scene);
  game.rt.StepFor(1.0f);
}

void TapCamera(GameRuntime& game) {
  game.rt.TapObject(*Find(game, "Canvas/TopBar/Camera"));
}

TEST(LookPhoto, ThePhotoShowsTheDollsAndTheBackgroundWithAFlashASoundAndWhereItWent) {
  for (const char* scene : kScenes) {
    SCOPED_TRACE(scene);
    GameRuntime game;
    Open(game, scene);
    TapCamera(game);
    ASSERT_EQ(game.rt.photos().photos.size(), 1u);
    EXPECT_EQ(game.rt.photos().photos[0],
              (std::vector<std::string>{"Canvas/Background", "Canvas/Stage"}));
    EXPECT_EQ(game.rt.audio().PlayCount(kPhotoSound), 1);
    EXPECT_TRUE(game.rt.audio().Audible(kPhotoSound));
    EXPECT_TRUE(Shown(game, "Canvas/Photo/Flash"));
    EXPECT_TRUE(Shown(game, "Canvas/Photo/SavedNote"));
    EXPECT_FALSE(Shown(game, "Canvas/Photo/FailedNote"));
    EXPECT_EQ(NoteText(game, "SavedNote"), "Photo saved in Pictures");
    EXPECT_TRUE(game.rt.log().Contains("Photo saved: " + game.rt.photos().answer.file));
    game.rt.StepFor(0.5f);
    EXPECT_FALSE(Shown(game, "Canvas/Photo/Flash"));
    EXPECT_TRUE(Shown(game, "Canvas/Photo/SavedNote"));
    game.rt.StepFor(2.6f);
    EXPECT_FALSE(Shown(game, "Canvas/Photo/SavedNote"));
  }
}

TEST(LookPhoto, APhotoThatCannotBeKeptSaysSoOnScreenAndInTheLogWithoutFlashOrSound) {
  for (const char* scene : kScenes) {
    SCOPED_TRACE(scene);
    GameRuntime game;
    Open(game, scene);
    game.rt.photos().answer = {.saved = false,
                               .place = "/media/card/DCIM",
                               .file = "",
                               .error = "cannot write /media/card/DCIM/look.png: Read-only"};
    TapCamera(game);
    EXPECT_EQ(game.rt.photos().photos.size(), 1u);
    EXPECT_TRUE(Shown(game, "Canvas/Photo/FailedNote"));
    EXPECT_FALSE(Shown(game, "Canvas/Photo/SavedNote"));
    EXPECT_FALSE(Shown(game, "Canvas/Photo/Flash"));
    EXPECT_EQ(NoteText(game, "FailedNote"), "Could not save the photo\nin DCIM");
    EXPECT_EQ(game.rt.audio().PlayCount(kPhotoSound), 0);
    EXPECT_TRUE(game.rt.log().Contains(
        "Photo not saved: cannot write /media/card/DCIM/look.png: Read-only"));
    // The next photo works again and its note replaces the failure's at once.
    game.rt.photos().answer =
        PhotoResult{.saved = true, .place = "~/Pictures", .file = "/p/x.png", .error = ""};
    game.rt.StepFor(1.0f);
    TapCamera(game);
    EXPECT_FALSE(Shown(game, "Canvas/Photo/FailedNote"));
    EXPECT_EQ(NoteText(game, "SavedNote"), "Photo saved in Pictures");
  }
}

// The note names the folder as a file browser shows it, not a path cut to fit.
TEST(LookPhoto, TheNoteNamesTheFolderByItsOwnShortName) {
  GameRuntime game;
  Open(game, "Liora");
  game.rt.photos().answer = {.saved = false,
                             .place = "/media/an-sd-card-with-a-long-name/DCIM/Pictures/",
                             .file = "",
                             .error = "no room"};
  TapCamera(game);
  EXPECT_EQ(NoteText(game, "FailedNote"), "Could not save the photo\nin Pictures");
  game.rt.StepFor(1.0f);
  game.rt.photos().answer = {.saved = true,
                             .place = "/home/a/Pictures/" + std::string(40, 'x'),
                             .file = "/p.png",
                             .error = ""};
  TapCamera(game);
  EXPECT_EQ(NoteText(game, "SavedNote"), "Photo saved in " + std::string(23, 'x') + "\u2026");
  // Without any folder (no HOME) the note leaves out the line that would name it.
  game.rt.StepFor(1.0f);
  game.rt.photos().answer = {.saved = false, .place = "", .file = "", .error = "no folder"};
  TapCamera(game);
  EXPECT_EQ(NoteText(game, "FailedNote"), "Could not save the photo");
}

TEST(LookPhoto, EachTapIsOnePhotoButTheShutterTakesNoneWhileItsFlashStillShows) {
  GameRuntime game;
  Open(game, "Liora");
  TapCamera(game);
  TapCamera(game);  // two frames later: the flash still shows
  EXPECT_EQ(game.rt.photos().photos.size(), 1u);
  game.rt.StepFor(0.5f);
  TapCamera(game);
  EXPECT_EQ(game.rt.photos().photos.size(), 2u);
  // A note shown again keeps its full time, whatever the first one scheduled.
  game.rt.StepFor(2.7f);
  EXPECT_TRUE(Shown(game, "Canvas/Photo/SavedNote"));
}

TEST(LookPhoto, MutedEffectsTakeThePhotoSilently) {
  GameRuntime game;
  Open(game, "Prom");
  AudioManager::Instance->ToggleEffects();
  TapCamera(game);
  EXPECT_EQ(game.rt.photos().photos.size(), 1u);
  EXPECT_FALSE(game.rt.audio().Audible(kPhotoSound));
  EXPECT_TRUE(Shown(game, "Canvas/Photo/Flash"));
}

TEST(ExplainButton, TheQuestionMarkShowsTheExplanationAgainAndASecondTapHidesIt) {
  for (const char* scene : {"Liora", "Prom"}) {
    SCOPED_TRACE(scene);
    GameRuntime game;
    Open(game, scene);
    ASSERT_FALSE(Shown(game, "Canvas/ExplainPopUp"));  // seen on an earlier visit
    for (int time = 0; time < 2; ++time) {
      game.rt.TapObject(*Find(game, "Canvas/Help"));
      EXPECT_TRUE(Shown(game, "Canvas/ExplainPopUp"));
      game.rt.StepFor(3.0f);
      EXPECT_TRUE(Shown(game, "Canvas/ExplainPopUp"));
      game.rt.StepFor(0.3f);
      EXPECT_FALSE(Shown(game, "Canvas/ExplainPopUp"));
    }
    game.rt.TapObject(*Find(game, "Canvas/Help"));
    game.rt.StepFor(1.0f);
    game.rt.TapObject(*Find(game, "Canvas/Help"));
    EXPECT_FALSE(Shown(game, "Canvas/ExplainPopUp"));
  }
}

TEST(ExplainButton, AShowingAskedForDuringTheFirstOneIsNotCutShortByIt) {
  GameRuntime game;
  game.rt.settings().SetInt("ads", 1);
  game.rt.engine().LoadScene("Liora");
  game.rt.StepFor(1.0f);
  ASSERT_TRUE(Shown(game, "Canvas/ExplainPopUp"));  // the first visit's, until about 3.6 s
  game.rt.TapObject(*Find(game, "Canvas/Help"));    // hides it
  EXPECT_FALSE(Shown(game, "Canvas/ExplainPopUp"));
  game.rt.StepFor(1.0f);
  game.rt.TapObject(*Find(game, "Canvas/Help"));  // shows it for 3.2 s from now
  game.rt.StepFor(2.5f);                          // past the first showing's end
  EXPECT_TRUE(Shown(game, "Canvas/ExplainPopUp"));
  game.rt.StepFor(1.0f);
  EXPECT_FALSE(Shown(game, "Canvas/ExplainPopUp"));
}

// Each corner of a finger-sized square around the control's centre is the control's own and
// lies in the safe area, on short, common and tall phones and with a notch.
TEST(PhotoControls, TheCameraAndTheQuestionMarkAreAFingerWideAndInsideTheSafeArea) {
  const struct {
    int w, h;
    SafeInsets insets;
  } screens[] = {
      {1080, 1440, {}}, {1080, 1920, {}}, {1080, 2340, {90, 0, 60, 0}}, {1920, 1080, {}}};
  for (const auto& s : screens) {
    HeadlessOptions options;
    options.screen = FitScreen(s.w, s.h, s.insets);
    for (const char* scene : kScenes) {
      SCOPED_TRACE(std::string(scene) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
      GameRuntime game(options);
      Open(game, scene);
      std::vector<std::string> controls{"Canvas/TopBar/Camera"};
      if (std::string(scene) != "Couple") controls.push_back("Canvas/Help");
      const Rect& safe = game.rt.engine().screen().safeArea;
      for (const std::string& path : controls) {
        SCOPED_TRACE(path);
        GameObject* control = Find(game, path);
        const Vector2 centre = game.rt.ScreenPointOf(*control);
        for (float dx : {-71.0f, 71.0f})
          for (float dy : {-71.0f, 71.0f}) {
            const Vector2 p{centre.x + dx, centre.y + dy};
            EXPECT_TRUE(safe.Contains(p)) << p.x << "," << p.y;
            const std::vector<GameObject*> hits = game.rt.engine().UiHits(p);
            ASSERT_FALSE(hits.empty());
            EXPECT_EQ(hits.front(), control) << hits.front()->Path();
          }
      }
    }
  }
}

}  // namespace
