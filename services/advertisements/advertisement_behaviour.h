#pragma once
// The interface of the advert behaviours: the back end the advertisement service hands its
// requests to (the composite and the dummy of advertisement_behaviours.h; the mediation SDK's in
// mediation/). The events live here, so each behaviour raises them the same way, and only when
// someone listens.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/task.h"
#include "framework/services/callback.h"
#include "framework/services/handler_list.h"
#include "services/advertisements/advertisement_common.h"

namespace cairn {
class ServicesManager;
class ServiceSettings;
}  // namespace cairn

namespace cairn::ads {

using ReadmeProperties = std::vector<std::pair<std::string, std::string>>;

class IAdvertisementBehaviour {
 public:
  virtual ~IAdvertisementBehaviour() = default;

  // The class's reference-behaviour id ("Composite", "Dummy", "Mediation"); empty for none.
  virtual std::string_view ReferenceId() const = 0;
  // The class's name, for log lines.
  virtual std::string_view TypeName() const = 0;
  // Shown in the service's readme header; empty for none.
  virtual std::string Link() const = 0;

  virtual bool IsEnoughSettings(const ServiceSettings* serviceSettings, std::vector<std::exception_ptr>& exceptions) = 0;
  virtual void Inject(ServicesManager& servicesManager, const ServiceSettings* serviceSettings) = 0;
  // False: the back end is unusable.
  virtual async::Task<bool> Initialize() = 0;
  // Loads when needed and shows one advert of the placement; ends when it is over.
  virtual async::Task<Callback<AdsData>> Request(std::shared_ptr<AdPlacement> placement) = 0;
  virtual async::Task<Callback<AdsData>> Cancel(std::shared_ptr<AdPlacement> placement) = 0;
  virtual bool IsLoaded(const std::shared_ptr<AdPlacement>& placement) const = 0;
  virtual void SetPermissionState(const std::string& key, bool isAgreement) = 0;
  virtual void PreloadPlacements(const std::vector<std::shared_ptr<AdPlacement>>& placements) = 0;
  virtual void PreloadPlacement(const std::shared_ptr<AdPlacement>& placement) = 0;

  // The readme: (name, value) pairs, and the table's cells of a placement (its column headers
  // for none); false when the placement has no row.
  virtual ReadmeProperties GetProperties() const = 0;
  virtual bool TryGetTableKey(const AdPlacement* placement, std::vector<std::string>& keys) const = 0;

  void AddOnRequest(const Handler<OnRequestData>& handler) { onRequest_.Add(handler); }
  void RemoveOnRequest(const Handler<OnRequestData>& handler) { onRequest_.Remove(handler); }
  void AddOnRequestFinished(const Handler<>& handler) { onRequestFinished_.Add(handler); }
  void RemoveOnRequestFinished(const Handler<>& handler) { onRequestFinished_.Remove(handler); }
  void AddOnFailed(const Handler<Callback<>>& handler) { onFailed_.Add(handler); }
  void RemoveOnFailed(const Handler<Callback<>>& handler) { onFailed_.Remove(handler); }
  void AddOnLoadedChange(const LoadedChange& handler) { onLoadedChange_.Add(handler); }
  void RemoveOnLoadedChange(const LoadedChange& handler) { onLoadedChange_.Remove(handler); }
  void AddOnRevenue(const Handler<AdsRevenueData>& handler) { onRevenue_.Add(handler); }
  void RemoveOnRevenue(const Handler<AdsRevenueData>& handler) { onRevenue_.Remove(handler); }

 protected:
  void RaiseOnRequest(const OnRequestData& data) const { onRequest_.Raise(data); }
  void RaiseOnRequestFinished() const { onRequestFinished_.Raise(); }
  void RaiseOnFailed(const Callback<>& failure) const { onFailed_.Raise(failure); }
  void RaiseOnLoadedChange(const std::shared_ptr<AdPlacement>& placement, bool isLoaded) const {
    onLoadedChange_.Raise(placement, isLoaded);
  }
  void RaiseOnRevenue(const AdsRevenueData& data) const { onRevenue_.Raise(data); }

 private:
  HandlerList<OnRequestData> onRequest_;
  HandlerList<> onRequestFinished_;
  HandlerList<Callback<>> onFailed_;
  HandlerList<const std::shared_ptr<AdPlacement>&, bool> onLoadedChange_;
  HandlerList<AdsRevenueData> onRevenue_;
};

// A behaviour that can open the back end's debugger.
class IAdvertisementDebugger {
 public:
  virtual ~IAdvertisementDebugger() = default;
  virtual void ShowAdvertisementDebugger() = 0;
};

enum class CompositeBehaviourIndex : std::int32_t { None = 0, Behaviour1 = 1, Behaviour2 = 2 };

class ICompositeBehaviour {
 public:
  virtual ~ICompositeBehaviour() = default;
  virtual void SetTarget(CompositeBehaviourIndex index) = 0;
};

// The behaviour classes the service may resolve when its settings name none, in the order they
// are tried: an explicit list, not a scan of every class. The dummy is never among them.
struct AdvertisementBehaviourType {
  std::string_view Name;
  std::string_view ReferenceId;  // empty: the class carries no id
  std::function<std::shared_ptr<IAdvertisementBehaviour>()> Make;
};
using AdvertisementBehaviourRegistry = std::vector<AdvertisementBehaviourType>;

}  // namespace cairn::ads
