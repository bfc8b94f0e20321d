#pragma once
// The level designers' points of an island map as scene nodes, and their conversion to and from
// the map's records: a LocationMapPoint holds one object point (presets, rotation rule, fog,
// lever and activator links, mob group and patrol with its MobPatrolLocationPoint children),
// GetData writes it as a LocationMapPointDef and SetData reads one back. The map tool builds a
// point node per record (GenerateSphereFromObjectData) and tells which kinds a point may hold
// (GetFilter) and how far it keeps others off (GetMaxPriorityRadius). No editor draws them here.

#include <cstdint>
#include <string>
#include <vector>

#include "client/world/population/island_map_tool.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "logic/locations/island_maps.h"

namespace cairn {

class Definitions;

class MobPatrolLocationPoint final : public engine::Behaviour {
 public:
  MobPatrolLocationPoint() = default;
  MobPatrolLocationPoint(const MobPatrolLocationPoint& original) = default;

  MobPatrolLocationPointData GetData() const;
  void SetData(const MobPatrolLocationPointData& data);

  int32_t _order = 0;
  float _delay = 0.0f;
};

struct MobLocationMapPointData {
  MobGroupData Group;
  MobPatrolData Patrol;
  static MobLocationMapPointData From(const MobPointData& data) { return {data.Group, data.Patrol}; }
};

class LocationMapPoint final : public engine::Behaviour {
 public:
  LocationMapPoint() = default;
  LocationMapPoint(const LocationMapPoint& original) = default;

  // The point as its map record: world position, Euler angles each in [0, 360), local scale.
  LocationMapPointDef GetData() const;
  // The record onto the node; the node is renamed "<filter>_<id>" (the filter's name in lower case).
  void SetData(const LocationMapPointDef& def, IslandMapTool::PointsFilter filter, float maxPriorityRadius);
  // A new id: filter, radius and name again from the definitions.
  void SetId(int32_t id, const Definitions& defs);
  // The patrol's points again from the patrol nodes, in order; gone nodes are skipped.
  void RefreshMobData();
  void RefreshName();

  bool HasMobData() const { return _hasMobData; }
  const MobLocationMapPointData& MobData() const { return _mobData; }
  void SetMobData(const MobLocationMapPointData* data);

  IslandMapTool::PointsFilter Filter() const { return _pointsFilter; }
  float MaxPriorityRadius() const { return _maxPriorityRadius; }

  std::vector<std::string> _presets;
  int32_t Id = -1;
  bool IsFixedRotation = false;
  PointRegenerationType _regenerationType = PointRegenerationType::Always;
  std::string _spawnBehaviourVariantId;
  std::vector<int32_t> _fogPoints;
  std::vector<int32_t> _activatorPoints;
  std::vector<int32_t> _deactivatorPoints;
  std::vector<int32_t> _leverPoints;
  bool AutomaticallyOpenOnAllLeaverSwitch = false;
  std::vector<engine::Ref<MobPatrolLocationPoint>> PatrolPoints;

 private:
  IslandMapTool::PointsFilter _pointsFilter = IslandMapTool::PointsFilter::None;
  MobLocationMapPointData _mobData;
  bool _hasMobData = false;
  float _maxPriorityRadius = 0.0f;
};

// Picks one of its variants when it starts (engine random) and switches the others off.
namespace MappingTools {
class RandomObject final : public engine::Behaviour {
 public:
  RandomObject() = default;
  RandomObject(const RandomObject& original) = default;
  std::vector<engine::Ref<engine::GameObject>> _variants;

 protected:
  void Start() override;
};
}  // namespace MappingTools

namespace MappingToolsHelper {
// An id's colour: red, green and blue the hash's bits 16-23, 8-15 and 0-7, opaque.
engine::Color32 GizmoColorFromId(const std::string& id);
}  // namespace MappingToolsHelper

// The name of a filter as the enumeration's text: flag names joined with ", " ("none" for 0),
// lower case.
std::string PointsFilterName(IslandMapTool::PointsFilter filter);
// The union of the kinds of every id the point's presets allow; KeyNotFoundError naming the
// preset or the id that the definitions lack.
IslandMapTool::PointsFilter GetPointFilter(const Definitions& defs, const LocationMapPointDef& data);
// The largest priority radius among what the presets allow; 0 for none.
float GetMaxPriorityRadius(const Definitions& defs, const LocationMapPointDef& data);
// A point node for a record under "<filter>_points_parent" below "objects_points_parent" of the
// tool, with a patrol node per patrol point.
LocationMapPoint& GenerateSphereFromObjectData(IslandMapTool& tool, const LocationMapPointDef& data);

}  // namespace cairn
