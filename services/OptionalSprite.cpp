/*
 * Checks under the assets root before loading; a lookup error counts as a missing file.
 */
#include "services/OptionalSprite.h"

#include <filesystem>
#include <system_error>

Sprite OptionalSprite(Engine& engine, const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::path(engine.assetsRoot()) / path, error)) return {};
  return engine.LoadSprite(path);
}
