#pragma once
// Where a character's combat texts rise from: its position, raised by an offset, pulled along
// its facing and scattered a little at random, per reason of text. The settings come from a
// settings asset shared by characters of a kind, or from the component's own default entry.
//
//   auto settings = std::make_shared<CombatIndicateSpawnSettings>("CrabTexts",
//       std::vector<CombatIndicateSpawnSettings::SpawnSettings>{{.DataType = CombatIndicateDataType::Heal, .SpawnOffset = {0, 1, 0}}});
//   object.AddComponent<CombatIndicateShowerTarget>().SetSpawnSettings(settings);

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/character/combat/combat_indication_events.h"
#include "engine/math/vector.h"
#include "engine/resources/asset.h"
#include "engine/scene/component.h"

namespace cairn {

// How one reason of text starts over a character (CombatIndicateShower::SpawnSettings).
struct CombatIndicateSpawnEntry {
  CombatIndicateDataType DataType = CombatIndicateDataType::PhysicalDamage;
  engine::Vector3 SpawnOffset{0.0f, 2.0f, 0.0f};
  float ForwardVectorMultiplier = -0.5f;
  float RandomSphereRadius = 0.25f;
};

class CombatIndicateSpawnSettings final : public engine::Asset {
 public:
  using SpawnSettings = CombatIndicateSpawnEntry;

  explicit CombatIndicateSpawnSettings(std::string name, std::vector<SpawnSettings> spawnSettings = {SpawnSettings{}});
  // The entry for a reason, remembered once chosen: the first of that reason, else the first
  // of the list. A list left empty has nothing to fall back on and so takes the default entry,
  // rather than failing every text of its characters.
  const SpawnSettings& GetSettings(CombatIndicateDataType reason);
  const std::vector<SpawnSettings>& Entries() const { return _spawnSettings; }

 private:
  std::vector<SpawnSettings> _spawnSettings;
  std::map<CombatIndicateDataType, SpawnSettings> _cached;
};

class CombatIndicateShowerTarget final : public engine::Behaviour, public ICombatIndicateTarget {
 public:
  CombatIndicateShowerTarget() = default;
  CombatIndicateShowerTarget(const CombatIndicateShowerTarget&) = default;

  void SetSpawnSettings(std::shared_ptr<CombatIndicateSpawnSettings> settings) { _combatIndicateSpawnSettings = std::move(settings); }
  void SetDefaultSettings(const CombatIndicateSpawnEntry& settings) { _defaultSettings = settings; }

  // The object's position plus the entry's offset, forward pull and a fresh random scatter.
  engine::Vector3 GetSpawnPosition(CombatIndicateDataType dataType) override;
  engine::Vector3 GetCurrentForward() override;

 private:
  std::shared_ptr<CombatIndicateSpawnSettings> _combatIndicateSpawnSettings;
  CombatIndicateSpawnEntry _defaultSettings;
};

}  // namespace cairn
