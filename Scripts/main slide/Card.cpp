/*
 * Orders cards by comparing ids rather than subtracting them, which could overflow for distant
 * ids.
 */
#include "Scripts/main slide/Card.h"

#include "platform/Reflection.h"

int Card::CompareTo(Ref<EngineObject> other) const {
  const auto* card = dynamic_cast<const Card*>(other.get());
  if (!card) return 0;
  if (id < card->id) return -1;
  return id > card->id ? 1 : 0;
}

REGISTER_COMPONENT(Card) {
  b.Field("id", &Card::id);
}
