#pragma once
// The value of a remote-configuration key: its bytes, read as text, a 64-bit integer, a double
// or a boolean, anew at every read. The remote-configuration service makes one from the text
// the source gives for a key (or the key's configured default); the external offers read its
// text.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/services/handler_list.h"
#include "framework/services/invariant_number.h"
#include "framework/types/type_declaration.h"

namespace cairn {

class RemoteConfigValue {
 public:
  CAIRN_TYPE(RemoteConfigValue, "Services.RemoteConfig.RemoteConfigValue");

  // No value: no bytes.
  RemoteConfigValue() = default;
  explicit RemoteConfigValue(std::vector<std::uint8_t> data) : data_(std::move(data)) {}
  // The UTF-8 bytes of the text.
  explicit RemoteConfigValue(std::string_view value) : data_(value.begin(), value.end()) {}

  const std::vector<std::uint8_t>& Data() const noexcept { return data_; }

  // The bytes as UTF-8; what is no UTF-8 reads as U+FFFD. A byte-order mark stays.
  std::string StringValue() const;
  // The text as a whole number in the invariant culture: white space around, one leading sign.
  // NumberFormatError for another form (the empty text included), NumberOverflowError out of
  // the 64-bit range.
  std::int64_t LongValue() const;
  // The text as a double in the invariant culture ("1,000.5", "1e3", "NaN", "-Infinity");
  // NumberFormatError for another form.
  double DoubleValue() const;
  // "true" or "false" in any letter case, white space around; else a whole number in the
  // broadest form ("(3)", "2e1", "1.0"), true when not 0; else false. Never fails.
  bool BooleanValue() const;

 private:
  std::vector<std::uint8_t> data_;
};

// The base of the listeners for one remote-configuration key.
class RemoteConfigListener {
 public:
  CAIRN_TYPE(RemoteConfigListener, "Services.RemoteConfig.RemoteConfigListener");
  virtual ~RemoteConfigListener() = default;
  const std::string& Key() const noexcept { return key_; }

 protected:
  explicit RemoteConfigListener(std::string key) : key_(std::move(key)) {}

 private:
  std::string key_;
};

// A listener for a key whose value is a JSON document of type T. Nothing parses the value into
// Data or raises OnDataReceived yet: no listener of this kind exists in the game.
template <class T>
class JsonRemoteConfigListener : public RemoteConfigListener {
 public:
  CAIRN_GENERIC_TYPE(JsonRemoteConfigListener, "Services.RemoteConfig.JsonRemoteConfigListener", types::Arguments<T>,
                     types::Base<RemoteConfigListener>);

  const T& Data() const noexcept { return data_; }
  // Any thread; removing takes out the most recently added equal handler.
  void AddOnDataReceived(const Handler<T>& handler) { onDataReceived_.Add(handler); }
  void RemoveOnDataReceived(const Handler<T>& handler) { onDataReceived_.Remove(handler); }

 protected:
  explicit JsonRemoteConfigListener(std::string key) : RemoteConfigListener(std::move(key)) {}

 private:
  T data_{};
  HandlerList<T> onDataReceived_;
};

}  // namespace cairn
