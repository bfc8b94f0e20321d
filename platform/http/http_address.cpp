#include "platform/http/http_address.h"

#include "platform/text/ascii.h"

namespace cairn::http {
namespace {

std::string_view HostOf(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  auto rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  if (rest.starts_with('[')) return rest.substr(0, rest.find(']') + 1);
  return rest.substr(0, rest.find(':'));
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (ascii::ToLower(text[i]) != prefix[i]) return false;
  return true;
}

}  // namespace

bool IsAllowedUrl(std::string_view url) {
  if (StartsWithNoCase(url, "https://")) return !HostOf(url).empty();
  if (!StartsWithNoCase(url, "http://")) return false;
  const auto host = HostOf(url);
  return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

}  // namespace cairn::http
