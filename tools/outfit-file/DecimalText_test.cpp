// The word-at-a-time decimal text gives exactly what std::to_chars writes and what a JSON
// integer reader accepts, at every length and at the edges of the 32-bit range.
#include "tools/outfit-file/DecimalText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every power of ten and its neighbours, both signs, the range's ends, and a spread of others.
std::vector<std::int32_t> Values() {
  std::vector<std::int32_t> values = {0, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max()};
  for (std::int64_t power = 1; power <= 1000000000; power *= 10) {
    for (std::int64_t v : {power - 1, power, power + 1}) {
      values.push_back(static_cast<std::int32_t>(v));
      values.push_back(static_cast<std::int32_t>(-v));
    }
  }
  for (std::int32_t v = -1000; v <= 1000; ++v) values.push_back(v);
  std::mt19937 random(15);
  for (int i = 0; i < 200000; ++i) values.push_back(static_cast<std::int32_t>(random()));
  return values;
}

std::string Formatted(std::int32_t value) {
  char text[32];
  return {text, outfit_file::FormatInt32(text, value)};
}

std::string Expected(std::int32_t value) {
  char text[16];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// The digits at the front of `text` as ParseInt32Digits reads them, with the room it may
// look into after them; nullopt where it refuses them.
std::optional<std::pair<std::uint64_t, std::size_t>> Parsed(const std::string& text) {
  std::string padded = text + std::string(outfit_file::kInt32TextRoom, '\0');
  std::uint64_t magnitude = 0;
  const char* end = outfit_file::ParseInt32Digits(padded.data(), magnitude);
  if (end == nullptr) return std::nullopt;
  return std::make_pair(magnitude, static_cast<std::size_t>(end - padded.data()));
}

}  // namespace

TEST(DecimalText, FormatsEveryLengthAsToChars) {
  for (std::int32_t value : Values()) ASSERT_EQ(Formatted(value), Expected(value)) << value;
}

TEST(DecimalText, WritesNoFurtherThanItsRoom) {
  char text[64];
  std::fill(std::begin(text), std::end(text), 'x');
  char* end = outfit_file::FormatInt32(text + 8, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(std::string(text + 8, end), "-2147483648");
  EXPECT_EQ(std::string(text, text + 8), "xxxxxxxx");
  EXPECT_EQ(std::string(text + 8 + outfit_file::kInt32TextRoom, std::end(text)),
            std::string(64 - 8 - outfit_file::kInt32TextRoom, 'x'));
}

TEST(DecimalText, ReadsBackWhatItWritesFollowedByAnyCharacter) {
  for (std::int32_t value : Values()) {
    const std::string text = Formatted(value);
    const std::string digits = text[0] == '-' ? text.substr(1) : text;
    for (const char* after : {"", ",", "}", "x", "\n", "."}) {
      const auto parsed = Parsed(digits + after);
      ASSERT_TRUE(parsed.has_value()) << digits << after;
      const auto magnitude =
          value < 0 ? 0ull - static_cast<std::int64_t>(value) : static_cast<std::uint64_t>(value);
      ASSERT_EQ(parsed->first, magnitude) << digits << after;
      ASSERT_EQ(parsed->second, digits.size()) << digits << after;
    }
  }
}

TEST(DecimalText, RefusesWhatIsNotAJsonIntegerOfTenDigitsAtMost) {
  struct Case {
    std::string text;
    std::optional<std::uint64_t> magnitude;  // nullopt: refused
  } cases[] = {
      {"", std::nullopt},
      {",1", std::nullopt},
      {"-1", std::nullopt},  // the sign is the caller's
      {"+1", std::nullopt},
      {"01", std::nullopt},
      {"00", std::nullopt},
      {"0", 0},
      {"0.5", 0},  // the digits end at the point; what follows is the caller's
      {"12345678", 12345678},
      {"123456789", 123456789},
      {"9999999999", 9999999999},     // beyond 32 bits, left to the caller's range check
      {"12345678901", std::nullopt},  // eleven digits
      {"1234567890123456", std::nullopt},
      {"00000000001", std::nullopt},
      {"1234567\x80", 1234567},  // bytes above 0x7F end the digits
      {"12345678/", 12345678},   // '/' and ':' sit beside the digits
      {"12345678:", 12345678},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = Parsed(c.text);
    ASSERT_EQ(parsed.has_value(), c.magnitude.has_value());
    if (parsed) {
      EXPECT_EQ(parsed->first, *c.magnitude);
    }
  }
}
