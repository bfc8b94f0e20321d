/*
 * Turns the secrets file into an AccountSecrets: loading reads the whole file and hands its text
 * to the parser, which checks each member.
 */
#include "net/auth/account_config.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cairn::auth {

AccountSecrets ParseAccountSecrets(std::string_view text) {
  // With exceptions off, malformed text gives a discarded value instead of the JSON library's own
  // exception type.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw std::invalid_argument("The account secrets are not a JSON object.");
  // Null counts as absent: an error for a required key, an empty string for an optional one.
  const auto read = [&doc](const char* key, bool required) {
    const auto found = doc.find(key);
    if (found == doc.end() || found->is_null()) {
      if (required) throw std::invalid_argument(std::string("The account secrets lack ") + key + ".");
      return std::string();
    }
    if (!found->is_string()) throw std::invalid_argument(std::string("The account secrets: ") + key + " is not a string.");
    return found->get<std::string>();
  };
  return AccountSecrets{read("ClientSecret", true), read("MobileClientSecret", true), read("IntrospectionSecret", false)};
}

AccountSecrets LoadAccountSecrets(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::invalid_argument("The account secrets file cannot be read.");
  std::ostringstream text;
  // An empty file leaves the text empty, which the parser refuses.
  text << in.rdbuf();
  return ParseAccountSecrets(text.str());
}

}  // namespace cairn::auth
