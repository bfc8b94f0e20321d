/*
 * Converts an island map's point records into editable scene nodes and back, and works out from
 * the definitions what a point may hold. GenerateSphereFromObjectData resolves the kinds, makes
 * the node, applies the record with SetData and adds a child node per patrol point. GetData goes
 * the other way, but it writes the stored mob data, so moved patrol nodes reach the record only
 * after RefreshMobData. The filter and the radius are cached on the point by SetData and SetId,
 * and editing its presets directly leaves them as they were.
 */
#include "client/world/population/location_map_point.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/hashing/string_hash.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/locations/island_object_defs.h"

namespace cairn {
namespace {

float Degrees0To360(float angle) {
  // fmod keeps the sign of its input: 725 gives 5, while -90 stays -90 and needs the added turn to
  // become 270.
  float wrapped = std::fmod(angle, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  // A tiny negative such as -0.000001 plus 360 rounds to exactly 360 in float, which lies outside
  // the half-open range, so it becomes 0.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

SharedVector3 Shared(engine::Vector3 v) { return SharedVector3::FromFloats(v.x, v.y, v.z); }
engine::Vector3 ToEngineVector(const SharedVector3& v) { return {v.X, v.Y, v.Z}; }

// Kept in step with PointsFilter by hand. The row order is the order of the names in a combined
// filter.
constexpr std::pair<int32_t, const char*> kFilterNames[] = {
    {1, "Mobs"},          {2, "Resources"},   {4, "Chests"},           {8, "Factories"},
    {16, "Trade"},        {32, "SpawnPoint"}, {64, "CollectableItem"}, {128, "PlanePoint"},
    {256, "Door"},        {512, "Fog"},       {1024, "Trigger"},       {2048, "Lever"},
    {4096, "Trap"},       {8192, "ResourcesTrader"}, {16384, "BubbleNpc"}, {32768, "Elevator"},
};

// An id allowed by two presets is visited twice, so a visitor's result must not depend on repeats;
// a union of flags and a maximum do not. A failed lookup throws midway, after earlier ids were
// visited.
template <class Visit>
void ForEachAllowed(const Definitions& defs, const LocationMapPointDef& data, Visit visit) {
  for (const std::string& presetId : data.PresetIds) {
    const LocationObjectsPreset* preset = nullptr;
    if (!defs.TryGetValue(presetId, preset)) throw KeyNotFoundError("Not found island preset with id " + presetId);
    for (const std::string& id : preset->AllowedIds) {
      const IslandSpawnable* spawnable = nullptr;
      if (!defs.TryGetValue(id, spawnable)) throw KeyNotFoundError("Not found island spawnable with id " + id);
      visit(*spawnable);
    }
  }
}

}  // namespace

// ---- patrol points ----

MobPatrolLocationPointData MobPatrolLocationPoint::GetData() const {
  MobPatrolLocationPointData data;
  data.Position = Shared(GetTransform().Position());
  data.Order = _order;
  data.Delay = _delay;
  return data;
}

void MobPatrolLocationPoint::SetData(const MobPatrolLocationPointData& data) {
  GetTransform().SetPosition(ToEngineVector(data.Position));
  _order = data.Order;
  _delay = data.Delay;
}

// ---- map points ----

void LocationMapPoint::SetMobData(const MobLocationMapPointData* data) {
  // Null clears the mark and also resets the stored data, so no old group or patrol lingers.
  _hasMobData = data != nullptr;
  _mobData = data != nullptr ? *data : MobLocationMapPointData{};
}

LocationMapPointDef LocationMapPoint::GetData() const {
  const engine::Transform& self = GetTransform();
  LocationMapPointDef def;
  def.Id = Id;
  def.SpawnPosition = Shared(self.Position());
  const engine::Vector3 euler = self.EulerAngles();
  def.SpawnRotation = SharedVector3::FromFloats(Degrees0To360(euler.x), Degrees0To360(euler.y), Degrees0To360(euler.z));
  def.PresetIds = List<std::string>(_presets.begin(), _presets.end());
  def.RegenerationType = _regenerationType;
  def.IsFixedRotation = IsFixedRotation;
  def.SpawnBehaviourVariantId = _spawnBehaviourVariantId;
  def.SpawnScale = Shared(self.LocalScale());
  def.FogPoints = List<int32_t>(_fogPoints.begin(), _fogPoints.end());
  def.ActivatorPoints = List<int32_t>(_activatorPoints.begin(), _activatorPoints.end());
  def.DeactivatorPoints = List<int32_t>(_deactivatorPoints.begin(), _deactivatorPoints.end());
  def.LeverPoints = List<int32_t>(_leverPoints.begin(), _leverPoints.end());
  // Without the mark the record keeps its default mob data, whatever _mobData holds.
  if (_hasMobData) def.MobData = MobPointData{_mobData.Group, _mobData.Patrol};
  def.AutomaticallyOpenOnAllLeaverSwitch = AutomaticallyOpenOnAllLeaverSwitch;
  return def;
}

void LocationMapPoint::SetData(const LocationMapPointDef& def, IslandMapTool::PointsFilter filter, float maxPriorityRadius) {
  engine::Transform& self = GetTransform();
  Id = def.Id;
  self.SetPosition(ToEngineVector(def.SpawnPosition));
  self.SetEulerAngles(ToEngineVector(def.SpawnRotation));
  self.SetLocalScale(ToEngineVector(def.SpawnScale));
  _presets.assign(def.PresetIds.begin(), def.PresetIds.end());
  _regenerationType = def.RegenerationType;
  IsFixedRotation = def.IsFixedRotation;
  _spawnBehaviourVariantId = def.SpawnBehaviourVariantId;
  _fogPoints.assign(def.FogPoints.begin(), def.FogPoints.end());
  _activatorPoints.assign(def.ActivatorPoints.begin(), def.ActivatorPoints.end());
  _deactivatorPoints.assign(def.DeactivatorPoints.begin(), def.DeactivatorPoints.end());
  _leverPoints.assign(def.LeverPoints.begin(), def.LeverPoints.end());
  // SetMobData copies the value, so a local is enough. The pointer is never null here: a point
  // filled from a record counts as having mob data even when its patrol is empty.
  const MobLocationMapPointData mob = MobLocationMapPointData::From(def.MobData);
  SetMobData(&mob);
  AutomaticallyOpenOnAllLeaverSwitch = def.AutomaticallyOpenOnAllLeaverSwitch;
  _pointsFilter = filter;
  _maxPriorityRadius = maxPriorityRadius;
  // Comes last because the name is built from the Id and filter set above, for example "mobs_7".
  RefreshName();
}

void LocationMapPoint::SetId(int32_t id, const Definitions& defs) {
  Id = id;
  // The lookups below read only the presets from this record, so the filter and radius also pick
  // up preset edits made since the last call.
  const LocationMapPointDef data = GetData();
  _pointsFilter = GetPointFilter(defs, data);
  _maxPriorityRadius = GetMaxPriorityRadius(defs, data);
  RefreshName();
}

void LocationMapPoint::RefreshName() {
  GetGameObject().SetName(PointsFilterName(_pointsFilter) + "_" + std::to_string(Id));
}

// The group and the has-data mark stay untouched. Entries follow the order of PatrolPoints, not
// the nodes' _order values.
void LocationMapPoint::RefreshMobData() {
  _mobData.Patrol.PatrolPoints.clear();
  for (const engine::Ref<MobPatrolLocationPoint>& point : PatrolPoints) {
    if (const MobPatrolLocationPoint* live = point.Get()) _mobData.Patrol.PatrolPoints.push_back(live->GetData());
  }
}

// ---- helpers ----

namespace MappingTools {
void RandomObject::Start() {
  // Leaves before the draw, so an empty list uses up no random number.
  if (_variants.empty()) return;
  const int chosen = GetWorld().Random().Range(0, static_cast<int>(_variants.size()));
  for (int i = 0; i < static_cast<int>(_variants.size()); ++i) {
    if (engine::GameObject* variant = _variants[static_cast<size_t>(i)].Get()) variant->SetActive(i == chosen);
  }
}
}  // namespace MappingTools

engine::Color32 MappingToolsHelper::GizmoColorFromId(const std::string& id) {
  // Unsigned, so the shifts bring in zeros; the casts then keep the low byte. A hash of 0x12345678
  // gives red 0x34, green 0x56 and blue 0x78.
  const auto h = static_cast<uint32_t>(StringHash(id));
  return {static_cast<uint8_t>(h >> 16), static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h), 255};
}

std::string PointsFilterName(IslandMapTool::PointsFilter filter) {
  const auto bits = static_cast<int32_t>(filter);
  std::string name;
  for (const auto& [flag, text] : kFilterNames) {
    if ((bits & flag) == 0) continue;
    if (!name.empty()) name += ", ";
    name += text;
  }
  // Reached with no known flag set: 65536 becomes "65536". Beside a known flag, unknown bits are
  // dropped, so 65537 gives just "mobs".
  if (name.empty()) name = bits == 0 ? "None" : std::to_string(bits);
  // tolower is undefined for negative values, hence the unsigned char parameter.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

IslandMapTool::PointsFilter GetPointFilter(const Definitions& defs, const LocationMapPointDef& data) {
  auto filter = IslandMapTool::PointsFilter::None;
  ForEachAllowed(defs, data, [&](const IslandSpawnable& spawnable) { filter = filter | IslandMapTool::ToFilter(&spawnable); });
  return filter;
}

float GetMaxPriorityRadius(const Definitions& defs, const LocationMapPointDef& data) {
  // Starting at 0 makes 0 the floor: no presets, or only negative radii, give 0.
  int32_t radius = 0;
  ForEachAllowed(defs, data, [&](const IslandSpawnable& spawnable) { radius = std::max(radius, spawnable.PriorityRadius()); });
  return static_cast<float>(radius);
}

LocationMapPoint& GenerateSphereFromObjectData(IslandMapTool& tool, const LocationMapPointDef& data) {
  engine::World& world = tool.GetWorld();
  // Resolved before any node is made, so an unknown preset or id throws without leaving a
  // half-built point in the scene.
  const IslandMapTool::PointsFilter filter = GetPointFilter(tool.Defs(), data);
  engine::Transform& points = IslandMapTool::GetOrCreateRoot("objects_points_parent", tool.Root());
  // Points with the same set of kinds share a root; a filter of 3 goes under "mobs,
  // resources_points_parent".
  engine::Transform& root = IslandMapTool::GetOrCreateRoot(PointsFilterName(filter) + "_points_parent", points);
  engine::GameObject& node = world.CreateObject("objects_point_" + std::to_string(root.Children().size()), &root);
  LocationMapPoint& point = node.AddComponent<LocationMapPoint>();
  // Replaces the provisional node name, and places the node before it has children: moving it
  // later would carry the patrol nodes away from their recorded positions.
  point.SetData(data, filter, GetMaxPriorityRadius(tool.Defs(), data));
  for (const MobPatrolLocationPointData& patrol : data.MobData.Patrol.PatrolPoints) {
    engine::GameObject& child = world.CreateObject("patrol_" + std::to_string(node.GetTransform().Children().size()), &node.GetTransform());
    MobPatrolLocationPoint& made = child.AddComponent<MobPatrolLocationPoint>();
    made.SetData(patrol);
    // Kept in record order, which RefreshMobData relies on to write the patrol back in the same
    // sequence.
    point.PatrolPoints.emplace_back(made);
  }
  return point;
}

}  // namespace cairn
