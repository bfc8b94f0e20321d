#pragma once
// SHA-256, on libcrypto: what tells whether a save or a preferences snapshot changed since it
// was last pushed to the cloud.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace cairn::crypto {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::span<const std::uint8_t> data);
Sha256Digest Sha256(std::string_view data);

}  // namespace cairn::crypto
