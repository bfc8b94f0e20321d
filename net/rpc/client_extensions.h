#pragma once
// Connecting by host name or address text instead of a ready end point. Every failure comes
// through the returned task, never from the call itself.
//
//   co_await ConnectAsync(client, "10.0.0.5:7777", token);      // no lookup for a literal
//   co_await ConnectAsync(client, "game.example.org", 7777, token);
//
// The cancellation token goes to the client's connect only; a name lookup runs to its end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/executor.h"
#include "engine/async/task.h"
#include "net/rpc/abstract_client.h"
#include "net/rpc/end_point.h"

namespace cairn::rpc {

// Looks host names up.
class IHostResolver {
 public:
  virtual ~IHostResolver() = default;
  // The addresses of host, in the answer's order; empty when it has none.
  virtual async::Task<std::vector<IpAddress>> ResolveAsync(std::string host) = 0;
};

// The system's resolver (getaddrinfo), run on an executor of its own choosing so the lookup
// never blocks the caller.
class SystemHostResolver final : public IHostResolver {
 public:
  explicit SystemHostResolver(async::Executor& lookups) : lookups_(lookups) {}
  // One for the process, with a worker thread of its own.
  static SystemHostResolver& Default();

  async::Task<std::vector<IpAddress>> ResolveAsync(std::string host) override;

 private:
  async::Executor& lookups_;
};

// "host:port": the text up to the first ':' is the host, the next piece the port (a signed
// decimal, surrounding white space and a sign allowed); further pieces are ignored. No ':' is
// an IndexOutOfRangeError, a port that is no integer a TextFormatError, one beyond 32 bits an
// OverflowError, and one outside 0..65535 an ArgumentOutOfRangeError.
async::Task<void> ConnectAsync(IClient& client, std::string addressWithPort, async::CancellationToken token,
                               IHostResolver& resolver = SystemHostResolver::Default());
async::Task<void> ConnectAsync(IClient& client, std::string address, int32_t port, async::CancellationToken token,
                               IHostResolver& resolver = SystemHostResolver::Default());
// A literal IPv4 or IPv6 address as it stands; otherwise the first address the lookup gives,
// whatever its family; ArgumentError "{address} wrong address" when it gives none.
async::Task<IpAddress> GetIpAddress(std::string address, IHostResolver& resolver = SystemHostResolver::Default());

// The port piece of "host:port", read as the signed 32-bit decimal it must be.
int32_t ParsePort(std::string_view text);

}  // namespace cairn::rpc
