#pragma once
// The component on every carousel card: templates carry whatever the scene gives them, copies
// made by the deck carry the index of their template.

#include <cstdint>

#include "platform/Object.h"

class Card : public Component {
 public:
  int32_t id = 0;

  // -1, 0 or 1 by id against another live card; 0 against anything else.
  int CompareTo(Ref<EngineObject> other) const;
};
