#pragma once
// The internet probe: whether the time endpoint answers, as a necessary service, and the road by
// which other services send their HTTP requests.
//
// The first initialisation probes at once, up to SyncAttempts requests in a row; each later one
// waits for Retry. A failed probe, or a failed request of another service through Request, marks
// the service Failed, so the services manager comes back to it; the service then probes again by
// itself after a pause that grows (1 s, doubling up to a minute) until one probe succeeds, so an
// offline start holds the later services only until the network is back.
//
// No address is built in. Without one (SyncServer empty) a probe fails at once without a
// request, and nothing probes again by itself: nobody can set one while the game runs.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "framework/services/service.h"
#include "framework/services/service_settings.h"

namespace cairn::engine {
class WebRequest;
class World;
}  // namespace cairn::engine

namespace cairn::async {
class MainLoop;
}  // namespace cairn::async

namespace cairn {

class InternetService;

struct RequestAnswer {
  bool IsSuccess = false;
  std::shared_ptr<engine::WebRequest> Request;  // sent and ended, with its response
};

class InternetService final : public AbstractService {
 public:
  CAIRN_TYPE(InternetService, "Services.Checks.InternetService", types::Base<AbstractService>);
  static constexpr std::string_view log = "[InternetService]";
  static constexpr std::chrono::seconds kFirstReprobePause{1};
  static constexpr std::chrono::seconds kReprobePauseCap{60};

  InternetService() = default;
  ~InternetService() override;

  std::int32_t TimeSyncTryCount = 15;
  std::string SyncServer;  // empty: none, the game is offline

  bool IsNecessary() const override { return true; }
  void Inject(ServicesManager& servicesManager) override;
  async::Task<bool> Initialize() override;

  // Lets the next initialisation probe.
  void Retry() { isManualCheck_ = true; }
  // A probe, or the one under way.
  async::Task<bool> CheckInternet();
  // Sends a prepared request (made on this world's transport and main loop) and waits for its
  // end; a failure marks the service Failed.
  async::Task<RequestAnswer> Request(std::shared_ptr<engine::WebRequest> request);
  // A GET request of address with a buffer for its body, ready to send.
  std::shared_ptr<engine::WebRequest> MakeGet(const std::string& address) const;

 private:
  async::Task<bool> InitializeProcess();
  async::Task<bool> CheckInternetHandle();
  // Sends the request and completes when it has ended.
  static async::Task<void> Send(std::shared_ptr<engine::WebRequest> request);
  // Calls Retry after the current pause, once at a time; the pause doubles each time.
  void ScheduleReprobe();
  async::Task<void> ReprobeLater(std::chrono::milliseconds pause);

  engine::World* world_ = nullptr;
  async::MainLoop* loop_ = nullptr;
  bool isManualCheck_ = true;
  async::Task<bool> checkTask_;
  bool reprobePending_ = false;
  std::chrono::milliseconds nextPause_ = kFirstReprobePause;
  async::CancellationTokenSource gone_;
};

class InternetSettings final : public IServiceSettings<InternetService> {
 public:
  CAIRN_TYPE(InternetSettings, "Services.Checks.InternetSettings", types::Interfaces<IServiceSettings<InternetService>>);
  std::string SyncServer;
  std::int32_t SyncAttempts = 3;
};

}  // namespace cairn
