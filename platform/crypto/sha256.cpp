/*
 * Hashes a buffer in one libcrypto call and throws if that fails or yields another length; the
 * text overload views its characters as bytes and uses the span one.
 */
#include "platform/crypto/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace cairn::crypto {

Sha256Digest Sha256(std::span<const std::uint8_t> data) {
  Sha256Digest digest{};
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
      length != digest.size())
    throw std::runtime_error("SHA-256 could not be computed");
  return digest;
}

Sha256Digest Sha256(std::string_view data) {
  return Sha256(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

}  // namespace cairn::crypto
