#include "net/rpc/client_extensions.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cctype>
#include <cstring>
#include <limits>

#include "engine/async/worker_pool.h"

namespace cairn::rpc {
namespace {

std::vector<std::string_view> SplitAtColons(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    const size_t colon = text.find(':', start);
    pieces.push_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) return pieces;
    start = colon + 1;
  }
}

std::vector<IpAddress> Lookup(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const int status = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (status == EAI_NONAME || status == EAI_NODATA) return {};
  if (status != 0) throw std::runtime_error("Looking up " + host + " failed: " + gai_strerror(status));
  std::vector<IpAddress> addresses;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    if (a->ai_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
      uint8_t b[4];
      std::memcpy(b, &in->sin_addr, 4);
      addresses.push_back(IpAddress::V4(b[0], b[1], b[2], b[3]));
    } else if (a->ai_family == AF_INET6) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ai_addr);
      std::array<uint8_t, 16> b;
      std::memcpy(b.data(), &in6->sin6_addr, 16);
      addresses.push_back(IpAddress::V6(b));
    }
  }
  freeaddrinfo(found);
  return addresses;
}

}  // namespace

SystemHostResolver& SystemHostResolver::Default() {
  static async::WorkerPool pool(1);
  static SystemHostResolver resolver(pool);
  return resolver;
}

async::Task<std::vector<IpAddress>> SystemHostResolver::ResolveAsync(std::string host) {
  return async::RunOn(lookups_, [host = std::move(host)] { return Lookup(host); });
}

int32_t ParsePort(std::string_view text) {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  const std::string quoted = "'" + std::string(text) + "'";
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) throw TextFormatError("The port " + quoted + " is not a number");
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') throw TextFormatError("The port " + quoted + " is not a number");
    value = value * 10 + (c - '0');
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1)
      throw OverflowError("The port " + quoted + " does not fit 32 bits");
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) throw OverflowError("The port " + quoted + " does not fit 32 bits");
  return static_cast<int32_t>(value);
}

async::Task<IpAddress> GetIpAddress(std::string address, IHostResolver& resolver) {
  if (std::optional<IpAddress> literal = IpAddress::TryParse(address)) co_return *literal;
  const std::vector<IpAddress> found = co_await resolver.ResolveAsync(address);
  if (found.empty()) throw ArgumentError(address + " wrong address");
  co_return found.front();
}

async::Task<void> ConnectAsync(IClient& client, std::string address, int32_t port, async::CancellationToken token,
                               IHostResolver& resolver) {
  const IpAddress ip = co_await GetIpAddress(std::move(address), resolver);
  if (port < 0 || port > 0xFFFF)
    throw ArgumentOutOfRangeError("The port " + std::to_string(port) + " lies outside 0..65535");
  co_await client.ConnectAsync(IpEndPoint{ip, static_cast<uint16_t>(port)}, std::move(token));
}

async::Task<void> ConnectAsync(IClient& client, std::string addressWithPort, async::CancellationToken token,
                               IHostResolver& resolver) {
  const std::vector<std::string_view> pieces = SplitAtColons(addressWithPort);
  if (pieces.size() < 2) throw IndexOutOfRangeError("The address " + addressWithPort + " names no port");
  const int32_t port = ParsePort(pieces[1]);
  co_await ConnectAsync(client, std::string(pieces[0]), port, std::move(token), resolver);
}

}  // namespace cairn::rpc
