/*
 * Turns the SDK's start report into an answer that can be awaited, then routes work on units to
 * the controllers built from that report. Initialize subscribes, starts the SDK and waits for the
 * report or the time limit; its handler fills the Controllers block, which the later methods read
 * through GetController. Requests, cancels and preloads therefore need a successful report first,
 * while IsLoaded and the two loaded-change methods also cope with having no controllers yet.
 */
#include "services/advertisements/mediation/mediation_initializer.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/async/combinators.h"
#include "engine/async/main_loop.h"
#include "engine/engine_log.h"
#include "engine/scene/world.h"

namespace cairn::ads {

MediationAdsInitializer::MediationAdsInitializer(MediationContext context) : context_(std::move(context)) {}

void MediationAdsInitializer::LogError(std::string_view line) const {
  if (context_.World != nullptr) context_.World->Log().LogError(line);
}

// A failed start is answered, not raised: the SDK's own failure carries its configuration, a
// timeout an empty configuration and the kTimedOut text. The handler goes in before InitializeSdk,
// so a report made during that call still finds it.
async::Task<Callback<sdk::MediationSdkConfiguration>> MediationAdsInitializer::Initialize(int initTimeOutSec) {
  using Result = Callback<sdk::MediationSdkConfiguration>;
  async::TaskCompletionSource<Result> result;
  std::optional<async::CancellationTokenSource> limit;
  if (initTimeOutSec >= 1) {
    // The widening comes before the multiplication because the product can exceed an int:
    // 3,000,000 seconds are 3,000,000,000 ms, above the 32-bit limit of 2,147,483,647.
    limit.emplace(context_.Loop->Timers(), std::chrono::milliseconds(static_cast<std::int64_t>(initTimeOutSec) * 1000));
  } else {
    // A source without a timer, so the code below can register on a token in both cases.
    limit.emplace();
  }

  // Never removed: a report after the time limit still builds the controllers.
  // The SDK keeps the handler, so the handler holds the SDK weakly: a strong hold would keep
  // the two alive together after everyone else let go.
  MediationContext held = context_;
  held.Sdk.reset();
  context_.Sdk->AddInitializedHandler(
      [result, held, weakSdk = std::weak_ptr<sdk::IMediationSdk>(context_.Sdk),
       weak = std::weak_ptr<Controllers>(controllers_)](const sdk::MediationSdkConfiguration& configuration) {
        const auto controllers = weak.lock();
        if (!controllers) return;  // the initialiser is gone, and with it whoever waited
        MediationContext context = held;
        // The provider gets a strong hold on the SDK again. That hold lives in the Controllers
        // block, not in the handler, so it ends with the controllers.
        context.Sdk = weakSdk.lock();
        if (!context.Sdk) return;
        if (configuration.IsSuccessfullyInitialized) {
          controllers->provider = std::make_shared<MediationAdsOrdinaryProvider>(context);
          CreateController(controllers->provider, AdsRuntime(*context.World, *context.Loop), controllers->_ordinary,
                           controllers->_ordinaryController);
          result.TrySetResult(Result(true, configuration));
          return;
        }
        if (context.World != nullptr) context.World->Log().LogError("MediationAdsOrdinaryProvider gonna be null;");
        result.TrySetResult(Result(false, configuration));
      });

  if (context_.World != nullptr) context_.World->Log().Log(std::string(log) + " initialize.");
  context_.Sdk->InitializeSdk();
  // Report and time limit race for one result. Both use the Try forms, so whichever comes second
  // leaves the first answer as it is.
  async::CancellationRegistration registration = limit->Token().Register([result] { result.TrySetCanceled(); });

  // The timeout is carried out of the catch block in a flag because C++ allows no co_await inside
  // a handler, and the frame wait below has to run on both paths.
  bool timedOut = false;
  Result started;
  try {
    started = co_await result.GetTask();
  } catch (const async::OperationCanceledError&) {
    timedOut = true;
  }
  // Never inside the SDK's notification.
  co_await context_.Loop->NextFrame();
  registration.Dispose();
  if (timedOut) {
    LogError(std::string(log) + " initialize timed out after " + std::to_string(static_cast<std::int64_t>(initTimeOutSec) * 1000) +
             "ms.");
    co_return Result(false, {}, std::string(kTimedOut));
  }
  co_return started;
}

// Without a controller the handler is dropped silently, so subscribe after a successful start. It
// is attached to the controller of that moment; a fresh trio from a later report starts without
// it.
void MediationAdsInitializer::AddOnLoadChanged(const LoadChanged& handler) {
  if (controllers_->_ordinaryController) controllers_->_ordinaryController->OnLoadedChanged().Add(handler);
}

void MediationAdsInitializer::RemoveOnLoadChanged(const LoadChanged& handler) {
  if (controllers_->_ordinaryController) controllers_->_ordinaryController->OnLoadedChanged().Remove(handler);
}

// A null unit is looked up as kind 0. The result refers to the shared slot itself, which is empty
// until a start succeeds and changes when a new trio is built.
const std::shared_ptr<MediationAdsInitializer::PreloadedController>& MediationAdsInitializer::GetController(
    const Unit& unitSettings) const {
  const MediationAdsType type = unitSettings ? unitSettings->Type() : static_cast<MediationAdsType>(0);
  if (IsKnownMediationAdsType(type)) return controllers_->_ordinary;
  throw std::out_of_range(std::string(log) + " Can't GetController adUnit with type: " + MediationAdsTypeName(type) +
                          ", id: " + ToString(unitSettings) + " (Parameter 'unitSettings')");
}

bool MediationAdsInitializer::IsLoaded(const Unit& unitSettings) const {
  const auto& controller = GetController(unitSettings);
  // Before a successful start the slot is empty and the answer is false.
  return controller && controller->IsLoaded(unitSettings);
}

// Unlike IsLoaded, this uses the controller without testing it, so the start must have succeeded.
// The same holds for Cancel and both Preload methods.
async::Task<MediationAdsInitializer::RequestResult> MediationAdsInitializer::Request(const Unit& unitSettings, float delay,
                                                                                     async::CancellationToken ct) {
  return GetController(unitSettings)->Request(unitSettings, delay, false, std::move(ct));
}

async::Task<MediationAdsInitializer::RequestResult> MediationAdsInitializer::Cancel(const Unit& unitSettings) {
  return GetController(unitSettings)->Cancel(unitSettings);
}

// The unit must not be null, since both time limits are read from it.
AdsPreloadRequest<MediationAdsInitializer::Unit> MediationAdsInitializer::CreatePreloadRequest(const Unit& unitSettings) {
  return AdsPreloadRequest<Unit>(unitSettings, unitSettings->PreloadRequestMaxTime(), unitSettings->PreloadMaxTime());
}

async::Task<void> MediationAdsInitializer::Preload(const Unit& unit) {
  // A copy, not the returned reference: it keeps this controller alive across the wait even if
  // another report replaces the trio meanwhile.
  const std::shared_ptr<PreloadedController> controller = GetController(unit);
  co_await controller->Preload(CreatePreloadRequest(unit));
}

async::Task<void> MediationAdsInitializer::Preload(const std::vector<Unit>& unitSettingsCollection) {
  std::vector<AdsPreloadRequest<Unit>> requests;
  for (const Unit& unit : unitSettingsCollection) {
    const MediationAdsType type = unit ? unit->Type() : static_cast<MediationAdsType>(0);
    if (!IsKnownMediationAdsType(type)) {
      LogError(std::string(log) + " Can't preload adUnit with type: " + MediationAdsTypeName(type) + ", id: " + ToString(unit));
      continue;
    }
    // Compares the unit pointers, not their ids: the list A, B, A becomes A, B in the order of
    // first appearance.
    const bool listed = std::any_of(requests.begin(), requests.end(), [&](const auto& r) { return r.request == unit; });
    if (!listed) requests.push_back(CreatePreloadRequest(unit));
  }
  const std::shared_ptr<PreloadedController> controller = controllers_->_ordinary;
  std::vector<async::Task<void>> all;
  all.push_back(controller->Preload(std::move(requests)));
  co_await async::WhenAll(all);
}

void MediationAdsInitializer::ShowMeditationDebuger() { context_.Sdk->ShowMediationDebugger(); }

// Both results are written straight into the caller's slots. The preloader and the preloaded
// controller receive the same request controller, so preloads and direct requests act on one set
// of unit states.
void MediationAdsInitializer::CreateController(std::shared_ptr<IAndControllerProvider<Unit, MediationAdsShowResponse>> provider,
                                               const AdsRuntime& runtime,
                                               std::shared_ptr<PreloadedController>& preloadedController,
                                               std::shared_ptr<Controller>& controller) {
  controller = std::make_shared<Controller>(std::move(provider), false);
  auto preloader = std::make_shared<Preloader>(controller, runtime);
  preloadedController = std::make_shared<PreloadedController>(controller, preloader, runtime);
}

}  // namespace cairn::ads
