/*
 * Picks the spawn entry for a reason of text and turns it into a world position. GetSpawnPosition
 * reads the shared asset when one is set and otherwise the component's own entry, whatever the
 * reason. The asset keeps each choice, so its list is searched once per reason.
 */
#include "client/character/combat/combat_indicate_shower_target.h"

#include <utility>

#include "engine/math/engine_random.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

CombatIndicateSpawnSettings::CombatIndicateSpawnSettings(std::string name, std::vector<SpawnSettings> spawnSettings)
    : engine::Asset(std::move(name)), _spawnSettings(std::move(spawnSettings)) {}

const CombatIndicateSpawnSettings::SpawnSettings& CombatIndicateSpawnSettings::GetSettings(CombatIndicateDataType reason) {
  if (const auto cached = _cached.find(reason); cached != _cached.end()) return cached->second;
  SpawnSettings chosen;
  if (!_spawnSettings.empty()) {
    chosen = _spawnSettings.front();
    for (const SpawnSettings& entry : _spawnSettings) {
      if (entry.DataType == reason) {
        chosen = entry;
        break;
      }
    }
  }
  // With a list of Heal and Miss, asking for Stamina stores a copy of Heal under Stamina. Map
  // nodes stay put, so references handed out earlier survive later inserts.
  return _cached.emplace(reason, chosen).first->second;
}

engine::Vector3 CombatIndicateShowerTarget::GetSpawnPosition(CombatIndicateDataType dataType) {
  const CombatIndicateSpawnEntry& settings =
      _combatIndicateSpawnSettings ? _combatIndicateSpawnSettings->GetSettings(dataType) : _defaultSettings;
  const engine::Vector3 offset = settings.SpawnOffset + GetCurrentForward() * settings.ForwardVectorMultiplier +
                                 GetWorld().Random().InsideUnitSphere() * settings.RandomSphereRadius;
  return GetTransform().Position() + offset;
}

engine::Vector3 CombatIndicateShowerTarget::GetCurrentForward() { return GetTransform().Forward(); }

}  // namespace cairn
