/*
 * Parses the text once into a document whose root is always an object, then answers each getter by
 * looking the key up through Document::Find. A missing key and a value of the wrong type both give
 * the caller's fallback, without a log line.
 */
#include "engine/sdl/JsonConfig.h"

#include <nlohmann/json.hpp>

struct JsonConfig::Document {
  nlohmann::json root = nlohmann::json::object();

  const nlohmann::json* Find(const std::string& key) const {
    // The whole key is tried at the root first, so a flat "a.b" wins over b inside a.
    if (auto it = root.find(key); it != root.end()) return &*it;
    const nlohmann::json* node = &root;
    size_t start = 0;
    while (node->is_object()) {
      size_t dot = key.find('.', start);
      // For "ads.bannerAdUnitId" the first pass looks up "ads" and the second, from position 4,
      // the rest. A step onto a non-object ends the loop with null.
      auto it = node->find(key.substr(start, dot == std::string::npos ? dot : dot - start));
      if (it == node->end()) return nullptr;
      if (dot == std::string::npos) return &*it;
      node = &*it;
      start = dot + 1;
    }
    return nullptr;
  }
};

JsonConfig::JsonConfig(const std::string& text, const std::string& source, ILog& log)
    : doc_(std::make_unique<Document>()) {
  // With exceptions turned off, malformed text yields a discarded value, which fails the is_object
  // test just as an array does.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_object())
    doc_->root = std::move(parsed);
  else
    log.Error("Configuration " + source + " is not a JSON object; using defaults");
}

// Defined here because unique_ptr needs the complete Document to delete it.
JsonConfig::~JsonConfig() = default;

std::string JsonConfig::GetString(const std::string& key, const std::string& fallback) const {
  const nlohmann::json* v = doc_->Find(key);
  return v && v->is_string() ? v->get<std::string>() : fallback;
}

double JsonConfig::GetNumber(const std::string& key, double fallback) const {
  const nlohmann::json* v = doc_->Find(key);
  return v && v->is_number() ? v->get<double>() : fallback;
}

bool JsonConfig::GetBool(const std::string& key, bool fallback) const {
  const nlohmann::json* v = doc_->Find(key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}
