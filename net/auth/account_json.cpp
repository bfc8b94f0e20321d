/*
 * Parses the account service's JSON replies into plain values. Each reader first parses the body
 * and checks its outer type, then picks out or copies the members it needs, and throws
 * std::invalid_argument on a wrong type. The helpers take a fixed description of the reply for
 * their messages, so the error text never has to include the body.
 */
#include "net/auth/account_json.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <stdexcept>

#include "platform/http/http_address.h"

namespace cairn::auth {
namespace {

using nlohmann::json;

json ParseObject(std::string_view body, const char* what) {
  // The false turns off the library's own exceptions, which do not derive from
  // std::invalid_argument; bad text comes back as a discarded value.
  json doc = json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw std::invalid_argument(std::string(what) + " is not a JSON object.");
  return doc;
}

std::optional<std::string> OptionalString(const json& doc, const char* key, const char* what) {
  // Absent and null are treated alike; any other type than string is an error, not an empty
  // result.
  const auto found = doc.find(key);
  if (found == doc.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) throw std::invalid_argument(std::string(what) + ": member " + key + " is not a string.");
  return found->get<std::string>();
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast matters: std::tolower is undefined for negative values other than EOF, which a signed
  // char holds for bytes above 127.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::optional<std::string> MemberNoCase(const json& doc, std::string_view key, const char* what) {
  // The first match decides, even a null one. The library keeps keys sorted by default, capitals
  // first, so {"Bundle": "b", "BUNDLE": null} gives no value for Bundle.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (!SameNoCase(it.key(), key)) continue;
    if (it->is_null()) return std::nullopt;
    if (!it->is_string()) throw std::invalid_argument(std::string(what) + ": a member is not a string.");
    return it->get<std::string>();
  }
  return std::nullopt;
}

}  // namespace

std::string ParseDiscoveryTokenEndpoint(std::string_view body) {
  const json doc = ParseObject(body, "The discovery document");
  auto endpoint = OptionalString(doc, "token_endpoint", "The discovery document");
  // An absent, null or empty endpoint is the same error; the address is checked only after that.
  if (!endpoint || endpoint->empty()) throw std::invalid_argument("The discovery document names no token endpoint.");
  if (!http::IsAllowedUrl(*endpoint)) throw std::invalid_argument("The discovered token endpoint is not an HTTPS address.");
  return *endpoint;
}

TokenReply ParseTokenReply(std::string_view body) {
  const json doc = ParseObject(body, "The token reply");
  // Neither member is required here: {} gives a TokenReply with both empty, and the caller has to
  // tell the cases apart.
  return TokenReply{OptionalString(doc, "access_token", "The token reply"), OptionalString(doc, "error", "The token reply")};
}

std::map<std::string, std::string> ParseStringObject(std::string_view body) {
  const json doc = ParseObject(body, "The reply");
  std::map<std::string, std::string> out;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // Stricter than OptionalString: a null member is refused too.
    if (!it->is_string()) throw std::invalid_argument("The reply: a member is not a string.");
    out.emplace(it.key(), it->get<std::string>());
  }
  return out;
}

std::optional<std::string> ParseIntrospectionSubject(std::string_view body) {
  const json doc = ParseObject(body, "The introspection reply");
  const auto active = doc.find("active");
  // When the member is present, only the boolean true lets the subject through; false, null, 1 and
  // "true" all give no subject.
  if (active != doc.end() && !(active->is_boolean() && active->get<bool>())) return std::nullopt;
  return OptionalString(doc, "sub", "The introspection reply");
}

AbTestValues ParseAbTestValues(std::string_view body) {
  const json doc = ParseObject(body, "The A/B configuration");
  return AbTestValues{MemberNoCase(doc, "Bundle", "The A/B configuration"),
                      MemberNoCase(doc, "Definition", "The A/B configuration")};
}

AbTestHistoryValues ParseAbTestHistory(std::string_view body) {
  const json doc = ParseObject(body, "The A/B history");
  AbTestHistoryValues out;
  // An absent or null history leaves the list empty. Otherwise the entries keep their order and
  // duplicates.
  if (const auto history = doc.find("history"); history != doc.end() && !history->is_null()) {
    if (!history->is_array()) throw std::invalid_argument("The A/B history: history is not an array.");
    for (const auto& item : *history) {
      if (!item.is_string()) throw std::invalid_argument("The A/B history: an entry is not a string.");
      out.History.push_back(item.get<std::string>());
    }
  }
  out.Current = OptionalString(doc, "current", "The A/B history");
  return out;
}

std::vector<std::string> ParseStringArray(std::string_view body) {
  // ParseObject cannot serve here, since it refuses an array at the top level.
  const json doc = json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) throw std::invalid_argument("The reply is not a JSON array.");
  std::vector<std::string> out;
  for (const auto& item : doc) {
    if (!item.is_string()) throw std::invalid_argument("The reply: an entry is not a string.");
    out.push_back(item.get<std::string>());
  }
  return out;
}

}  // namespace cairn::auth
