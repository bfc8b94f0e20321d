#pragma once
// The SDK family's core: analytics, crash collection and remote configuration ride on it.
// Initialisation yields a frame, waits while another thread's dependency check runs, asks the
// SDK to check and fix its native dependencies, and only when they are Available applies the
// log level and the collection switches and raises OnConnected. In the editor it connects
// without the SDK. A device without the SDK's binding (ServiceSdks::Core) fails, logged.
//
//   auto core = manager.GetService<FirebaseService>();
//   if (core && core->IsConnected()) ...

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/task.h"
#include "framework/services/handler_list.h"
#include "framework/services/service.h"
#include "platform/sdk/service_sdks.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

class EngineLog;

class FirebaseService final : public AbstractService {
 public:
  CAIRN_TYPE(FirebaseService, "Services.FirebaseServices.FirebaseService", types::Base<AbstractService>);
  static constexpr std::string_view log = "[FirebaseService]";

  bool IsNecessary() const override { return false; }
  void Inject(ServicesManager& servicesManager) override;
  // The outcome of the check; also Failed, not thrown, when the check breaks.
  async::Task<bool> Initialize() override;

  bool IsConnected() const { return isConnected_; }
  void AddOnConnected(const Handler<>& handler) { onConnected_.Add(handler); }
  void RemoveOnConnected(const Handler<>& handler) { onConnected_.Remove(handler); }

  // Whether another thread's check is under way (its mark is neither "none" nor this thread).
  static bool IsDependencyCheckRunning(sdk::ISdkCore& core, std::int64_t currentThreadId);

  // The service overview's entry: the title, and the rows (name, value) in order.
  std::string GetHeader() const { return "Firebase"; }
  std::vector<std::pair<std::string, std::string>> GetProperties() const;

  // The switches every run applies.
  sdk::SdkLogLevel logLevel = sdk::SdkLogLevel::Error;
  bool analyticsCollectionEnabled = true;
  bool isCrashlyticsCollectionEnabled = true;
  bool reportUncaughtExceptionsAsFatal = false;

 private:
  async::Task<void> StatusLog();

  engine::World* world_ = nullptr;
  std::shared_ptr<EngineLog> log_;
  bool isConnected_ = false;
  HandlerList<> onConnected_;
};

}  // namespace cairn
