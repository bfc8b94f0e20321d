/*
 * Checks the form of a web or mail address, then hands it to the system through the application's
 * OpenUrl and logs the result either way. OpenWebPage and OpenMail each run their check first and
 * return false without opening anything when it fails. OpenMail also escapes the subject and body
 * before building the mailto text.
 */
#include "client/ui/shell/outside_links.h"

#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "engine/web/url_encoding.h"

namespace cairn::ui {

namespace {

bool HasSpaceOrControl(std::string_view text) {
  for (const char c : text) {
    // Through unsigned char, since a signed char would make UTF-8 bytes from 0x80 up negative and
    // count them as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return true;
  }
  return false;
}

void Refuse(engine::World& world, std::string_view what, std::string_view text, std::string_view askedBy) {
  world.Log().LogError("[Links] " + std::string(askedBy) + " gave " + std::string(what) + " \"" + std::string(text) +
                       "\", which is not opened");
}

void Opened(engine::World& world, std::string_view what, std::string_view text, std::string_view askedBy) {
  world.Log().Log("[Links] " + std::string(askedBy) + " opened " + std::string(what) + " \"" + std::string(text) + "\"");
}

}  // namespace

std::string EscapeForMail(std::string_view text) {
  std::string escaped;
  for (const char c : engine::UrlFormEncode(text)) {
    // Form encoding writes a typed plus as "%2B", so a "+" here stands for a space: "a+b c"
    // becomes "a%2Bb+c", then "a%2Bb%20c".
    if (c == '+') {
      escaped += "%20";
    } else {
      escaped.push_back(c);
    }
  }
  return escaped;
}

bool IsSafeWebAddress(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size() || url.substr(0, kScheme.size()) != kScheme) return false;
  const std::string_view rest = url.substr(kScheme.size());
  if (rest.front() == '/' || rest.front() == '.' || rest.front() == '@') return false;
  return !HasSpaceOrControl(url);
}

bool IsPlainMailAddress(std::string_view address) {
  if (address.empty() || HasSpaceOrControl(address)) return false;
  const std::size_t at = address.find('@');
  // Refuses "@example.com", "ann" and "ann@" in turn; after this the domain is not empty, so front
  // and back below are valid.
  if (at == 0 || at == std::string_view::npos || at + 1 >= address.size()) return false;
  if (address.find('@', at + 1) != std::string_view::npos) return false;
  constexpr std::string_view kForbidden = "?&#%:/,;<>\"'\\()[]";
  if (address.find_first_of(kForbidden) != std::string_view::npos) return false;
  const std::string_view domain = address.substr(at + 1);
  return domain.find('.') != std::string_view::npos && domain.front() != '.' && domain.back() != '.';
}

bool OpenWebPage(engine::World& world, std::string_view url, std::string_view askedBy) {
  if (!IsSafeWebAddress(url)) {
    Refuse(world, "the web address", url, askedBy);
    return false;
  }
  world.App().OpenUrl(url);
  Opened(world, "the web address", url, askedBy);
  return true;
}

bool OpenMail(engine::World& world, std::string_view address, std::string_view subject, std::string_view body,
              std::string_view askedBy) {
  if (!IsPlainMailAddress(address)) {
    Refuse(world, "the mail address", address, askedBy);
    return false;
  }
  // The address goes in unescaped because its check refuses "?" and "&"; escaping keeps an "&" in
  // the subject from starting another field.
  world.App().OpenUrl("mailto:" + std::string(address) + "?subject=" + EscapeForMail(subject) +
                      "&body=" + EscapeForMail(body));
  Opened(world, "the mail address", address, askedBy);
  return true;
}

}  // namespace cairn::ui
