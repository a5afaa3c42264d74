#include "OutfitJson.h"

#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>

namespace outfit_file {

void WriteJsonLines(const std::vector<save::OutfitData>& outfits, std::ostream& out) {
  for (const auto& outfit : outfits) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f) {
      line[std::string(save::kOutfitFieldNames[f])] = outfit.*save::kOutfitFields[f];
    }
    out << line.dump() << '\n';
  }
}

namespace {

bool ParseLine(const std::string& text, save::OutfitData& outfit, std::string& error) {
  const auto line = nlohmann::json::parse(text, nullptr, false);
  if (line.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!line.is_object()) {
    error = "not a JSON object";
    return false;
  }
  for (const auto& [key, value] : line.items()) {
    bool known = false;
    for (auto name : save::kOutfitFieldNames) known = known || key == name;
    if (!known) {
      error = "unknown field \"" + key + "\"";
      return false;
    }
  }
  for (std::size_t f = 0; f < save::kOutfitFieldCount; ++f) {
    const std::string name(save::kOutfitFieldNames[f]);
    const auto found = line.find(name);
    if (found == line.end()) {
      error = "missing field \"" + name + "\"";
      return false;
    }
    const bool isInt = found->is_number_integer() &&
                       (found->is_number_unsigned()
                            ? found->get<std::uint64_t>() <= std::numeric_limits<int>::max()
                            : found->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  found->get<std::int64_t>() <= std::numeric_limits<int>::max());
    if (!isInt) {
      error = "field \"" + name + "\" is not a 32-bit integer";
      return false;
    }
    outfit.*save::kOutfitFields[f] = found->get<int>();
  }
  return true;
}

}  // namespace

bool ReadJsonLines(std::istream& in, std::vector<save::OutfitData>& outfits, std::string& error) {
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    save::OutfitData outfit;
    if (!ParseLine(text, outfit, error)) {
      error = "line " + std::to_string(number) + ": " + error;
      return false;
    }
    outfits.push_back(outfit);
  }
  if (in.bad()) {
    error = "cannot read standard input";
    return false;
  }
  return true;
}

}  // namespace outfit_file
