#pragma once
// Secrets of the service: random tokens, their stored hashes, comparison in constant time.

#include <cstdint>
#include <string>
#include <string_view>

namespace lb {

// `bytes` random bytes from the operating system's generator, as lower-case hex.
std::string RandomHex(std::size_t bytes);
// A uniform random number below `bound` (> 0) from the same generator.
uint32_t RandomBelow(uint32_t bound);
// SHA-256 of `text`, as lower-case hex: what is stored instead of a token.
std::string Sha256Hex(std::string_view text);
// Equal texts, in a time that depends only on their lengths.
bool ConstantTimeEquals(std::string_view a, std::string_view b);
// A token as the service issues them: 64 lower-case hex digits.
bool LooksLikeToken(std::string_view token);

}  // namespace lb
