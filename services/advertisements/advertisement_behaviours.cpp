/*
 * Routes advert calls through a composite to one of two child behaviours, and fakes a successful
 * advert in the dummy. Initialize starts both children and picks the active one; Request and
 * Cancel then go to that child, while a request list records which child serves which placement.
 * SetTarget may run while a request is suspended, so the coroutines copy what they need before
 * they wait and find their list entry again by serial number. One revenue handler moves between
 * the children along with the active role.
 */
#include "services/advertisements/advertisement_behaviours.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "engine/async/main_loop.h"
#include "framework/services/services_manager.h"

namespace cairn::ads {

namespace {

// The index is read as a bit mask, so the value 3 (1 | 2) allows both behaviours, and None matches
// neither.
bool Has(CompositeBehaviourIndex index, CompositeBehaviourIndex bit) {
  return (static_cast<std::int32_t>(index) & static_cast<std::int32_t>(bit)) != 0;
}

Callback<AdsData> Failure(std::string_view text) { return Callback<AdsData>(false, AdsData(), std::string(text)); }

}  // namespace

// ---- the composite ----

AdvertisementsCompositeBehaviour::AdvertisementsCompositeBehaviour(std::shared_ptr<IAdvertisementBehaviour> main,
                                                                   std::shared_ptr<IAdvertisementBehaviour> alt,
                                                                   CompositeBehaviourIndex defaultIndex)
    : defaultCompositeBehavioursIndex(defaultIndex), _mainBehaviour(std::move(main)), _altBehaviour(std::move(alt)) {}

// The relay handler captures this, so it must leave the child's list here: the child is shared and
// may outlive the composite.
AdvertisementsCompositeBehaviour::~AdvertisementsCompositeBehaviour() { Unsubscribe(_behaviour); }

bool AdvertisementsCompositeBehaviour::IsEnoughSettings(const ServiceSettings* serviceSettings,
                                                        std::vector<std::exception_ptr>& exceptions) {
  // Both children are asked before the results are combined; a direct && of the calls would skip
  // the alternative's exceptions once the main one had failed. A child that is not set counts as
  // having enough settings.
  const bool main = !_mainBehaviour || _mainBehaviour->IsEnoughSettings(serviceSettings, exceptions);
  const bool alt = !_altBehaviour || _altBehaviour->IsEnoughSettings(serviceSettings, exceptions);
  return main && alt;
}

void AdvertisementsCompositeBehaviour::Inject(ServicesManager& servicesManager, const ServiceSettings* serviceSettings) {
  if (_mainBehaviour) _mainBehaviour->Inject(servicesManager, serviceSettings);
  if (_altBehaviour) _altBehaviour->Inject(servicesManager, serviceSettings);
}

// Main wins when the index allows both. With the index 3 and only the alternative initialized, the
// first test fails on the flag and the alternative is returned; with the index 1 in the same state
// the result is null.
std::shared_ptr<IAdvertisementBehaviour> AdvertisementsCompositeBehaviour::Pick() const {
  if (Has(_activeCompositeBehaviourIndex, CompositeBehaviourIndex::Behaviour1) && _isMainBehaviourInitialized) {
    return _mainBehaviour;
  }
  if (Has(_activeCompositeBehaviourIndex, CompositeBehaviourIndex::Behaviour2) && _isAltBehaviourInitialized) {
    return _altBehaviour;
  }
  return nullptr;
}

void AdvertisementsCompositeBehaviour::Subscribe(const std::shared_ptr<IAdvertisementBehaviour>& behaviour) {
  if (!behaviour) return;
  // Made once and kept, so that Unsubscribe hands the child the same handler that Subscribe added.
  if (!revenueRelay_) revenueRelay_ = Handler<AdsRevenueData>::Of([this](AdsRevenueData data) { RaiseOnRevenue(data); });
  behaviour->AddOnRevenue(revenueRelay_);
}

void AdvertisementsCompositeBehaviour::Unsubscribe(const std::shared_ptr<IAdvertisementBehaviour>& behaviour) {
  if (behaviour && revenueRelay_) behaviour->RemoveOnRevenue(revenueRelay_);
}

async::Task<bool> AdvertisementsCompositeBehaviour::Initialize() {
  _isMainBehaviourInitialized = false;
  _isAltBehaviourInitialized = false;
  // The children start one after the other, and the alternative is started even when main reports
  // failure, so that SetTarget can switch to it later.
  if (_mainBehaviour) _isMainBehaviourInitialized = co_await _mainBehaviour->Initialize();
  if (_altBehaviour) _isAltBehaviourInitialized = co_await _altBehaviour->Initialize();
  // A target set before this point is overwritten by the default from the settings.
  _activeCompositeBehaviourIndex = defaultCompositeBehavioursIndex;
  // Comes before the reassignment, while _behaviour still names the child that holds the relay; a
  // repeated Initialize would otherwise leave the old subscription in place and could relay
  // revenue twice.
  Unsubscribe(_behaviour);
  _behaviour = Pick();
  // Unlike SetTarget, there is no fallback to a child outside the index: with the default
  // Behaviour1 and a failed main, this returns false even if the alternative is ready.
  if (!_behaviour) co_return false;
  Subscribe(_behaviour);
  co_return true;
}

void AdvertisementsCompositeBehaviour::SetTarget(CompositeBehaviourIndex index) {
  _activeCompositeBehaviourIndex = index;
  if (_behaviour) {
    Unsubscribe(_behaviour);
    const std::shared_ptr<IAdvertisementBehaviour> old = _behaviour;
    std::vector<AdvertisementRequest> dropped;
    // Requests of other children keep their order at the front. A partition is used because the
    // tail must still hold whole entries to be cancelled, which std::remove_if would not
    // guarantee.
    auto kept = std::stable_partition(_requests.begin(), _requests.end(),
                                      [&](const AdvertisementRequest& r) { return r.RequestBehaviour != old; });
    dropped.assign(std::make_move_iterator(kept), std::make_move_iterator(_requests.end()));
    // The entries leave the list before any Cancel call, so a Request that resumes meanwhile can
    // call Erase without disturbing the loop below, which runs over its own vector. Its serial is
    // then simply not found.
    _requests.erase(kept, _requests.end());
    // Not awaited: the old behaviour winds its requests down on its own.
    for (const AdvertisementRequest& request : dropped) (void)old->Cancel(request.Placement);
  }
  std::shared_ptr<IAdvertisementBehaviour> found = Pick();
  // When the index names no initialized child, any initialized one will do, main first:
  // SetTarget(Behaviour2) with a failed alternative ends with main active, while the stored index
  // stays 2.
  if (!found) {
    if (_mainBehaviour && _isMainBehaviourInitialized) found = _mainBehaviour;
    else if (_altBehaviour && _isAltBehaviourInitialized) found = _altBehaviour;
  }
  if (found) {
    _behaviour = std::move(found);
    Subscribe(_behaviour);
  }
}

// Works by serial because positions shift while requests are suspended and one placement may be
// listed twice. An unknown serial removes nothing.
void AdvertisementsCompositeBehaviour::Erase(std::uint64_t serial) {
  std::erase_if(_requests, [serial](const AdvertisementRequest& r) { return r.Serial == serial; });
}

async::Task<Callback<AdsData>> AdvertisementsCompositeBehaviour::Request(std::shared_ptr<AdPlacement> placement) {
  if (!_behaviour) co_return Failure(kBehaviourNotFound);
  // The local copy keeps the child alive and fixed for this request, even if SetTarget replaces
  // _behaviour during the wait.
  const std::shared_ptr<IAdvertisementBehaviour> behaviour = _behaviour;
  const std::uint64_t serial = ++nextSerial_;
  // Listed before the wait, so that Cancel and SetTarget can find the request while it runs.
  _requests.push_back({placement, behaviour, serial});
  Callback<AdsData> result = co_await behaviour->Request(placement);
  Erase(serial);
  co_return result;
}

async::Task<Callback<AdsData>> AdvertisementsCompositeBehaviour::Cancel(std::shared_ptr<AdPlacement> placement) {
  if (!_behaviour) co_return Failure(kBehaviourNotFound);
  // Placements are compared by pointer, so another object with the same id does not match. Of
  // several requests for one placement, the oldest is taken.
  const auto it = std::find_if(_requests.begin(), _requests.end(),
                               [&](const AdvertisementRequest& r) { return r.Placement == placement; });
  if (it == _requests.end()) co_return Failure(kRequestNotFound);
  // The serial is copied out because the iterator may be invalid after the wait, when the list can
  // have grown or shrunk.
  const std::uint64_t serial = it->Serial;
  const std::shared_ptr<IAdvertisementBehaviour> behaviour = _behaviour;
  Callback<AdsData> result = co_await behaviour->Cancel(placement);
  // The cancelled Request may have resumed first and removed its own entry; this call then finds
  // nothing to do.
  Erase(serial);
  co_return result;
}

bool AdvertisementsCompositeBehaviour::IsLoaded(const std::shared_ptr<AdPlacement>& placement) const {
  return _behaviour && _behaviour->IsLoaded(placement);
}

void AdvertisementsCompositeBehaviour::SetPermissionState(const std::string& key, bool isAgreement) {
  // Both children get the permission, active or not, so a later switch needs no replay of it.
  if (_mainBehaviour) _mainBehaviour->SetPermissionState(key, isAgreement);
  if (_altBehaviour) _altBehaviour->SetPermissionState(key, isAgreement);
}

void AdvertisementsCompositeBehaviour::PreloadPlacements(const std::vector<std::shared_ptr<AdPlacement>>& placements) {
  if (_behaviour) _behaviour->PreloadPlacements(placements);
  if (_altBehaviour) _altBehaviour->PreloadPlacements(placements);
}

void AdvertisementsCompositeBehaviour::PreloadPlacement(const std::shared_ptr<AdPlacement>& placement) {
  if (_behaviour) _behaviour->PreloadPlacement(placement);
  if (_altBehaviour) _altBehaviour->PreloadPlacement(placement);
}

ReadmeProperties AdvertisementsCompositeBehaviour::GetProperties() const {
  ReadmeProperties out;
  // Walks pointers to the two members, which avoids copying the shared_ptrs; main's properties
  // come first.
  for (const auto* behaviour : {&_mainBehaviour, &_altBehaviour}) {
    if (!*behaviour) continue;
    ReadmeProperties part = (*behaviour)->GetProperties();
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

bool AdvertisementsCompositeBehaviour::TryGetTableKey(const AdPlacement* placement, std::vector<std::string>& keys) const {
  keys.clear();
  // Either child can refuse the row for the whole composite. After a false result keys may already
  // hold main's cells, so callers should not use it.
  if (_mainBehaviour && !_mainBehaviour->TryGetTableKey(placement, keys)) return false;
  if (_altBehaviour) {
    std::vector<std::string> alt;
    if (!_altBehaviour->TryGetTableKey(placement, alt)) return false;
    for (std::string& key : alt) {
      // Cells are merged by text, in order of first appearance: main's {"A", "B"} and the
      // alternative's {"B", "C"} give {"A", "B", "C"}.
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
    }
  }
  return true;
}

// ---- the dummy ----

void DummyAdvertiseBehaviour::Inject(ServicesManager& servicesManager, const ServiceSettings*) {
  loop_ = &servicesManager.Loop();
}

async::Task<Callback<AdsData>> DummyAdvertiseBehaviour::Request(std::shared_ptr<AdPlacement> placement) {
  // Inject must have run first, since the wait below needs the loop.
  if (loop_ == nullptr) throw std::logic_error("DummyAdvertiseBehaviour was not injected");
  // Read before the wait; a null placement is reported with an empty id.
  const std::string id = placement ? placement->Id() : std::string();
  RaiseOnRequest(OnRequestData(kShowSeconds));
  // The same length as kShowSeconds, which listeners were told just above, but written separately:
  // change both together.
  co_await loop_->Delay(std::chrono::milliseconds(2000));
  RaiseOnRequestFinished();
  co_return Callback<AdsData>(true, AdsData(id, AdsResult::Finished, AdsFailedReason::Internal));
}

async::Task<Callback<AdsData>> DummyAdvertiseBehaviour::Cancel(std::shared_ptr<AdPlacement> placement) {
  const std::string id = placement ? placement->Id() : std::string();
  // Answers at once with a finished task. A Request that is already waiting is not touched and
  // still ends after its full delay.
  return async::FromResult(Callback<AdsData>(true, AdsData(id, AdsResult::Finished, AdsFailedReason::Internal)));
}

}  // namespace cairn::ads
