#pragma once
// Where the game's HTTP exchanges may go: https addresses, or plain http to the loopback host
// (the tests' doubles). Tokens, secrets and downloaded content never cross a network in the
// clear. Every code that sends (the account service's client, the engine's web transport) and
// every address read from outside (a discovered endpoint, a setting) is held to it.

#include <string_view>

namespace cairn::http {

// True for an https address with a host, or an http one whose host is 127.0.0.1, [::1] or
// localhost.
bool IsAllowedUrl(std::string_view url);

}  // namespace cairn::http
