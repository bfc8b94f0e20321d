#pragma once
// Remote configuration: registers the in-app defaults with the SDK, waits for the SDK core
// (FirebaseService) to connect, then fetches with no cache age and activates, all within one
// time-out (InitializationTimeout, 10000 ms by default; below 1: none). GetValue answers the
// active remote value, or the in-app default.
//
// It never raises out of its initialisation: without an SDK core service, when the time-out
// fires (logged "[FirebaseRemoteConfigService] Connect timeout" while connecting), or when the
// fetch fails, it answers false with the error logged and stays Failed, so the services after
// it still come up.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "framework/services/callback.h"
#include "framework/services/remote_config_value.h"
#include "framework/services/service.h"
#include "framework/services/service_settings.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

class EngineLog;
class FirebaseService;
class FirebaseRemoteConfigService;

struct FirebaseDefaultConfigValue {
  std::string ParameterId;
  std::string Value;
  const std::string& Name() const { return ParameterId; }
};

// The asset of in-app defaults.
struct FirebaseRemoteConfigValuesSettings {
  std::vector<FirebaseDefaultConfigValue> DefaultValues;
};

class FirebaseRemoteConfigSettings final : public IServiceSettings<FirebaseRemoteConfigService> {
 public:
  CAIRN_TYPE(FirebaseRemoteConfigSettings, "Services.ConcreteServices.FirebaseServices.RemoteConfig.FirebaseRemoteConfigSettings",
             types::Interfaces<IServiceSettings<FirebaseRemoteConfigService>>);
  static constexpr int kDefaultTimeoutMs = 10000;
  int InitializationTimeout = kDefaultTimeoutMs;
  std::shared_ptr<FirebaseRemoteConfigValuesSettings> DefaultValuesSettings;
};

class FirebaseRemoteConfigService final : public AbstractService {
 public:
  CAIRN_TYPE(FirebaseRemoteConfigService, "Services.ConcreteServices.FirebaseServices.RemoteConfig.FirebaseRemoteConfigService",
             types::Base<AbstractService>);
  static constexpr std::string_view log = "[FirebaseRemoteConfigService]";
  static constexpr auto kPollInterval = std::chrono::milliseconds(200);

  bool IsNecessary() const override { return false; }
  void Inject(ServicesManager& servicesManager) override;
  async::Task<bool> Initialize() override;

  // Null when neither a remote value nor a default has the key.
  std::shared_ptr<RemoteConfigValue> GetValue(const std::string& key);
  std::shared_ptr<RemoteConfigValue> GetDefaultValue(const std::string& key);
  // ParameterId to Value in order; the first of a repeated key wins.
  std::map<std::string, std::string> GetConfigDefaults() const;

  async::Task<Callback<>> Connect(async::CancellationToken token);
  async::Task<Callback<>> FetchAndActivate(async::CancellationToken token);

 protected:
  bool IsEnoughSettingsHandler(const ServiceSettings* serviceSettings, std::vector<std::exception_ptr>& exceptions) override;

 private:
  bool Fail(const std::string& error);
  async::Task<bool> InternalFetch();

  engine::World* world_ = nullptr;
  // Kept: the waits may end with the main loop, after the world.
  std::shared_ptr<EngineLog> log_;
  std::shared_ptr<FirebaseService> firebaseService_;
  std::shared_ptr<FirebaseRemoteConfigSettings> serviceSettings_;
};

}  // namespace cairn
