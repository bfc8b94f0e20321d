#include "net/rpc/end_point.h"

#include <arpa/inet.h>

#include <cstring>

namespace cairn::rpc {

IpAddress IpAddress::V4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  IpAddress address;
  address.bytes_[0] = a;
  address.bytes_[1] = b;
  address.bytes_[2] = c;
  address.bytes_[3] = d;
  return address;
}

IpAddress IpAddress::V6(const std::array<uint8_t, 16>& bytes) {
  IpAddress address;
  address.family_ = Family::V6;
  address.bytes_ = bytes;
  return address;
}

std::optional<IpAddress> IpAddress::TryParse(std::string_view text) {
  // inet_pton wants a terminated string; an address text is short, anything longer is no address.
  if (text.empty() || text.size() >= 64) return std::nullopt;
  char buffer[64];
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  IpAddress address;
  if (inet_pton(AF_INET, buffer, address.bytes_.data()) == 1) return address;
  address.family_ = Family::V6;
  if (inet_pton(AF_INET6, buffer, address.bytes_.data()) == 1) return address;
  return std::nullopt;
}

std::string IpAddress::ToString() const {
  char buffer[INET6_ADDRSTRLEN] = {};
  inet_ntop(family_ == Family::V4 ? AF_INET : AF_INET6, bytes_.data(), buffer, sizeof buffer);
  return buffer;
}

std::string IpEndPoint::ToString() const {
  const std::string address = Address.ToString();
  const std::string port = std::to_string(Port);
  return Address.GetFamily() == IpAddress::Family::V6 ? "[" + address + "]:" + port : address + ":" + port;
}

}  // namespace cairn::rpc
