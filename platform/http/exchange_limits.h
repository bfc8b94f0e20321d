#pragma once
// The limits every HTTP exchange of the game has (platform/http/curl_setup.h applies them).

#include <chrono>

namespace cairn::http {

struct ExchangeLimits {
  // Giving up on a host that does not take the connection.
  std::chrono::milliseconds ConnectTimeout{15'000};
  // An exchange that moves fewer than LowSpeedBytesPerSecond for LowSpeedTime is cut: a server
  // gone silent, never a download that flows, however long it takes.
  long LowSpeedBytesPerSecond = 1;
  std::chrono::seconds LowSpeedTime{30};
  // The whole exchange; zero for none (downloads run as long as they flow).
  std::chrono::milliseconds Timeout{0};
};

}  // namespace cairn::http
