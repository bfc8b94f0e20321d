#pragma once
// Where the bundled services go on the internet, as a person sets it without a rebuild (the
// game's own settings carry it to BundledServiceSettings). No address is built in: with none
// set, the internet probe fails at once without a request, the services that need the internet
// wait as they do after a failed probe, and the game plays offline.

#include <cstdint>
#include <string>

namespace cairn {

struct ServiceAddresses {
  static constexpr std::int32_t kDefaultProbeAttempts = 3;
  static constexpr std::int32_t kMaxProbeAttempts = 100;

  // The server time's endpoint (".../api/datetime") and the internet probe's address; each
  // stands in for the other when only one is set.
  std::string TimeEndpoint;
  std::string ProbeEndpoint;
  // Probe requests in a row before the probe gives up: 1 to kMaxProbeAttempts.
  std::int32_t ProbeAttempts = kDefaultProbeAttempts;

  // The addresses asked; empty for none.
  const std::string& Time() const { return TimeEndpoint.empty() ? ProbeEndpoint : TimeEndpoint; }
  const std::string& Probe() const { return ProbeEndpoint.empty() ? TimeEndpoint : ProbeEndpoint; }
};

}  // namespace cairn
