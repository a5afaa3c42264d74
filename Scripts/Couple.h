#pragma once
// The wardrobe of the "Couple" scene: a girl (six categories), a boy (eight, ending in M) and
// the background. Every category changes alone, and every one has an item list; all flights
// aim relative to the girl's hair.

#include <functional>
#include <vector>

#include "BattleWardrobe.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/Particles.h"
#include "platform/Timing.h"

class Couple : public Component, public BattleWardrobe {
 public:
  std::vector<Sprite> hair, crown, dress, ear, nec, shoes, bg, topM, pantsM, shoesM, beltM, tieM,
      vestM, jacketM, hairM;

  Ref<SpriteRenderer> hairRenderer;  // also the anchor of item flights
  Ref<SpriteRenderer> crownRenderer, dressRenderer, earRenderer, necRenderer, shoesRenderer,
      bgRenderer;
  Ref<SpriteRenderer> hairMPlace, topMPlace, pantsMPlace, shoesMPlace, beltMPlace, tieMPlace,
      vestMPlace, jacketMPlace;

  int currentHairIndex = 0;
  int currentCrownIndex = 0;
  int currentDressIndex = 0;
  int currentEarIndex = 0;
  int currentBgIndex = 0;
  int currentNecIndex = 0;
  int currentShoesIndex = 0;
  int currentHairMIndex = 0;
  int currentTopMIndex = 0;
  int currentPantsMIndex = 0;
  int currentShoesMIndex = 0;
  int currentBeltMIndex = 0;
  int currentTieMIndex = 0;
  int currentVestMIndex = 0;
  int currentJacketMIndex = 0;

  Ref<ParticleSystem> ParticleClick;
  Ref<GameObject> itemTemplate;

  Ref<GameObject> hairContentParent, crownContentParent, dressContentParent, earContentParent,
      necContentParent, shoesContentParent, bgContentParent, hairMContentParent, topMContentParent,
      pantsMContentParent, shoesMContentParent, beltMContentParent, tieMContentParent,
      vestMContentParent, jacketMContentParent;

  Ref<GameObject> animationLayer;
  Ref<Image> lastAnimatedImage;
  bool isAnimating = false;

  // Local positions of ParticleClick per category; the same values aim the item flights.
  Vector3 particleHairPosition, particleCrownPosition, particleEarPosition, particleNecPosition,
      particleShoesPosition, particleDressPosition, particleHairM, particlePantsM, particleShoesM,
      particleBeltM, particleTieM, particleVestM, particleJacketM, particleTopM;

  void ChangeHair(int index);
  void ChangeCrown(int index);
  void ChangeDress(int index);
  void ChangeEar(int index);
  void ChangeNec(int index);
  void ChangeShoes(int index);
  void ChangeBg(int index);
  void ChangeHairM(int index);
  void ChangeTopM(int index);
  void ChangePantsM(int index);
  void ChangeShoesM(int index);
  void ChangeBeltM(int index);
  void ChangeTieM(int index);
  void ChangeVestM(int index);
  void ChangeJacketM(int index);

  void ChangeHairRandom();
  void ChangeEarRandom();
  void ChangeNecRandom();
  void ChangeCrownRandom();
  void ChangeShoesRandom();
  void ChangeDressRandom();
  void ChangeHairMRandom();
  void ChangeJacketMRandom();
  void ChangeShoesMRandom();
  void ChangePantsMRandom();
  void ChangeTopMRandom();

  void ResetAllClothes() override;
  void LoadAllItems() override;
  void CalculateCouple();
  void RateLook() override { CalculateCouple(); }
  void DressAsCompetitor() override;

 private:
  using ChangeOperation = void (Couple::*)(int);

  void Change(const std::vector<Sprite>& sprites, const Ref<SpriteRenderer>& renderer, int& choice,
              int index, const Vector3* spot);
  void ChangeRandom(ChangeOperation change, int lowest, const std::vector<Sprite>& sprites);

  void LoadCategoryItems(const std::vector<Sprite>& sprites, const Ref<GameObject>& contentParent,
                         ChangeOperation change, Vector3 flightTarget);
  Routine AnimateItemToDoll(Ref<GameObject> item, std::function<void(int)> change, int index,
                            Vector3 flightTarget);
  Routine MoveItem(Ref<GameObject> object, Vector3 target, float duration);
};
