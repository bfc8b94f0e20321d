// The network contract's records as the client reads them from a server. The first byte picks
// the record, the rest is the message. A record that reads must write again, and what it
// writes must read back and write the very same bytes; the message-kind check must agree with
// the envelope test. Anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/contract/network_contract.h"
#include "net/contract/network_serializer.h"

namespace {

using namespace cairn;
using namespace cairn::contract;

const NetworkSerializer& Net() {
  static const NetworkSerializer serializer;
  return serializer;
}

template <class T>
void RoundTrip(std::span<const std::byte> bytes) {
  T value;
  try {
    value = Net().Deserialize<T>(bytes);
  } catch (const std::exception&) {
    return;
  }
  const Bytes once = Net().Serialize(value);
  const Bytes twice = Net().Serialize(Net().Deserialize<T>(once));
  if (once != twice) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data) + 1, size - 1);
  bool kindRead = true;
  try {
    (void)Net().ReadMessageType(bytes);
  } catch (const std::exception&) {
    kindRead = false;
  }
  if (kindRead != LooksLikeEnvelope(bytes)) std::abort();
  switch (data[0] % 18) {
    case 0: RoundTrip<Request>(bytes); break;
    case 1: RoundTrip<Response>(bytes); break;
    case 2: RoundTrip<PlayerConnectRequest>(bytes); break;
    case 3: RoundTrip<PlayerRejectConnect>(bytes); break;
    case 4: RoundTrip<SyncTime>(bytes); break;
    case 5: RoundTrip<Versions>(bytes); break;
    case 6: RoundTrip<LogicCommand>(bytes); break;
    case 7: RoundTrip<LogicCommandResult>(bytes); break;
    case 8: RoundTrip<DeprecatedVersionNotify>(bytes); break;
    case 9: RoundTrip<CommandInfo>(bytes); break;
    case 10: RoundTrip<SendChantMessage>(bytes); break;
    case 11: RoundTrip<ChatMessageNotify>(bytes); break;
    case 12: RoundTrip<PlayerSendTransform>(bytes); break;
    case 13: RoundTrip<PlayersTransformNotify>(bytes); break;
    case 14: RoundTrip<PlayerSynchronizeData>(bytes); break;
    case 15: RoundTrip<Guid>(bytes); break;
    case 16: RoundTrip<Nullable<Version>>(bytes); break;
    default: RoundTrip<int64_t>(bytes); break;
  }
  return 0;
}
