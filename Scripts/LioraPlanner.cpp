// The outfit planner of the single-doll wardrobe: saved looks, one button each, and the save
// file that holds the whole list, one file per scene.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "Scripts/Liora.h"
#include "Scripts/RecycledList.h"
#include "Scripts/WardrobeCategory.h"
#include "Scripts/save/OutfitReadAhead.h"
#include "Scripts/save/OutfitStore.h"
#include "platform/Engine.h"

namespace {

using liora_categories::kRows;
using Part = Liora::Part;

// The member of a saved look that keeps row `r`'s choice; null where looks do not keep it.
int save::OutfitData::*SavedMember(size_t r) {
  return kRows[r].saved < 0 ? nullptr : save::kOutfitFields[static_cast<size_t>(kRows[r].saved)];
}

constexpr const char* kSaveFileName = "/outfits_planner.save";
constexpr const char* kFirstSceneWithLooks = "Liora";
constexpr float kFailureNoteSeconds = 3;
// A saved look's picture: the doll at most this share of the slot's width, the upper part of
// her this share of her height filling the slot's height, her hair this far below its top.
constexpr float kLookWidthOfSlot = 0.9f;
constexpr float kLookShown = 0.55f;
constexpr float kLookTopMargin = 8;
constexpr const char* kDeleteButtonName = "DeleteButton";
constexpr const char* kPictureName = "Look";
constexpr const char* kHighlightName = "Highlight";
constexpr float kHighlightSeconds = 1.6f;  // how long a look just saved or found stays lit
constexpr float kUndoSeconds = 4;          // how long a deletion can be taken back

// The picture fills the button's slot where it has one (its delete control sits beside it).
GameObject& PictureHolder(GameObject& button) {
  GameObject* slot = button.FindChild("Slot");
  return slot ? *slot : button;
}

}  // namespace

// The list is only ever written whole, so the outfits of earlier runs must be in memory
// before the first save of this scene, or that save would drop them. The battle's competitor
// neither loads them nor makes buttons: its buttonContainer still names the scene's own.
void Liora::OnStart() {
  if (IsCompetitor()) return;
  // Read while the transition played, where the game does that (see OutfitReadAhead).
  save::OutfitReadAhead* ahead = engine().Service<save::OutfitReadAhead>();
  std::optional<save::LoadedOutfits> readAhead = ahead ? ahead->Take(SaveFilePath()) : std::nullopt;
  if (!(readAhead ? TakeLoadedOutfits(std::move(*readAhead)) : ReadOutfitsFile())) return;
  RebuildOutfitButtons();
}

namespace {

// Two looks are the same when every saved choice is; where in the list each was made is not
// part of the look.
bool SameLook(const Liora::OutfitData& a, const Liora::OutfitData& b) {
  for (size_t r = 0; r < kRows.size(); ++r)
    if (auto member = SavedMember(r); member && a.*member != b.*member) return false;
  return true;
}

// The list position of a look the same as `look`; -1 where there is none.
int PositionOfLook(const std::vector<Liora::OutfitData>& outfits, const Liora::OutfitData& look) {
  const auto same =
      std::find_if(outfits.begin(), outfits.end(),
                   [&](const Liora::OutfitData& saved) { return SameLook(saved, look); });
  return same == outfits.end() ? -1 : static_cast<int>(same - outfits.begin());
}

}  // namespace

// A look already saved is not saved again (a hurried double tap would make two): its button is
// brought into view and lit instead, as a new look's is.
void Liora::CreateNewOutfit() {
  const int index = static_cast<int>(outfits.size());
  OutfitData outfit;
  for (size_t r = 0; r < kRows.size(); ++r)
    if (auto member = SavedMember(r)) outfit.*member = categories[r].choice;
  outfit.outfitIndex = index;
  wardrobe::PlayClick();
  if (const int same = PositionOfLook(outfits, outfit); same >= 0) {
    ShowOutfitButton(same);
    return;
  }
  std::vector<OutfitData> withNew = outfits;
  withNew.push_back(outfit);
  if (!WriteOutfitsFile(withNew, saveFailedNote)) return;
  outfits = std::move(withNew);
  CreateNewOutfitButton(index);
  ShowOutfitButton(index);
}

