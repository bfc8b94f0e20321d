/*
 * Keeps fogged parts of a location in step with the logic, reports the player's trigger crossings
 * and draws a test ray. A fog stores no on/off flag: Refresh asks the logic through IsOn and
 * passes the answer to the visible part, the minimap receiver and each spawn record. Refreshes
 * come from Init, from a hide event naming the fog's definition and, for a single record, from
 * AddObjectToFog. Enabled fogs share one list per world, which they join in OnEnable and leave in
 * OnDisable or OnDestroy.
 */
#include "client/world/fog/location_fog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/math/color.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/debug_draw.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_object_states.h"
#include "logic/locations/location_objects_module.h"

namespace cairn {
namespace {

// Kept in the world's statics, so each world has its own list. The pointers do not own the fogs;
// Leave has to remove a fog before it is gone, or AllFog would hand out a dangling pointer.
struct AllFogList {
  std::vector<LocationFogBehaviour*> Fogs;
};

// A point on the box or inside it is its own closest point.
constexpr float kInBoundsSqrDistance = 9.9999994e-11f;

constexpr std::array<std::string_view, 5> kLargeFogScenes{"Dung_lobby", "Spider_minidung", "Skolopendra_minidung",
                                                         "Location_Hospital", "Location_lab_hospital"};

// Three great circles: the debug record keeps lines only.
void WireSphere(engine::World& world, engine::Vector3 centre, float radius, engine::Color colour) {
  // Twelve chords of 30 degrees make up each circle; the last one ends at a full turn and so
  // closes it.
  constexpr int kSegments = 12;
  engine::DebugDraw& draw = engine::DebugDraw::Of(world);
  const auto at = [&](int axis, int i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
    const float c = std::cos(a) * radius;
    const float s = std::sin(a) * radius;
    if (axis == 0) return centre + engine::Vector3{c, s, 0};
    if (axis == 1) return centre + engine::Vector3{c, 0, s};
    return centre + engine::Vector3{0, c, s};
  };
  for (int axis = 0; axis < 3; ++axis) {
    for (int i = 0; i < kSegments; ++i) draw.Line(at(axis, i), at(axis, i + 1), colour);
  }
}

}  // namespace

// ---- the fog ----

LocationFogBehaviour::LocationFogBehaviour(const LocationFogBehaviour& original)
    : engine::Behaviour(original), _fog(original._fog), _collider(original._collider) {}

// The reference is to the live list: enabling or disabling a fog during a walk over it changes the
// vector and can invalidate iterators, so copy it first if the loop may do that.
const std::vector<LocationFogBehaviour*>& LocationFogBehaviour::AllFog(engine::World& world) {
  return world.Statics().Get<AllFogList>().Fogs;
}

void LocationFogBehaviour::Init(int32_t objectId, const std::string& islandName, const std::string&,
                                const std::string&, const std::string&) {
  engine::World& world = GetWorld();
  _objectId = objectId;
  _islandName = islandName;
  const std::string& scene = SceneNames::Of(world).CurrentSceneName();
  const bool large = std::find(kLargeFogScenes.begin(), kLargeFogScenes.end(), scene) != kLargeFogScenes.end();
  const float factor = large ? kLargeMinimapFactor : kMinimapFactor;
  // The world scale sizes the patch: with scale x 2 and z 3, the ordinary factor 5.5 gives 11 by
  // 16.5 and the large factor 12 gives 24 by 36.
  const engine::Vector3 scale = GetTransform().LossyScale();
  miniMapSize_ = {factor * scale.x, factor * scale.z};
  const LocationObjectState* state = IslandObjectState(world, islandName, objectId);
  _id = state != nullptr ? state->ConfigID.value_or("") : std::string();
  // A fog that is already lifted for good, or unknown to the island, removes its own object.
  // Returning here leaves _config null, so a hide event arriving before the object is gone does
  // nothing.
  if (state == nullptr || !state->IsAlive) {
    world.Destroy(GetGameObject());
    return;
  }
  const Definitions* defs = IslandObjectDefinitions(world);
  _config = defs != nullptr ? defs->Get<LocationFog>(_id) : nullptr;
  Refresh();
}

engine::Vector3 LocationFogBehaviour::Position() const { return GetTransform().Position(); }

bool LocationFogBehaviour::IsAlive() const {
  const LocationObjectState* state = IslandObjectState(GetWorld(), _islandName, _objectId);
  return state != nullptr && state->IsAlive;
}

// Asked anew on every call. Without a facade the fog counts as off, so a refresh at that moment
// would show the objects rather than hide them.
bool LocationFogBehaviour::IsOn() const {
  Commands* commands = reach::Facade(GetWorld());
  return commands != nullptr && MemberOf<LocationObjectsModuleCmd>(*commands)->IsFogOn(_islandName, _objectId);
}

void LocationFogBehaviour::Refresh() {
  const bool on = IsOn();
  if (engine::GameObject* fog = _fog.Get()) fog->SetActive(on);
  if (auto* receiver = GetComponent<MiniMapReceiver>()) receiver->SetEnabled(on);
  // A copy: re-spawning an object must not disturb the walk.
  const std::vector<SpawnRecord> records = _objectsInFog;
  for (const SpawnRecord& record : records) RefreshObject(GetWorld(), *record, on);
}

// Brings one record in line with the fog and may be repeated freely: the record's object pointer
// tells whether there is anything to destroy or still to spawn.
void LocationFogBehaviour::RefreshObject(engine::World& world, IslandMapTool::SpawnData& record, bool isFogOn) {
  const LocationObjectState* state = record.State(world);
  if (state == nullptr || !state->IsAlive) return;
  if (isFogOn) {
    if (IIslandObject* obj = record.Obj()) {
      world.Destroy(obj->GetSceneObject());
      // Clearing the pointer is what lets a later refresh with the fog off spawn the object again;
      // left set, it would look as if the object were still standing.
      record.SetObj(nullptr);
    }
    return;
  }
  // Already in the scene, so a second refresh with the fog off does not spawn a duplicate.
  if (record.Obj() != nullptr) return;
  IslandMapTool* tool = IslandMapTool::Instance(world);
  // The record stays without an object here, and a later refresh can try again.
  if (tool == nullptr) return;
  record.SetObj(tool->SpawnIslandObject(record.Def, record.Locationid, *state));
}

void LocationFogBehaviour::AddObjectToFog(const SpawnRecord& record) {
  // Duplicates are found by comparing the shared pointers, so two separate records with equal
  // contents would both be kept.
  if (!record || std::find(_objectsInFog.begin(), _objectsInFog.end(), record) != _objectsInFog.end()) return;
  _objectsInFog.push_back(record);
  // Applied at once, since the Refresh made in Init may have run before this record was handed
  // over.
  RefreshObject(GetWorld(), *record, IsOn());
}

// A lifted fog contains nothing, whatever the position. Otherwise the box's closest point is
// compared with the position itself, and the small tolerance absorbs rounding for points inside or
// on the surface.
bool LocationFogBehaviour::IsObjectInBounds(engine::Vector3 position) const {
  if (!IsOn()) return false;
  const engine::BoxCollider* box = _collider.Get();
  if (box == nullptr) return false;
  return (box->ClosestPoint(position) - position).SqrMagnitude() < kInBoundsSqrDistance;
}

void LocationFogBehaviour::OnFogHide(const LocationFogHideEvent& e) {
  // The event names a definition, not an object, so every listening fog with that definition
  // refreshes; each still asks the logic about its own object id and may find itself on.
  if (_config != nullptr && e.FogId == _config->Id) Refresh();
}

// The flag keeps subscribing and unsubscribing paired, one for one. It changes only once the event
// manager has been reached, so a call made without one leaves the state as it was and can be
// repeated.
void LocationFogBehaviour::Listen(bool on) {
  if (on == listening_) return;
  InGameEventManager* events = reach::Events(GetWorld());
  if (events == nullptr) return;
  if (on) {
    events->SubscribeTo(BindEventHandler<&LocationFogBehaviour::OnFogHide>(this));
  } else {
    events->UnSubscribeTo(BindEventHandler<&LocationFogBehaviour::OnFogHide>(this));
  }
  listening_ = on;
}

void LocationFogBehaviour::OnEnable() {
  std::vector<LocationFogBehaviour*>& all = GetWorld().Statics().Get<AllFogList>().Fogs;
  // The check keeps each fog in the list once, even if it is enabled again without having left.
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
  Listen(true);
}

void LocationFogBehaviour::Leave() {
  std::vector<LocationFogBehaviour*>& all = GetWorld().Statics().Get<AllFogList>().Fogs;
  std::erase(all, this);
}

void LocationFogBehaviour::OnDisable() {
  Leave();
  Listen(false);
}

// Repeats what OnDisable does; when both run, the second erase finds nothing and Listen returns
// early.
void LocationFogBehaviour::OnDestroy() {
  Leave();
  Listen(false);
}

// ---- the trigger ----

void LocationTriggerBehaviour::Init(int32_t objectId, const std::string& islandName, const std::string& locationId,
                                    const std::string&, const std::string&) {
  engine::World& world = GetWorld();
  _objectId = objectId;
  _islandName = islandName;
  _locationId = locationId;
  const LocationObjectState* state = IslandObjectState(world, islandName, objectId);
  _id = state != nullptr ? state->ConfigID.value_or("") : std::string();
  const Definitions* defs = IslandObjectDefinitions(world);
  // With no definition the trigger still announces crossings, but never marks them for analytics.
  _locationTrigger = defs != nullptr ? defs->Get<LocationTrigger>(_id) : nullptr;
}

engine::Vector3 LocationTriggerBehaviour::Position() const { return GetTransform().Position(); }

bool LocationTriggerBehaviour::IsAlive() const {
  const LocationObjectState* state = IslandObjectState(GetWorld(), _islandName, _objectId);
  return state != nullptr && state->IsAlive;
}

// Each entry of the player pushes an event; the cooldown decides only its SendAnalytics mark. With
// AnalyticsCd 60 and a first entry at second 10, an entry at 50 goes out unmarked and one at 70 is
// marked again. A last time of 0 means nothing has been marked yet, so the first entry does not
// wait.
void LocationTriggerBehaviour::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  engine::World& world = GetWorld();
  const float now = world.Time().Time();
  bool report = false;
  if (_locationTrigger != nullptr && _locationTrigger->SendAnalytics &&
      (_lastAnalyticsTime <= 0.0f || now >= _lastAnalyticsTime + _locationTrigger->AnalyticsCd)) {
    report = true;
    _lastAnalyticsTime = now;
  }
  InGameEventManager* events = reach::Events(world);
  if (events == nullptr) return;
  auto crossing = std::make_shared<CrossLocationTriggerEvent>();
  crossing->TriggerId = _id;
  crossing->SendAnalytics = report;
  crossing->LocationId = _locationId;
  events->PushEvent(*crossing);
}

// ---- the developer's ray ----

void LayersRayTest::Update() {
  engine::World& world = GetWorld();
  const engine::Transform& self = GetTransform();
  const engine::Vector3 origin = self.Position() + _offset;
  const engine::Vector3 forward = self.Forward();
  const engine::Vector3 end = origin + forward * kLength;
  WireSphere(world, end, kMarkRadius, engine::Color::Green());
  engine::DebugDraw::Of(world).Line(origin, end, engine::Color::Yellow());
  // The cast goes 2 units past the drawn line, 7 in all for the length of 5, so a red mark can
  // appear beyond the green one at the line's end.
  const float reach = engine::Vector3::Distance(origin, end) + 2.0f;
  if (const auto hit = engine::PhysicsWorld::Of(world).Raycast(origin, forward, reach, _mask)) {
    WireSphere(world, hit->Point, kMarkRadius, engine::Color::Red());
  }
}

}  // namespace cairn
