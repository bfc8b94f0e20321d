#pragma once
// A download handler that writes down what it hears ("response 206 5", "data 3", "complete")
// and keeps the body and the response's headers; it can refuse an unwanted status or the body past some bytes, or fail as
// a full disk would.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/web/web_request.h"

namespace cairn::engine::test {

class RecordingDownload final : public DownloadHandler {
 public:
  bool ReceiveResponse(std::int64_t code, std::optional<std::int64_t> contentLength) override {
    events.push_back("response " + std::to_string(code) + " " +
                     (contentLength ? std::to_string(*contentLength) : std::string("none")));
    return !acceptStatus || code == *acceptStatus;
  }
  bool ReceiveResponseHead(std::int64_t code, std::optional<std::int64_t> contentLength,
                           const WebHeaders& heard) override {
    headers = heard;
    return ReceiveResponse(code, contentLength);
  }
  bool ReceiveData(std::string_view bytes) override {
    if (failWith) throw std::runtime_error(*failWith);
    if (refuseAfterBytes && body.size() + bytes.size() > *refuseAfterBytes) return false;
    events.push_back("data " + std::to_string(bytes.size()));
    body.append(bytes);
    ++chunks;
    return true;
  }
  void CompleteContent() override { events.push_back("complete"); }
  std::string Text() const override { return body; }

  bool Completed() const { return !events.empty() && events.back() == "complete"; }

  std::optional<std::int64_t> acceptStatus;
  std::optional<std::size_t> refuseAfterBytes;
  std::optional<std::string> failWith;
  std::vector<std::string> events;
  WebHeaders headers;  // the response's
  std::string body;
  int chunks = 0;
};

}  // namespace cairn::engine::test
