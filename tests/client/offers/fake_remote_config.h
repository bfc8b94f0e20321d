#pragma once
// A remote configuration with values, as a service would deliver them.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "client/config/remote_config_manager.h"

namespace cairn {

class FakeRemoteConfig final : public RemoteConfigManager {
 public:
  bool Ready = true;
  std::map<std::string, std::string, std::less<>> Values;
  async::Task<bool> WaitUntilReady() override { return async::FromResult(Ready); }
  std::optional<RemoteConfigValue> GetValue(std::string_view key) const override {
    const auto found = Values.find(key);
    if (found == Values.end()) return std::nullopt;
    return RemoteConfigValue{found->second};
  }
};

}  // namespace cairn
