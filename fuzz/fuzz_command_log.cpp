// Reads a command log ("commandsQueue.dat") from arbitrary bytes, as the online executor does at
// start-up: the layout first, then each record as a command. Any input either gives complete
// records that lie inside the file (and, for a file that ends on a record, lay the file out again
// byte for byte), or is refused, with nothing read past its end; the reader of the file on disk
// agrees with the reader of the bytes, and counts what it loses from a damaged record (or a
// header's grown length) on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/commands/command_data.h"
#include "core/modules/serializer_base.h"
#include "engine/engine_log.h"
#include "net/session/session_stream.h"

namespace {

void PutInt(std::string& out, std::size_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn;
  const std::span<const std::byte> file(reinterpret_cast<const std::byte*>(data), size);
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("cairn-fuzz-command-log-" + std::to_string(::getpid()) + ".dat");
  const session_detail::LogLayout layout = session_detail::ParseLog(file, path);

  const auto* begin = file.data();
  const auto* end = file.data() + file.size();
  const auto inside = [&](std::span<const std::byte> part) {
    return part.empty() || (part.data() >= begin && part.data() + part.size() <= end);
  };
  if (!inside(layout.Header)) std::abort();
  for (const auto& record : layout.Records)
    if (!inside(record)) std::abort();
  if (layout.End == session_detail::LogLayout::Ending::Corrupt && !layout.Records.empty()) std::abort();
  if (layout.End == session_detail::LogLayout::Ending::Complete) {
    std::string again;
    PutInt(again, layout.Header.size());
    again.append(reinterpret_cast<const char*>(layout.Header.data()), layout.Header.size());
    for (const auto& record : layout.Records) {
      PutInt(again, record.size());
      again.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
    if (again.size() != size || (size != 0 && std::memcmp(again.data(), data, size) != 0)) std::abort();
  }

  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  CapturingEngineLog log;
  const SerializerBase serializer;
  const auto read = SessionStream::ReadLog<CommandData>(path, serializer, log);
  std::filesystem::remove(path);
  if (layout.End == session_detail::LogLayout::Ending::Corrupt && read) std::abort();
  if (read) {
    // The records read are the layout's, up to the first that does not deserialise; the rest
    // are counted as lost: those found behind the damage and the damaged one, or else what the
    // layout marks out from the damage on.
    if (read->Records.size() > layout.Records.size()) std::abort();
    const std::size_t unread = layout.Records.size() - read->Records.size();
    const bool damagedLength = layout.End == session_detail::LogLayout::Ending::Damaged;
    // A header's grown length swallows no record of its own.
    const bool inHeader = layout.End == session_detail::LogLayout::Ending::Torn && layout.StopOffset == 0;
    if (read->Behind.empty() ? read->LostRecords != unread + (damagedLength ? 1 : 0)
                             : read->LostRecords != read->Behind.size() + (inHeader ? 0 : 1)) {
      std::abort();
    }
    if (read->BytesDropped != (layout.End != session_detail::LogLayout::Ending::Complete || unread != 0)) std::abort();
    // Every record that was read writes back to bytes that read back to it.
    std::vector<CommandData> all = read->Records;
    all.insert(all.end(), read->Behind.begin(), read->Behind.end());
    for (const CommandData& c : all) {
      const Bytes once = serializer.Serialize<CommandData>(c);
      const CommandData back = serializer.Deserialize<CommandData>(std::span<const std::byte>(once.data(), once.size()));
      if (back.Time != c.Time || back.CommandNumber != c.CommandNumber || back.CommandId != c.CommandId ||
          back.Params != c.Params || back.ResultHash != c.ResultHash) {
        std::abort();
      }
    }
  }
  return 0;
}
