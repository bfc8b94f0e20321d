#pragma once
// What every advert layer speaks: the placement asset that names where in the game an advert is
// asked for, the result record of one request, the revenue record of one paid impression, the
// record raised when a request starts, the loaded-state notification, and AdvertisementsHelper
// (the settings entry of the running app, the not-found result, a completion source wrapped in
// cancellation).
//
//   std::shared_ptr<AdPlacement> energy = std::make_shared<AdPlacement>("Energy", 0.0f, true, true);
//   Callback<AdsData> shown = co_await service.Request("Energy");
//   if (shown.IsSuccess() && shown.Data().AdsResult == AdsResult::Finished) Grant();
//
// Results travel in Callback values, never as exceptions across a layer. Everything here runs on
// the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/executor.h"
#include "engine/async/task.h"
#include "engine/resources/asset.h"
#include "framework/services/callback.h"
#include "framework/services/handler_list.h"
#include "framework/services/id_relations.h"
#include "framework/types/type_declaration.h"

namespace cairn::engine {
class World;
enum class RuntimePlatform : std::uint8_t;
}  // namespace cairn::engine

namespace cairn::ads {

template <class TRequest, class TResponse>
class IAndControllerProvider;
template <class TRequest, class TResponse>
class AdsPreloadedController;
template <class TRequest>
struct AdsPreloadRequest;
class AdsRuntime;

// One place of the game where an advert can be asked for; its id is its asset name. Placements
// are compared by identity.
class AdPlacement final : public engine::Asset {
 public:
  CAIRN_TYPE(AdPlacement, "Services.Advertisements.Common.AdPlacement");
  AdPlacement() = default;
  AdPlacement(std::string id, float delayBeforeShow, bool preloadOnStart, bool loadAfterShow,
              std::string description = {})
      : engine::Asset(std::move(id)),
        description(std::move(description)),
        delayBeforeShow(delayBeforeShow),
        preloadOnStart(preloadOnStart),
        loadAfterShow(loadAfterShow) {}

  const std::string& Id() const { return Name(); }
  // Seconds between the start of a request and the show.
  float Delay() const { return delayBeforeShow; }
  bool PreloadOnStart() const { return preloadOnStart; }
  bool LoadAfterShow() const { return loadAfterShow; }
  std::string ToString() const { return Name(); }

  std::string description;  // for the authors; nothing reads it
  float delayBeforeShow = 0;
  bool preloadOnStart = false;
  bool loadAfterShow = false;
};

class AdPlacementCollection final : public IdsCollection<AdPlacement> {
 public:
  CAIRN_TYPE(AdPlacementCollection, "Services.Advertisements.Common.AdPlacementCollection");
};

enum class AdsResult : std::int32_t { Skipped = 0, Failed = 1, Finished = 2 };
enum class AdsFailedReason : std::int32_t { Internal = 0, TooOften = 1, Controller = 2 };
enum class AdFormat : std::int32_t { Reward = 0, Interstitial = 1, Banner = 2, AppOpen = 3 };
std::string_view AdsResultName(AdsResult result);

struct AdsData {
  AdsData() = default;
  AdsData(std::string placemenId, ads::AdsResult result, AdsFailedReason reason)
      : PlacemenId(std::move(placemenId)), AdsResult(result), FailedReason(reason) {}
  std::string PlacemenId;  // spelled so
  ads::AdsResult AdsResult = ads::AdsResult::Skipped;
  AdsFailedReason FailedReason = AdsFailedReason::Internal;
  bool operator==(const AdsData&) const = default;
};

struct AdsRevenueData {
  AdsRevenueData() = default;
  // The network's name serves as the SDK's name too.
  AdsRevenueData(std::string networkName, double revenue, std::string currency)
      : SdkName(networkName), NetworkName(std::move(networkName)), Revenue(revenue), Currency(std::move(currency)) {}
  std::string SdkName;
  std::string NetworkName;
  std::string Placement;
  ads::AdFormat AdFormat = ads::AdFormat::Reward;
  std::string AdUnitIdentifier;
  std::string Unit;
  double Revenue = 0;
  std::string Currency;
};

struct OnRequestData {
  OnRequestData() = default;
  explicit OnRequestData(float timeToShow) : TimeToShow(timeToShow) {}
  OnRequestData(float timeToShow, float requestTimeOutSec) : TimeToShow(timeToShow), RequestTimeOutSec(requestTimeOutSec) {}
  float TimeToShow = 0;
  float RequestTimeOutSec = 0;  // 0: none given
};

// (placement, isLoaded): a placement's advert became loaded, or stopped being loaded.
using LoadedChange = Handler<const std::shared_ptr<AdPlacement>&, bool>;

// A settings entry that belongs to one platform and one application.
class IAdvertisementsSupportedSettings {
 public:
  virtual ~IAdvertisementsSupportedSettings() = default;
  virtual bool IsSupportIdentifier(const std::string& identifier) const = 0;
  virtual bool IsSupportPlatform(engine::RuntimePlatform platform) const = 0;
};

struct AdvertisementsHelper {
  static constexpr std::string_view log = "Ads[AdvertisementsHelper]";

