#pragma once
// The game's web transport: libcurl's multi interface, moved on by the frame loop once per frame
// (Poll) on the main thread, with no thread of its own, so a frame never waits on the network.
// Each poll lets curl do what the sockets allow, hands each exchange's head and body chunks to
// its receiver as they arrive, and finishes the exchanges that ended.
//
// Every exchange has the shared settings of platform/http/curl_setup.h: a connect time-out and
// a low-speed limit that cuts a silent server but never a flowing download. Only the addresses
// of platform/http/http_address.h are sent to; any other ends at once, unsent, as a refusal.
// Redirects are not followed.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/web/web_request.h"
#include "platform/http/exchange_limits.h"

namespace cairn::engine {

class CurlWebTransport final : public WebTransport {
 public:
  static constexpr std::string_view kRefusedAddress = "Refused to send over plain HTTP to a remote host.";

  explicit CurlWebTransport(http::ExchangeLimits limits = {});
  // Ends every exchange still running as broken off.
  ~CurlWebTransport() override;
  CurlWebTransport(const CurlWebTransport&) = delete;
  CurlWebTransport& operator=(const CurlWebTransport&) = delete;

  // Starts at the next poll.
  void Send(WebRequestMessage message, std::shared_ptr<WebExchange> exchange) override;
  void Poll() override;
  void Close() override;

  // Exchanges sent and not yet finished.
  std::size_t RunningCount() const { return transfers_.size(); }

 private:
  struct Transfer;
  struct Multi;

  void Start(Transfer& transfer);

  http::ExchangeLimits limits_;
  std::unique_ptr<Multi> multi_;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  bool closed_ = false;
};

}  // namespace cairn::engine
