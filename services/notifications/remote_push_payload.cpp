#include "services/notifications/remote_push_payload.h"

#include <array>

namespace cairn {
namespace {

constexpr std::array<std::string_view, 5> kIgnore = {"gcm", "from", "google", "android", "collapse_key"};

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlank);
  return text.substr(first, last - first + 1);
}

}  // namespace

RemoteData ParsePushPayload(std::string_view msg) {
  std::string title;
  std::string message;
  std::map<std::string, std::string> data;
  std::size_t start = 0;
  while (start <= msg.size()) {
    const std::size_t comma = msg.find(',', start);
    const std::string_view part = msg.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    start = comma == std::string_view::npos ? msg.size() + 1 : comma + 1;
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos) continue;  // no pair: nothing to read
    const std::string_view key = Trim(part.substr(0, equals));
    const std::string_view value = Trim(part.substr(equals + 1));
    if (part.find("gcm.notification.title") != std::string_view::npos) title = value;
    if (part.find("gcm.notification.body") != std::string_view::npos) message = value;
    bool technical = false;
    for (std::string_view fragment : kIgnore) technical = technical || key.find(fragment) != std::string_view::npos;
    if (!technical) data.insert_or_assign(std::string(key), std::string(value));
  }
  return RemoteData(std::string(), std::move(title), std::move(message), std::move(data));
}

}  // namespace cairn
