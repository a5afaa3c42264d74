#pragma once
// Art for the stand-ins' own screens: a missing file gives no sprite (the image then shows its
// colour) instead of a load error, so the stand-ins run on any assets folder.

#include <string>

#include "platform/Engine.h"

Sprite OptionalSprite(Engine& engine, const std::string& path);
