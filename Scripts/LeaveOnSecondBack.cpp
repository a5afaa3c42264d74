/*
 * A press either asks the game to quit or sets the deadline noteHidesAt_, which the frame update
 * clears to -1 as it hides the note.
 */
#include "Scripts/LeaveOnSecondBack.h"

#include "platform/Engine.h"
#include "platform/Reflection.h"

void LeaveOnSecondBack::OnStart() {
  if (note) note->SetActive(false);
  engine().back().SetSceneHandler(*this, [self = Ref<LeaveOnSecondBack>(this)] {
    if (self) self->Pressed();
  });
}

void LeaveOnSecondBack::Pressed() {
  if (!engine().CanQuit()) {
    engine().log().Info("Back key: the menu stays (the game cannot end itself here)");
    return;
  }
  const double now = engine().time();
  // With noteSeconds at 2, a press at 10 sets the deadline to 12: another at 11.5 leaves, one at
  // 12.5 shows the note again.
  if (now < noteHidesAt_) {
    engine().log().Info("Back key: pressed again, leaving");
    engine().RequestQuit();
    return;
  }
  engine().log().Info("Back key: press again to leave");
  noteHidesAt_ = now + noteSeconds;
  if (note) note->SetActive(true);
}

void LeaveOnSecondBack::OnUpdate() {
  if (noteHidesAt_ < 0 || engine().time() + 1e-6 < noteHidesAt_) return;
  noteHidesAt_ = -1;
  if (note) note->SetActive(false);
}

REGISTER_COMPONENT(LeaveOnSecondBack) {
  b.Field("note", &LeaveOnSecondBack::note).Field("noteSeconds", &LeaveOnSecondBack::noteSeconds);
}
