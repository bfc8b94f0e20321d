/*
 * Keeps a running wall-clock time for a world. A behaviour supplies milliseconds since the epoch,
 * either straight from the device's UTC clock or from that clock shifted by an offset worked out
 * from a request to a time endpoint. TimeService::Initialize lets the behaviour sync, takes a
 * first reading and registers UpdateTime with the event listener; from then on UpdateTime mixes
 * fresh readings with added frame times. The static getters find the current service through
 * TimeStatics in the world's statics. Inject must come before Initialize, since it gives the
 * service and its behaviour their world.
 */
#include "services/play/time_service.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/web/web_request.h"
#include "framework/services/game_engine_event_listener.h"
#include "framework/services/services_manager.h"
#include "services/play/server_time_text.h"

namespace cairn {
namespace {

// Instance is a bare pointer that owns nothing; the service's destructor clears it.
struct TimeStatics {
  TimeService* Instance = nullptr;
  HandlerList<> OnInitialized;
  TimeStatics() { OnInitialized.Add(Handler<>::Of([] {})); }
};

std::int64_t NowMillis(engine::World& world) { return Utils::ToEpochTime(world.App().WallClock().UtcNow()); }

}  // namespace

std::int64_t Utils::ToEpochTime(engine::WallTime time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time - epoch).count();
}

engine::WallTime Utils::ToEpochDateTime(std::int64_t ms) { return epoch + std::chrono::milliseconds(ms); }

engine::WallTime Utils::ToMidnight(engine::WallTime time) {
  // floor also rounds down before the clock's epoch, where a cast towards zero would give the
  // following midnight.
  return engine::WallTime(std::chrono::floor<std::chrono::days>(time));
}

void LocalTimeServiceBehaviour::Attach(ServicesManager& servicesManager) { world_ = &servicesManager.World(); }

std::int64_t LocalTimeServiceBehaviour::GetMillisFromEpoch() { return NowMillis(*world_); }

void NetworkTimeServiceBehaviour::Attach(ServicesManager& servicesManager) { world_ = &servicesManager.World(); }

std::int64_t NetworkTimeServiceBehaviour::GetMillisFromEpoch() { return NowMillis(*world_) - diff_; }

async::Task<RequestAnswer> NetworkTimeServiceBehaviour::Request() {
  const std::shared_ptr<InternetService> internet = Internet();
  if (!internet) co_return RequestAnswer{};
  // The behaviour's own address goes before the internet service's.
  const std::string& address = _syncServer.empty() ? internet->SyncServer : _syncServer;
  if (address.empty()) {
    world_->Log().Log("[TimeService] No time endpoint is set: the clock is the device's");
    co_return RequestAnswer{};
  }
  RequestAnswer answer = co_await internet->Request(internet->MakeGet(address));
  co_return answer;
}

async::Task<bool> NetworkTimeServiceBehaviour::Initialize() {
  // Taken before the request, so the time spent waiting for the answer is later counted on top of
  // the server's time.
  const std::int64_t t0 = NowMillis(*world_);
  const RequestAnswer answer = co_await Request();
  if (!answer.IsSuccess) co_return false;
  const auto server = ParseServerTime(answer.Request->downloadHandler->Text(), world_->App().WallClock().LocalZone());
  if (!server) {
    world_->Log().LogWarning("[TimeService] The time endpoint's answer is no round-trip date-time");
    co_return false;
  }
  // Example: with t0 10000 and server time 12000, diff_ is kBehindServerMs - 2000; when the device
  // reads 10500, GetMillisFromEpoch gives 12500 - kBehindServerMs.
  diff_ = kBehindServerMs + t0 - Utils::ToEpochTime(*server);
  co_return true;
}

void StandardTimeServiceBehaviour::Attach(ServicesManager& servicesManager) {
  NetworkTimeServiceBehaviour::Attach(servicesManager);
  // A service that is already set is kept.
  if (!service_) service_ = servicesManager.GetService<InternetService>();
}

