/*
 * Runs the fashion battle of a dress-up scene from the submit to the next try. CheckInternet
 * starts it and schedules DisplayCompetitor, which rates the look, turns a copy of the doll into
 * the competitor and starts the count-up; the end of the count calls DeclareOutcome, and TryAgain
 * restores the scene. phase_ goes from Dressing to UnderWay to Ended and back, and turns away
 * repeated submits, late timed calls and crowns without a win. The scene's name decides which
 * wardrobe takes part, if any.
 */
#include "Scripts/FindCompetitor.h"

#include <algorithm>
#include <array>
#include <string>

#include "Scripts/AdService.h"
#include "Scripts/RateGame.h"
#include "Scripts/crownCount.h"
#include "Scripts/music/AudioManager.h"

// Timed calls refer to methods by these texts, so an entry and its CallLater must agree to the
// letter, unusual spellings such as StartAnalayzer included.
REGISTER_COMPONENT(FindCompetitor) {
  b.Field("Doll", &FindCompetitor::Doll)
      .Field("RateAnimation", &FindCompetitor::RateAnimation)
      .Field("TryAgainBtn", &FindCompetitor::TryAgainBtn)
      .Field("WinPopUp", &FindCompetitor::WinPopUp)
      .Field("NoInternetPopUp", &FindCompetitor::NoInternetPopUp)
      .Field("WinnetTextRight", &FindCompetitor::WinnetTextRight)
      .Field("WinnerTextLeft", &FindCompetitor::WinnerTextLeft)
      .Field("GeneratedNum", &FindCompetitor::GeneratedNum)
      .Field("VSbg", &FindCompetitor::VSbg)
      .Field("backBtn", &FindCompetitor::backBtn)
      .Field("particleSystemWinner", &FindCompetitor::particleSystemWinner)
      .Field("lioraScript", &FindCompetitor::lioraScript)
      .Field("coupleScript", &FindCompetitor::coupleScript)
      .Field("singleDollScenes", &FindCompetitor::singleDollScenes)
      .Field("coupleScenes", &FindCompetitor::coupleScenes)
      .Field("animationName", &FindCompetitor::animationName)
      .Field("animationNameBack", &FindCompetitor::animationNameBack)
      .Field("numberText1", &FindCompetitor::numberText1)
      .Field("numberText2", &FindCompetitor::numberText2)
      .Field("submitButton", &FindCompetitor::submitButton)
      .Field("wardrobeControls", &FindCompetitor::wardrobeControls)
      .Field("competitorDoll", &FindCompetitor::competitorDoll)
      .Field("playerScore", &FindCompetitor::playerScore)
      .Field("competitorScore", &FindCompetitor::competitorScore)
      .Field("dressUpStage", &FindCompetitor::dressUpStage)
      .Method("SubmitBtn", &FindCompetitor::SubmitBtn)
      .Method("CheckInternet", &FindCompetitor::CheckInternet)
      .Method("CloseNoInternet", &FindCompetitor::CloseNoInternet)
      .Method("TryAgain", &FindCompetitor::TryAgain)
      .Method("ResetClothes", &FindCompetitor::ResetClothes)
      .Method("OkBtn", &FindCompetitor::OkBtn)
      .Method("PlayParticleCrown", &FindCompetitor::PlayParticleCrown)
      .Method("PlayShutterSound", &FindCompetitor::PlayShutterSound)
      .Method("SetDressUpStage", &FindCompetitor::SetDressUpStage)
      .Method("DisplayCompetitor", &FindCompetitor::DisplayCompetitor)
      .Method("MusicBattle", &FindCompetitor::MusicBattle)
      .Method("PlayParticleDelay", &FindCompetitor::PlayParticleDelay)
      .Method("WinPopUpActivate", &FindCompetitor::WinPopUpActivate)
      .Method("ActivateTryAgainButton", &FindCompetitor::ActivateTryAgainButton)
      .Method("HideNoInternet", &FindCompetitor::HideNoInternet)
      .Method("StartAnalayzer", &FindCompetitor::StartAnalayzer)
      .Method("DuplicateDolls", &FindCompetitor::DuplicateDolls)
      .Method("DuplicateLioraDolls", &FindCompetitor::DuplicateLioraDolls)
      .Method("DuplicateCouples", &FindCompetitor::DuplicateCouples);
}

