// Where the game's HTTP exchanges may go.

#include "platform/http/http_address.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace cairn::http {
namespace {

TEST(HttpAddress, OnlyHttpsOrLoopbackAddressesAreAllowed) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"https://auth.example.com/connect/token", true},
      {"HTTPS://auth.example.com", true},
      {"http://127.0.0.1:8080/x", true},
      {"http://localhost/x", true},
      {"http://[::1]:9/x", true},
      {"http://auth.example.com/x", false},
      {"http://127.0.0.1.evil.com/x", false},
      {"http://user@127.0.0.1.evil.com/x", false},
      {"ftp://127.0.0.1/x", false},
      {"auth.example.com", false},
      {"https://", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(IsAllowedUrl(url), allowed) << url;
}

}  // namespace
}  // namespace cairn::http
