#pragma once
// The analytics platform service: events, user properties, level-ups and currency changes reach
// the back ends through one behaviour. Until injection that is the dummy, which logs every call;
// after it, a composite of the back ends that take part, in the order of the registry
// (AnalyticsBackEnds): the SDK's analytics (FirebaseAnalyticsBehaviour, on the SDK core service),
// the engine's analytics, the attribution stub when its settings are present, and the dummy,
// which never takes part. The composite calls each in order; a back end's failure reaches the
// caller.
//
//   auto analytics = manager.GetService<AnalyticsService>();
//   analytics->SendAnalyticsEvent("level_done", {AnalyticsParam("level", std::int64_t{3})});

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/async/task.h"
#include "framework/services/handler_list.h"
#include "framework/services/service.h"
#include "framework/services/service_settings.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

class AnalyticsService;
class FirebaseService;

// A parameter's value: none, a text, a whole number, a float, a flag.
using AnalyticsValue = std::variant<std::monostate, std::string, std::int64_t, double, bool>;
std::string AnalyticsValueText(const AnalyticsValue& value);

class AnalyticsParam {
 public:
  explicit AnalyticsParam(std::string name) : name_(std::move(name)) {}
  AnalyticsParam(std::string name, AnalyticsValue value) : Value(std::move(value)), name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  AnalyticsValue Value;

 private:
  std::string name_;
};

// An analytics event as a record: its name, and its public fields in declaration order as
// (field name, value), a field without a value as none.
class IAnalyticsEvent {
 public:
  virtual ~IAnalyticsEvent() = default;
  virtual std::string Name() const = 0;
  virtual std::vector<std::pair<std::string, AnalyticsValue>> Fields() const = 0;
};

// An event with its parameters ready.
class CompleteAnalyticsEvent {
 public:
  CompleteAnalyticsEvent(std::string eventName, std::vector<AnalyticsParam> parameters)
      : eventName_(std::move(eventName)), parameters_(std::move(parameters)) {}
  const std::string& EventName() const { return eventName_; }
  const std::vector<AnalyticsParam>& Parameters() const { return parameters_; }

 private:
  std::string eventName_;
  std::vector<AnalyticsParam> parameters_;
};

enum class ChangeType : std::int32_t { None = -1, Earned = 0, Bought = 1, Spent = 2 };
std::string_view ChangeTypeName(ChangeType type);

class IAnalyticsBehaviour {
 public:
  virtual ~IAnalyticsBehaviour() = default;
  virtual async::Task<void> Initialize(ServicesManager& servicesManager) = 0;
  virtual void PushEvent(const std::string& name) = 0;
  virtual void PushEvent(const std::string& name, const std::string& paramName, const std::string& paramValue) = 0;
  virtual void PushEvent(const std::string& name, const std::vector<AnalyticsParam>* parameters) = 0;
  // The list form: no back end sends it.
  virtual void PushEventList(const std::string& name, const std::vector<AnalyticsParam>& analyticsParams) = 0;
  virtual void LevelUp(int level, const std::map<std::string, std::int64_t>& currencies) = 0;
  virtual void SetLevel(int level) = 0;
  virtual void SendInApp(const std::string& productId, const std::string& purchaseType, int purchaseAmount,
                         int purchasePrice, const std::string& purchaseCurrency) = 0;
  virtual void SendInApp(const std::string& productId, const std::string& purchaseType, int purchaseAmount,
                         const std::map<std::string, int>& resources) = 0;
  virtual void SendPayment(const std::string& paymentId, float inAppPrice, const std::string& inAppName,
                           const std::string& inAppCurrencyISOCode) = 0;
  virtual void Tutorial(int step) = 0;
  virtual void CurrencyAccrual(int amount, const std::string& name, ChangeType changeType, const std::string& source) = 0;
  virtual void SetUserProperty(const std::string& key, const std::string& value) = 0;
  virtual void SetUserProperty(const std::string& key, bool value) = 0;
  virtual void SetUserProperty(const std::string& key, bool value, const std::function<bool()>& checkUpdateFunc,
                               const std::function<void(IAnalyticsBehaviour&)>& onSetAction) = 0;
};

// The base of the back ends: the list form, the in-app and payment records and the tutorial do
// nothing unless a back end says otherwise.
class AnalyticsBehaviour : public IAnalyticsBehaviour {
 public:
  void PushEventList(const std::string&, const std::vector<AnalyticsParam>&) final {}
  void SendInApp(const std::string&, const std::string&, int, int, const std::string&) override {}
  void SendInApp(const std::string&, const std::string&, int, const std::map<std::string, int>&) override {}
  void SendPayment(const std::string&, float, const std::string&, const std::string&) override {}
  void Tutorial(int) override {}
  // Whether the back end takes part, given the service's settings entry.
  virtual bool InjectSettings(const ServiceSettings* serviceSettings) = 0;
  virtual std::string_view Name() const = 0;
};

