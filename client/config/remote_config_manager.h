#pragma once
// The client's remote configuration: values by key that a remote service would deliver. This
// build has no such service: the manager is always ready and holds no value, so whatever reads
// it (the external offers) finds every key missing. A test gives values by deriving from it.

#include <optional>
#include <string>
#include <string_view>

#include "engine/async/task.h"
#include "framework/services/remote_config_value.h"

namespace cairn {

class RemoteConfigManager {
 public:
  virtual ~RemoteConfigManager() = default;

  virtual bool IsReady() const { return true; }
  // Completes with whether the configuration could be fetched.
  virtual async::Task<bool> WaitUntilReady() { return async::FromResult(true); }
  // The value for key, or none.
  virtual std::optional<RemoteConfigValue> GetValue(std::string_view /*key*/) const { return std::nullopt; }
};

}  // namespace cairn
