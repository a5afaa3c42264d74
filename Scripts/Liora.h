#pragma once
// The single-doll wardrobe of the "Liora" and "Prom" scenes: fifteen clothing categories, each
// a sprite set, a renderer on the doll and the index of the worn sprite (0 = nothing worn);
// item lists whose taps fly the item onto the doll; random changes, a reset, the rating and a
// one-time explanation pop-up.
//
// Operations are grouped by file: Liora.cpp holds the categories, lists and flights;
// the outfit planner's operations belong in a file of their own.

#include <functional>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/Particles.h"
#include "platform/Timing.h"
#include "save/OutfitData.h"

class Liora : public Component {
 public:
  // A saved look: the fifteen choices and the outfit's list position when it was made.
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

  std::vector<OutfitData> outfits;
  Ref<GameObject> buttonContainer;
  Ref<GameObject> outfitButtonTemplate;

  Ref<GameObject> ExplainPopUp;

  void ChangeHair(int index);
  void ChangeClips(int index);
  void ChangeCrown(int index);
  void ChangeDress(int index);
  void ChangeTops(int index);
  void ChangeSkirt(int index);
  void ChangeEar(int index);
  void ChangeFire(int index);
  void ChangeJacket(int index);
  void ChangeJacketUnder(int index);
  void ChangeNec(int index);
  void ChangeShoes(int index);
  void ChangeSkin(int index);
  void ChangeVest(int index);
  void ChangeBg(int index);

  void ChangeHairRandom();
  void ChangeCrownRandom();
  void ChangeDressRandom();
  void ChangeTopRandom();
  void ChangeSkirtRandom();
  void ChangeEarRandom();
  void ChangeFireRandom();
  void ChangeNecRandom();
  void ChangeShoesRandom();
  void ChangeVestRandom();

  void ResetAllClothes();

  void ExplainPopLabel();
  void ExplainPopLabelDeactivate();

  void LoadAllItems();

  void CalculateLiora();

 private:
  using ChangeOperation = void (Liora::*)(int);

  // Click, burst at `spot`, vibration: what the player gets for every change but the
  // background's, which has no burst.
  void PlayChangeFeedback(const Vector3* spot);
  void Vibrate();
  void ChangeRandom(ChangeOperation change, int lowest, const std::vector<Sprite>& sprites);

  void LoadCategoryItems(const std::vector<Sprite>& sprites, const Ref<GameObject>& contentParent,
                         ChangeOperation change, Vector3 flightTarget);
  Routine AnimateItemToDoll(Ref<GameObject> item, std::function<void(int)> change, int index,
                            Vector3 flightTarget);
  Routine MoveItem(Ref<GameObject> object, Vector3 target, float duration);
};
