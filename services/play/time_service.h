#pragma once
// The server time: a clock corrected once against the time endpoint and moved on by the frames
// in between. Necessary, so the services manager tries again until a sync succeeds.
//
// Every value is UTC: milliseconds since 1970-01-01 00:00 UTC, and dates that are UTC instants,
// so a daylight-saving change of the device's zone does not move it. The network behaviours run
// 5 s behind the server's reading as it was when the request left, plus the time since.
//
//   auto time = manager.GetService<TimeService>();
//   engine::WallTime now = time->GetDateTimestamp();

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/async/task.h"
#include "engine/time/wall_time.h"
#include "framework/services/handler_list.h"
#include "framework/services/service.h"
#include "services/checks/internet_service.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

struct Utils {
  static constexpr std::int64_t MillisecondsInSecond = 1000;
  static constexpr engine::WallTime epoch{};  // 1970-01-01 00:00 UTC

  // Whole milliseconds from the epoch, truncated toward zero.
  static std::int64_t ToEpochTime(engine::WallTime time);
  static engine::WallTime ToEpochDateTime(std::int64_t ms);
  static std::int64_t SecondsToMilliseconds(std::int64_t s) { return s * MillisecondsInSecond; }
  static engine::WallTime ToMidnight(engine::WallTime time);
};

class ITimeServiceBehaviour {
 public:
  virtual ~ITimeServiceBehaviour() = default;
  virtual std::int64_t GetMillisFromEpoch() = 0;
  virtual async::Task<bool> Initialize() = 0;
  // Given the services manager once, when the service is injected.
  virtual void Attach(ServicesManager& servicesManager) = 0;
};

// The device's clock, uncorrected.
class LocalTimeServiceBehaviour final : public ITimeServiceBehaviour {
 public:
  std::int64_t GetMillisFromEpoch() override;
  async::Task<bool> Initialize() override { return async::FromResult(true); }
  void Attach(ServicesManager& servicesManager) override;

 private:
  engine::World* world_ = nullptr;
};

// The device's clock less the difference to the server found by one request to the time endpoint.
class NetworkTimeServiceBehaviour : public ITimeServiceBehaviour {
 public:
  static constexpr std::int64_t kBehindServerMs = 5000;

  std::int64_t GetMillisFromEpoch() override;
  async::Task<bool> Initialize() override;
  void Attach(ServicesManager& servicesManager) override;
  async::Task<RequestAnswer> Request();

  // The time endpoint; empty: the internet probe's address. With neither, no request is made
  // and the sync fails.
  std::string _syncServer;
  std::int64_t Diff() const { return diff_; }

 protected:
  virtual std::shared_ptr<InternetService> Internet() = 0;
  engine::World* world_ = nullptr;

 private:
  std::int64_t diff_ = 0;
};

// Sends through the internet service it was given (else the one of the manager it is attached to).
class StandardTimeServiceBehaviour final : public NetworkTimeServiceBehaviour {
 public:
  explicit StandardTimeServiceBehaviour(std::shared_ptr<InternetService> service = nullptr)
      : service_(std::move(service)) {}
  void Attach(ServicesManager& servicesManager) override;

 protected:
  std::shared_ptr<InternetService> Internet() override { return service_; }

 private:
  std::shared_ptr<InternetService> service_;
};

// Looks the internet service up in the world's services manager at each request.
class SharedTimeServiceBehaviour final : public NetworkTimeServiceBehaviour {
 protected:
  std::shared_ptr<InternetService> Internet() override;
};

class TimeService final : public AbstractService {
 public:
  CAIRN_TYPE(TimeService, "Services.Play.TimeService", types::Base<AbstractService>);
  static constexpr std::string_view kMissingBehaviour = "Missing behaviour : ITimeServiceBehaviour";

  TimeService() = default;
  explicit TimeService(std::shared_ptr<ITimeServiceBehaviour> timeBehaviour) : behaviour(std::move(timeBehaviour)) {}
  ~TimeService() override;

  std::shared_ptr<ITimeServiceBehaviour> behaviour;

  bool IsNecessary() const override { return true; }
  void Inject(ServicesManager& servicesManager) override;
  async::Task<bool> Initialize() override;

  std::int64_t GetTimestamp() const { return timestamp_; }
  engine::WallTime GetDateTimestamp() const { return dateTime_; }
  // Of the service that initialised last in the world: 0 and the zero date (year 1) before any.
  static std::int64_t getTimestamp(engine::World& world);
  static engine::WallTime getDateTimestamp(engine::World& world);
  // Raised when a sync has succeeded.
  static HandlerList<>& OnInitialized(engine::World& world);

  // The per-frame step: snaps to the behaviour's reading when more than 1.0 s of real time went
  // by since the last one, else moves on by the frame's unscaled time in whole milliseconds.
  void UpdateTime();

 protected:
  bool IsEnoughSettingsHandler(const ServiceSettings* serviceSettings,
                               std::vector<std::exception_ptr>& exceptions) override;

 private:
  engine::World* world_ = nullptr;
  std::int64_t timestamp_ = 0;
  engine::WallTime dateTime_ = engine::kYearOne;  // the zero date until the first reading
  double updateTime_ = 0;
  bool attached_ = false;
};

}  // namespace cairn
