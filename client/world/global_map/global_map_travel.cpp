/*
 * Runs travel on the global map: island markers that can be tapped and selected, a manager that
 * starts, resumes and ends trips, and a raft that follows a navigation mesh route. These parts
 * find each other through statics kept per world. The logic module owns the trip's islands and
 * times, and the raft works out its place from those times each frame rather than adding up its
 * own movement. A new trip needs its route shown first, then the logic's consent, and only then
 * does the raft start. Lookups of islands by name throw when no marker has that name.
 */
#include "client/world/global_map/global_map_travel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "client/core/core_subscriptions.h"
#include "client/core/core_reach.h"
#include "client/ai/senses/nav_mesh_utils.h"
#include "client/character/components/way_notifier.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/global_map/global_map_ui_helper.h"
#include "client/ui/global_map/travel_widgets.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/time_format.h"
#include "client/world/global_map/camera_mover.h"
#include "client/world/global_map/global_map_content.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/math/math_text.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/locations/travel_events.h"

namespace cairn::global_map {
namespace {

// What the map's parts share in one world.
struct TravelStatics {
  engine::Ref<TravelManager> manager;
  engine::Ref<RaftMover> raft;
  // At most one marker is selected per world; SetSelector and OnCameraDragStart are what change
  // this.
  engine::Ref<AreaLocation> selected;
  // Plain pointers in the order the markers woke. Each marker adds itself in Awake and must take
  // itself out in OnDestroy, or the name lookup would read a dead object.
  std::vector<AreaLocation*> islands;
};

TravelStatics& TravelOf(engine::World& world) { return world.Statics().Get<TravelStatics>(); }

// Without an event manager the event is dropped.
template <class E>
void Push(engine::World& world, const E& e) {
  if (InGameEventManager* events = reach::Events(world)) events->PushEvent(e);
}

// Gives read access to the travel module, or null without a command facade. Code that sends
// commands goes through MemberOf itself.
const GlobalMapTravelModule* Travel(engine::World& world) {
  Commands* cmd = reach::Facade(world);
  return cmd != nullptr ? MemberOf<GlobalMapTravelModuleCmd>(*cmd).operator->() : nullptr;
}

// The point of the mesh nearest to position within distance, or position itself without one.
std::optional<engine::Vector3> OnMesh(engine::World& world, engine::Vector3 position, float distance) {
  const std::optional<engine::NavMeshHit> hit =
      engine::Navigation::Of(world).SamplePosition(position, distance, engine::kAllAreas);
  // Nothing is substituted here; the caller decides. CalcPath treats a miss as no route, while the
  // placement lookup falls back to the landing point.
  if (!hit) return std::nullopt;
  return hit->Position;
}

}  // namespace

// The fraction is cut off, not rounded: a length of 12.5 with a factor of 3 gives 37.5, which
// becomes 37. Zero or negative products give 0, and products too large for the type, infinity
// included, give kNoRouteTravelTime.
uint32_t TravelTimeFromLength(float length, int32_t pathToTimeKoeff) {
  const float seconds = length * static_cast<float>(pathToTimeKoeff);
  // NaN is tested first because it fails both comparisons below and would reach the cast, where
  // the result is undefined.
  if (std::isnan(seconds)) return kNoRouteTravelTime;
  if (seconds <= 0.0f) return 0;
  // 4294967296 is the first float past the range; every float below it truncates into it.
  if (seconds >= 4294967296.0f) return kNoRouteTravelTime;
  return static_cast<uint32_t>(seconds);
}

// Turns a length in the world into pixels by its viewing angle: length over distance is an angle
// in radians, 57.29578 makes it degrees, and the share of the field of view is scaled by the
// screen height. Half of that is squared, to be compared with a squared distance without a root.
// Length 1 at distance 10, with a height of 1000 and a field of view of 57.29578 degrees, gives
// 100 pixels and so a limit of 2500, a shift of 50 pixels.
float TapMoveThreshold(float worldLength, float distance, float screenHeight, float fieldOfViewDegrees) {
  const float d = worldLength * 57.29578f * screenHeight / (distance * fieldOfViewDegrees);
  return (d / 2.0f) * (d / 2.0f);
}

// Returns the share of the route covered, or nullopt once less than a millisecond is left, which
// MoveRaft takes as the end of the trip.
std::optional<float> RaftStage::Advance(int64_t timeLeftMs, int64_t totalTimeMs) {
  if (timeLeftMs < 1) return std::nullopt;
  // A smaller total means the trip was sped up. The share covered so far is frozen and the rest is
  // spread over the time now left, so the raft does not jump. With lerp_ at 0.5 and nothing banked
  // before, 0.5 is banked; if 10000 ms are now left, this call returns 0.5, and at 5000 ms left
  // the result is 0.5 + 0.5 * 0.5 = 0.75.
  if (totalTimeMs < totalTravelTime_) {
    wasAcceleration_ = true;
    // Uses lerp_ from the previous call, so it must run before lerp_ is worked out again below.
    traveledDist_ = traveledDist_ + lerp_ * remainingDist_;
    remainingDist_ = 1.0f - traveledDist_;
    accelerationTotalTravelTime_ = timeLeftMs;
  }
  totalTravelTime_ = totalTimeMs;
  const int64_t span = wasAcceleration_ ? accelerationTotalTravelTime_ : totalTimeMs;
  // A span of 0 counts as a finished stretch, which avoids dividing by zero.
  lerp_ = span > 0 ? 1.0f - static_cast<float>(timeLeftMs) / static_cast<float>(span) : 1.0f;
  return traveledDist_ + lerp_ * remainingDist_;
}

// ---- AreaLocation ----

AreaLocation::AreaLocation(const AreaLocation& original)
    : engine::Behaviour(original),
      engine::PointerClickHandler(original),
      engine::PointerDownHandler(original),
      engine::PointerUpHandler(original),
      Region(original.Region),
      nameKey(original.nameKey),
      _swimToPoint(original._swimToPoint) {}

AreaLocation::~AreaLocation() = default;

AreaLocation* AreaLocation::Selected(engine::World& world) { return TravelOf(world).selected.Get(); }

// Puts the marker on the shared list, which makes it findable by name, and shapes its obstacle
// from its collider.
void AreaLocation::Awake() {
  _contentActivator = GetComponent<ContentActivator>();
  TravelOf(GetWorld()).islands.push_back(this);
  listed_ = true;
  // Raft routes go around the island.
  engine::NavMeshObstacle* obstacle = GetComponent<engine::NavMeshObstacle>();
  // An obstacle already on the object is reused; its shape and radius are overwritten either way.
  if (obstacle == nullptr) obstacle = &GetGameObject().AddComponent<engine::NavMeshObstacle>();
  obstacle->SetShape(engine::NavMeshObstacle::Kind::Capsule);
  obstacle->SetRadius(HalfSize());
}

void AreaLocation::OnEnable() {
  reach::Subscribe<&AreaLocation::OnIslandReached, &AreaLocation::OnTravelStateUpdate,
                   &AreaLocation::OnCameraDragStart>(*this, subscribed_);
  // Covers markers that already have a nameKey. One whose key is still empty is left alone here
  // and is set up later by the overload that takes a location id.
  Setup();
}

void AreaLocation::OnDisable() {
  reach::Unsubscribe<&AreaLocation::OnIslandReached, &AreaLocation::OnTravelStateUpdate,
                     &AreaLocation::OnCameraDragStart>(*this, subscribed_);
}

void AreaLocation::OnDestroy() {
  // A marker that never went through Awake is not on the list and has nothing to remove.
  if (!listed_) return;
  std::vector<AreaLocation*>& all = TravelOf(GetWorld()).islands;
  std::erase(all, this);
  listed_ = false;
}

// Half the marker's width in world units, using the x scale only. A box 4 wide at scale 2 gives 4
// * 0.5 * 2 = 4; a capsule's radius is already a half width. Without either collider the result is
// 0, which also makes the obstacle radius 0.
float AreaLocation::HalfSize() const {
  const float scale = GetTransform().LossyScale().x;
  if (const auto* box = GetComponent<engine::BoxCollider>()) return box->Size().x * 0.5f * scale;
  if (const auto* capsule = GetComponent<engine::CapsuleCollider>()) return capsule->Radius() * scale;
  return 0.0f;
}

engine::Vector3 AreaLocation::ScreenPosition() const {
  const engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (camera == nullptr) return {};
  engine::Vector3 p = camera->WorldToScreenPoint(GetTransform().Position());
  // Depth is dropped so that comparing two positions measures movement across the screen only.
  p.z = 0.0f;
  return p;
}

// The name must be stored before the inner Setup, which reads it. The tap limit comes last and is
// worked out once, from the camera's distance at this moment; without a main camera the limit
// keeps its earlier value.
void AreaLocation::Setup(const std::string& locationId, Areas region) {
  nameKey = locationId;
  Region = region;
  Setup();
  if (removed_) return;  // a location the definitions lack took its marker away
  const engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (camera == nullptr) return;
  const float distance = (camera->GetTransform().Position() - GetTransform().Position()).Magnitude();
  const float height = static_cast<float>(GetWorld().App().Screen().Height());
  _maxScreenMoveScrDelta = TapMoveThreshold(HalfSize(), distance, height, camera->FieldOfView());
}

void AreaLocation::Setup() {
  if (nameKey.empty()) return;
  // A false result from the activator means that this marker is to go, so the steps after it are
  // skipped here and in the calling overload.
  if (ContentActivator* activator = _contentActivator.Get(); activator != nullptr && !activator->Setup(nameKey)) {
    removed_ = true;  // its object goes at the end of the frame
    return;
  }
  Commands* cmd = reach::Facade(GetWorld());
  // Without the facade the location counts as not random, and IsActive then returns true.
  isRandomLocation_ = cmd != nullptr && MemberOf<LocationsGeneratorModuleCmd>(*cmd)->IsRegular(LocationItemHashName(nameKey));
}

// Listeners get the event before the ring changes, so IsSelected may still name the previous
// marker while they run.
void AreaLocation::SelectLocation() {
  Push(GetWorld(), LocationSelectEvent{nameKey, this});
  SetSelector(true);
}

void AreaLocation::SetSelector(bool isActive) {
  if (_selector.Get() == nullptr) {
    // Switching off a marker that never had a ring returns here, leaving the current selection
    // untouched.
    if (!isActive) return;
    engine::GameObject* ring = GetWorld().App().Resources().Load<engine::GameObject>("Token_Selector");
    if (ring != nullptr) {
      // The ring is made on first selection, as a child of the marker, and kept for later ones. If
      // the resource does not load, the marker is still recorded as selected, only without a ring.
      engine::GameObject& made = GetWorld().Instantiate(*ring, &GetTransform(), false);
      const float half = HalfSize();
      made.GetTransform().SetLocalScale({half, half, half});
      _selector = &made;
    }
  }
  TravelStatics& statics = TravelOf(GetWorld());
  // The old selection is cleared before the new one is recorded, so two rings never stay lit.
  // Selecting the same marker again switches its ring off here and back on below.
  if (AreaLocation* previous = statics.selected.Get()) {
    statics.selected = nullptr;
    if (previous->_selector.Get() != nullptr) previous->_selector->SetActive(false);
  }
  if (isActive) statics.selected = this;
  if (_selector.Get() != nullptr) _selector->SetActive(isActive);
}

bool AreaLocation::IsSelected() const { return TravelOf(GetWorld()).selected.Get() == this; }

// Only a random location with an activator can be inactive; all others count as active.
bool AreaLocation::IsActive() const {
  const ContentActivator* activator = _contentActivator.Get();
  return !isRandomLocation_ || activator == nullptr || activator->IsActive();
}

ContentActivator* AreaLocation::GetContentActivator() const { return _contentActivator.Get(); }

engine::Vector3 AreaLocation::GetSwimToPoint() const { return GetSwimToTrans().Position(); }

// Falls back to the marker's own transform when no landing point is assigned, so callers always
// get a usable one.
engine::Transform& AreaLocation::GetSwimToTrans() const {
  engine::Transform* point = _swimToPoint.Get();
  return point != nullptr ? *point : GetTransform();
}

// Records where the marker is on the screen, not the finger. When the map is dragged, the marker
// shifts between press and release, and OnPointerClick compares the two positions.
void AreaLocation::OnPointerDown(engine::PointerEventData&) { _screenPositionDown = ScreenPosition(); }

void AreaLocation::OnPointerUp(engine::PointerEventData&) { _screenPositionUp = ScreenPosition(); }

void AreaLocation::OnPointerClick(engine::PointerEventData&) {
  // The map moved under the finger: a drag, not a tap.
  if ((_screenPositionUp - _screenPositionDown).SqrMagnitude() > _maxScreenMoveScrDelta) return;
  // Sent only for a tap, ahead of the general selection event, so listeners can tell a tap from a
  // selection made by code calling SelectLocation.
  Push(GetWorld(), LocationManualSelectEvent{nameKey});
  SelectLocation();
}

void AreaLocation::OnCameraDragStart(const GlobalMapCameraDragStart&) {
  TravelStatics& statics = TravelOf(GetWorld());
  AreaLocation* selected = statics.selected.Get();
  if (selected != this) return;  // each marker hears it; the selected one answers once
  // An event with no name and no marker tells listeners that nothing is selected now.
  Push(GetWorld(), LocationSelectEvent{});
  statics.selected = nullptr;
  if (_selector.Get() != nullptr) _selector->SetActive(false);
}

// ---- TravelManager ----

TravelManager* TravelManager::Instance(engine::World& world) { return TravelOf(world).manager.Get(); }

// This is the live list, not a copy: it changes whenever a marker wakes or is destroyed, so do not
// create or destroy markers while looping over it.
std::vector<AreaLocation*>& TravelManager::AllIslands(engine::World& world) { return TravelOf(world).islands; }

void TravelManager::OnEnable() {
  // The manager enabled last is the one Instance returns.
  TravelOf(GetWorld()).manager = this;
  reach::Subscribe<&TravelManager::OnIslandReached>(*this, subscribed_);
}

void TravelManager::OnDisable() {
  reach::Unsubscribe<&TravelManager::OnIslandReached>(*this, subscribed_);
}

// Brings the map into line with the logic when it opens: a running trip is resumed, and at rest
// the raft is placed at the island last travelled to.
void TravelManager::Start() {
  RaftMover* raft = RaftMover::Instance(GetWorld());
  const GlobalMapTravelModule* travel = Travel(GetWorld());
  if (raft == nullptr || travel == nullptr) return;
  // Both islands are looked up even at rest, so a missing marker for either one throws here before
  // the raft is touched.
  const TravelInfo info = SetupCurrentTravelInfo(travel->GetFromTravel(), travel->GetToTravel());
  if (travel->GetIsTravel()) {
    raft->SetRaftNearIsland(info.StartPosition);
    // The route must be set before the raft starts, since MoveRaft waits as long as the shown path
    // has no corners.
    raft->CalculateAndShowRoute(info.StartPosition, info.EndPosition);
    ContinueTrip();
  } else {
    raft->OnPathEnd();  // a trip whose time ran out while the map was closed
    raft->SetRaftNearIsland(info.EndPosition);
  }
  // Done last because it reads the position the raft was given above.
  if (CameraMover* camera = CameraMover::Of(GetWorld())) camera->SetPositionToMove(raft->GetTransform().Position(), true);
}

void TravelManager::OnApplicationPause(bool paused) {
  if (paused) return;
  // Back from a pause the logic's clock has moved on; the raft is put right a moment later, once
  // the app's first frames (and the clock's catching up) are through.
  StartRoutine([this](async::CancellationToken stop) { return UpdatePosAfterResume(std::move(stop)); });
}

async::Task<void> TravelManager::UpdatePosAfterResume(async::CancellationToken stop) {
  co_await WaitSeconds(kResumeDelaySeconds, stop);
  // The wait can finish because it was cancelled, so the token is checked before any member is
  // used.
  if (stop.IsCancellationRequested()) co_return;
  UpdatePos();
}

// Resumes the raft from the time left, or ends the trip whose time ran out meanwhile.
void TravelManager::UpdatePos() {
  RaftMover* raft = RaftMover::Instance(GetWorld());
  const GlobalMapTravelModule* travel = Travel(GetWorld());
  if (raft == nullptr || travel == nullptr) return;
  if (travel->GetTimeLeftMs().Value > 0) {
    // Starting again drops the old stage, so the next frame works out the route and the position
    // from the current times.
    raft->StartMoving(true);
  } else {
    // Movement is stopped before the end is asked for, so Update does not come to the same end
    // again.
    raft->StopMoving();
    raft->OnPathEnd();
  }
}

// Returns true only if the logic accepted the trip. The raft starts after that, because MoveRaft
// reads the islands and times from the logic.
bool TravelManager::StartNewTrip(const std::string& destinationName, TravelType travelType) {
  RaftMover* raft = RaftMover::Instance(GetWorld());
  Commands* cmd = reach::Facade(GetWorld());
  if (raft == nullptr || cmd == nullptr) return false;
  auto& travel = MemberOf<GlobalMapTravelModuleCmd>(*cmd);
  // While a trip is running its shown route is left as it is; only a start from rest replaces it.
  if (!travel->GetIsTravel()) {
    const TravelInfo info = SetupCurrentTravelInfo(travel->GetFromTravel(), destinationName);
    raft->CalculateAndShowRoute(info.StartPosition, info.EndPosition);
  }
  const uint32_t time = raft->GetTravelTime(destinationName);
  // No route: a trip that would never end and a raft that could not move; the logic is not asked.
  if (time == kNoRouteTravelTime) return false;
  const bool ok = travel.StartTravelTo(destinationName, time, travelType);
  if (ok) raft->StartMoving(false);
  return ok;
}

void TravelManager::ContinueTrip() {
  const GlobalMapTravelModule* travel = Travel(GetWorld());
  if (RaftMover* raft = RaftMover::Instance(GetWorld()); raft != nullptr && travel != nullptr) {
    raft->StartMoving(travel->GetIsTravel());
  }
}

AreaLocation& TravelManager::GetIslandByName(const std::string& islandName) const {
  for (AreaLocation* island : AllIslands(GetWorld())) {
    if (island->nameKey == islandName) return *island;
  }
  throw std::out_of_range("the global map has no marker of the location \"" + islandName + "\"");
}

engine::Vector3 TravelManager::GetIslandSamplePositionByName(const std::string& islandName) const {
  return RaftMover::GetIslandSamplePositionByName(GetIslandByName(islandName));
}

TravelManager::TravelInfo TravelManager::SetupCurrentTravelInfo(const std::string& start, const std::string& end) const {
  return {start, end, GetIslandSamplePositionByName(start), GetIslandSamplePositionByName(end)};
}

// At rest this is the island the player is on; during a trip it is already the destination.
// Without the logic it is empty.
std::string TravelManager::GetCurrentIslandId() const {
  const GlobalMapTravelModule* travel = Travel(GetWorld());
  return travel != nullptr ? travel->GetToTravel() : std::string();
}

engine::Transform& TravelManager::GetIslandTrans(const std::string& name) const {
  return GetIslandByName(name).GetTransform();
}

// The event puts the raft at the landing point exactly, wherever the last movement step had left
// it.
void TravelManager::OnIslandReached(const IslandReachedEvent& e) {
  if (RaftMover* raft = RaftMover::Instance(GetWorld())) raft->SetRaftNearIsland(GetIslandSamplePositionByName(e.IslandName));
}

// ---- RaftMover ----

RaftMover::RaftMover(const RaftMover& original) : engine::Behaviour(original), _remainText(original._remainText) {}

RaftMover* RaftMover::Instance(engine::World& world) { return TravelOf(world).raft.Get(); }

void RaftMover::Awake() {
  TravelOf(GetWorld()).raft = this;
  // MoveRaft and OnPathEnd look this component up on the raft, so it is added when the object
  // comes without one.
  if (GetComponent<ToTargetWayNotifier>() == nullptr) GetGameObject().AddComponent<ToTargetWayNotifier>();
  // Paired with OnDestroy rather than OnDisable, so the subscription lasts while the raft is
  // disabled.
  reach::Subscribe<&RaftMover::OnFastTravelStarted>(*this, subscribed_);
}

void RaftMover::OnDestroy() {
  reach::Unsubscribe<&RaftMover::OnFastTravelStarted>(*this, subscribed_);
}

void RaftMover::OnFastTravelStarted(const FastTravelStarted&) {
  // The speed-up shows in the trip's times; the movement reads them every frame.
  if (const GlobalMapTravelModule* travel = Travel(GetWorld())) (void)travel->GetTimeLeftMs();
}

engine::NavMeshPath RaftMover::CalcPath(engine::World& world, engine::Vector3 from, engine::Vector3 to) {
  engine::NavMeshPath path;
  const std::optional<engine::Vector3> start = OnMesh(world, from, kRouteSampleDistance);
  const std::optional<engine::Vector3> end = OnMesh(world, to, kRouteSampleDistance);
  // An end off the mesh has no route (not one from wherever the sampling gave up).
  if (!start || !end) return path;
  engine::Navigation::Of(world).CalculatePath(*start, *end, engine::kAllAreas, path);
  return path;
}

// Passes on the raw landing points, as the overload above brings them onto the mesh itself. It
// throws without a manager or when either name has no marker.
engine::NavMeshPath RaftMover::CalcPath(engine::World& world, const std::string& from, const std::string& to) {
  const TravelManager* manager = TravelManager::Instance(world);
  if (manager == nullptr) throw std::out_of_range("the global map has no travel manager");
  return CalcPath(world, manager->GetIslandByName(from).GetSwimToPoint(), manager->GetIslandByName(to).GetSwimToPoint());
}

uint32_t RaftMover::GetTravelTimeFromPath(engine::World& world, const engine::NavMeshPath& path, int32_t pathToTimeKoeff) {
  return TravelTimeFromLength(NavMeshUtils::GetDistance(world, path), pathToTimeKoeff);
}

// Gives the trip's time from the logic's departure island, or kNoRouteTravelTime when there is no
// logic, no core or no route. StartNewTrip refuses a trip on that value.
uint32_t RaftMover::GetTravelTime(const std::string& locationIdTo) const {
  engine::World& world = GetWorld();
  const GlobalMapTravelModule* travel = Travel(world);
  GameCore* core = GameCore::Instance(world);
  if (travel == nullptr || core == nullptr) return kNoRouteTravelTime;
  // A fixed time from the logic wins and skips the route search; 0 means that none is set.
  if (const uint32_t fixed = travel->GetOverridenTravelTime(locationIdTo); fixed != 0) return fixed;
  const engine::NavMeshPath path = CalcPath(world, travel->GetFromTravel(), locationIdTo);
  // Only an invalid path is refused; a path with any other status is measured and given a time.
  if (path.Status() == engine::NavMeshPathStatus::PathInvalid) {
    world.Log().LogError("the global map has no raft route from \"" + travel->GetFromTravel() + "\" to \"" +
                         locationIdTo + "\": a landing point lies off the sea");
    return kNoRouteTravelTime;
  }
  return GetTravelTimeFromPath(world, path, core->GetDefinitions()->Get<GlobalMapConstantsDef>().PathToTimeKoeff);
}

// The price is based on the same time that StartNewTrip hands to the logic, so a fixed time for
// the destination changes the price as well. The fuel price below works the same way.
uint32_t RaftMover::GetEnergyNeeded(const std::string& locationIdTo) const {
  const GlobalMapTravelModule* travel = Travel(GetWorld());
  return travel != nullptr ? travel->GetEnergyPriceFromTime(GetTravelTime(locationIdTo)) : 0;
}

uint32_t RaftMover::GetFuelNeeded(const std::string& locationIdTo) const {
  const GlobalMapTravelModule* travel = Travel(GetWorld());
  return travel != nullptr ? travel->GetFuelPriceFromTime(GetTravelTime(locationIdTo)) : 0;
}

engine::Vector3 RaftMover::GetIslandSamplePositionByName(const AreaLocation& island) {
  const engine::Vector3 landing = island.GetSwimToPoint();
  // Placement always yields a position: with no mesh within reach, the raft goes to the landing
  // point itself.
  return OnMesh(island.GetWorld(), landing, kPlacementSampleDistance).value_or(landing);
}

void RaftMover::SetRaftNearIsland(engine::Vector3 position) { GetTransform().SetPosition(position); }

void RaftMover::CalculateAndShowRoute(engine::Vector3 positionStart, engine::Vector3 positionEnd) {
  GetWorld().Log().Log("Calculating positions " + ToString(positionEnd) + " " + ToString(positionStart));
  // MoveRaft checks this path only for having corners. The corners it follows are worked out
  // separately from the island names in the logic.
  _path = CalcPath(GetWorld(), positionStart, positionEnd);
}

void RaftMover::StartMoving(bool) {
  // An empty stage tells the next MoveRaft to fetch the route, point the notifier at the
  // destination and start the progress anew. Nothing moves until that frame.
  stage_.reset();
  corners_.clear();
  moving_ = true;
  // The raft's run offer switches itself off when a trip ends or runs; each setting off shows it.
  if (auto* speedUp = GetGameObject().GetComponentInChildren<ui::SpeedUpTravelButton>(true)) speedUp->GetGameObject().SetActive(true);
}

// May be called more than once for a trip: the tests below let a call through only while the logic
// still has an end to accept.
void RaftMover::OnPathEnd() {
  if (auto* notifier = GetComponent<ToTargetWayNotifier>()) notifier->Pause();
  Commands* cmd = reach::Facade(GetWorld());
  if (cmd == nullptr) return;
  auto& travel = MemberOf<GlobalMapTravelModuleCmd>(*cmd);
  // The logic fails (and stops the core on) an end with more than a second of the trip left,
  // and does nothing at rest: ask only for an end it takes.
  if (travel->GetFromTravel() == travel->GetToTravel() || travel->GetTimeLeftMs().Value > 1000) return;
  // Reached with 800 ms left, for example, but not with 1500.
  travel.EndTravel();
}

void RaftMover::Update() {
  if (!moving_) return;
  // A frame that fails (a trip to an island without a marker) stops the raft for good, rather
  // than failing again every frame.
  moving_ = false;
  moving_ = MoveRaft();
}

// Returns whether the raft should keep moving. Update stores the answer in moving_, so false ends
// the movement until the next StartMoving.
bool RaftMover::MoveRaft() {
  engine::World& world = GetWorld();
  const GlobalMapTravelModule* travel = Travel(world);
  if (travel == nullptr) return false;
  if (_path.Corners().empty()) return true;  // wait for the route shown
  // True only on the first frame after StartMoving that has a route to show.
  if (!stage_) {
    corners_ = CalcPath(world, travel->GetFromTravel(), travel->GetToTravel()).Corners();
    if (TravelManager* manager = TravelManager::Instance(world); manager != nullptr && !travel->GetToTravel().empty()) {
      if (auto* notifier = GetComponent<ToTargetWayNotifier>()) {
        // This lookup throws if the destination has no marker. That happens before stage_ is
        // filled, and Update has already cleared moving_.
        notifier->Setup(manager->GetIslandByName(travel->GetToTravel()).GetSwimToTrans(), WayNotifier::Type::DefaultGm);
        notifier->Play();
      }
    }
    // Filled last, so a set stage means that the route and the notifier are ready too.
    stage_.emplace(travel->GetTotalTimeOfTravelMs());
  }
  // Both times are read afresh every frame, which is how a speed-up or a jump of the clock reaches
  // the raft.
  const std::optional<float> fraction = stage_->Advance(travel->GetTimeLeftMs().Value, travel->GetTotalTimeOfTravelMs());
  // The trip's time is up. The raft is not moved here; OnIslandReached places it when that event
  // arrives.
  if (!fraction) {
    OnPathEnd();
    stage_.reset();
    return false;
  }
  // Without corners the raft stays where it is, but the trip still runs on its time and ends
  // normally.
  if (!corners_.empty()) {
    engine::Vector3 dir;
    const engine::Vector3 at = NavMeshUtils::PathLerp(corners_, corners_.size(), *fraction, dir);
    GetTransform().SetPosition(at);
    // A zero direction gives nothing to face, so the last rotation is kept.
    if (dir.SqrMagnitude() > 0.0f) GetTransform().SetRotation(engine::Quaternion::LookRotation(dir, engine::Vector3::Up()));
  }
  return true;
}

// Empty when no trip is under way, which clears the label in LateUpdate.
std::string RaftMover::RemainText() const {
  const GlobalMapTravelModule* travel = Travel(GetWorld());
  if (travel == nullptr || !travel->GetIsTravel()) return {};
  return ui::GlobalMapUiHelper::GetTimerText(GetWorld(), travel->GetTimeLeftMs().Value);
}

// Runs after Update, so the label turns by the position the raft took in this frame.
void RaftMover::LateUpdate() {
  engine::Text* label = _remainText.Get();
  if (label == nullptr) return;
  if (const engine::Camera* camera = engine::Camera::Main(GetWorld())) {
    const engine::Vector3 raft = GetTransform().Position();
    const engine::Vector3 eye = camera->GetTransform().Position();
    // The target takes the raft's x with the camera's y and z, so a camera that moves sideways
    // does not turn the label.
    if (engine::Transform* parent = label->GetTransform().Parent()) parent->LookAt({raft.x, eye.y, eye.z});
  }
  label->SetText(RemainText());
}

// The first entry with this key wins. An unknown key gives 0, which cannot be told apart from a
// stored time of 0.
float Area::GetTime(const std::string& key) const {
  for (const IslandPath& path : _islandPaths) {
    if (path.NameKey == key) return path.Time;
  }
  return 0.0f;
}

}  // namespace cairn::global_map