namespace {
// Local positions and scales. The doll takes the face-off pair before it is copied and gets the
// home pair back in TryAgain; the copy has a pair of its own.
constexpr Vector3 kDollFaceOffPosition{-233, -200, 0};
constexpr Vector3 kDollFaceOffScale{0.6f, 0.6f, 0};
constexpr Vector3 kCompetitorPosition{15.05f, -11, 81.87f};
constexpr Vector3 kCompetitorScale{0.033f, 0.033f, 0};
constexpr Vector3 kDollHomePosition{0, 0, 0};
constexpr Vector3 kDollHomeScale{1, 1, 1};

// In seconds. With T the moment DisplayCompetitor runs, 1.1 to 3.1 after the submit, the music
// starts at T+1.5, the judging animation hides at T+3 and the counting begins at T+4. Two counts
// of about 2 each put the outcome near T+8, the win pop-up near T+12 and the way out near T+13.
constexpr float kMinJudgingDelay = 1.1f;
constexpr float kMaxJudgingDelay = 3.1f;
constexpr float kBattleMusicDelay = 1.5f;
constexpr float kHideJudgingDelay = 3;
constexpr float kFaceOffBeforeScores = 4;
constexpr float kCountUpSeconds = 2;
constexpr float kWinPopUpDelay = 4;
constexpr float kTryAgainAfterCrown = 1;
constexpr float kCompetitorRemovalDelay = 0.02f;
constexpr float kNoticeFadeOut = 0.4f;
constexpr float kRestingAlpha = 0.45f;  // what rests during a battle

// Both tally limits are inclusive. Within a table the bands follow one another from 0 to 100
// without gap or overlap, so a whole tally in that span matches exactly one; an edit has to keep
// this.
struct Band {
  int minTally;
  int maxTally;
  FindCompetitor::ScoreRange score;
};
// Single-doll looks rate at most 8 points, couple looks at most 14, so the couple bands are wider.
constexpr std::array<Band, 5> kSingleDollBands{{
    {0, 2, {5, 9}},
    {3, 3, {11, 29}},
    {4, 4, {40, 59}},
    {5, 6, {61, 79}},
    {7, 100, {90, 99}},
}};
// The same tally is worth less here: 7 falls in the 90 to 99 band for a single doll but in 40 to
// 59 for a couple.
constexpr std::array<Band, 5> kCoupleBands{{
    {0, 3, {5, 9}},
    {4, 5, {11, 29}},
    {6, 7, {40, 59}},
    {8, 10, {61, 79}},
    {11, 100, {90, 99}},
}};

std::optional<FindCompetitor::ScoreRange> Lookup(const std::array<Band, 5>& bands, int tally) {
  for (const Band& band : bands)
    if (tally >= band.minTally && tally <= band.maxTally) return band.score;
  // Reached by a tally below 0 or above 100; DrawScores then leaves the player's score unchanged.
  return std::nullopt;
}

bool Lists(const std::vector<std::string>& scenes, const std::string& scene) {
  return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

// The wardrobe a copy of the doll carries, whichever it is.
BattleWardrobe* WardrobeOn(const GameObject& object) {
  // BattleWardrobe is not itself a Component, so each component is cross-cast to it, and the first
  // that fits is taken. Children of the object are not searched.
  for (const auto& component : object.components())
    if (auto* wardrobe = dynamic_cast<BattleWardrobe*>(component.get())) return wardrobe;
  return nullptr;
}
}  // namespace

// The one place that ties a scene to the wardrobe the battle dresses.
std::optional<FindCompetitor::Dolls> FindCompetitor::ActiveDolls() const {
  const std::string& scene = engine().ActiveSceneName();
  // A scene named in both lists counts as a single-doll scene.
  if (Lists(singleDollScenes, scene)) return Dolls::Single;
  if (Lists(coupleScenes, scene)) return Dolls::Couple;
  return std::nullopt;
}

// Null means either that the scene is in neither list or that its script field is empty; the
// callers treat both alike.
BattleWardrobe* FindCompetitor::ActiveWardrobe() const {
  const std::optional<Dolls> dolls = ActiveDolls();
  if (!dolls) return nullptr;
  if (*dolls == Dolls::Single) return lioraScript.get();
  return coupleScript.get();
}

std::optional<FindCompetitor::ScoreRange> FindCompetitor::PlayerScoreRange(int tally) const {
  const std::optional<Dolls> dolls = ActiveDolls();
  if (!dolls) return std::nullopt;
  return Lookup(*dolls == Dolls::Single ? kSingleDollBands : kCoupleBands, tally);
}

// After a null result the callers skip just the animation, so the battle itself goes on.
Animator* FindCompetitor::AnimatorOf(GameObject& object) {
  Animator* animator = object.GetComponent<Animator>();
  if (!animator) engine().log().Error("FindCompetitor: " + object.Path() + " has no Animator");
  return animator;
}

void FindCompetitor::OnStart() {
  if (!ActiveDolls())
    engine().log().Warning("FindCompetitor: scene '" + engine().ActiveSceneName() +
                           "' is in neither singleDollScenes nor coupleScenes; no wardrobe");
  if (BattleWardrobe* wardrobe = ActiveWardrobe()) wardrobe->LoadAllItems();
}

void FindCompetitor::SubmitBtn() {
  CheckInternet();
}

void FindCompetitor::CheckInternet() {
  // A tap during judging would rate the look again and leave a second competitor behind.
  if (phase_ != Phase::Dressing) return;
  // Tested before phase_ changes, so a player without a connection stays in Dressing and can
  // submit again.
  if (engine().device().Reachability() == NetworkReachability::NotReachable) {
    NoInternetPopUp->SetActive(true);
    backBtn->SetActive(true);
    return;
  }
  engine().log().Info("internet connection!");
  phase_ = Phase::UnderWay;
  // Each battle starts without a result. If crownGiven_ kept its value from an earlier win, the
  // next win would bring no crown.
  won_ = false;
  crownGiven_ = false;
  SetSubmitEnabled(false);
  SetWardrobeResting(true);
  backBtn->SetActive(false);
  const float delay = engine().random().Range(kMinJudgingDelay, kMaxJudgingDelay);
  RateAnimation->SetActive(true);
  if (Animator* animator = AnimatorOf(*RateAnimation)) animator->Play(animationName);
  CallLater("DisplayCompetitor", delay);
}

void FindCompetitor::DisplayCompetitor() {
  if (Animator* animator = AnimatorOf(*RateAnimation)) animator->Play(animationNameBack);
  VSbg->SetActive(true);
  // The rating done in here fills the tally from which DrawScores, 4 s later, picks the player's
  // score range.
  DuplicateDolls();
  GeneratedNum->SetActive(true);
  CallLater("MusicBattle", kBattleMusicDelay);
  StartAnalayzer();
  CallLater("PlayParticleDelay", kHideJudgingDelay);
}

void FindCompetitor::DuplicateDolls() {
  BattleWardrobe* wardrobe = ActiveWardrobe();
  if (!wardrobe) return;
  wardrobe->RateLook();
  DuplicateCompetitor();
}

GameObject* FindCompetitor::MakeCompetitorCopy() {
  Doll->SetLocalPosition(kDollFaceOffPosition);
  Doll->SetLocalScale(kDollFaceOffScale);
  GameObject* copy = engine().Instantiate(*Doll);
  // Only one copy is remembered for removal in TryAgain, so a second one made before that would
  // stay in the scene.
  competitorDoll = copy;
  copy->SetLocalPosition(kCompetitorPosition);
  copy->SetLocalScale(kCompetitorScale);
  return copy;
}

void FindCompetitor::DuplicateCompetitor() {
  GameObject* copy = MakeCompetitorCopy();
  // Looked up on the copy, because ActiveWardrobe returns the player's own wardrobe and dressing
  // that one would change the player's look. The wardrobe therefore has to sit on the Doll object
  // itself.
  BattleWardrobe* wardrobe = WardrobeOn(*copy);
  if (!wardrobe) {
    engine().log().Error("FindCompetitor: the doll " + Doll->Path() + " carries no wardrobe");
    return;
  }
  wardrobe->DressAsCompetitor();
}

// This and DuplicateCouples do the same work, since the copy itself tells which wardrobe it
// carries. Neither rates the look, unlike DuplicateDolls.
void FindCompetitor::DuplicateLioraDolls() {
  DuplicateCompetitor();
}

void FindCompetitor::DuplicateCouples() {
  DuplicateCompetitor();
}

void FindCompetitor::StartAnalayzer() {
  engine().log().Info("StartAnalayzer");
  StartRoutine(CountUpScores());
}

void FindCompetitor::DrawScores() {
  IRandom& random = engine().random();
  // Without a range the score keeps its earlier value, which is 0 after a TryAgain.
  if (auto range = PlayerScoreRange(crownCount::instance->rateAmount))
    playerScore = random.Range(range->min, range->max);
  // Drawn from a fixed range; the clothes the competitor wears have no influence on it.
  competitorScore = random.Range(kCompetitorScoreRange.min, kCompetitorScoreRange.max);
}

// The fields are read afresh at every step: a second battle started meanwhile shares them.
Routine FindCompetitor::CountUpScores() {
  co_await WaitForSeconds{kFaceOffBeforeScores};
  DrawScores();
  // The pause is the total time divided by the score, so high and low scores take about equally
  // long: 50 counts in steps of 0.04 s. With a score of 0 the loop is skipped, and so is the
  // division.
  for (int i = 1; i <= playerScore; ++i) {
    numberText1->text = std::to_string(i);
    co_await WaitForSeconds{kCountUpSeconds / static_cast<float>(playerScore)};
  }
  for (int i = 1; i <= competitorScore; ++i) {
    numberText2->text = std::to_string(i);
    co_await WaitForSeconds{kCountUpSeconds / static_cast<float>(competitorScore)};
  }
  DeclareOutcome();
}

void FindCompetitor::DeclareOutcome() {
  AudioManager& audio = *AudioManager::Instance;
  // Set before anything below, because ShowWayOut and AwardCrown do nothing in another phase.
  phase_ = Phase::Ended;
  // The wardrobe can be used again from here on, while the submit button stays off until TryAgain.
  SetWardrobeResting(false);
  won_ = playerScore > competitorScore;
  if (won_) {
    audio.StopBattle();
    audio.PlayWin();
    particleSystemWinner->Play();
    WinnerTextLeft->SetActive(true);
    // A win shows no way out yet; WinPopUpActivate schedules it after the pop-up has appeared.
    CallLater("WinPopUpActivate", kWinPopUpDelay);
  } else if (playerScore < competitorScore) {
    audio.StopBattle();
    audio.PlayFail();
    WinnetTextRight->SetActive(true);
    ShowWayOut();
  } else {
    // A tie counts as no win: the battle music stops, neither winner text appears, and the way out
    // shows at once.
    audio.StopBattle();
    ShowWayOut();
  }
}

void FindCompetitor::ShowWayOut() {
  if (phase_ != Phase::Ended) return;  // a late call after the new try shows nothing
  TryAgainBtn->SetActive(true);
  backBtn->SetActive(true);
}

void FindCompetitor::AwardCrown() {
  // A call before the outcome, after a loss or tie, or after the first crown changes nothing.
  if (phase_ != Phase::Ended || !won_ || crownGiven_) return;
  crownGiven_ = true;
  crownCount::instance->PlusOneCrown();
}

void FindCompetitor::SetSubmitEnabled(bool enabled) {
  if (!submitButton) return;
  submitButton->interactable = enabled;
  submitButton->gameObject().SetAlpha(enabled ? 1.0f : kRestingAlpha);
}

void FindCompetitor::SetWardrobeResting(bool resting) {
  for (const Ref<GameObject>& controls : wardrobeControls) {
    GameObject* group = controls.get();
    if (!group) continue;
    // A group without a ControlGroup gets one at its first rest and keeps it, so later calls reuse
    // the same component.
    auto* rest = group->GetComponent<ControlGroup>();
    if (!rest) rest = group->AddComponent<ControlGroup>();
    rest->interactable = !resting;
    group->SetAlpha(resting ? kRestingAlpha : 1.0f);
  }
}

void FindCompetitor::TryAgain() {
  // RateLook adds to the tally, so leftover points would raise the next score: 4 old and 4 new
  // points make 8, which moves a single doll from the 40 to 59 band to 90 to 99.
  crownCount::instance->rateAmount = 0;
  VSbg->SetActive(false);
  particleSystemWinner->Stop();
  // No copy exists if the scene had no wardrobe, hence the test.
  if (competitorDoll) engine().Destroy(competitorDoll.get(), kCompetitorRemovalDelay);
  Doll->SetActive(true);
  Doll->SetLocalPosition(kDollHomePosition);
  Doll->SetLocalScale(kDollHomeScale);
  ResetClothes();
  playerScore = 0;
  competitorScore = 0;
  numberText1->text = "0";
  numberText2->text = "0";
  TryAgainBtn->SetActive(false);
  WinPopUp->SetActive(false);
  GeneratedNum->SetActive(false);
  WinnetTextRight->SetActive(false);
  WinnerTextLeft->SetActive(false);
  // From here a still pending ActivateTryAgainButton has no effect, since ShowWayOut acts only in
  // Ended.
  phase_ = Phase::Dressing;
  SetSubmitEnabled(true);
  backBtn->SetActive(true);
  // Asked for last, when the scene is ready for dressing again. AdService decides whether an ad
  // really appears, and without it the new try simply starts.
  if (AdService::instance) AdService::instance->ShowInterstitialAd();
}

void FindCompetitor::ResetClothes() {
  BattleWardrobe* wardrobe = ActiveWardrobe();
  if (!wardrobe) {
    engine().log().Info("Reset");
    return;
  }
  engine().log().Info(wardrobe == coupleScript.get() ? "ResetAllClothes Couple" : "Liora");
  wardrobe->ResetAllClothes();
}

void FindCompetitor::CloseNoInternet() {
  if (Animator* animator = AnimatorOf(*NoInternetPopUp)) animator->SetTrigger("FadeOut");
  // The pop-up stays active for another 0.4 s so that its fade-out can be seen before
  // HideNoInternet switches it off.
  CallLater("HideNoInternet", kNoticeFadeOut);
}

void FindCompetitor::HideNoInternet() {
  NoInternetPopUp->SetActive(false);
}

void FindCompetitor::OkBtn() {
  RateGame::Instance->CheckRate();
}

// A crown burst of the scene may call this besides the pop-up: it brings the win's one crown
// only if the pop-up has not yet.
void FindCompetitor::PlayParticleCrown() {
  AwardCrown();
  CallLater("ActivateTryAgainButton", kTryAgainAfterCrown);
}

void FindCompetitor::ActivateTryAgainButton() {
  ShowWayOut();
}

// The way out follows from here, not from the pop-up's animation, which the player may cut
// short by closing the pop-up.
void FindCompetitor::WinPopUpActivate() {
  WinPopUp->SetActive(true);
  AwardCrown();
  CallLater("ActivateTryAgainButton", kTryAgainAfterCrown);
}

void FindCompetitor::MusicBattle() {
  AudioManager::Instance->PlayBattle();
}

// Hides the judging animation, 3 s after DisplayCompetitor; it plays no particles.
void FindCompetitor::PlayParticleDelay() {
  RateAnimation->SetActive(false);
}

void FindCompetitor::PlayShutterSound() {
  AudioManager::Instance->PlayShutter();
}

void FindCompetitor::SetDressUpStage(int stage) {
  dressUpStage = stage;
}
