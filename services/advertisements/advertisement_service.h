#pragma once
// The advertisement service: the platform service through which the game asks for adverts. It
// knows the game's placements (AdsSettings), refuses a request of a placement that comes sooner
// than its delay after the last shown one (AdsDelaySettings, real time since the app started),
// remembers which placements are loaded and hands every real request to its behaviour.
//
//   auto adverts = manager.GetService<ads::AdvertisementManager>();
//   Callback<ads::AdsData> shown = co_await adverts->Request("Energy");
//
// The behaviour is the one the settings entry names (the constructor's); without one the service
// resolves a class from its registry of behaviours. When none resolves, the service offers no
// adverts: its initialisation fails and every request is refused with kNotAvailableError. The
// dummy, which reports every request Finished without showing anything, runs only where the
// settings name it, and only in developer builds (the editor or a debug build).

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/task.h"
#include "framework/services/callback.h"
#include "framework/services/handler_list.h"
#include "framework/services/id_relations.h"
#include "framework/services/service.h"
#include "framework/services/service_settings.h"
#include "services/advertisements/advertisement_behaviour.h"
#include "services/advertisements/advertisement_common.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::ads {

class AdvertisementManager;

class AdsSettings final : public IServiceSettings<AdvertisementManager> {
 public:
  CAIRN_TYPE(AdsSettings, "Services.ConcreteServices.Advertisements.AdsSettings",
             types::Interfaces<IServiceSettings<AdvertisementManager>>);
  const std::shared_ptr<AdPlacementCollection>& AdsPlacementCollection() const { return _adPlacementCollection; }
  std::vector<std::shared_ptr<AdPlacement>> GetDescriptions() const;
  std::shared_ptr<AdPlacementCollection> _adPlacementCollection;
};

class AdsDelaySettings final : public IServiceSettings<AdvertisementManager> {
 public:
  CAIRN_TYPE(AdsDelaySettings, "Services.ConcreteServices.Advertisements.AdsDelaySettings",
             types::Interfaces<IServiceSettings<AdvertisementManager>>);
  // Placements and their least seconds between two requests; the first element that holds a
  // placement gives its delay.
  IdRelations<AdPlacement, float> delayBetweenSettings;
};

// The game's behaviour classes for resolution (see above).
const AdvertisementBehaviourRegistry& AdvertisementBehaviours();

class AdvertisementManager final : public AbstractService, public IAdvertisementDebugger {
 public:
  CAIRN_TYPE(AdvertisementManager, "Services.ConcreteServices.Advertisements.AdvertisementManager",
             types::Base<AbstractService>);
  static constexpr std::string_view log = "Ads[AdvertisementManager]";
  static constexpr std::string_view kNotAvailableError = "Advertisements are not available";

  // behaviour: the settings' choice (none: resolved at injection); registry: the classes to
  // resolve from (none: the game's).
  explicit AdvertisementManager(std::shared_ptr<IAdvertisementBehaviour> behaviour = nullptr,
                                const AdvertisementBehaviourRegistry* registry = nullptr);
  ~AdvertisementManager() override;

  // The service once its initialisation succeeded, in the world; null before.
  static AdvertisementManager* instance(engine::World& world);

  bool IsNecessary() const override { return false; }
  void Inject(ServicesManager& servicesManager) override;
  async::Task<bool> Initialize() override;
  bool IsEnoughSettings(const ServiceSettings* serviceSettings, std::vector<std::exception_ptr>* exceptions) override;

  async::Task<Callback<AdsData>> Request(std::string placementId);
  // Request, left running; callback (when set) gets its result.
  void RequestAdvertise(const std::string& placementId, std::function<void(Callback<AdsData>)> callback);
  async::Task<Callback<AdsData>> Cancel(std::string placementId);
  bool IsLoaded(const std::string& placementId) const;
  void Preload(const std::string& placementId);
  void PreloadPlacements(const std::vector<std::shared_ptr<AdPlacement>>& placements);
  void SetPermissionState(const std::string& key, bool isAgreement);
  void SetTarget(CompositeBehaviourIndex index);
  void ShowAdvertisementDebugger() override;

  const std::shared_ptr<IAdvertisementBehaviour>& Behaviour() const { return behaviour_; }
  // The behaviour's class name; empty when none.
  std::string_view BehaviourType() const { return behaviour_ ? behaviour_->TypeName() : std::string_view(); }

  // Each reaches the behaviour's event of the name; a new loaded-state handler first hears the
  // states known so far, placement by placement.
  void AddOnRequest(const Handler<OnRequestData>& handler);
  void RemoveOnRequest(const Handler<OnRequestData>& handler);
  void AddOnRequestFinished(const Handler<>& handler);
  void RemoveOnRequestFinished(const Handler<>& handler);
  void AddOnFailed(const Handler<Callback<>>& handler);
  void RemoveOnFailed(const Handler<Callback<>>& handler);
  void AddOnRevenue(const Handler<AdsRevenueData>& handler);
  void RemoveOnRevenue(const Handler<AdsRevenueData>& handler);
  void AddOnLoadedChange(const LoadedChange& handler);
  void RemoveOnLoadedChange(const LoadedChange& handler);

  // The readme.
  std::pair<std::string, std::string> GetHeader() const;
  ReadmeProperties GetProperties() const;
  std::vector<std::vector<std::string>> GetTable() const;

  // Unsubscribes from the behaviour's loaded states.
  void Dispose();

 protected:
  bool IsEnoughSettingsHandler(const ServiceSettings* serviceSettings, std::vector<std::exception_ptr>& exceptions) override;

 private:
  std::shared_ptr<AdPlacement> Find(const std::string& placementId) const;
  std::shared_ptr<IAdvertisementBehaviour> ResolveBehaviour() const;
  void OnLoadedChange(const std::shared_ptr<AdPlacement>& placement, bool isLoaded);
  double Now() const;
  void Log(const std::string& line) const;
  void LogError(const std::string& line) const;

  engine::World* world_ = nullptr;
  const AdvertisementBehaviourRegistry* registry_;
  std::shared_ptr<AdPlacementCollection> placements;
  const IdRelations<AdPlacement, float>* delayBetweenSettings = nullptr;
  std::shared_ptr<AdsDelaySettings> delaySettings_;  // keeps delayBetweenSettings alive
  std::map<const AdPlacement*, double> lastRequests;
  // In placement order: the collection's first, then any the behaviour reports besides.
  std::vector<std::pair<std::shared_ptr<AdPlacement>, bool>> loadedPlacements;
  std::shared_ptr<IAdvertisementBehaviour> behaviour_;
  const ServiceSettings* _serviceSettings = nullptr;
  LoadedChange loadedHandler_;
  bool subscribed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace cairn::ads
