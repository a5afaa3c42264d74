// The outfit planner of the single-doll wardrobe: saved looks, one button each, and the save
// file that holds the whole list. Both single-doll scenes share the file.

#include <array>
#include <filesystem>
#include <string>

#include "Liora.h"
#include "WardrobeCategory.h"
#include "platform/Engine.h"
#include "save/OutfitStore.h"

namespace {

constexpr const char* kSaveFileName = "/outfits_planner.save";
constexpr const char* kDeleteButtonName = "DeleteButton";
constexpr Vector3 kApplySpot{0.68f, 3.33f, 0};

// The fourteen categories an outfit holds, in the order they are put on. The background is
// not part of an outfit: a look keeps whatever backdrop the player chose.
struct SavedCategory {
  std::vector<Sprite> Liora::*sprites;
  Ref<SpriteRenderer> Liora::*renderer;
  int Liora::*choice;
  int Liora::OutfitData::*saved;
};

using Outfit = Liora::OutfitData;
constexpr std::array<SavedCategory, 14> kSavedCategories = {{
    {&Liora::hair, &Liora::hairRenderer, &Liora::currentHairIndex, &Outfit::hairIndex},
    {&Liora::clips, &Liora::clipsRenderer, &Liora::currentClipsIndex, &Outfit::clipsIndex},
    {&Liora::crown, &Liora::crownRenderer, &Liora::currentCrownIndex, &Outfit::crownIndex},
    {&Liora::dress, &Liora::dressRenderer, &Liora::currentDressIndex, &Outfit::dressIndex},
    {&Liora::top, &Liora::topRenderer, &Liora::currentTopIndex, &Outfit::topIndex},
    {&Liora::skirt, &Liora::skirtRenderer, &Liora::currentSkirtIndex, &Outfit::skirtIndex},
    {&Liora::ear, &Liora::earRenderer, &Liora::currentEarIndex, &Outfit::earIndex},
    {&Liora::fire, &Liora::fireRenderer, &Liora::currentFireIndex, &Outfit::fireIndex},
    {&Liora::jacket, &Liora::jacketRenderer, &Liora::currentJacketIndex, &Outfit::jacketIndex},
    {&Liora::jacketUnder, &Liora::jacketUnderRenderer, &Liora::currentJacketUnderIndex,
     &Outfit::jacketUnderIndex},
    {&Liora::nec, &Liora::necRenderer, &Liora::currentNecIndex, &Outfit::necIndex},
    {&Liora::shoes, &Liora::shoesRenderer, &Liora::currentShoesIndex, &Outfit::shoesIndex},
    {&Liora::skin, &Liora::skinRenderer, &Liora::currentSkinIndex, &Outfit::skinIndex},
    {&Liora::vest, &Liora::vestRenderer, &Liora::currentVestIndex, &Outfit::vestIndex},
}};

}  // namespace

// The list is only ever written whole, so the outfits of earlier runs must be in memory
// before the first save of this scene, or that save would drop them. Only the doll on the
// screen's canvas loads them and makes their buttons: the battle's competitor is a copy of
// the doll made at the top level of the scene, with no canvas above it, and its
// buttonContainer still names the scene's own container.
void Liora::OnStart() {
  if (!gameObject().GetComponentInParent<Canvas>()) return;
  if (!ReadOutfitsFile()) return;
  RebuildOutfitButtons();
}

void Liora::CreateNewOutfit() {
  const int index = static_cast<int>(outfits.size());
  OutfitData outfit;
  for (const SavedCategory& category : kSavedCategories)
    outfit.*category.saved = this->*category.choice;
  outfit.outfitIndex = index;
  outfits.push_back(outfit);
  wardrobe::PlayClick();
  if (!WriteOutfitsFile()) return;
  CreateNewOutfitButton(index);
}

void Liora::CreateNewOutfitButton(int index) {
  if (!outfitButtonTemplate || !buttonContainer) return;
  GameObject* copy = engine().Instantiate(*outfitButtonTemplate, buttonContainer.get());
  const Ref<Liora> self(this);
  if (auto* apply = copy->GetComponent<Button>())
    apply->AddListener([self, index] {
      if (self) self->ApplyOutfit(index);
    });
  if (GameObject* deleteControl = copy->FindChild(kDeleteButtonName))
    if (auto* remove = deleteControl->GetComponent<Button>())
      remove->AddListener([self, index] {
        if (self) self->DeleteOutfit(index);
      });
}

void Liora::ApplyOutfit(int index) {
  if (index < 0 || index >= static_cast<int>(outfits.size())) {
    engine().log().Error("Invalid index for applying outfit: " + std::to_string(index));
    return;
  }
  wardrobe::PlayClick();
  wardrobe::PlayParticle(ParticleClick, kApplySpot);
  const OutfitData outfit = outfits[static_cast<size_t>(index)];
  // No exclusions here: the look comes back exactly as it was saved. A stored choice beyond
  // this scene's set (saved in the other scene, or by a build with more items) leaves that
  // category as it is.
  for (const SavedCategory& category : kSavedCategories)
    wardrobe::PutOn({this->*category.sprites, this->*category.renderer, this->*category.choice},
                    outfit.*category.saved);
}

void Liora::DeleteOutfit(int index) {
  if (index < 0 || index >= static_cast<int>(outfits.size())) return;
  outfits.erase(outfits.begin() + index);
  if (!WriteOutfitsFile()) return;
  if (!ReadOutfitsFile()) return;
  RebuildOutfitButtons();
}

void Liora::SaveOutfits() {
  WriteOutfitsFile();
}

void Liora::LoadOutfits() {
  ReadOutfitsFile();
}

std::string Liora::SaveFilePath() const {
  return engine().files().PersistentDataPath() + kSaveFileName;
}

bool Liora::WriteOutfitsFile() {
  const std::filesystem::path path = SaveFilePath();
  std::string error;
  if (saveFileUnreadable_) {
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored)) {
      const auto keptAt = save::KeepAside(path, error);
      if (!keptAt) {
        engine().log().Error("Outfits not saved: " + error);
        return false;
      }
      engine().log().Warning("Outfits: the unreadable save file was kept as " + keptAt->string());
    }
    saveFileUnreadable_ = false;
  }
  if (!save::SaveOutfitsToFile(path, outfits, error)) {
    engine().log().Error("Outfits not saved: " + error);
    return false;
  }
  return true;
}

bool Liora::ReadOutfitsFile() {
  save::LoadedOutfits loaded = save::LoadOutfitsFromFile(SaveFilePath());
  switch (loaded.status) {
    case save::LoadStatus::Missing:
      saveFileUnreadable_ = false;
      return true;
    case save::LoadStatus::Loaded:
      saveFileUnreadable_ = false;
      outfits = std::move(loaded.outfits);
      return true;
    case save::LoadStatus::Unreadable:
      break;
  }
  saveFileUnreadable_ = true;
  engine().log().Error("Outfits not loaded: " + loaded.error +
                       " (the file will be kept aside at the next save)");
  return false;
}

void Liora::RebuildOutfitButtons() {
  if (buttonContainer) {
    // Detached at once so the container holds only the new buttons from here on; the old
    // ones are hidden until the engine destroys them at the end of the frame.
    const std::vector<GameObject*> oldButtons = buttonContainer->children();
    for (GameObject* button : oldButtons) {
      button->SetParent(nullptr);
      button->SetActive(false);
      engine().Destroy(button);
    }
  }
  for (int k = 0; k < static_cast<int>(outfits.size()); ++k) CreateNewOutfitButton(k);
}
