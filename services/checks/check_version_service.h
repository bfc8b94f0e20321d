#pragma once
// The minimum-version check: once per run, whether this app is older than the minimum version
// the operators publish ("minversionandroid" of the document at CheckUrl). Necessary: while the
// app is too old the service stays Failed and the services initialisation never completes. No
// address means no check; a failed request leaves the question open (Null) for the next pass; a
// document that does not read counts as a sufficient version.

#include <memory>
#include <string>
#include <string_view>

#include "engine/async/task.h"
#include "framework/services/service.h"
#include "framework/services/service_settings.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::async {
class MainLoop;
}  // namespace cairn::async

namespace cairn {

class CheckVersionService;
class InternetService;


class CheckVersionService final : public AbstractService {
 public:
  CAIRN_TYPE(CheckVersionService, "Services.Checks.CheckVersionService", types::Base<AbstractService>);
  static constexpr std::string_view kWrongVersionNaming = "[VersionControl] Wrong Version Naming. ";

  bool IsNecessary() const override { return true; }
  void Inject(ServicesManager& servicesManager) override;
  async::Task<bool> Initialize() override;

  static std::string_view GetPlatformBasedKey() { return "minversionandroid"; }
  // Logs kWrongVersionNaming for versions of different part counts (then an update is needed).
  bool IsUpdateNeeded(std::string_view appVersion, std::string_view minVersion) const;

  // The app's version, stored at injection.
  const std::string& CurrentVersion() const { return currentVersion_; }

 protected:
  bool IsEnoughSettingsHandler(const ServiceSettings* serviceSettings,
                               std::vector<std::exception_ptr>& exceptions) override;

 private:
  engine::World* world_ = nullptr;
  async::MainLoop* loop_ = nullptr;
  std::string checkUrl_;
  std::string currentVersion_;
  std::shared_ptr<InternetService> internetService_;
};

class CheckVersionServiceSettings final : public IServiceSettings<CheckVersionService> {
 public:
  CAIRN_TYPE(CheckVersionServiceSettings, "Services.Checks.CheckVersionServiceSettings",
             types::Interfaces<IServiceSettings<CheckVersionService>>);
  // The scheme alone names no document: such a check always fails. Empty: no check.
  std::string _checkUrl = "https://";
  std::string _key = "%min_version_parameter_key%";
  const std::string& CheckUrl() const { return _checkUrl; }
};

}  // namespace cairn
