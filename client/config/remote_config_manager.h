#pragma once
// The client's remote configuration: values by key that a remote service would deliver. This
// build has no such service: the manager is always ready and holds no value, so whatever reads
// it (the external offers) finds every key missing. It is one of the app's singleton components
// (client/boot/singleton_component.h); a test gives values with a component derived from it,
// which then is the instance.

#include <optional>
#include <string>
#include <string_view>

#include "client/boot/singleton_component.h"
#include "engine/async/task.h"
#include "framework/services/remote_config_value.h"

namespace cairn {

class RemoteConfigManager : public SingletonComponent<RemoteConfigManager> {
 public:
  virtual bool IsReady() const { return true; }
  // Completes with whether the configuration could be fetched.
  virtual async::Task<bool> WaitUntilReady() { return async::FromResult(true); }
  // The value for key, or none.
  virtual std::optional<RemoteConfigValue> GetValue(std::string_view /*key*/) const { return std::nullopt; }
};

}  // namespace cairn
