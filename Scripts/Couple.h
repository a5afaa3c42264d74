#pragma once
// The wardrobe of the "Couple" scene: a girl (six categories), a boy (eight, ending in M) and
// the background. Every category changes alone, and every one has an item list; all flights
// aim relative to the girl's hair.

#include <functional>
#include <vector>

#include "Scripts/BattleWardrobe.h"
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

  // The categories, in the order of the table in Couple.cpp that drives them.
  enum class Part {
    Hair,
    Crown,
    Dress,
    Ear,
    Nec,
    Shoes,
    Bg,
    TopM,
    PantsM,
    ShoesM,
    BeltM,
    TieM,
    VestM,
    JacketM,
    HairM
  };

  // The operations the scenes bind to, one per category.
  void ChangeHair(int index) { Change(Part::Hair, index); }
  void ChangeCrown(int index) { Change(Part::Crown, index); }
  void ChangeDress(int index) { Change(Part::Dress, index); }
  void ChangeEar(int index) { Change(Part::Ear, index); }
  void ChangeNec(int index) { Change(Part::Nec, index); }
  void ChangeShoes(int index) { Change(Part::Shoes, index); }
  void ChangeBg(int index) { Change(Part::Bg, index); }
  void ChangeTopM(int index) { Change(Part::TopM, index); }
  void ChangePantsM(int index) { Change(Part::PantsM, index); }
  void ChangeShoesM(int index) { Change(Part::ShoesM, index); }
  void ChangeBeltM(int index) { Change(Part::BeltM, index); }
  void ChangeTieM(int index) { Change(Part::TieM, index); }
  void ChangeVestM(int index) { Change(Part::VestM, index); }
  void ChangeJacketM(int index) { Change(Part::JacketM, index); }
  void ChangeHairM(int index) { Change(Part::HairM, index); }

  void ChangeHairRandom() { ChangeRandom(Part::Hair); }
  void ChangeEarRandom() { ChangeRandom(Part::Ear); }
  void ChangeNecRandom() { ChangeRandom(Part::Nec); }
  void ChangeCrownRandom() { ChangeRandom(Part::Crown); }
  void ChangeShoesRandom() { ChangeRandom(Part::Shoes); }
  void ChangeDressRandom() { ChangeRandom(Part::Dress); }
  void ChangeHairMRandom() { ChangeRandom(Part::HairM); }
  void ChangeJacketMRandom() { ChangeRandom(Part::JacketM); }
  void ChangeShoesMRandom() { ChangeRandom(Part::ShoesM); }
  void ChangePantsMRandom() { ChangeRandom(Part::PantsM); }
  void ChangeTopMRandom() { ChangeRandom(Part::TopM); }

  // A whole random look for one doll: each of her (his) categories through its random draw.
  void ChangeHersRandom();
  void ChangeHisRandom();

  void ResetAllClothes() override;
  void LoadAllItems() override;
  void CalculateCouple();
  void RateLook() override { CalculateCouple(); }
  void DressAsCompetitor() override;

 private:
  // Puts item `index` of `part` on and plays the click, the burst at the category's spot (the
  // background has none) and the vibration.
  void Change(Part part, int index);
  void ChangeRandom(Part part);
  void DressRandom(bool boy);

  Routine AnimateItemToDoll(Ref<GameObject> item, std::function<void(int)> change, int index,
                            Vector3 flightTarget);
  Routine MoveItem(Ref<GameObject> object, Vector3 target, float duration);
};
