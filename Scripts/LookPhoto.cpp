#include "Scripts/LookPhoto.h"

#include "Scripts/music/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Photo.h"
#include "platform/Reflection.h"

namespace {
constexpr const char* kPlace = "{place}";
constexpr size_t kLongestPlace = 28;  // characters of a path that fit the note's line

// A long path keeps its end, the folder the player will recognise: "…/card/DCIM/Pictures".
std::string Shortened(const std::string& place) {
  if (place.size() <= kLongestPlace) return place;
  size_t from = place.size() - (kLongestPlace - 2);
  const size_t slash = place.find('/', from);
  if (slash != std::string::npos && slash + 1 < place.size()) {
    from = slash;
  } else {
    while (from < place.size() && (static_cast<unsigned char>(place[from]) & 0xC0) == 0x80) ++from;
  }
  return "\u2026" + place.substr(from);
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
    text->text = WithPlace(wording, Shortened(place));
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
