/*
 * Serves advert requests, cancels and preloads by placement: the settings entry gives the
 * placement's unit, the initializer does the work, and requests and cancels are answered with
 * AdsData. Inject has to run first, as it supplies the world, loop, SDK and settings entry;
 * Initialize then starts the SDK and sets _isInitialized, without which the other operations are
 * refused. Initialize and the background preloads copy the shared alive_ flag, which the
 * destructor clears, so that after a wait they can tell the object is gone. Load changes and paid
 * revenue come back through handlers and are raised as service events.
 */
#include "services/advertisements/mediation/mediation_behaviour.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/async/main_loop.h"
#include "engine/scene/world.h"
#include "framework/services/services_manager.h"
#include "services/advertisements/mediation/mediation_initializer.h"
#include "services/advertisements/mediation/mediation_sdk_key.h"
#include "services/firebase/service_sdks.h"

namespace cairn::ads {

namespace {

std::string TargetName(SupportedTarget target) {
  switch (target) {
    case SupportedTarget::Android: return "Android";
    case SupportedTarget::IOS: return "IOS";
  }
  return std::to_string(static_cast<std::int32_t>(target));
}

Callback<AdsData> Refused(std::string error) { return Callback<AdsData>(false, AdsData(), std::move(error)); }

}  // namespace

MediationAdsBehaviour::MediationAdsBehaviour() : sdkKey_(MediationSdkKey::Build()) {
  // Kept as a member because removal needs the same handler that was added. It captures this, so
  // the destructor has to take it off the initializer.
  loadedHandler_ = Handler<const MediationAdsUnitSettingsPtr&, bool>::Of(
      [this](const MediationAdsUnitSettingsPtr& unit, bool isLoaded) { LoadedChange(unit, isLoaded); });
}

MediationAdsBehaviour::~MediationAdsBehaviour() {
  *alive_ = false;
  // A preload still running holds its own reference to the initializer, which can therefore
  // outlive this object and would go on calling a handler whose this is gone.
  if (_initializer) _initializer->RemoveOnLoadChanged(loadedHandler_);
  if (sdk_) {
    for (const auto subscription : revenueSubscriptions_) sdk_->RemoveAdEvents(subscription);
  }
}

void MediationAdsBehaviour::LogLine(EngineLogChannel channel, std::string_view line) const {
  if (world_ != nullptr) world_->Log().Write(channel, line);
}

// Inject leaves _settings null when no entry matches, and the error is raised here at the first
// use; callers that must not throw test _settings beforehand.
const MediationSettings& MediationAdsBehaviour::Settings() const {
  if (!_settings) {
    throw std::invalid_argument(world_ != nullptr ? AdvertisementsHelper::SettingsNotFoundMessage(*world_)
                                                  : std::string(AdvertisementsHelper::log) + " Settings not found");
  }
  return *_settings;
}

bool MediationAdsBehaviour::IsEnoughSettings(const ServiceSettings*, std::vector<std::exception_ptr>& exceptions) {
  exceptions.clear();
  if (!settingsCollection) {
    exceptions.push_back(std::make_exception_ptr(std::runtime_error("Mediation : Settings Collection is empty")));
    return false;
  }
  return true;
}

void MediationAdsBehaviour::Inject(ServicesManager& servicesManager, const ServiceSettings*) {
  world_ = &servicesManager.World();
  loop_ = &servicesManager.Loop();
  sdk_ = ServiceSdks::Of(*world_).Mediation;
  _settings = AdvertisementsHelper::GetCurrentSettings(*world_, settingsCollection.get(), false,
                                                       MediationSettingsCollection::kTypeName);
}

async::Task<bool> MediationAdsBehaviour::Initialize() {
  if (!sdk_) {
    // A device without the SDK (the desktop): no adverts.
    LogLine(EngineLogChannel::Error, std::string(log) + " Failed Initialization.");
    _isInitialized = false;
    co_return false;
  }
  if (!MediationSdkKey::IsValid(sdkKey_)) {
    // The key's value never goes to the log.
    LogLine(EngineLogChannel::Error, std::string(log) + " this build has no advert account: no adverts");
    LogLine(EngineLogChannel::Error, std::string(log) + " Failed Initialization.");
    _isInitialized = false;
    co_return false;
  }
  sdk_->SetSdkKey(sdkKey_);
  if (!_initializer) _initializer = std::make_shared<MediationAdsInitializer>(MediationContext{world_, loop_, sdk_});
  // Both copies are taken before the wait: once this object is destroyed, _initializer and alive_
  // can no longer be read through it. For the same reason the test of alive has to come before any
  // use of a member.
  const std::shared_ptr<MediationAdsInitializer> initializer = _initializer;
  const std::shared_ptr<bool> alive = alive_;
  const Callback<sdk::MediationSdkConfiguration> started = co_await initializer->Initialize(initTimeOutSec);
  if (!*alive) co_return false;
  if (!started.IsSuccess() || !initializer->HasControllers()) {
    LogLine(EngineLogChannel::Error, std::string(log) + " Failed Initialization.");
    _isInitialized = false;
    co_return false;
  }
  // Taken off first, so that a second successful start does not leave the handler registered
  // twice.
  initializer->RemoveOnLoadChanged(loadedHandler_);
  initializer->AddOnLoadChanged(loadedHandler_);
  _isInitialized = true;
  // Only the first successful start subscribes. The ids are kept for the destructor, and a second
  // set would report each paid impression twice.
  if (revenueSubscriptions_.empty()) {
    // App-open impressions are not reported.
    for (const sdk::MediationAdKind kind :
         {sdk::MediationAdKind::Interstitial, sdk::MediationAdKind::Rewarded, sdk::MediationAdKind::Banner}) {
      sdk::MediationAdEvents events;
      events.RevenuePaid = [this, alive](const std::string& adUnitId, const sdk::MediationAdInfo& adInfo) {
        if (!*alive) return;
        // An exception would leave through the SDK's notification: an impression of a format
        // we cannot name is logged and not reported.
        try {
          RevenueHandler(adUnitId, adInfo);
        } catch (const std::invalid_argument& error) {
          LogLine(EngineLogChannel::Exception, error.what());
        }
      };
      revenueSubscriptions_.push_back(sdk_->AddAdEvents(kind, std::move(events)));
    }
  }
  co_return true;
}

// Null when the entry has no unit for the placement; throws std::invalid_argument through Settings
// when there is no entry.
MediationAdsUnitSettingsPtr MediationAdsBehaviour::UnitOf(const std::shared_ptr<AdPlacement>& placement) const {
  MediationAdsUnitSettingsPtr unit;
  Settings().Relations().TryGetValue(placement, unit);
  return unit;
}

// A refusal for a missing start or unit comes before RaiseOnRequest, so this method announces only
// requests that go on to the initializer. A missing settings entry is no refusal: the exception of
// UnitOf leaves through the task, as it is thrown outside Answer's try.
async::Task<Callback<AdsData>> MediationAdsBehaviour::Request(std::shared_ptr<AdPlacement> placement) {
  if (!_isInitialized) co_return Refused(std::string(kNotInitialized));
  const MediationAdsUnitSettingsPtr unit = UnitOf(placement);
  const std::string placementId = placement ? placement->Id() : std::string();
  if (!unit) co_return Refused("Placement not found with id: " + placementId);
  RaiseOnRequest(OnRequestData{placement->Delay(), static_cast<float>(requestTimeOutSec)});
  // The limit bounds only a load this request has to make.
  std::optional<async::CancellationTokenSource> limit;
  async::CancellationToken token;
  // Below 1 the token stays a default one and no limit is set here; 30 gives 30,000 ms, multiplied
  // in 64 bits. The optional lives in the coroutine, so the source lasts until the answer.
  if (requestTimeOutSec >= 1) {
    limit.emplace(loop_->Timers(), std::chrono::milliseconds(static_cast<std::int64_t>(requestTimeOutSec) * 1000));
    token = limit->Token();
  }
  const std::shared_ptr<MediationAdsInitializer> initializer = _initializer;
  const float delay = placement->Delay();
  // The lambda refers to locals of this coroutine, which stay in place because the co_await holds
  // it here until Answer has finished.
  co_return co_await Answer(placementId, [&] { return initializer->Request(unit, delay, token); });
}

async::Task<Callback<AdsData>> MediationAdsBehaviour::Cancel(std::shared_ptr<AdPlacement> placement) {
  if (!_isInitialized) co_return Refused(std::string(kNotInitialized));
  const MediationAdsUnitSettingsPtr unit = UnitOf(placement);
  const std::string placementId = placement ? placement->Id() : std::string();
  if (!unit) co_return Refused("Placement not found with id: " + placementId);
  const std::shared_ptr<MediationAdsInitializer> initializer = _initializer;
  co_return co_await Answer(placementId, [&] { return initializer->Cancel(unit); });
}

// Turns the initializer's response into the service's answer. respond is called inside the try, so
// an exception thrown by the call itself and one that comes out of the awaited task both become a
// Failed result with the reason Controller and the exception's text.
async::Task<Callback<AdsData>> MediationAdsBehaviour::Answer(std::string placementId,
                                                              std::function<async::Task<Response>()> respond) {
  std::string error;
  try {
    const Response answered = co_await respond();
    co_return Callback<AdsData>(answered.IsSuccess(), GetAdsResultData(placementId, answered), answered.Error());
  } catch (const std::exception& exception) {
    error = exception.what();
  }
  co_return Callback<AdsData>(false, AdsData(placementId, AdsResult::Failed, AdsFailedReason::Controller), error);
}

// The reason is filled in for successful answers too, so the result has to be read first.
// _isInitialized is tested again because a failed Initialize can clear it while the request waits.
AdsData MediationAdsBehaviour::GetAdsResultData(const std::string& placementId, const Response& response) const {
  const AdsFailedReason reason = response.Data1() ? AdsFailedReason::Controller : AdsFailedReason::Internal;
  if (!_isInitialized) {
    LogLine(EngineLogChannel::Error, "[GetAdsResultData] " + std::string(kNotInitialized));
    return AdsData(placementId, AdsResult::Failed, reason);
  }
  if (!response.IsSuccess()) return AdsData(placementId, AdsResult::Failed, reason);
  // A successful cancel carries no advert: nothing was watched.
  return AdsData(placementId, response.Data().Skipped() ? AdsResult::Skipped : AdsResult::Finished, reason);
}

bool MediationAdsBehaviour::IsLoaded(const std::shared_ptr<AdPlacement>& placement) const {
  // Without an entry no placement has a unit.
  if (!_isInitialized || !_settings) return false;
  const MediationAdsUnitSettingsPtr unit = UnitOf(placement);
  return unit && _initializer->IsLoaded(unit);
}

void MediationAdsBehaviour::PreloadPlacement(const std::shared_ptr<AdPlacement>& placement) {
  if (!_isInitialized) {
    LogLine(EngineLogChannel::Error, kNotInitialized);
    return;
  }
  if (!_settings) return LogMissingSettings();
  const MediationAdsUnitSettingsPtr unit = UnitOf(placement);
  if (!unit) {
    LogLine(EngineLogChannel::Error,
            std::string(log) + " Placement not found with id: " + (placement ? placement->Id() : std::string()));
    return;
  }
  static_cast<void>(PreloadOne(unit));
}

void MediationAdsBehaviour::PreloadPlacements(const std::vector<std::shared_ptr<AdPlacement>>& placements) {
  if (!_isInitialized) {
    LogLine(EngineLogChannel::Error, kNotInitialized);
    return;
  }
  if (!_settings) return LogMissingSettings();
  std::vector<MediationAdsUnitSettingsPtr> units;
  std::string missing;
  // Placements with a unit go on even if others have none: with a mapped and b and c not, a's unit
  // is preloaded and missing reads b, c.
  for (const auto& placement : placements) {
    if (const MediationAdsUnitSettingsPtr unit = UnitOf(placement)) {
      units.push_back(unit);
    } else {
      if (!missing.empty()) missing += ", ";
      missing += placement ? placement->Id() : std::string();
    }
  }
  static_cast<void>(PreloadInBackground(std::move(units), std::move(missing)));
}

void MediationAdsBehaviour::LogMissingSettings() const {
  // A preload runs in the background: its caller, the service's start, goes on.
  try {
    static_cast<void>(Settings());
  } catch (const std::invalid_argument& error) {
    LogLine(EngineLogChannel::Exception, error.what());
  }
}

// Holds its own reference to the initializer and reads no member after the wait, since the object
// may be destroyed meanwhile. A failure that arrives after that is dropped, not logged.
async::Task<void> MediationAdsBehaviour::PreloadOne(MediationAdsUnitSettingsPtr unit) {
  const std::shared_ptr<MediationAdsInitializer> initializer = _initializer;
  const std::shared_ptr<bool> alive = alive_;
  engine::World* world = world_;
  std::string error;
  try {
    co_await initializer->Preload(unit);
  } catch (const std::exception& exception) {
    error = exception.what();
  }
  if (!error.empty() && *alive) world->Log().LogException(error);
}

async::Task<void> MediationAdsBehaviour::PreloadInBackground(std::vector<MediationAdsUnitSettingsPtr> units,
                                                             std::string missing) {
  const std::shared_ptr<MediationAdsInitializer> initializer = _initializer;
  const std::shared_ptr<bool> alive = alive_;
  engine::World* world = world_;
  std::string error;
  try {
    co_await initializer->Preload(units);
  } catch (const std::exception& exception) {
    error = exception.what();
  }
  // The unmatched ids are logged after the preload has ended, whether it succeeded or failed, and
  // not at all once the object is destroyed.
  if (!*alive) co_return;
  if (!error.empty()) world->Log().LogException(error);
  if (!missing.empty()) world->Log().LogError(std::string(log) + " Placement not found with id's: " + missing);
}

// Units are matched by pointer, and each placement mapped to the unit gets its own event: a unit
// under two placements raises two.
void MediationAdsBehaviour::LoadedChange(const MediationAdsUnitSettingsPtr& unitSettings, bool isLoaded) {
  if (!_settings) return;
  for (const auto& element : _settings->Relations()) {
    if (element.Value() != unitSettings) continue;
    for (const auto& placement : element.Keys()) RaiseOnLoadedChange(placement, isLoaded);
  }
}

// Matching is exact and case-sensitive; any other text throws, which the RevenuePaid handler
// catches and logs.
AdFormat MediationAdsBehaviour::GetAdFormat(const std::string& adFormat) {
  if (adFormat == "INTER") return AdFormat::Interstitial;
  if (adFormat == "BANNER") return AdFormat::Banner;
  if (adFormat == "REWARDED") return AdFormat::Reward;
  throw std::invalid_argument("Missmatch ad format " + adFormat);
}

// The unit id is read from adInfo, not from the parameter. An unknown format throws before
// RaiseOnRevenue, so no half-filled record is raised.
void MediationAdsBehaviour::RevenueHandler(const std::string&, const sdk::MediationAdInfo& adInfo) {
  AdsRevenueData data;
  data.SdkName = "Mediation";
  data.NetworkName = adInfo.NetworkName;
  data.AdFormat = GetAdFormat(adInfo.AdFormat);
  data.AdUnitIdentifier = adInfo.AdUnitIdentifier;
  data.Revenue = adInfo.Revenue;
  data.Currency = "USD";
  RaiseOnRevenue(data);
}

// The log entry does not end the call: after a start that failed once the initializer existed, the
// debugger is still asked for.
void MediationAdsBehaviour::ShowAdvertisementDebugger() {
  if (!_isInitialized) LogLine(EngineLogChannel::Error, kNotInitialized);
  // Before any start there is nothing to open it through.
  if (_initializer) _initializer->ShowMeditationDebuger();
}

ReadmeProperties MediationAdsBehaviour::GetProperties() const {
  if (world_ == nullptr) return {};
  const auto entry = AdvertisementsHelper::GetCurrentSettings(*world_, settingsCollection.get(), false,
                                                              MediationSettingsCollection::kTypeName);
  if (!entry) return {};
  return {{"App Identifier", entry->AppIdentifier()}, {"Target", TargetName(entry->Target())}};
}

// A null placement asks for the column headings; otherwise the values come in the same order: id,
// type, banner position. On false, keys is empty.
bool MediationAdsBehaviour::TryGetTableKey(const AdPlacement* placement, std::vector<std::string>& keys) const {
  keys.clear();
  if (world_ == nullptr) return false;
  const auto entry = AdvertisementsHelper::GetCurrentSettings(*world_, settingsCollection.get(), true,
                                                              MediationSettingsCollection::kTypeName);
  if (!entry) return false;
  if (placement == nullptr) {
    keys = {"[A] Id", "[A] Type", "[A] Params"};
    return true;
  }
  for (const auto& element : entry->Relations()) {
    for (const auto& key : element.Keys()) {
      // Keys are compared by address, so an equal copy of a placement is not found; a pair without
      // a unit is passed over.
      if (key.get() != placement || !element.Value()) continue;
      const MediationAdsUnitSettings& unit = *element.Value();
      keys = {"**" + unit.Id() + "**", MediationAdsTypeName(unit.Type()),
              "position " + std::to_string(static_cast<int>(unit.BannerSettings().Position()))};
      return true;
    }
  }
  return false;
}

}  // namespace cairn::ads
