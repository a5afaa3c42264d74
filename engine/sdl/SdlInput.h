#pragma once
// SDL's pointer events into the pointer feed, in logical pixels with a lower-left origin.
// With a logical size set, SDL already reports mouse positions in logical pixels and finger
// positions as fractions of the logical screen.

#include "engine/sdl/PointerFeed.h"

union SDL_Event;

// Returns true when the event was a pointer event (handled or deliberately ignored).
bool FeedPointerEvent(const SDL_Event& event, PointerFeed& feed, int logicalWidth,
                      int logicalHeight);
