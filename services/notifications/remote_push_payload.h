#pragma once
// One push message from a server as the game reads it: a raw payload of "key=value" pairs
// separated by commas. The notification's title and body come from the pairs whose keys name
// "gcm.notification.title" and "gcm.notification.body"; the data map keeps every other pair
// whose key holds no technical fragment ("gcm", "from", "google", "android", "collapse_key").
//
// Payloads come from outside: a part without "=" is skipped, a value keeps any further "=", a
// repeated key keeps the later value, and nothing a payload holds can throw.

#include <map>
#include <string>
#include <string_view>

namespace cairn {

struct RemoteData {
  RemoteData() = default;
  RemoteData(std::string messageId, std::string title, std::string message, std::map<std::string, std::string> data)
      : ReceivedData(std::move(data)), Title(std::move(title)), Message(std::move(message)), MessageID(std::move(messageId)) {}
  std::map<std::string, std::string> ReceivedData;  // the pairs that are not technical keys
  std::string Title;
  std::string Message;
  std::string MessageID;
  bool operator==(const RemoteData&) const = default;
};

// Keys and values trimmed of blanks; the message id is empty.
RemoteData ParsePushPayload(std::string_view msg);

}  // namespace cairn
