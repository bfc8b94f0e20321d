/*
 * Takes requests for adverts by placement id, filters them and hands the rest to one behaviour
 * that does the real work. Inject comes first: it reads placements and delays from the settings
 * and settles which behaviour is used. Initialize then starts that behaviour, listens to its
 * loaded states, preloads, and publishes the service in the world's statics. A request looks up
 * its placement, checks the delay against the stamp of the last shown advert, awaits the behaviour
 * and writes a new stamp. An alive token, watched by the world slot and by running requests, tells
 * them when the service is gone.
 */
#include "services/advertisements/advertisement_service.h"

#include <algorithm>
#include <stdexcept>

#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "framework/services/services_manager.h"
#include "services/advertisements/advertisement_behaviours.h"

namespace cairn::ads {

namespace {

// The world's initialised service; the token tells whether it still lives.
struct InstanceSlot {
  // Not owned; to be read only after Alive has been found unexpired.
  AdvertisementManager* Service = nullptr;
  // Weak, so the slot does not prolong the token's life: it expires when the service, which holds
  // the shared end, is destroyed.
  std::weak_ptr<bool> Alive;
};

std::string Flag(bool value) { return value ? "True" : "False"; }

Callback<AdsData> NotAvailable(const std::string& placementId) {
  return Callback<AdsData>(false, AdsData(placementId, AdsResult::Failed, AdsFailedReason::Internal),
                           std::string(AdvertisementManager::kNotAvailableError));
}

}  // namespace

// Copies the shared pointers in collection order, so the caller may change the list without
// touching the collection; empty when no collection is set.
std::vector<std::shared_ptr<AdPlacement>> AdsSettings::GetDescriptions() const {
  std::vector<std::shared_ptr<AdPlacement>> out;
  if (_adPlacementCollection) out.assign(_adPlacementCollection->begin(), _adPlacementCollection->end());
  return out;
}

// Built on the first call and kept until the program ends, which lets the manager hold its address
// without owning it.
const AdvertisementBehaviourRegistry& AdvertisementBehaviours() {
  static const AdvertisementBehaviourRegistry registry{
      {"AdvertisementsCompositeBehaviour", AdvertisementsCompositeBehaviour::kReferenceId,
       [] { return std::make_shared<AdvertisementsCompositeBehaviour>(); }},
  };
  return registry;
}

// A registry passed in is kept by address, so it must still exist when Inject resolves from it.
// The loaded handler is stored as a member because Dispose has to remove the same handler that
// Initialize added.
AdvertisementManager::AdvertisementManager(std::shared_ptr<IAdvertisementBehaviour> behaviour,
                                           const AdvertisementBehaviourRegistry* registry)
    : registry_(registry != nullptr ? registry : &AdvertisementBehaviours()), behaviour_(std::move(behaviour)) {
  loadedHandler_ = LoadedChange::Of(
      [this](const std::shared_ptr<AdPlacement>& placement, bool isLoaded) { OnLoadedChange(placement, isLoaded); });
}

// The loaded handler captures a raw this and the behaviour is shared, so it may outlive the
// service; unsubscribing here keeps it from calling into a destroyed object.
AdvertisementManager::~AdvertisementManager() { Dispose(); }

// Gives null both when no service was published and when the published one has since been
// destroyed, so a stale pointer is not handed out.
AdvertisementManager* AdvertisementManager::instance(engine::World& world) {
  const InstanceSlot* slot = world.Statics().Find<InstanceSlot>();
  return slot != nullptr && !slot->Alive.expired() ? slot->Service : nullptr;
}

void AdvertisementManager::Inject(ServicesManager& servicesManager) {
  // Set before anything else, since the log methods drop their lines while there is no world.
  world_ = &servicesManager.World();
  const ServiceSettingsCollection* collection = servicesManager.SettingsCollection().get();
  const ServiceSettings* entry = collection != nullptr ? collection->GetServiceSettings<AdvertisementManager>() : nullptr;
  _serviceSettings = entry;
  if (entry != nullptr) {
    if (auto settings = entry->GetSetting<AdsSettings>()) placements = settings->AdsPlacementCollection();
    delaySettings_ = entry->GetSetting<AdsDelaySettings>();
  }
  if (!placements) LogError(std::string(log) + " Settings: Placements not found");
  // Points into delaySettings_, so the two must change together; null means that no placement has
  // a delay.
  delayBetweenSettings = delaySettings_ ? &delaySettings_->delayBetweenSettings : nullptr;
  if (placements) {
    for (const auto& placement : *placements) {
      if (placement == nullptr) continue;
      // Seeds each placement once as not loaded. A placement listed twice gets one entry, and one
      // known from an earlier injection keeps its state.
      const bool known = std::any_of(loadedPlacements.begin(), loadedPlacements.end(),
                                     [&](const auto& known) { return known.first == placement; });
      if (!known) loadedPlacements.emplace_back(placement, false);
    }
  }

  const engine::Application& app = world_->App();
  if (dynamic_cast<DummyAdvertiseBehaviour*>(behaviour_.get()) != nullptr && !app.IsDeveloperBuild()) {
    // Reporting adverts it never showed would pay rewards for nothing in a release.
    LogError(std::string(log) + " DummyAdvertiseBehaviour runs only in developer builds: no adverts");
    // The branch below is skipped in this case, so no other behaviour is resolved in place of the
    // dummy and Initialize ends as Failed.
    behaviour_.reset();
  } else if (!behaviour_) {
    LogError(std::string(log) + " Need assign _behaviour. Try resolve.");
    behaviour_ = ResolveBehaviour();
    if (behaviour_) {
      Log(std::string(log) + " Resolved type for _behaviour : " + std::string(behaviour_->TypeName()));
    } else {
      LogError(std::string(log) + " Can't resolve type, no adverts are available");
    }
  }
  // Runs after the choice above, so a resolved behaviour is injected just like a configured one.
  // The entry may be null here.
  if (behaviour_) behaviour_->Inject(servicesManager, entry);
}

// An entry without a reference id wins wherever it stands in the registry. Failing that, the first
// entry is made, and the log names the candidates if there are several: for A and B, both with
// ids, A is made and the list reads "A,B". An empty registry gives null.
std::shared_ptr<IAdvertisementBehaviour> AdvertisementManager::ResolveBehaviour() const {
  const AdvertisementBehaviourRegistry& candidates = *registry_;
  for (const AdvertisementBehaviourType& type : candidates) {
    if (type.ReferenceId.empty()) return type.Make();
  }
  if (candidates.size() == 1) return candidates.front().Make();
  if (candidates.size() > 1) {
    std::string all;
    for (const AdvertisementBehaviourType& type : candidates) {
      if (!all.empty()) all += ",";
      all += type.Name;
    }
    Log(std::string(log) + " Resolved multiple types. Resolve first : " + std::string(candidates.front().Name) +
        ", all : " + all);
    return candidates.front().Make();
  }
  return nullptr;
}

async::Task<bool> AdvertisementManager::Initialize() {
  if (!behaviour_) {
    SetState(ServiceState::Failed);
    co_return false;
  }
  const bool initialized = co_await behaviour_->Initialize();
  if (!initialized) {
    SetState(ServiceState::Failed);
    co_return false;
  }
  // The flag keeps a repeated Initialize from adding the handler twice. Subscribing comes before
  // the preloads below, so that states they report are recorded.
  if (!subscribed_) {
    behaviour_->AddOnLoadedChange(loadedHandler_);
    subscribed_ = true;
  }
  std::vector<std::shared_ptr<AdPlacement>> preload;
  if (placements) {
    for (const auto& placement : *placements) {
      if (placement != nullptr && placement->PreloadOnStart()) preload.push_back(placement);
    }
  }
  PreloadPlacements(preload);
  SetState(ServiceState::Success);
  // Published only on this successful path; a failed initialisation leaves the slot as it was. A
  // later service in the same world replaces the entry.
  if (world_ != nullptr) {
    InstanceSlot& slot = world_->Statics().Get<InstanceSlot>();
    slot.Service = this;
    slot.Alive = alive_;
  }
  co_return true;
}

// The behaviour is asked first, and its refusal ends the check before the base class is consulted.
// The local list only gives the behaviour somewhere to write when the caller passed none.
bool AdvertisementManager::IsEnoughSettings(const ServiceSettings* serviceSettings, std::vector<std::exception_ptr>* exceptions) {
  std::vector<std::exception_ptr> own;
  std::vector<std::exception_ptr>& list = exceptions != nullptr ? *exceptions : own;
  if (!behaviour_ || !behaviour_->IsEnoughSettings(serviceSettings, list)) return false;
  return AbstractService::IsEnoughSettings(serviceSettings, exceptions);
}

// Stops at the first failed check and adds one exception for it. As a side effect it takes over
// the entry's placements, even if a later check fails.
bool AdvertisementManager::IsEnoughSettingsHandler(const ServiceSettings* serviceSettings,
                                                   std::vector<std::exception_ptr>& exceptions) {
  auto fail = [&](const char* text) {
    exceptions.push_back(std::make_exception_ptr(std::runtime_error(text)));
    return false;
  };
  const auto settings = serviceSettings != nullptr ? serviceSettings->GetSetting<AdsSettings>() : nullptr;
  if (!settings || !settings->AdsPlacementCollection()) return fail("Settings: Placements not found");
  placements = settings->AdsPlacementCollection();
  // The entry cannot be null here, as a null one left settings empty above. The behaviour checked
  // is that of the service the entry refers to, which need not be this object.
  auto* service = dynamic_cast<AdvertisementManager*>(serviceSettings->ReferenceService().get());
  if (service == nullptr) return fail("service == null");
  if (!service->behaviour_) return fail("behaviour == null");
  return true;
}

// The methods that take an id look it up here; null stands for an unknown id as well as for
// missing placements.
std::shared_ptr<AdPlacement> AdvertisementManager::Find(const std::string& placementId) const {
  std::shared_ptr<AdPlacement> found;
  if (placements) placements->TryGetByName(placementId, found);
  return found;
}

double AdvertisementManager::Now() const { return world_ != nullptr ? world_->Time().RealtimeAsDouble() : 0.0; }

// The id is taken by value because the coroutine can outlive the caller's string. The checks run
// from placement to delay to behaviour, and a request refused by any of them leaves the stamp
// alone.
async::Task<Callback<AdsData>> AdvertisementManager::Request(std::string placementId) {
  const std::shared_ptr<AdPlacement> placement = Find(placementId);
  if (!placement) {
    if (world_ == nullptr) co_return NotAvailable(placementId);
    co_return AdvertisementsHelper::PlacementNotFound(*world_, placementId);
  }
  // A placement with no stamp or no delay of its own is not held back. With a stamp of 100.0 and a
  // delay of 30, a request at 129.5 is refused and one at 130.0 goes ahead.
  if (const auto last = lastRequests.find(placement.get()); last != lastRequests.end() && delayBetweenSettings != nullptr) {
    float delay = 0;
    // A request exactly at the delay goes ahead; the nanosecond allows for the clock's rounding.
    if (delayBetweenSettings->TryGetValue(placement, delay) && Now() < last->second + delay - 1e-9) {
      // The callback counts as successful although no advert was shown, so callers must look at
      // the data's result and not at IsSuccess alone.
      co_return Callback<AdsData>(true, AdsData(placementId, AdsResult::Failed, AdsFailedReason::TooOften));
    }
  }
  if (!behaviour_) co_return NotAvailable(placementId);
  Log(std::string(log) + " Request placementId: " + placementId);
  // The behaviour lives as long as the service; holding it keeps it through a reload's teardown.
  const std::shared_ptr<IAdvertisementBehaviour> behaviour = behaviour_;
  // Taken before the await, because afterwards this may be gone and alive_ with it. The local copy
  // must be tested before any member is touched again.
  const std::weak_ptr<bool> alive = alive_;
  Callback<AdsData> result = co_await behaviour->Request(placement);
  if (alive.expired()) co_return result;  // the services went meanwhile (a reload)
  // Skipped and Finished both start the delay, counted from the end of the request and not from
  // its beginning. A failed one writes no stamp, so the player can try again at once.
  if (result.IsSuccess() && result.Data().AdsResult != AdsResult::Failed) {
    lastRequests[placement.get()] = Now();
    if (placement->LoadAfterShow()) behaviour->PreloadPlacement(placement);
  }
  co_return result;
}

void AdvertisementManager::RequestAdvertise(const std::string& placementId, std::function<void(Callback<AdsData>)> callback) {
  // Left running: a failure goes to the runtime's report of unobserved failures.
  (void)[](AdvertisementManager& self, std::string id, std::function<void(Callback<AdsData>)> done) -> async::Task<void> {
    Callback<AdsData> result = co_await self.Request(std::move(id));
    if (done) done(result);
  }(*this, placementId, std::move(callback));
}

// Unlike Request, an unknown id is not logged, and the data is the default one, with an empty id;
// the cause stands in the error text.
async::Task<Callback<AdsData>> AdvertisementManager::Cancel(std::string placementId) {
  const std::shared_ptr<AdPlacement> placement = Find(placementId);
  if (!placement) co_return Callback<AdsData>(false, AdsData(), "Placement not found with id: " + placementId);
  if (!behaviour_) co_return NotAvailable(placementId);
  const std::shared_ptr<IAdvertisementBehaviour> behaviour = behaviour_;
  co_return co_await behaviour->Cancel(placement);
}

bool AdvertisementManager::IsLoaded(const std::string& placementId) const {
  const std::shared_ptr<AdPlacement> placement = Find(placementId);
  return placement && behaviour_ && behaviour_->IsLoaded(placement);
}

void AdvertisementManager::Preload(const std::string& placementId) {
  if (const std::shared_ptr<AdPlacement> placement = Find(placementId); placement && behaviour_) {
    behaviour_->PreloadPlacement(placement);
  }
}

// Without a behaviour the call does nothing. Entries are passed on unchecked, so the caller leaves
// out nulls, as Initialize does.
void AdvertisementManager::PreloadPlacements(const std::vector<std::shared_ptr<AdPlacement>>& list) {
  if (!behaviour_) return;
  for (const auto& placement : list) behaviour_->PreloadPlacement(placement);
}

void AdvertisementManager::SetPermissionState(const std::string& key, bool isAgreement) {
  if (behaviour_) behaviour_->SetPermissionState(key, isAgreement);
}

// Works only for a behaviour that implements the composite interface. The cast gives null for any
// other, and for no behaviour, and the call is then ignored.
void AdvertisementManager::SetTarget(CompositeBehaviourIndex index) {
  if (auto* composite = dynamic_cast<ICompositeBehaviour*>(behaviour_.get())) composite->SetTarget(index);
}

void AdvertisementManager::ShowAdvertisementDebugger() {
  if (auto* debugger = dynamic_cast<IAdvertisementDebugger*>(behaviour_.get())) debugger->ShowAdvertisementDebugger();
}

// Handlers are kept by the behaviour and not by the service, so one added while there is no
// behaviour is dropped and must be added again later.
#define CAIRN_FORWARD_EVENT(Name, Type)                                                   \
  void AdvertisementManager::Add##Name(const Type& handler) {                            \
    if (behaviour_) behaviour_->Add##Name(handler);                                      \
  }                                                                                       \
  void AdvertisementManager::Remove##Name(const Type& handler) {                         \
    if (behaviour_) behaviour_->Remove##Name(handler);                                   \
  }
