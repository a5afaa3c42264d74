#pragma once
// The single-doll wardrobe of the "Liora" and "Prom" scenes: clothing categories and the
// background (Part), each a sprite set, a renderer on the doll and the index of the worn sprite
// (0 = nothing worn); item lists whose taps fly the item onto the doll; random changes, a
// reset, the rating and a one-time explanation pop-up, shown again on request.
//
// Operations are grouped by file: Liora.cpp holds the categories, lists and flights;
// LioraPlanner.cpp the outfit planner: saved looks, their buttons and the save file.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/BattleWardrobe.h"
#include "Scripts/WardrobeCategory.h"
#include "Scripts/generated/LioraCategories.h"
#include "Scripts/generated/OutfitData.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/Particles.h"
#include "platform/Timing.h"

namespace save {
struct LoadedOutfits;
}

class RecycledList;

class Liora : public Component,
              public BattleWardrobe,
              public wardrobe::CategoryStates<liora_categories::Part, liora_categories::kRows> {
 public:
  // A saved look: a choice per category but the background, and the outfit's list position
  // when it was made.
  using OutfitData = save::OutfitData;
  using Part = liora_categories::Part;

  // `categories` (from CategoryStates) holds a state per row of the table in
  // Scripts/generated/LioraCategories.h, which also names the fields the scene data fills: `hair`
  // (the sprite set; sprite 0 is the base state), `hairRenderer` (topRenderer is also the anchor of
  // item flights), `hairContentParent` and `particleHairPosition` (the spot of the bursts and item
  // flights).

  Ref<ParticleSystem> ParticleClick;
  Ref<GameObject> itemTemplate;

  Ref<GameObject> animationLayer;
  Ref<Image> lastAnimatedImage;
  bool isAnimating = false;

  // Where the burst of a saved look plays. The default is a spot of the first doll's art; each
  // scene sets that of its own doll, since a burst belongs where the look lands.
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

  // Puts item `index` of `part` on, takes off what it excludes and plays the click, the burst
  // at the category's spot (the background has none) and the vibration: what the scenes' change
  // operations (ChangeHair, ChangeTops, ...) do. An index outside the set changes nothing.
  void Change(Part part, int index);
  // A random operation (ChangeHairRandom, ...): the change with an index drawn from the row's
  // lowest to the set's last.
  void ChangeRandom(Part part);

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
