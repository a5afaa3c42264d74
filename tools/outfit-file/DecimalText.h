#pragma once
// Decimal text of 32-bit ints for outfit-file, which writes and reads fifteen of them per
// outfit, millions per file. Both work on whole machine words instead of digit by digit, so
// their cost does not depend on how many digits a number has.

#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace outfit_file {

// Bytes at the destination FormatInt32 may overwrite (the text is at most 11 of them) and
// bytes after a number's first character ParseInt32Digits may look at.
inline constexpr std::size_t kInt32TextRoom = 17;

namespace decimal_detail {

inline constexpr auto kPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

inline constexpr std::array<std::uint32_t, 10> kPowersOfTen = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

inline std::uint64_t Pair(std::uint32_t value) {
  std::uint16_t bytes;
  std::memcpy(&bytes, kPairs.data() + 2 * value, 2);
  return bytes;
}

inline int DigitCount(std::uint32_t value) {
  // bit_width * log10(2), then one comparison corrects the estimate.
  const int estimate = (std::bit_width(value | 1) * 1233) >> 12;
  return estimate + 1 - ((value | 1) < kPowersOfTen[static_cast<std::size_t>(estimate)]);
}

// Bytes that are digits, from the lowest address on, in a little-endian word.
[[gnu::always_inline]] inline int LeadingDigits(std::uint64_t word) {
  const std::uint64_t offset = word ^ 0x3030303030303030u;  // digits become 0..9
  // A byte's top bit is set when it is not a digit. Carries only run toward later bytes, so
  // the first such byte is always found correctly.
  const std::uint64_t notDigit = ((offset + 0x7676767676767676u) | offset) & 0x8080808080808080u;
  return notDigit == 0 ? 8 : std::countr_zero(notDigit) / 8;
}

// The value of eight digit bytes (a little-endian word, '0' to '9' in each byte).
[[gnu::always_inline]] inline std::uint32_t EightDigits(std::uint64_t word) {
  word -= 0x3030303030303030u;
  word = (word * 10) + (word >> 8);
  word = (((word & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
          (((word >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
         32;
  return static_cast<std::uint32_t>(word);
}

inline std::uint64_t LoadWord(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  return word;
}

}  // namespace decimal_detail

// Writes `value` as std::to_chars does and returns the end of the text. Overwrites up to
// kInt32TextRoom bytes at `out`.
[[gnu::always_inline]] inline char* FormatInt32(char* out, std::int32_t value) {
  if constexpr (std::endian::native != std::endian::little) {
    return std::to_chars(out, out + kInt32TextRoom, value).ptr;
  } else {
    using namespace decimal_detail;
    *out = '-';
    const bool negative = value < 0;
    out += negative;
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint32_t magnitude = negative ? 0u - bits : bits;
    if (magnitude < 100) {  // most indexes
      const std::uint64_t digits = Pair(magnitude) >> (8 * (magnitude < 10));
      std::memcpy(out, &digits, 2);
      return out + 1 + (magnitude >= 10);
    }
    // All ten digits with leading zeros, two at a time from the top: the high half of `t`
    // holds the next two, its low half the rest as a binary fraction (exact for every 32-bit
    // value, checked against std::to_chars for all of them).
    std::uint64_t t = (std::uint64_t{magnitude} * 2882303762u >> 26) + 4;
    const auto next = [&t] {
      t = 100 * (t & 0xFFFFFFFFu);
      return Pair(static_cast<std::uint32_t>(t >> 32));
    };
    const std::uint64_t top = Pair(static_cast<std::uint32_t>(t >> 32));
    const std::uint64_t second = next(), third = next(), fourth = next(), fifth = next();
    using Digits = unsigned __int128;
    const Digits all = static_cast<Digits>(top | second << 16 | third << 32 | fourth << 48) |
                       static_cast<Digits>(fifth) << 64;
    // First digit in the lowest byte: shifting drops the leading zeros.
    const int count = DigitCount(magnitude);
    const Digits shown = all >> (8 * (10 - count));
    std::memcpy(out, &shown, 16);
    return out + count;
  }
}

// Reads the digits of a JSON integer's magnitude at `at` (after any minus sign) as far as they
// go: no leading zero, at most ten digits. Returns the end of the digits, or null when there
// is no digit, a leading zero or more than ten digits. Reads up to 16 bytes at `at`, which
// must be readable even where the text ends sooner.
[[gnu::always_inline]] inline const char* ParseInt32Digits(const char* at,
                                                           std::uint64_t& magnitude) {
  using namespace decimal_detail;
  if constexpr (std::endian::native != std::endian::little) {
    const char* end = at;
    magnitude = 0;
    while (end - at < 11 && *end >= '0' && *end <= '9') magnitude = magnitude * 10 + (*end++ - '0');
    const auto count = end - at;
    if (count == 0 || count > 10 || (*at == '0' && count > 1)) return nullptr;
    return end;
  } else {
    const std::uint64_t first = LoadWord(at);
    const int count = LeadingDigits(first);
    if (count == 0 || ((first & 0xFF) == '0' && count > 1)) return nullptr;
    if (count < 8) {
      // Leading '0' bytes in place of the missing digits do not change the value.
      const int pad = 8 * (8 - count);
      magnitude = EightDigits((first << pad) | (0x3030303030303030u >> (64 - pad)));
      return at + count;
    }
    const std::uint64_t second = LoadWord(at + 8);
    const int more = LeadingDigits(second);
    if (more > 2) return nullptr;
    magnitude = EightDigits(first);
    const auto d0 = static_cast<std::uint32_t>((second & 0xFF) - '0');
    const auto d1 = static_cast<std::uint32_t>(((second >> 8) & 0xFF) - '0');
    if (more == 1) magnitude = magnitude * 10 + d0;
    if (more == 2) magnitude = magnitude * 100 + d0 * 10 + d1;
    return at + 8 + more;
  }
}

}  // namespace outfit_file
