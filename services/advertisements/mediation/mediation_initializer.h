#pragma once
// Starts the advert mediation SDK and, once it reports a successful start, builds the advert
// controllers over the full-screen provider (mediation_ordinary.h): one request controller, its
// preloader and the preloaded controller. Every load, show, cancel and preload of a unit then
// goes to the controllers of its kind (all four kinds share the one trio).
//
//   MediationAdsInitializer initializer(context);
//   if ((co_await initializer.Initialize(5)).IsSuccess()) co_await initializer.Preload(units);
//
// A start may be bounded by a time limit; a report that comes after it still builds the
// controllers, but the start has answered failed by then. Each report of a successful start
// builds a fresh trio. No key is passed to the SDK here: the behaviour hands it the build's
// before the start. Main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "framework/services/callback.h"
#include "framework/services/handler_list.h"
#include "services/advertisements/controllers/ads_controller.h"
#include "services/advertisements/controllers/ads_preloaded_controller.h"
#include "services/advertisements/controllers/ads_preloader.h"
#include "services/advertisements/mediation/mediation_ordinary.h"

namespace cairn::ads {

class MediationAdsInitializer {
 public:
  static constexpr std::string_view log = "MEDAds[MediationAdsInitializer]";
  static constexpr std::string_view kTimedOut = "Initialization timed out";

  using Unit = MediationAdsUnitSettingsPtr;
  using Controller = AdsController<Unit, MediationAdsShowResponse>;
  using Preloader = AdsPreloader<Unit, MediationAdsShowResponse>;
  using PreloadedController = AdsPreloadedController<Unit, MediationAdsShowResponse>;
  using RequestResult = Callback<MediationAdsShowResponse, bool>;
  using LoadChanged = Handler<const Unit&, bool>;

  explicit MediationAdsInitializer(MediationContext context);

  // Below 1: no time limit. Success carries the SDK's report.
  async::Task<Callback<sdk::MediationSdkConfiguration>> Initialize(int initTimeOutSec);

  // The request controller's loaded changes; only once the controllers exist.
  void AddOnLoadChanged(const LoadChanged& handler);
  void RemoveOnLoadChanged(const LoadChanged& handler);

  bool IsLoaded(const Unit& unitSettings) const;
  // delay: seconds between the load and the show; ct bounds a load this request has to make.
  async::Task<RequestResult> Request(const Unit& unitSettings, float delay, async::CancellationToken ct);
  async::Task<RequestResult> Cancel(const Unit& unitSettings);
  async::Task<void> Preload(const Unit& unit);
  // Units of a kind outside the four are logged and left out; a unit listed twice is preloaded once.
  async::Task<void> Preload(const std::vector<Unit>& unitSettingsCollection);
  void ShowMeditationDebuger();

  // The controllers of the unit's kind; std::out_of_range for a kind outside the four.
  const std::shared_ptr<PreloadedController>& GetController(const Unit& unitSettings) const;
  static AdsPreloadRequest<Unit> CreatePreloadRequest(const Unit& unitSettings);
  // The trio over provider, with refusals raised rather than answered.
  static void CreateController(std::shared_ptr<IAndControllerProvider<Unit, MediationAdsShowResponse>> provider,
                               const AdsRuntime& runtime, std::shared_ptr<PreloadedController>& preloadedController,
                               std::shared_ptr<Controller>& controller);

  bool HasControllers() const { return controllers_->_ordinary != nullptr; }

 private:
  // Shared with the SDK's start handlers, which may outlive this object.
  struct Controllers {
    std::shared_ptr<PreloadedController> _ordinary;
    std::shared_ptr<Controller> _ordinaryController;
    std::shared_ptr<MediationAdsOrdinaryProvider> provider;
  };

  void LogError(std::string_view line) const;

  MediationContext context_;
  std::shared_ptr<Controllers> controllers_ = std::make_shared<Controllers>();
};

}  // namespace cairn::ads