  static engine::RuntimePlatform Platform(const engine::World& world);
  static const std::string& Identifier(const engine::World& world);
  static std::string SettingsNotFoundMessage(const engine::World& world);

  // The first entry, in list order, for the platform and application; false and none when no
  // entry matches.
  template <class T>
  static bool TryGet(const IdsCollection<T>& settingsCollection, engine::RuntimePlatform platform,
                     const std::string& appIdentifier, std::shared_ptr<T>& settings) {
    for (const auto& entry : settingsCollection) {
      if (entry != nullptr && entry->IsSupportPlatform(platform) && entry->IsSupportIdentifier(appIdentifier)) {
        settings = entry;
        return true;
      }
    }
    settings = nullptr;
    return false;
  }
  // The entry of the running platform and application; none (logged unless disableLogs) for a
  // missing or destroyed collection or when no entry matches. typeName: T's full name.
  template <class T>
  static std::shared_ptr<T> GetCurrentSettings(engine::World& world, const IdsCollection<T>* settingsCollection,
                                               bool disableLogs, std::string_view typeName) {
    if (settingsCollection == nullptr || settingsCollection->IsDestroyed()) {
      if (!disableLogs) LogError(world, std::string(log) + " settingsCollection " + std::string(typeName) + " can't be null");
      return nullptr;
    }
    std::shared_ptr<T> found;
    if (TryGet(*settingsCollection, Platform(world), Identifier(world), found)) return found;
    if (!disableLogs) LogError(world, SettingsNotFoundMessage(world) + "(" + settingsCollection->Name() + ")");
    return nullptr;
  }

  // An ad controller over provider, its preloader and the preloaded controller over both; the
  // last is handed out. Defined in controllers/ads_preloaded_controller.h, which callers include.
  template <class TRequest, class TResponse>
  static std::shared_ptr<AdsPreloadedController<TRequest, TResponse>> CreateController(
      std::shared_ptr<IAndControllerProvider<TRequest, TResponse>> provider, bool softException, AdsRuntime runtime);

  // One preload request per unit of unitSettingsCollection that isBelong accepts, in order,
  // made by create; a unit equal to one already taken is passed over. Defined in
  // controllers/ads_preloader.h, which callers include.
  template <class TRequest>
  static std::vector<AdsPreloadRequest<TRequest>> CreatePreloadRequest(
      const std::vector<TRequest>& unitSettingsCollection,
      const std::function<bool(const std::type_identity_t<TRequest>&)>& isBelong,
      const std::function<AdsPreloadRequest<TRequest>(const std::type_identity_t<TRequest>&)>& create);

  // The failed result of a placement no collection holds, logged as an error.
  static Callback<AdsData> PlacementNotFound(engine::World& world, const std::string& placementId);

  // Runs request, then awaits source's task. When token is canceled, cancel runs and then the
  // source is canceled unless it has finished, both on the executor current at the call (the
  // main thread), so a task that had not finished ends canceled; the registration is gone
  // before the caller resumes.
  template <class T>
  static async::Task<T> WrapCancel(async::TaskCompletionSource<T> source, async::CancellationToken token,
                                   std::function<void()> cancel, std::function<void()> request) {
    async::Executor* context = async::CurrentExecutor();
    async::CancellationRegistration registration = token.Register([context, source, cancel] {
      auto step = [source, cancel] {
        if (cancel) cancel();
        source.TrySetCanceled();
      };
      if (context != nullptr) context->Post(step);
      else step();
    });
    if (request) request();
    co_await source.GetTask().Finished();
    registration.Dispose();
    co_return co_await source.GetTask();
  }

 private:
  static void LogError(engine::World& world, const std::string& line);
};

}  // namespace cairn::ads
