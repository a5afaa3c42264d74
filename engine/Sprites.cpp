// Sprite assets: the size and pivot come from the file's header, without decoding the image.
// SVG: the root's viewBox (or width/height), data-ppu (user units per local unit, default 1)
// and data-pivot="x y" in user coordinates (default: the viewBox centre). PNG: the IHDR size,
// pivot at the centre.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/EngineImpl.h"

namespace {

// Returns the quoted value of an attribute in a tag's text, or an empty string when it is absent.
// A match must follow whitespace and lead to '=', so looking for "width" skips over
// stroke-width="2" and goes on to width="64".
std::string Attribute(const std::string& tag, const std::string& name) {
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string::npos) {
    bool boundary = at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1]));
    size_t eq = at + name.size();
    while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
    if (boundary && eq < tag.size() && tag[eq] == '=') {
      size_t q = eq + 1;
      while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
      if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
        size_t end = tag.find(tag[q], q + 1);
        if (end != std::string::npos) return tag.substr(q + 1, end - q - 1);
      }
    }
    at += name.size();
  }
  return {};
}

// Commas count as spaces, so "0,0 200 100" gives four numbers. Reading stops at the first piece
// that isn't a number, and callers check the count to reject incomplete values.
std::vector<float> Numbers(std::string text) {
  for (char& c : text)
    if (c == ',') c = ' ';
  std::istringstream in(text);
  std::vector<float> out;
  float v;
  while (in >> v) out.push_back(v);
  return out;
}

bool ParseSvg(const std::string& text, SpriteData& data) {
  size_t start = text.find("<svg");
  if (start == std::string::npos) return false;
  size_t end = text.find('>', start);
  if (end == std::string::npos) return false;
  std::string tag = text.substr(start, end - start);
  std::vector<float> box = Numbers(Attribute(tag, "viewBox"));
  if (box.size() != 4) {
    // strtof ignores a trailing unit, so "64px" gives 64; a missing attribute gives 0 and is
    // rejected by the size check below.
    float w = std::strtof(Attribute(tag, "width").c_str(), nullptr);
    float h = std::strtof(Attribute(tag, "height").c_str(), nullptr);
    box = {0, 0, w, h};
  }
  if (box[2] <= 0 || box[3] <= 0) return false;
  float ppu = 1;
  if (auto v = Numbers(Attribute(tag, "data-ppu")); v.size() == 1 && v[0] > 0) ppu = v[0];
  data.size = {box[2] / ppu, box[3] / ppu};
  // The pivot becomes a fraction of the box with y turned upward, as SVG's y runs down. With
  // viewBox "0 0 200 100", data-pivot "50 25" gives (0.25, 0.75).
  if (auto pivot = Numbers(Attribute(tag, "data-pivot")); pivot.size() == 2)
    data.pivot = {(pivot[0] - box[0]) / box[2], 1 - (pivot[1] - box[1]) / box[3]};
  return true;
}

bool ParsePng(const std::string& bytes, SpriteData& data) {
  // 24 bytes are needed because the big-endian width and height occupy bytes 16 to 23.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return false;
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
  };
  data.size = {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
  return data.size.x > 0 && data.size.y > 0;
}

}  // namespace

// Returns the sprite for a path, reading the asset only on the first request. An empty path gives
// an empty sprite without an error.
Sprite Engine::LoadSprite(std::string_view path) {
  auto& impl = *impl_;
  if (path.empty()) return {};
  if (auto it = impl.sprites.find(path); it != impl.sprites.end()) return it->second;
  bool ok = false;
  std::string error;
  std::string bytes = impl.ReadAsset(std::string(path), &ok, &error);
  auto data = std::make_shared<SpriteData>();
  data->path = std::string(path);
  bool parsed = ok && (path.ends_with(".png") ? ParsePng(bytes, *data) : ParseSvg(bytes, *data));
  Sprite sprite;
  if (parsed) {
    sprite = Sprite(data);
  } else {
    log().Error(ok ? "Sprite '" + std::string(path) + "' is not a readable SVG or PNG"
                   : "Missing sprite '" + std::string(path) + "' (" + error + ")");
  }
  // Failures are cached too, as an empty sprite, so a missing or unreadable file is logged once
  // and not read again while its entry remains.
  impl.sprites.emplace(std::string(path), sprite);
  return sprite;
}
