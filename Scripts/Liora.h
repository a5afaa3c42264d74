#pragma once
// The single-doll wardrobe of the "Liora" and "Prom" scenes: clothing categories and the
// background (Part below), each a sprite set, a renderer on the doll and the index of the worn
// sprite (0 = nothing worn); item lists whose taps fly the item onto the doll; random changes, a
// reset, the rating and a one-time explanation pop-up, shown again on request.
//
// Operations are grouped by file: Liora.cpp holds the categories, lists and flights;
// LioraPlanner.cpp the outfit planner: saved looks, their buttons and the save file.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/BattleWardrobe.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/Particles.h"
#include "platform/Timing.h"
#include "Scripts/save/OutfitData.h"

namespace save {
struct LoadedOutfits;
}

class RecycledList;

class Liora : public Component, public BattleWardrobe {
 public:
  // A saved look: a choice per category but the background, and the outfit's list position
  // when it was made.
  using OutfitData = save::OutfitData;

  // Sprite sets; sprite 0 of each is the category's base state.
  std::vector<Sprite> hair, clips, crown, dress, top, skirt, ear, fire, jacket, jacketUnder, nec,
      shoes, skin, vest, bg;

  Ref<SpriteRenderer> hairRenderer, clipsRenderer, crownRenderer, dressRenderer;
  Ref<SpriteRenderer> topRenderer;  // also the anchor of item flights
  Ref<SpriteRenderer> skirtRenderer, earRenderer, fireRenderer, jacketRenderer, jacketUnderRenderer,
      necRenderer, shoesRenderer, skinRenderer, vestRenderer, bgRenderer;

  int currentHairIndex = 0;
  int currentClipsIndex = 0;
  int currentCrownIndex = 0;
  int currentDressIndex = 0;
  int currentTopIndex = 0;
  int currentSkirtIndex = 0;
  int currentEarIndex = 0;
  int currentFireIndex = 0;
  int currentJacketIndex = 0;
  int currentJacketUnderIndex = 0;
  int currentBgIndex = 0;
  int currentNecIndex = 0;
  int currentShoesIndex = 0;
  int currentSkinIndex = 0;
  int currentVestIndex = 0;

  Ref<ParticleSystem> ParticleClick;
  Ref<GameObject> itemTemplate;

  Ref<GameObject> hairContentParent, topContentParent, crownContentParent, clipsContentParent,
      dressContentParent, skirtContentParent, earContentParent, fireContentParent,
      jacketContentParent, jacketUnderContentParent, necContentParent, shoesContentParent,
      skinContentParent, vestContentParent, bgContentParent;

  Ref<GameObject> animationLayer;
  Ref<Image> lastAnimatedImage;
  bool isAnimating = false;

  // Local positions of ParticleClick per category; the same values aim the item flights.
  Vector3 particleTopPosition{22, 349, 0};
  Vector3 particleHairPosition, particleSkirtPosition, particleCrownPosition, particleClipsPosition,
      particleEarPosition, particleFirePosition, particleNecPosition, particleShoesPosition,
      particleVestPosition, particleDressPosition;
  // Where the bursts of the categories without a list and of a saved look play. The defaults
  // are the spots of the first doll's art; each scene sets those of its own doll, since a burst
  // belongs where the item lands.
  Vector3 particleJacketPosition{108, 585, 0};
  Vector3 particleJacketUnderPosition{0.68f, 3.33f, 0};
  Vector3 particleSkinPosition{0.68f, 6.5f, 0};
  Vector3 particleOutfitPosition{0.68f, 3.33f, 0};

  std::vector<OutfitData> outfits;
  Ref<GameObject> buttonContainer;
  Ref<GameObject> outfitButtonTemplate;

  Ref<GameObject> ExplainPopUp;

  // Short notes shown for a few seconds when a save or a deletion could not be written.
  Ref<GameObject> saveFailedNote;
  Ref<GameObject> deleteFailedNote;
  // Shown for a few seconds after a deletion; its control calls UndoDeleteOutfit.
  Ref<GameObject> undoNote;

  // The categories, in the order of the table in Scripts/LioraCategories.h that drives them.
  enum class Part {
    Hair,
    Clips,
    Crown,
    Dress,
    Top,
    Skirt,
    Ear,
    Fire,
    Jacket,
    JacketUnder,
    Nec,
    Shoes,
    Skin,
    Vest,
    Bg
  };

