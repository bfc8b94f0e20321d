// Reads the account service's replies and the local secrets file as the sign-in code does. Any
// bytes are either read or refused with std::invalid_argument; a discovered token endpoint is
// always one the HTTP layer would send to.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "net/auth/account_config.h"
#include "net/auth/account_json.h"
#include "platform/http/http_address.h"

namespace {

template <class F>
void Refusing(F&& read) {
  try {
    read();
  } catch (const std::invalid_argument&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn::auth;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Refusing([&] {
    if (!cairn::http::IsAllowedUrl(ParseDiscoveryTokenEndpoint(text))) std::abort();
  });
  Refusing([&] { static_cast<void>(ParseTokenReply(text)); });
  Refusing([&] { static_cast<void>(ParseStringObject(text)); });
  Refusing([&] { static_cast<void>(ParseIntrospectionSubject(text)); });
  Refusing([&] { static_cast<void>(ParseAbTestValues(text)); });
  Refusing([&] { static_cast<void>(ParseAbTestHistory(text)); });
  Refusing([&] { static_cast<void>(ParseStringArray(text)); });
  Refusing([&] { static_cast<void>(ParseAccountSecrets(text)); });
  static_cast<void>(cairn::http::IsAllowedUrl(text));
  return 0;
}
