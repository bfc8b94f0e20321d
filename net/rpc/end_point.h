#pragma once
// Network addresses as the RPC framework passes them around: an IPv4 or IPv6 address and an
// end point (address and port).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cairn::rpc {

class IpAddress {
 public:
  enum class Family : uint8_t { V4, V6 };

  // 0.0.0.0.
  IpAddress() = default;
  static IpAddress V4(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
  // The 16 bytes of an IPv6 address, in network order.
  static IpAddress V6(const std::array<uint8_t, 16>& bytes);
  // Dotted IPv4 ("10.0.0.5") or IPv6 notation ("::1", "2001:db8::7"); nothing for any other
  // text, a host name included.
  static std::optional<IpAddress> TryParse(std::string_view text);

  Family GetFamily() const noexcept { return family_; }
  // 4 meaningful bytes for IPv4, 16 for IPv6.
  const std::array<uint8_t, 16>& Bytes() const noexcept { return bytes_; }
  std::string ToString() const;

  friend bool operator==(const IpAddress&, const IpAddress&) = default;

 private:
  Family family_ = Family::V4;
  std::array<uint8_t, 16> bytes_{};
};

struct IpEndPoint {
  IpAddress Address;
  uint16_t Port = 0;

  // "10.0.0.5:7777", "[::1]:7777".
  std::string ToString() const;
  friend bool operator==(const IpEndPoint&, const IpEndPoint&) = default;
};

}  // namespace cairn::rpc