class CompositeAnalyticsBehaviour final : public IAnalyticsBehaviour {
 public:
  explicit CompositeAnalyticsBehaviour(std::vector<std::shared_ptr<AnalyticsBehaviour>> behaviours)
      : behaviours_(std::move(behaviours)) {}
  const std::vector<std::shared_ptr<AnalyticsBehaviour>>& Behaviours() const { return behaviours_; }

  async::Task<void> Initialize(ServicesManager& servicesManager) override;
  void PushEvent(const std::string& name) override;
  void PushEvent(const std::string& name, const std::string& paramName, const std::string& paramValue) override;
  void PushEvent(const std::string& name, const std::vector<AnalyticsParam>* parameters) override;
  void PushEventList(const std::string& name, const std::vector<AnalyticsParam>& analyticsParams) override;
  void LevelUp(int level, const std::map<std::string, std::int64_t>& currencies) override;
  void SetLevel(int level) override;
  void SendInApp(const std::string& productId, const std::string& purchaseType, int purchaseAmount, int purchasePrice,
                 const std::string& purchaseCurrency) override;
  void SendInApp(const std::string& productId, const std::string& purchaseType, int purchaseAmount,
                 const std::map<std::string, int>& resources) override;
  void SendPayment(const std::string& paymentId, float inAppPrice, const std::string& inAppName,
                   const std::string& inAppCurrencyISOCode) override;
  void Tutorial(int step) override;
  void CurrencyAccrual(int amount, const std::string& name, ChangeType changeType, const std::string& source) override;
  void SetUserProperty(const std::string& key, const std::string& value) override;
  void SetUserProperty(const std::string& key, bool value) override;
  void SetUserProperty(const std::string& key, bool value, const std::function<bool()>& checkUpdateFunc,
                       const std::function<void(IAnalyticsBehaviour&)>& onSetAction) override;

 private:
  std::vector<std::shared_ptr<AnalyticsBehaviour>> behaviours_;
};

// Settings records of the service's entry.
class FirebaseAnalyticsSettings final : public IServiceSettings<AnalyticsService> {
 public:
  CAIRN_TYPE(FirebaseAnalyticsSettings, "Services.ConcreteServices.Analytics.FirebaseAnalyticsSettings",
             types::Interfaces<IServiceSettings<AnalyticsService>>);
  bool EnableAdRevenue = false;
};
class AppsFlyerSettings final : public IServiceSettings<AnalyticsService> {
 public:
  CAIRN_TYPE(AppsFlyerSettings, "Services.ConcreteServices.Analytics.AppsFlyerSettings",
             types::Interfaces<IServiceSettings<AnalyticsService>>);
  std::string DevKey;
  std::string AppBundle;
  bool IsDebug = false;
  bool EnableAdRevenue = false;
};

// The back ends in the order the composite calls them: one maker each.
struct AnalyticsBackEnd {
  std::string_view Name;
  std::function<std::shared_ptr<AnalyticsBehaviour>(engine::World&)> Make;
};
const std::vector<AnalyticsBackEnd>& AnalyticsBackEnds();

class AnalyticsService final : public AbstractService {
 public:
  CAIRN_TYPE(AnalyticsService, "Services.ConcreteServices.Analytics.AnalyticsService", types::Base<AbstractService>);

  AnalyticsService();
  bool IsNecessary() const override { return false; }
  void Inject(ServicesManager& servicesManager) override;
  async::Task<bool> Initialize() override;

  IAnalyticsBehaviour& Behaviour() const { return *behaviour_; }
  void AddOnInitialize(const Handler<>& handler) { onInitialize_.Add(handler); }

  void SendAnalyticsEvent(const std::string& name, const std::vector<AnalyticsParam>& analyticsParams);
  // The record's fields that hold a value, as parameters in the list form, which no back end
  // sends.
  void ProcessAnalyticsEvent(const IAnalyticsEvent& analyticsEvent);
  static std::vector<AnalyticsParam> ParamsOf(const IAnalyticsEvent& analyticsEvent);
  void ProcessTempAnalyticsEvent(const CompleteAnalyticsEvent& analyticsEvent);
  void SetUserProperty(const std::string& key, const std::string& value) { behaviour_->SetUserProperty(key, value); }
  void SetUserProperty(const std::string& key, bool value) { behaviour_->SetUserProperty(key, value); }

 private:
  std::shared_ptr<IAnalyticsBehaviour> behaviour_;
  ServicesManager* servicesManager_ = nullptr;
  HandlerList<> onInitialize_;
};

}  // namespace cairn