// Only the buttons that can be seen exist (see RecycledList): the new entry gets its button
// when the list is scrolled to it.
void Liora::CreateNewOutfitButton(int index) {
  if (RecycledList* list = OutfitButtonList()) list->Append(index);
}

void Liora::ShowOutfitButton(int index) {
  RecycledList* list = OutfitButtonList();
  if (!list) return;
  highlightedOutfit_ = index;
  highlightEndsAt_ = engine().time() + kHighlightSeconds;
  CallLater("HideOutfitHighlight", kHighlightSeconds);
  list->ScrollIntoView(list->PositionOf(index));
  list->RebindAll();
}

void Liora::HideOutfitHighlight() {
  if (engine().time() + 1e-6 < highlightEndsAt_) return;
  highlightedOutfit_ = -1;
  if (RecycledList* list = OutfitButtonList()) list->RebindAll();
}

RecycledList* Liora::OutfitButtonList() {
  if (!buttonContainer || !outfitButtonTemplate) return nullptr;
  auto* list = buttonContainer->GetComponent<RecycledList>();
  if (!list) list = buttonContainer->AddComponent<RecycledList>();
  const Ref<Liora> self(this);
  list->Setup(outfitButtonTemplate, [self](GameObject& button, int index) {
    if (self) self->BindOutfitButton(button, index);
  });
  return list;
}

// A button shows another look as the list scrolls: its picture and its taps follow `index`.
void Liora::BindOutfitButton(GameObject& button, int index) {
  if (GameObject* old = PictureHolder(button).FindChild(kPictureName)) {
    old->SetParent(nullptr);
    old->SetActive(false);
    engine().Destroy(old);
  }
  if (index >= 0 && index < static_cast<int>(outfits.size()))
    AddOutfitPicture(button, outfits[static_cast<size_t>(index)]);
  if (GameObject* highlight = button.FindChild(kHighlightName)) {
    const bool lit = index == highlightedOutfit_;
    // Shown anew, its glow starts again; a button that stays lit keeps glowing.
    if (highlight->activeSelf() != lit) highlight->SetActive(lit);
  }
  const Ref<Liora> self(this);
  if (auto* apply = button.GetComponent<Button>()) {
    apply->RemoveAllListeners();
    apply->AddListener([self, index] {
      if (self) self->ApplyOutfit(index);
    });
  }
  if (GameObject* deleteControl = button.FindChild(kDeleteButtonName))
    if (auto* remove = deleteControl->GetComponent<Button>()) {
      remove->RemoveAllListeners();
      remove->AddListener([self, index] {
        if (self) self->DeleteOutfit(index);
      });
    }
}

