#pragma once
// The client's remote configuration: values by key that a remote service would deliver. This
// build has no such service: the manager is always ready and answers each key with its in-app
// default, the bundled text document "RemoteConfig/<key>" (data/RemoteConfig/<key>.json), or
// with none when nothing is bundled for the key. So whatever reads it (the external offers)
// finds what the game ships with. It is one of the app's singleton components
// (client/boot/singleton_component.h); a test gives other values with a component derived from
// it, which then is the instance.

#include <optional>
#include <string>
#include <string_view>

#include "client/boot/singleton_component.h"
#include "engine/async/task.h"
#include "framework/services/remote_config_value.h"

namespace cairn {

class RemoteConfigManager : public SingletonComponent<RemoteConfigManager> {
 public:
  // Where a key's in-app default is bundled, or empty for a key that cannot name a document
  // (anything but letters, digits and '_', or empty): a key never reaches another folder.
  static std::string DefaultPath(std::string_view key);

  virtual bool IsReady() const { return true; }
  // Completes with whether the configuration could be fetched.
  virtual async::Task<bool> WaitUntilReady() { return async::FromResult(true); }
  // The value for key: its in-app default, or none.
  virtual std::optional<RemoteConfigValue> GetValue(std::string_view key) const;
};

}  // namespace cairn
