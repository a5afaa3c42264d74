#include "Scripts/LookPhoto.h"

#include "Scripts/music/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Photo.h"
#include "platform/Reflection.h"

namespace {
constexpr const char* kPlace = "{place}";
constexpr size_t kLongestPlace = 24;  // characters of a folder's name that fit the note's line

// The folder by its own name, as the player's file browser shows it: "~/Pictures" is
// "Pictures". A name too long for the note keeps its start.
std::string FolderName(const std::string& place) {
  std::string name = place;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  if (const size_t slash = name.rfind('/'); slash != std::string::npos && slash + 1 < name.size())
    name = name.substr(slash + 1);
  if (name.size() <= kLongestPlace) return name;
  size_t cut = kLongestPlace - 1;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut) + "\u2026";
}

// `wording` with its place filled in; without a place, the line that would name it goes.
std::string WithPlace(std::string wording, const std::string& place) {
  const size_t at = wording.find(kPlace);
  if (at == std::string::npos) return wording;
  if (place.empty()) {
    const size_t line = wording.rfind('\n', at);
    if (line != std::string::npos) return wording.substr(0, line);
  }
  wording.replace(at, std::string(kPlace).size(), place);
  return wording;
}
}  // namespace

REGISTER_COMPONENT(LookPhoto) {
  b.Field("subjects", &LookPhoto::subjects)
      .Field("flash", &LookPhoto::flash)
      .Field("savedNote", &LookPhoto::savedNote)
      .Field("savedNoteText", &LookPhoto::savedNoteText)
      .Field("failedNote", &LookPhoto::failedNote)
      .Field("failedNoteText", &LookPhoto::failedNoteText)
      .Field("flashSeconds", &LookPhoto::flashSeconds)
      .Field("noteSeconds", &LookPhoto::noteSeconds)
      .Method("PhotoBtn", &LookPhoto::PhotoBtn)
      .Method("HideFlash", &LookPhoto::HideFlash)
      .Method("HideNotes", &LookPhoto::HideNotes);
}

void LookPhoto::PhotoBtn() {
  if (flash && flash->activeSelf()) return;
  std::vector<const GameObject*> shown;
  for (const Ref<GameObject>& subject : subjects)
    if (subject) shown.push_back(subject.get());
  PhotoResult result;
  if (IPhotoCamera* camera = engine().Service<IPhotoCamera>())
    result = camera->TakePhoto(shown);
  else
    result.error = "this platform keeps no photos";
  if (result.saved) {
    engine().log().Info("Photo saved: " + (result.file.empty() ? result.place : result.file));
    if (AudioManager::Instance) AudioManager::Instance->PlayPhoto();
    if (flash) {
      flash->SetActive(true);
      CallLater("HideFlash", flashSeconds);
    }
    if (failedNote) failedNote->SetActive(false);
    ShowNote(savedNote, savedNoteText, savedWording_, result.place);
  } else {
    engine().log().Error("Photo not saved: " + result.error);
    if (savedNote) savedNote->SetActive(false);
    ShowNote(failedNote, failedNoteText, failedWording_, result.place);
  }
}

void LookPhoto::ShowNote(const Ref<GameObject>& note, const Ref<Text>& text, std::string& wording,
                         const std::string& place) {
  if (text) {
    if (wording.empty()) wording = text->text;
    text->text = WithPlace(wording, FolderName(place));
  }
  if (!note) return;
  note->SetActive(true);
  notesHideAt_ = engine().time() + noteSeconds;
  CallLater("HideNotes", noteSeconds);
}

void LookPhoto::HideFlash() {
  if (flash) flash->SetActive(false);
}

// A later photo keeps its note for its full time, whatever an earlier one scheduled.
void LookPhoto::HideNotes() {
  if (engine().time() + 1e-6 < notesHideAt_) return;
  if (savedNote) savedNote->SetActive(false);
  if (failedNote) failedNote->SetActive(false);
}
