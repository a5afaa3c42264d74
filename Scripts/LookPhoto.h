#pragma once
// The wardrobe's camera: a tap keeps a photo of the look (the doll and the background, without
// the controls) in the player's pictures folder, with a flash, a shutter sound and a short note
// that says where the photo went, or that it could not be kept.

#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Object.h"

class LookPhoto : public Component {
 public:
  std::vector<Ref<GameObject>> subjects;  // what the photo shows, with everything under them
  Ref<GameObject> flash;                  // shown for `flashSeconds` (its animator fades it)
  // Notes shown for `noteSeconds`; in their texts "{place}" stands for where the photo went.
  Ref<GameObject> savedNote;
  Ref<Text> savedNoteText;
  Ref<GameObject> failedNote;
  Ref<Text> failedNoteText;
  float flashSeconds = 0.45f;
  float noteSeconds = 3.0f;

  // Takes the photo; a tap while the flash still shows takes none (the shutter is not back yet).
  void PhotoBtn();
  void HideFlash();
  void HideNotes();

 private:
  void ShowNote(const Ref<GameObject>& note, const Ref<Text>& text, std::string& wording,
                const std::string& place);
  std::string savedWording_, failedWording_;  // the notes' texts before "{place}" was filled in
  double notesHideAt_ = 0;
};