CAIRN_FORWARD_EVENT(OnRequest, Handler<OnRequestData>)
CAIRN_FORWARD_EVENT(OnRequestFinished, Handler<>)
CAIRN_FORWARD_EVENT(OnFailed, Handler<Callback<>>)
CAIRN_FORWARD_EVENT(OnRevenue, Handler<AdsRevenueData>)
#undef CAIRN_FORWARD_EVENT

void AdvertisementManager::AddOnLoadedChange(const LoadedChange& handler) {
  // Subscribing comes before the replay, so no change is lost between the two. With Energy loaded
  // and Shop not, the new handler hears Energy true, then Shop false.
  if (behaviour_) behaviour_->AddOnLoadedChange(handler);
  // A copy: the handler may subscribe or report again while it hears the states.
  const auto known = loadedPlacements;
  for (const auto& [placement, isLoaded] : known) {
    Log(std::string(log) + " LoadedChange sub " + placement->Id() + " " + Flag(isLoaded));
    handler(placement, isLoaded);
  }
}

void AdvertisementManager::RemoveOnLoadedChange(const LoadedChange& handler) {
  if (behaviour_) behaviour_->RemoveOnLoadedChange(handler);
}

// Matches by pointer and not by id, and updates in place, so the replay order stays stable. A
// placement outside the collection is appended at its first report.
void AdvertisementManager::OnLoadedChange(const std::shared_ptr<AdPlacement>& placement, bool isLoaded) {
  if (!placement) return;
  Log(std::string(log) + " LoadedChange " + placement->Id() + " " + Flag(isLoaded));
  for (auto& [known, loaded] : loadedPlacements) {
    if (known == placement) {
      loaded = isLoaded;
      return;
    }
  }
  loadedPlacements.emplace_back(placement, isLoaded);
}

