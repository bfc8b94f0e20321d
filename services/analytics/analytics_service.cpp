/*
 * Routes each analytics call through a single behaviour_ pointer. The constructor points it at a
 * dummy, and Inject replaces that with a composite of the back ends whose InjectSettings agreed.
 * Initialize then awaits each of them, sets the state and tells the subscribers. The order is
 * Inject, Initialize, then events: without Inject no back end is initialized and calls reach the
 * dummy. The text helpers at the top are shared with the back ends, so a change to their format
 * alters what is sent.
 */
#include "services/analytics/analytics_service.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "framework/services/services_manager.h"
#include "platform/sdk/service_sdks.h"
#include "services/analytics/analytics_back_ends.h"
#include "services/firebase/service_sdks.h"

namespace cairn {

// std::visit picks the overload for the type held. A type added to AnalyticsValue needs its own
// overload here, or the call fails to compile or converts to one of these.
std::string AnalyticsValueText(const AnalyticsValue& value) {
  struct Text {
    // No value gives an empty text.
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(std::int64_t n) const { return std::to_string(n); }
    std::string operator()(double d) const {
      std::ostringstream out;
      // The classic locale keeps the point as decimal sign and adds no grouping, whatever the
      // global locale is. The default six significant digits apply: 0.123456789 becomes "0.123457"
      // and 1234567.0 becomes "1.23457e+06".
      out.imbue(std::locale::classic());
      out << d;
      return out.str();
    }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
  };
  return std::visit(Text{}, value);
}

std::string_view ChangeTypeName(ChangeType type) {
  switch (type) {
    case ChangeType::None: return "None";
    case ChangeType::Earned: return "Earned";
    case ChangeType::Bought: return "Bought";
    case ChangeType::Spent: return "Spent";
  }
  // Reached only by a number cast to the enum that matches no enumerator, such as 7.
  return "None";
}

async::Task<void> CompositeAnalyticsBehaviour::Initialize(ServicesManager& servicesManager) {
  // One at a time: a back end starts only after the one before it has finished, and a failure
  // leaves those after it uninitialized.
  for (const auto& behaviour : behaviours_) co_await behaviour->Initialize(servicesManager);
}

// Expands to a loop that makes the same call on each back end in order. Commas in the argument are
// fine because they sit inside the call's own parentheses. An exception ends the loop, so later
// back ends do not get the call; an empty list does nothing.
#define CAIRN_FAN_OUT(call)                            \
  for (const auto& behaviour : behaviours_) behaviour->call

void CompositeAnalyticsBehaviour::PushEvent(const std::string& name) { CAIRN_FAN_OUT(PushEvent(name)); }
void CompositeAnalyticsBehaviour::PushEvent(const std::string& name, const std::string& paramName, const std::string& paramValue) {
  CAIRN_FAN_OUT(PushEvent(name, paramName, paramValue));
}
void CompositeAnalyticsBehaviour::PushEvent(const std::string& name, const std::vector<AnalyticsParam>* parameters) {
  CAIRN_FAN_OUT(PushEvent(name, parameters));
}
void CompositeAnalyticsBehaviour::PushEventList(const std::string& name, const std::vector<AnalyticsParam>& analyticsParams) {
  CAIRN_FAN_OUT(PushEventList(name, analyticsParams));
}
void CompositeAnalyticsBehaviour::LevelUp(int level, const std::map<std::string, std::int64_t>& currencies) {
  CAIRN_FAN_OUT(LevelUp(level, currencies));
}
void CompositeAnalyticsBehaviour::SetLevel(int level) { CAIRN_FAN_OUT(SetLevel(level)); }
void CompositeAnalyticsBehaviour::SendInApp(const std::string& productId, const std::string& purchaseType, int purchaseAmount,
                                            int purchasePrice, const std::string& purchaseCurrency) {
  CAIRN_FAN_OUT(SendInApp(productId, purchaseType, purchaseAmount, purchasePrice, purchaseCurrency));
}
void CompositeAnalyticsBehaviour::SendInApp(const std::string& productId, const std::string& purchaseType, int purchaseAmount,
                                            const std::map<std::string, int>& resources) {
  CAIRN_FAN_OUT(SendInApp(productId, purchaseType, purchaseAmount, resources));
}
void CompositeAnalyticsBehaviour::SendPayment(const std::string& paymentId, float inAppPrice, const std::string& inAppName,
                                              const std::string& inAppCurrencyISOCode) {
  CAIRN_FAN_OUT(SendPayment(paymentId, inAppPrice, inAppName, inAppCurrencyISOCode));
}
void CompositeAnalyticsBehaviour::Tutorial(int step) { CAIRN_FAN_OUT(Tutorial(step)); }
void CompositeAnalyticsBehaviour::CurrencyAccrual(int amount, const std::string& name, ChangeType changeType,
                                                  const std::string& source) {
  CAIRN_FAN_OUT(CurrencyAccrual(amount, name, changeType, source));
}
void CompositeAnalyticsBehaviour::SetUserProperty(const std::string& key, const std::string& value) {
  CAIRN_FAN_OUT(SetUserProperty(key, value));
}
void CompositeAnalyticsBehaviour::SetUserProperty(const std::string& key, bool value) { CAIRN_FAN_OUT(SetUserProperty(key, value)); }
void CompositeAnalyticsBehaviour::SetUserProperty(const std::string& key, bool value, const std::function<bool()>& checkUpdateFunc,
                                                  const std::function<void(IAnalyticsBehaviour&)>& onSetAction) {
  // The callback is handed down as it is, so it runs once per back end that calls it, with that
  // back end and not the composite as its argument: two back ends kept means two calls.
  CAIRN_FAN_OUT(SetUserProperty(key, value, checkUpdateFunc, onSetAction));
}
#undef CAIRN_FAN_OUT

const std::vector<AnalyticsBackEnd>& AnalyticsBackEnds() {
  // Built at the first call and kept. The order of the rows is the order of initialization and of
  // every later call. The makers only construct; whether a back end stays is decided in Inject.
  static const std::vector<AnalyticsBackEnd> backEnds{
      {"FirebaseAnalyticsBehaviour", [](engine::World& w) { return std::make_shared<FirebaseAnalyticsBehaviour>(w); }},
      {"EngineAnalyticsBehaviour", [](engine::World& w) { return std::make_shared<EngineAnalyticsBehaviour>(w); }},
      {"AppsFlyerBehaviour", [](engine::World&) { return std::make_shared<AppsFlyerBehaviour>(); }},
      {"DummyAnalyticsBehaviour", [](engine::World& w) { return std::make_shared<DummyAnalyticsBehaviour>(w); }},
  };
  return backEnds;
}

// Gives behaviour_ a target from the start, so Behaviour() and the sending methods can dereference
// it before Inject.
AnalyticsService::AnalyticsService() : behaviour_(std::make_shared<DummyAnalyticsBehaviour>()) {}

void AnalyticsService::Inject(ServicesManager& servicesManager) {
  engine::World& world = servicesManager.World();
  world.Log().Log("[AnalyticsService] Inject");
  // Kept for Initialize, which has to hand it to the back ends; the manager must still exist then.
  servicesManager_ = &servicesManager;
  // Null when there is no settings collection; each InjectSettings accepts that.
  const ServiceSettings* entry =
      servicesManager.SettingsCollection() ? servicesManager.SettingsCollection()->GetServiceSettings<AnalyticsService>() : nullptr;
  std::vector<std::shared_ptr<AnalyticsBehaviour>> kept;
  for (const AnalyticsBackEnd& backEnd : AnalyticsBackEnds()) {
    std::shared_ptr<AnalyticsBehaviour> behaviour = backEnd.Make(world);
    // A back end that declines is destroyed at the end of this pass. With a null entry the first
    // two rows are kept, while AppsFlyerBehaviour and the dummy drop out.
    if (behaviour->InjectSettings(entry)) kept.push_back(std::move(behaviour));
  }
  // Replaces the dummy, which is destroyed here: a reference taken from Behaviour() before this
  // line must not be used after it.
  behaviour_ = std::make_shared<CompositeAnalyticsBehaviour>(std::move(kept));
}

async::Task<bool> AnalyticsService::Initialize() {
  SetState(ServiceState::Initialization);
  // Skipped when Inject has not run; the service then still reaches Success, with the dummy in
  // place.
  if (servicesManager_ != nullptr) co_await behaviour_->Initialize(*servicesManager_);
  SetState(behaviour_ ? ServiceState::Success : ServiceState::Failed);
  // Raised after the state is set, so a handler that reads State() sees Success. Handlers added
  // later than this have missed it.
  if (State() == ServiceState::Success) onInitialize_.Raise();
  co_return State() == ServiceState::Success;
}

void AnalyticsService::SendAnalyticsEvent(const std::string& name, const std::vector<AnalyticsParam>& analyticsParams) {
  // Passes the address of the caller's list, so it is never null here, though it may be empty.
  behaviour_->PushEvent(name, &analyticsParams);
}

std::vector<AnalyticsParam> AnalyticsService::ParamsOf(const IAnalyticsEvent& analyticsEvent) {
  std::vector<AnalyticsParam> params;
  // Fields() returns a fresh vector that lives as long as the loop, so names and values can be
  // moved out of it. Fields (a, 1), (b, none), (c, "x") give parameters a and c, in that order.
  for (auto& [name, value] : analyticsEvent.Fields())
    if (!std::holds_alternative<std::monostate>(value)) params.emplace_back(std::move(name), std::move(value));
  return params;
}

void AnalyticsService::ProcessAnalyticsEvent(const IAnalyticsEvent& analyticsEvent) {
  behaviour_->PushEventList(analyticsEvent.Name(), ParamsOf(analyticsEvent));
}

void AnalyticsService::ProcessTempAnalyticsEvent(const CompleteAnalyticsEvent& analyticsEvent) {
  // Unlike ProcessAnalyticsEvent, this uses PushEvent, the form the back ends do send. The pointer
  // refers to the event's own list and holds only as long as the event does.
  behaviour_->PushEvent(analyticsEvent.EventName(), &analyticsEvent.Parameters());
}

}  // namespace cairn
