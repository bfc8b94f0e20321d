#pragma once
// Readers of the account service's replies (discovery, token, introspection, A/B records,
// nickname lists) and of the local secrets file. Every reader takes untrusted bytes: it never
// throws anything but std::invalid_argument, with a short text that quotes none of the input
// (a reply may carry a token).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cairn::auth {

// The token endpoint of an OpenID Connect discovery document; an https address (or loopback).
std::string ParseDiscoveryTokenEndpoint(std::string_view body);

// A token endpoint's reply, error or not.
struct TokenReply {
  std::optional<std::string> AccessToken;
  // The "error" member, when the reply carries one.
  std::optional<std::string> Error;
};
TokenReply ParseTokenReply(std::string_view body);

// A JSON object whose members are all strings.
std::map<std::string, std::string> ParseStringObject(std::string_view body);

// Token introspection: the "sub" claim, absent when the token is not active or has none.
std::optional<std::string> ParseIntrospectionSubject(std::string_view body);

struct AbTestValues {
  std::optional<std::string> Bundle;
  std::optional<std::string> Definition;
};
// Members matched without regard to letter case; absent or null members stay empty.
AbTestValues ParseAbTestValues(std::string_view body);

struct AbTestHistoryValues {
  std::vector<std::string> History;
  std::optional<std::string> Current;
};
AbTestHistoryValues ParseAbTestHistory(std::string_view body);

std::vector<std::string> ParseStringArray(std::string_view body);

}  // namespace cairn::auth
