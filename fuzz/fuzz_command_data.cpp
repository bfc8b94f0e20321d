// Reads one CommandData from arbitrary bytes, under the game's option set and the network's.
// Any input either fails with a SerializationError or gives a record that writes back to bytes
// which read back to the same record; anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/commands/command_data.h"
#include "core/formats/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn;
  std::span<const std::byte> input(reinterpret_cast<const std::byte*>(data), size);
  for (auto options : {msgpack::Options::OldSpecMode(), msgpack::Options::Network()}) {
    CommandData command;
    try {
      command = formats::Read<CommandData>(input, options);
    } catch (const formats::SerializationError&) {
      continue;
    }
    const Bytes once = formats::Write(command, options);
    const CommandData back = formats::Read<CommandData>(once, options);
    if (back.Time != command.Time || back.CommandNumber != command.CommandNumber ||
        back.CommandId != command.CommandId || back.Params != command.Params || back.ResultHash != command.ResultHash) {
      std::abort();
    }
    if (formats::Write(back, options) != once) std::abort();
  }
  return 0;
}
