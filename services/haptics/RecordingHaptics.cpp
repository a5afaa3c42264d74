/*
 * Appends each requested pulse to a list in call order.
 */
#include "services/haptics/RecordingHaptics.h"

void RecordingHaptics::Impact(HapticImpact strength) {
  impacts_.push_back(strength);
}