// The second part is a Markdown link; without a behaviour both its halves are empty and it reads
// "[]()".
std::pair<std::string, std::string> AdvertisementManager::GetHeader() const {
  const std::string id = behaviour_ ? std::string(behaviour_->ReferenceId()) : std::string();
  const std::string link = behaviour_ ? behaviour_->Link() : std::string();
  return {"Advertisements Service", "[" + id + "](" + link + ")"};
}

ReadmeProperties AdvertisementManager::GetProperties() const {
  return behaviour_ ? behaviour_->GetProperties() : ReadmeProperties{};
}

std::vector<std::vector<std::string>> AdvertisementManager::GetTable() const {
  std::vector<std::vector<std::string>> rows;
  if (!behaviour_) return rows;
  std::vector<std::string> keys;
  // A null placement asks the behaviour for its column titles. The three titles added here must
  // keep the order of the three cells added to each row below.
  if (behaviour_->TryGetTableKey(nullptr, keys)) {
    keys.insert(keys.end(), {"[P] Id", "[P] Preload", "[P] Load After Start"});
    rows.push_back(std::move(keys));
  }
  if (!placements) return rows;
  for (const auto& placement : *placements) {
    if (placement == nullptr) continue;
    std::vector<std::string> row;
    // The behaviour can leave a placement out by returning false. Otherwise its own cells come
    // first: one cell "x" for Energy, preloaded but not reloaded, gives "x", "**Energy**", "True",
    // "False".
    if (!behaviour_->TryGetTableKey(placement.get(), row)) continue;
    row.insert(row.end(), {"**" + placement->Id() + "**", Flag(placement->PreloadOnStart()), Flag(placement->LoadAfterShow())});
    rows.push_back(std::move(row));
  }
  return rows;
}

// May be called more than once: clearing the flag makes the destructor's later call do nothing.
// The behaviour itself is kept, so requests still reach it.
void AdvertisementManager::Dispose() {
  if (subscribed_ && behaviour_) behaviour_->RemoveOnLoadedChange(loadedHandler_);
  subscribed_ = false;
}

// Before Inject there is no world, and the line is dropped without notice.
void AdvertisementManager::Log(const std::string& line) const {
  if (world_ != nullptr) world_->Log().Log(line);
}
void AdvertisementManager::LogError(const std::string& line) const {
  if (world_ != nullptr) world_->Log().LogError(line);
}

}  // namespace cairn::ads
