/*
 * Works out separate x and y factors from the main camera's orthographic size, the screen's aspect
 * and the sprite's bounds, and sets them as the object's local scale.
 */
#include "Scripts/FullscreenSprite.h"

#include "platform/Engine.h"
#include "platform/Graphics.h"
#include "platform/Reflection.h"

namespace {

// The background art is drawn for a view 15 times the camera's (30 half-heights, not 2).
constexpr float kViewFactor = 30.0f;

}  // namespace

void FullscreenSprite::OnStart() {
  const Camera* camera = engine().MainCamera();
  const auto* renderer = gameObject().GetComponent<SpriteRenderer>();
  if (!camera || !renderer) {
    engine().log().Error("FullscreenSprite on " + gameObject().Path() +
                         ": needs a main camera and a SpriteRenderer");
    return;
  }
  const float size = camera->orthographicSize;
  const auto w = static_cast<float>(engine().screen().width);
  const auto h = static_cast<float>(engine().screen().height);
  const Vector3 extent = renderer->bounds().size();
  // With size 5, a 1080 by 1920 screen and a 10 by 20 sprite, x is 150 * 0.5625 / 10 = 8.4375 and
  // y is 150 / 20 = 7.5.
  float x = ((size * kViewFactor) * w) / h / extent.x;
  float y = (size * kViewFactor) / extent.y;
  if (KeepAspectRatio) {
    if (x > y)
      y = x;
    else
      x = y;
  }
  gameObject().SetLocalScale({x, y, 1});
}

REGISTER_COMPONENT(FullscreenSprite) {
  b.Field("KeepAspectRatio", &FullscreenSprite::KeepAspectRatio);
}