void Liora::AddOutfitPicture(GameObject& button, const OutfitData& outfit) {
  struct Layer {
    const SpriteRenderer* renderer;
    Sprite sprite;
  };
  std::vector<Layer> layers;
  Sprite body;
  for (size_t r = 0; r < kRows.size(); ++r) {
    const auto member = SavedMember(r);
    const SpriteRenderer* renderer = categories[r].renderer.get();
    const std::vector<Sprite>& sprites = categories[r].sprites;
    if (!member || !renderer || sprites.empty()) continue;
    // A choice beyond this scene's set is not put on by ApplyOutfit either: show the base.
    const int choice = outfit.*member;
    const Sprite& sprite =
        choice >= 0 && choice < static_cast<int>(sprites.size()) ? sprites[choice] : sprites[0];
    if (!sprite) continue;
    layers.push_back({renderer, sprite});
    if (static_cast<Part>(r) == Part::Skin) body = sprite;
  }
  GameObject& holder = PictureHolder(button);
  const Vector2 slot = holder.size();
  if (!body || body->size.x <= 0 || body->size.y <= 0 || slot.x <= 0 || slot.y <= 0) return;
  std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
    return a.renderer->sortingOrder < b.renderer->sortingOrder;
  });

  // Large: the upper part of the doll as dressed, from the top of her hair down, as wide as the
  // slot allows, cropped by the slot (its mask) below.
  float left = INFINITY, right = -INFINITY, top = -INFINITY, bottom = INFINITY;
  for (const Layer& layer : layers) {
    const GameObject& part = layer.renderer->gameObject();
    const Vector3 at = part.localPosition(), k = part.localScale();
    const Vector2 size = layer.sprite->size, pivot = layer.sprite->pivot;
    left = std::min(left, at.x - pivot.x * size.x * k.x);
    right = std::max(right, at.x + (1 - pivot.x) * size.x * k.x);
    bottom = std::min(bottom, at.y - pivot.y * size.y * k.y);
    top = std::max(top, at.y + (1 - pivot.y) * size.y * k.y);
  }
  if (!(right > left && top > bottom)) return;
  const float scale =
      std::min(kLookWidthOfSlot * slot.x / (right - left), slot.y / (kLookShown * (top - bottom)));
  const Vector3 lookAt{-(left + right) / 2 * scale, slot.y / 2 - kLookTopMargin - top * scale, 0};
  const Image* slotImage = holder.GetComponent<Image>();
  const int order = (slotImage ? slotImage->sortingOrder : 0) + 1;

  GameObject* picture = engine().CreateObject(kPictureName, &holder);
  picture->SetLocalPosition(lookAt);
  picture->SetLocalScale({scale, scale, 1});
  // Equal orders draw in the order of the objects, which is the doll's drawing order here.
  for (const Layer& layer : layers) {
    const GameObject& source = layer.renderer->gameObject();
    GameObject* part = engine().CreateObject(source.name(), picture);
    part->SetLocalPosition(source.localPosition());
    part->SetLocalScale(source.localScale());
    auto* renderer = part->AddComponent<SpriteRenderer>();
    renderer->sprite = layer.sprite;
    renderer->color = layer.renderer->color;
    renderer->sortingOrder = order;
  }
}

void Liora::ApplyOutfit(int index) {
  if (index < 0 || index >= static_cast<int>(outfits.size())) {
    engine().log().Error("Invalid index for applying outfit: " + std::to_string(index));
    return;
  }
  wardrobe::PlayClick();
  wardrobe::PlayParticle(ParticleClick, particleOutfitPosition);
  const OutfitData outfit = outfits[static_cast<size_t>(index)];
  // No exclusions here: the look comes back exactly as it was saved. A stored choice beyond
  // this scene's set (saved in the other scene, or by a build with more items) leaves that
  // category as it is.
  for (size_t r = 0; r < kRows.size(); ++r)
    if (auto member = SavedMember(r)) wardrobe::PutOn(categories[r], outfit.*member);
}

void Liora::DeleteOutfit(int index) {
  if (index < 0 || index >= static_cast<int>(outfits.size())) return;
  std::vector<OutfitData> without = outfits;
  const OutfitData deleted = without[static_cast<size_t>(index)];
  without.erase(without.begin() + index);
  if (!WriteOutfitsFile(without, deleteFailedNote)) return;
  outfits = std::move(without);
  undo_ = Undo{deleted, index};
  if (undoNote) undoNote->SetActive(true);
  undoEndsAt_ = engine().time() + kUndoSeconds;
  CallLater("EndUndoOffer", kUndoSeconds);
  if (highlightedOutfit_ == index) highlightedOutfit_ = -1;
  if (highlightedOutfit_ > index) --highlightedOutfit_;
  if (!ReadOutfitsFile()) return;
  RebuildOutfitButtons();
}

