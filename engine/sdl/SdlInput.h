#pragma once
// SDL's pointer events into the pointer feed, in logical pixels with a lower-left origin. SDL
// reports mouse positions in the window's units and finger positions as fractions of the window,
// which shows the whole logical screen.

#include "engine/sdl/PointerFeed.h"

union SDL_Event;

// Returns true when the event was a pointer event (handled or deliberately ignored).
bool FeedPointerEvent(const SDL_Event& event, PointerFeed& feed, int logicalWidth,
                      int logicalHeight, int windowWidth, int windowHeight);
