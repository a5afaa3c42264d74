#pragma once
// A sprite is an image asset with its size in local units and its pivot.

#include <memory>
#include <string>

#include "platform/Math.h"

struct SpriteData {
  std::string path;  // asset path relative to the assets folder, e.g. "art/liora/hair/1.svg"
  Vector2 size;      // extent in local units
  Vector2 pivot{0.5f, 0.5f};  // pivot as a fraction of the size, from the lower-left corner
};

// A shared, immutable handle; empty means "no sprite".
class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(std::shared_ptr<const SpriteData> data) : data_(std::move(data)) {}
  explicit operator bool() const { return data_ != nullptr; }
  const SpriteData* operator->() const { return data_.get(); }
  const SpriteData& data() const { return *data_; }
  bool operator==(const Sprite& o) const { return data_ == o.data_; }
  // The asset path, or "" for no sprite.
  const std::string& path() const;

 private:
  std::shared_ptr<const SpriteData> data_;
};

inline const std::string& Sprite::path() const {
  static const std::string none;
  return data_ ? data_->path : none;
}