std::shared_ptr<InternetService> SharedTimeServiceBehaviour::Internet() {
  // Looked up at each request instead of being stored at Attach; with no manager, Request gives an
  // empty answer.
  ServicesManager* manager = ServicesManager::Instance(*world_);
  return manager != nullptr ? manager->GetService<InternetService>() : nullptr;
}

TimeService::~TimeService() {
  if (world_ == nullptr) return;
  // Another service may have taken the slot since, and its entry must stay.
  if (TimeStatics* statics = world_->Statics().Find<TimeStatics>(); statics != nullptr && statics->Instance == this)
    statics->Instance = nullptr;
  if (attached_) {
    // The handler is bound to this object and must not outlive it in the listener.
    if (GameEngineEventListener* listener = GameEngineEventListener::Find(*world_))
      listener->RemoveOnUpdate(Handler<>::Bind<&TimeService::UpdateTime>(this));
  }
}

void TimeService::Inject(ServicesManager& servicesManager) {
  world_ = &servicesManager.World();
  if (behaviour) behaviour->Attach(servicesManager);
}

bool TimeService::IsEnoughSettingsHandler(const ServiceSettings*, std::vector<std::exception_ptr>& exceptions) {
  // Collects the missing behaviour as an exception for the caller's list; Initialize throws for
  // the same case.
  if (behaviour) return true;
  exceptions.push_back(std::make_exception_ptr(std::runtime_error(std::string(kMissingBehaviour))));
  return false;
}

async::Task<bool> TimeService::Initialize() {
  if (!behaviour) throw std::logic_error(std::string(kMissingBehaviour));
  SetState(ServiceState::Initialization);
  world_->Statics().Get<TimeStatics>().Instance = this;
  const bool synced = co_await behaviour->Initialize();
  // Two seconds back is past the one-second limit in UpdateTime, so the call below takes a full
  // reading instead of adding a frame: at 50.0 the field holds 48.0.
  updateTime_ = world_->Time().RealtimeAsDouble() - 2.0;
  UpdateTime();
  // A second Initialize must not add the handler again, or each frame would be counted twice.
  if (!attached_) {
    GameEngineEventListener::Instance(*world_).AddOnUpdate(Handler<>::Bind<&TimeService::UpdateTime>(this));
    attached_ = true;
  }
  if (synced) {
    SetState(ServiceState::Success);
    OnInitialized(*world_).Raise();
  } else {
    // The clock runs on even so: the reading and the update handler above do not depend on the
    // sync.
    SetState(ServiceState::Failed);
  }
  co_return State() == ServiceState::Success;
}

void TimeService::UpdateTime() {
  const double now = world_->Time().RealtimeAsDouble();
  // A full reading comes once more than a second of real time has passed since the last one.
  if (std::abs(now - updateTime_) > 1.0) {
    updateTime_ = now;
    timestamp_ = behaviour->GetMillisFromEpoch();
    dateTime_ = Utils::ToEpochDateTime(timestamp_);
    return;
  }
  // Whole milliseconds only: a frame of 0.0167 s adds 16, and the next full reading makes up for
  // the lost fractions.
  const auto step = static_cast<std::int64_t>(world_->Time().UnscaledDeltaTime() * 1000.0f);
  timestamp_ += step;
  dateTime_ += std::chrono::milliseconds(step);
}

std::int64_t TimeService::getTimestamp(engine::World& world) {
  const TimeStatics* statics = world.Statics().Find<TimeStatics>();
  // Without a current service the answer is 0, and year one in the getter below, so callers can't
  // tell that from a real reading of the same value.
  return statics != nullptr && statics->Instance != nullptr ? statics->Instance->GetTimestamp() : 0;
}

engine::WallTime TimeService::getDateTimestamp(engine::World& world) {
  const TimeStatics* statics = world.Statics().Find<TimeStatics>();
  return statics != nullptr && statics->Instance != nullptr ? statics->Instance->GetDateTimestamp() : engine::kYearOne;
}

// The list belongs to the world's statics, not to a service, so handlers can be added before
// Initialize raises it.
HandlerList<>& TimeService::OnInitialized(engine::World& world) { return world.Statics().Get<TimeStatics>().OnInitialized; }

}  // namespace cairn
