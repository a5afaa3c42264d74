#pragma once
// `--set KEY=VALUE`: one value of config.json replaced for a run, so testers and support can
// play any configuration without editing the assets.

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ConfigOverride {
  std::string key;  // dotted path, e.g. "ads.interstitialMinSeconds"
  std::string value;
};

// Splits "KEY=VALUE"; nothing for text without a key before the '='.
std::optional<ConfigOverride> ParseConfigOverride(const std::string& text);

// The configuration text with every override applied. Each key must name a value (not a
// section) that the configuration holds, and the new value must have its type: true or false
// for a switch, a whole number for a whole number, any number for a number, any text for a
// text. Otherwise nothing, with the reason in `error`. A value of the configuration nested too
// deep to be written out again is left out of the text and its key added to `leftOut`.
std::optional<std::string> ApplyConfigOverrides(const std::string& configText,
                                                const std::vector<ConfigOverride>& overrides,
                                                std::string& error,
                                                std::vector<std::string>* leftOut = nullptr);