  // The operations the scenes bind to, one per category; the table says what each does.
  void ChangeHair(int index) { Change(Part::Hair, index); }
  void ChangeClips(int index) { Change(Part::Clips, index); }
  void ChangeCrown(int index) { Change(Part::Crown, index); }
  void ChangeDress(int index) { Change(Part::Dress, index); }
  void ChangeTops(int index) { Change(Part::Top, index); }
  void ChangeSkirt(int index) { Change(Part::Skirt, index); }
  void ChangeEar(int index) { Change(Part::Ear, index); }
  void ChangeFire(int index) { Change(Part::Fire, index); }
  void ChangeJacket(int index) { Change(Part::Jacket, index); }
  void ChangeJacketUnder(int index) { Change(Part::JacketUnder, index); }
  void ChangeNec(int index) { Change(Part::Nec, index); }
  void ChangeShoes(int index) { Change(Part::Shoes, index); }
  void ChangeSkin(int index) { Change(Part::Skin, index); }
  void ChangeVest(int index) { Change(Part::Vest, index); }
  void ChangeBg(int index) { Change(Part::Bg, index); }

  void ChangeHairRandom() { ChangeRandom(Part::Hair); }
  void ChangeCrownRandom() { ChangeRandom(Part::Crown); }
  void ChangeDressRandom() { ChangeRandom(Part::Dress); }
  void ChangeTopRandom() { ChangeRandom(Part::Top); }
  void ChangeSkirtRandom() { ChangeRandom(Part::Skirt); }
  void ChangeEarRandom() { ChangeRandom(Part::Ear); }
  void ChangeFireRandom() { ChangeRandom(Part::Fire); }
  void ChangeNecRandom() { ChangeRandom(Part::Nec); }
  void ChangeShoesRandom() { ChangeRandom(Part::Shoes); }
  void ChangeVestRandom() { ChangeRandom(Part::Vest); }

  void ResetAllClothes() override;

  void ExplainPopLabel();
  void ExplainPopLabelDeactivate();
  // The "?" control: shows the explanation again, whenever asked, for as long as the first time;
  // a tap while it shows hides it.
  void ExplainBtn();

  void LoadAllItems() override;

  void CalculateLiora();
  void RateLook() override { CalculateLiora(); }
  void DressAsCompetitor() override;

  // The planner. Every change is written to the save file at once; see LioraPlanner.cpp.
  void CreateNewOutfit();
  // Appends one button, bound to the outfit at list position `index`.
  void CreateNewOutfitButton(int index);
  void ApplyOutfit(int index);
  void DeleteOutfit(int index);
  // Puts the look deleted last back where it was, while the offer to undo shows.
  void UndoDeleteOutfit();
  void SaveOutfits();
  void LoadOutfits();
  // The save file of the looks of `scene`, in the data folder `dataFolder` (see SaveFilePath).
  static std::string SaveFilePathFor(const std::string& dataFolder, const std::string& scene);
  void HideFailureNotes();
  void HideOutfitHighlight();
  void EndUndoOffer();

  void OnStart() override;

 private:
  // Puts item `index` of `part` on, takes off what it excludes and plays the click, the burst
  // at the category's spot (the background has none) and the vibration.
  void Change(Part part, int index);
  void ChangeRandom(Part part);
  Routine AnimateItemToDoll(Ref<GameObject> item, std::function<void(int)> change, int index,
                            Vector3 flightTarget);
  Routine MoveItem(Ref<GameObject> object, Vector3 target, float duration);

  // Each single-doll scene keeps its own looks: "Liora" the file of the first release, every
  // other scene a file named after it, since a look's indexes only fit the sets of its scene.
  std::string SaveFilePath() const;
  // False, with the error logged and `failureNote` shown, when the list could not be written.
  // The caller changes `outfits` only after a write that succeeded, so what the screen shows,
  // the list in memory and the file always agree.
  bool WriteOutfitsFile(const std::vector<OutfitData>& list, const Ref<GameObject>& failureNote);
  // False, with the error logged, when the file could not be read (or `loaded`, what was read of
  // it ahead, tells so).
  bool ReadOutfitsFile();
  bool TakeLoadedOutfits(save::LoadedOutfits loaded);
  void ShowFailureNote(const Ref<GameObject>& note);
  double failureNotesHideAt_ = 0;
  double explanationHideAt_ = 0;  // a shown explanation stays until then, whoever hides it
  // Every button is bound again to the list position it now stands for.
  void RebuildOutfitButtons();
  // The recycled list of the buttons in buttonContainer; null without container or template.
  RecycledList* OutfitButtonList();
  void BindOutfitButton(GameObject& button, int index);
  // A small picture of the doll wearing `outfit` on its button, drawn from the doll's own
  // layers in their order, so a player can tell saved looks apart.
  void AddOutfitPicture(GameObject& button, const OutfitData& outfit);
  // Scrolls the button of the outfit at `index` into view and lights it for a moment.
  void ShowOutfitButton(int index);
  int highlightedOutfit_ = -1;
  double highlightEndsAt_ = 0;
  // The look deleted last and its place, while it can be put back.
  struct Undo {
    OutfitData outfit;
    int place = 0;
  };
  std::optional<Undo> undo_;
  double undoEndsAt_ = 0;
  void WithdrawUndo();
  // Set when a load found a save file it could not read; the next save keeps that file aside
  // before it writes, so a file the game cannot read is never silently replaced.
  bool saveFileUnreadable_ = false;
};