// The look deleted last goes back to the place it had, in the list and in the file. A write
// that fails says so and keeps the offer, so nothing is lost by trying.
void Liora::UndoDeleteOutfit() {
  if (!undo_) return;
  // Saved again meanwhile: one copy is enough, and that one is shown.
  if (const int same = PositionOfLook(outfits, undo_->outfit); same >= 0) {
    WithdrawUndo();
    ShowOutfitButton(same);
    return;
  }
  std::vector<OutfitData> with = outfits;
  const int place = std::min(undo_->place, static_cast<int>(with.size()));
  with.insert(with.begin() + place, undo_->outfit);
  if (!WriteOutfitsFile(with, saveFailedNote)) return;
  outfits = std::move(with);
  WithdrawUndo();
  RebuildOutfitButtons();
  ShowOutfitButton(place);
}

// A later deletion keeps its offer for its full time, whatever an earlier one scheduled.
void Liora::EndUndoOffer() {
  if (engine().time() + 1e-6 < undoEndsAt_) return;
  WithdrawUndo();
}

void Liora::WithdrawUndo() {
  undo_.reset();
  undoEndsAt_ = 0;
  if (undoNote) undoNote->SetActive(false);
}

void Liora::SaveOutfits() {
  WriteOutfitsFile(outfits, saveFailedNote);
}

void Liora::LoadOutfits() {
  ReadOutfitsFile();
}

std::string Liora::SaveFilePath() const {
  return SaveFilePathFor(engine().files().PersistentDataPath(), engine().ActiveSceneName());
}

std::string Liora::SaveFilePathFor(const std::string& dataFolder, const std::string& scene) {
  std::string name = kSaveFileName;
  if (scene != kFirstSceneWithLooks) {
    // Scene names are the build's own; anything but letters, digits, '-' and '_' is left out
    // so a name can never reach outside the data folder.
    std::string safe;
    for (char c : scene)
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') safe += c;
    name = "/outfits_planner_" + safe + ".save";
  }
  return dataFolder + name;
}

void Liora::ShowFailureNote(const Ref<GameObject>& note) {
  if (!note) return;
  note->SetActive(true);
  failureNotesHideAt_ = engine().time() + kFailureNoteSeconds;
  CallLater("HideFailureNotes", kFailureNoteSeconds);
}

// A later failure keeps its note for its full time, whatever an earlier one scheduled.
void Liora::HideFailureNotes() {
  if (engine().time() + 1e-6 < failureNotesHideAt_) return;
  if (saveFailedNote) saveFailedNote->SetActive(false);
  if (deleteFailedNote) deleteFailedNote->SetActive(false);
}

bool Liora::WriteOutfitsFile(const std::vector<OutfitData>& list,
                             const Ref<GameObject>& failureNote) {
  IFileSystem& files = engine().files();
  const std::string path = SaveFilePath();
  std::string error;
  if (saveFileUnreadable_) {
    if (files.Exists(path)) {
      const std::optional<std::string> keptAt = files.MoveAside(path, &error);
      if (!keptAt) {
        engine().log().Error("Outfits not saved: " + error);
        ShowFailureNote(failureNote);
        return false;
      }
      engine().log().Warning("Outfits: the unreadable save file was kept as " + *keptAt);
    }
    saveFileUnreadable_ = false;
  }
  if (!save::SaveOutfits(files, path, list, error)) {
    engine().log().Error("Outfits not saved: " + error);
    ShowFailureNote(failureNote);
    return false;
  }
  return true;
}

bool Liora::ReadOutfitsFile() {
  return TakeLoadedOutfits(save::LoadOutfits(engine().files(), SaveFilePath()));
}

bool Liora::TakeLoadedOutfits(save::LoadedOutfits loaded) {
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
  if (RecycledList* list = OutfitButtonList()) list->Reset(static_cast<int>(outfits.size()));
}
