/*
 * Provides random values, hashing and comparison for tokens, on top of OpenSSL. RandomHex and
 * Sha256Hex both write their bytes through ToHex, whose lowercase output is the form
 * LooksLikeToken accepts. A failure in OpenSSL throws, so no caller goes on with a half-filled
 * buffer.
 */
#include "server/Tokens.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace lb {

namespace {
constexpr std::size_t kTokenBytes = 32;

std::string ToHex(const unsigned char* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(size * 2, '0');
  for (std::size_t i = 0; i < size; ++i) {
    // High half first: the byte 0xaf becomes "af".
    hex[2 * i] = kDigits[data[i] >> 4];
    hex[2 * i + 1] = kDigits[data[i] & 0xf];
  }
  return hex;
}
}  // namespace

std::string RandomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1)
    throw std::runtime_error("no random bytes from the operating system");
  return ToHex(buffer.data(), buffer.size());
}

// `bound` must not be 0, since it is used as a divisor.
uint32_t RandomBelow(uint32_t bound) {
  // Rejects the top partial range so every value is equally likely.
  const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
  uint32_t value = 0;
  do {
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
      throw std::runtime_error("no random bytes from the operating system");
  } while (value >= limit);
  // The limit is a multiple of `bound`, so the remainders are evenly spread. For 9000 it is
  // 4294962000, and the 5296 values from there up are drawn again.
  return value % bound;
}

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  return ToHex(digest, size);
}

// The time taken does not show where the texts differ; a difference in length returns at once.
bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool LooksLikeToken(std::string_view token) {
  // 32 bytes make 64 digits. This checks the form alone, not whether the token was ever issued.
  if (token.size() != kTokenBytes * 2) return false;
  for (char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace lb
