/*
 * Looks up an object by path and projects its position, then its corners, through the main camera
 * to get its box on the screen. The position fills the box first, so an object without corners
 * still yields a box of zero size at its centre.
 */
#include "app/ObjectOnScreen.h"

#include <algorithm>
#include <vector>

#include "platform/Engine.h"
#include "platform/Graphics.h"

namespace {
// The world corners of what the object shows: its rectangle (UI elements, hit areas), else its
// sprite's bounds (world objects such as the menu's cards), else none.
std::vector<Vector3> Corners(const GameObject& object) {
  std::vector<Vector3> corners;
  const Vector2 half = object.size() * 0.5f;
  // Both sides must be positive: a rectangle of zero width or height falls through to the sprite.
  if (half.x > 0 && half.y > 0) {
    // A 200 by 100 rectangle gives local corners at ±100 and ±50, which TransformPoint carries
    // into the world.
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f})
        corners.push_back(object.TransformPoint({sx * half.x, sy * half.y, 0}));
    return corners;
  }
  const auto* sprite = object.GetComponent<SpriteRenderer>();
  if (!sprite || !sprite->sprite) return corners;
  const Bounds b = sprite->bounds();
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      corners.push_back({b.center.x + sx * b.extents.x, b.center.y + sy * b.extents.y, b.center.z});
  return corners;
}
}  // namespace

std::optional<ScreenBox> ObjectOnScreen(const Engine& engine, std::string_view path) {
  GameObject* object = engine.Find(path);
  Camera* camera = engine.MainCamera();
  if (!object || !object->activeInHierarchy() || !camera) return std::nullopt;
  const float height = static_cast<float>(engine.screen().height);
  ScreenBox box;
  box.screenWidth = engine.screen().width;
  box.screenHeight = engine.screen().height;
  const Vector3 centre = camera->WorldToScreenPoint(object->position());
  box.centreX = centre.x;
  // The camera's y grows upwards and the box's downwards: on a screen 720 high, y 700 becomes 20.
  box.centreY = height - centre.y;
  box.left = box.right = box.centreX;
  box.top = box.bottom = box.centreY;
  if (const auto* text = object->GetComponent<Text>()) box.text = text->text;
  if (const auto* image = object->GetComponent<Image>())
    box.sprite = image->sprite.path();
  else if (const auto* renderer = object->GetComponent<SpriteRenderer>())
    box.sprite = renderer->sprite.path();
  bool first = true;
  for (const Vector3& corner : Corners(*object)) {
    const Vector3 s = camera->WorldToScreenPoint(corner);
    // The first corner replaces the position, which would otherwise stretch the box whenever it
    // lies outside the corners.
    if (first) {
      box.left = box.right = s.x;
      box.top = box.bottom = height - s.y;
      first = false;
    }
    box.left = std::min(box.left, s.x);
    box.right = std::max(box.right, s.x);
    box.top = std::min(box.top, height - s.y);
    box.bottom = std::max(box.bottom, height - s.y);
  }
  return box;
}
