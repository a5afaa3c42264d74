/*
 * Turns SDL's mouse, wheel and finger events into calls on the pointer feed, flipping y so that it
 * grows upward. Other events are left to the caller.
 */
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

bool FeedPointerEvent(const SDL_Event& e, PointerFeed& feed, int w, int h, int windowWidth,
                      int windowHeight) {
  // A window size of zero gives a scale of 1 instead of a division by zero.
  const float toLogicalX = windowWidth > 0 ? static_cast<float>(w) / windowWidth : 1.0f;
  const float toLogicalY = windowHeight > 0 ? static_cast<float>(h) / windowHeight : 1.0f;
  auto mouse = [&](int x, int y) {
    // With an 800x1600 screen in a 400x800 window, the mouse at (100, 200) becomes (200, 1200), as
    // does a finger at (0.25, 0.25).
    return Vector2(static_cast<float>(x) * toLogicalX, static_cast<float>(h) - y * toLogicalY);
  };
  auto finger = [&](const SDL_TouchFingerEvent& f) { return Vector2(f.x * w, (1.0f - f.y) * h); };
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // Mouse events that SDL makes up from touches would count the same finger twice.
      if (e.motion.which != SDL_TOUCH_MOUSEID) feed.MouseMove(mouse(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Other buttons count as dealt with, though the feed never hears of them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        feed.MouseDown(mouse(e.button.x, e.button.y));
      else
        feed.MouseUp(mouse(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEWHEEL:
      // A flipped wheel reports the opposite sign, so it is negated back.
      if (e.wheel.which != SDL_TOUCH_MOUSEID)
        feed.Wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY
                                                               : e.wheel.preciseY);
      return true;
    case SDL_FINGERDOWN:
      feed.TouchDown(static_cast<int64_t>(e.tfinger.fingerId), finger(e.tfinger));
      return true;
    case SDL_FINGERMOTION:
      feed.TouchMove(static_cast<int64_t>(e.tfinger.fingerId), finger(e.tfinger));
      return true;
    case SDL_FINGERUP:
      feed.TouchUp(static_cast<int64_t>(e.tfinger.fingerId), finger(e.tfinger));
      return true;
    default:
      return false;
  }
}
