// Reads arbitrary text as the Content-Range of a bundle download's 206 answer. A range either
// reads as the first byte its digits state (no sign, no space, a '-' after them), or is refused;
// a refused range leaves an error on the download that quotes it in one short line. Anything
// else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "client/resources/partial_download_handler.h"
#include "engine/engine_log.h"
#include "fuzz/fuzz_message.h"

namespace {

// One download that has 1000 bytes of its bundle: every answer is offered to it, and none is
// taken (a range must start at byte 1000), so its partial file never changes.
// Removed, with what is in it, when the run ends.
struct ScratchFolder {
  std::filesystem::path Path;
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
};

cairn::PartialDownloadHandler& Download() {
  static cairn::CapturingEngineLog log;
  static const ScratchFolder folder{std::filesystem::temp_directory_path() /
                                    ("cairn-fuzz-content-range-" + std::to_string(::getpid()))};
  static cairn::PartialDownloadHandler handler = [] {
    std::filesystem::create_directories(folder.Path);
    std::ofstream(folder.Path / "bundle~", std::ios::binary | std::ios::trunc) << std::string(1000, 'b');
    return cairn::PartialDownloadHandler(folder.Path / "bundle", cairn::BundleInfo("bundle", 1, 0, 5000, {}), log);
  }();
  return handler;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int64_t> first = cairn::ContentRangeStart(text);
  if (first) {
    constexpr std::string_view kUnit = "bytes ";
    if (*first < 0 || !std::string_view(text).starts_with(kUnit)) std::abort();
    std::int64_t digits = 0;
    std::size_t at = kUnit.size();
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      digits = digits * 10 + (text[at] - '0');
    }
    if (at == kUnit.size() || at == text.size() || text[at] != '-' || digits != *first) std::abort();
  }
  cairn::PartialDownloadHandler& download = Download();
  const bool taken = download.ReceiveResponseHead(206, std::nullopt, {{"Content-Range", text}});
  if (taken != (first == 1000)) std::abort();
  if (!taken) cairn::fuzzing::CheckMessage(download.Error());
  if (download.CurrentDownloadedBytes() != 1000) std::abort();
  return 0;
}
