#pragma once
// The fashion battle of a dress-up scene: checks the network, rates the player's look, builds a
// randomly changed copy of the doll as the competitor, counts both scores up and declares the
// winner. It is also the scene's entry into its wardrobe (item lists, reset of the clothes).
//
// One battle at a time: from the submit until the new try, a second submit does nothing, a win
// gives exactly one crown, and the way out (try again and back) shows when the battle has
// ended, whatever the player tapped in between. From the submit until the result the
// wardrobe's controls rest, so nothing changes the look being judged.

#include <optional>
#include <string>
#include <vector>

#include "Scripts/BattleWardrobe.h"
#include "Scripts/Couple.h"
#include "Scripts/Liora.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Particles.h"

class FindCompetitor : public Component {
 public:
  // Configured by the scene.
  Ref<GameObject> Doll;
  Ref<GameObject> RateAnimation;
  Ref<GameObject> TryAgainBtn;
  Ref<GameObject> WinPopUp;
  Ref<GameObject> NoInternetPopUp;
  Ref<GameObject> WinnetTextRight;
  Ref<GameObject> WinnerTextLeft;
  Ref<GameObject> GeneratedNum;
  Ref<GameObject> VSbg;
  Ref<GameObject> backBtn;
  Ref<ParticleSystem> particleSystemWinner;
  Ref<Liora> lioraScript;
  Ref<Couple> coupleScript;
  // The scenes whose doll is `lioraScript`'s and those whose dolls are `coupleScript`'s, by
  // name. The battle chooses the wardrobe, and the player's score bands, by the active scene.
  std::vector<std::string> singleDollScenes{"Liora", "Prom"};
  std::vector<std::string> coupleScenes{"Couple"};
  std::string animationName;
  std::string animationNameBack;
  Ref<Text> numberText1;
  Ref<Text> numberText2;
  // The submit control; it rests, dimmed, while a battle is under way. Optional.
  Ref<Button> submitButton;
  // What changes the look (the reset and dice, the tabs and item lists, the planner): from the
  // submit until the result shows it rests, dimmed, so the look judged is the one submitted.
  std::vector<Ref<GameObject>> wardrobeControls;

  // Runtime state of the latest battle.
  Ref<GameObject> competitorDoll;
  int playerScore = 0;
  int competitorScore = 0;
  int dressUpStage = 0;

  void OnStart() override;

  // Controls of the scene.
  void SubmitBtn();
  void CheckInternet();
  void CloseNoInternet();
  void TryAgain();
  void ResetClothes();
  void OkBtn();
  void PlayParticleCrown();
  void PlayShutterSound();
  void SetDressUpStage(int stage);

  // Run by name through timed calls.
  void DisplayCompetitor();
  void MusicBattle();
  void PlayParticleDelay();
  void WinPopUpActivate();
  void ActivateTryAgainButton();
  void HideNoInternet();

  // Steps of the face-off. DuplicateDolls rates the look and makes the competitor; the other
  // two make the competitor alone, of whichever wardrobe the doll carries.
  void StartAnalayzer();
  void DuplicateDolls();
  void DuplicateLioraDolls();
  void DuplicateCouples();

  struct ScoreRange {
    int min;
    int max;
  };
  // The player's score range in the active scene for a rating tally; none where no score is
  // drawn.
  std::optional<ScoreRange> PlayerScoreRange(int tally) const;
  static constexpr ScoreRange kCompetitorScoreRange{50, 78};

 private:
  enum class Dolls { Single, Couple };
  // Which dolls the active scene dresses; none in a scene of neither list.
  std::optional<Dolls> ActiveDolls() const;
  // The wardrobe of the active scene, or null in a scene without one.
  BattleWardrobe* ActiveWardrobe() const;
  // Copies the doll as the competitor and dresses the copy.
  void DuplicateCompetitor();
  Routine CountUpScores();
  void DrawScores();
  void DeclareOutcome();
  // The try-again and back buttons, once the battle has ended.
  void ShowWayOut();
  // Adds the crown of a won battle unless it was already given.
  void AwardCrown();
  void SetSubmitEnabled(bool enabled);
  void SetWardrobeResting(bool resting);
  // Moves the doll aside and makes its copy on the competitor's side.
  GameObject* MakeCompetitorCopy();
  // The object's animator; null, with an error line, when the scene gave it none.
  Animator* AnimatorOf(GameObject& object);

  enum class Phase { Dressing, UnderWay, Ended };
  Phase phase_ = Phase::Dressing;
  bool won_ = false;
  bool crownGiven_ = false;
};
