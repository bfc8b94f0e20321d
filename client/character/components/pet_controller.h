#pragma once
// A pet in the world, as the bot AI reads it: PetController answers the AI's body interface
// (IBotController) with the stats of the pet's template or of the player's pet, and
// PetViewController switches the pet model's look by gender.
//
//   PetController& pet = object.AddComponent<PetController>();
//   if (!pet.Setup("lion_cub", "")) ...   // refused: logged, the pet stays inert
//
// A pet is configured once. A set-up whose template, pet or stats row finds no match is
// refused with an error naming the pet, and the pet stays inert (no stats, no AI set-up):
// the AI never reads a speed or an attack from nothing. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "logic/items/equipment_defs.h"
#include "logic/pets/pet_defs.h"

namespace cairn {

class MobSpawnBehaviorVariants;
struct PetState;

// The body of a bot as its AI reads it.
class IBotController {
 public:
  virtual ~IBotController() = default;
  virtual bool IsDead() const = 0;
  virtual bool IsDeadFromStart() const = 0;
  virtual bool InStun() const = 0;
  virtual std::optional<float> DisableDistance() const = 0;
  virtual std::optional<float> PatrolDistance() const = 0;
  virtual engine::Transform& Transform() const = 0;
  virtual const IBotStats* BotStats() const = 0;
  virtual float GetMoveSpeed() const = 0;
  virtual float GetHealthRate() const = 0;
  virtual bool IsInHearZone(engine::Vector3 point) const = 0;
  virtual bool IsInVision(engine::Vector3 point) const = 0;
  virtual std::string GetNameKey() const = 0;
  virtual AttackInfo GetAttackInfo() const = 0;
};

// The data-driven AI's state set, as a body configures it (none for a list: the AI's defaults).
class IAIStates {
 public:
  virtual ~IAIStates() = default;
  virtual void Setup(const std::vector<std::string>* spawnBehaviorVariant, const std::vector<std::string>* statesId) = 0;
};

// A pet model's look by gender.
class IPetGenderSwitcher {
 public:
  virtual ~IPetGenderSwitcher() = default;
  virtual void SwitchGender(PetGender gender) = 0;
};

class PetViewController final : public engine::Behaviour {
 public:
  PetViewController() = default;
  PetViewController(const PetViewController& original) : engine::Behaviour(original) {}

  void ChangeView(const PetTemplate& petTemplate);
  void ChangeView(const PetState& petState);

 protected:
  void Awake() override;

 private:
  void Switch(PetGender gender);
  IPetGenderSwitcher* _genderSwitcher = nullptr;
};

class PetController final : public engine::Behaviour, public IBotController {
 public:
  PetController() = default;
  PetController(const PetController& original) : engine::Behaviour(original) {}

  // From a pet template and an optional spawn behaviour variant id (empty: none). False, with
  // an error naming the pet, for a template, variant or stats row that does not exist.
  bool Setup(const std::string& templateId, const std::string& overrideSpawnBehaviourId);
  // From one of the player's pets. False, with an error naming the pet, for a pet or stats row
  // that does not exist.
  bool Setup(std::int32_t petId);
  // Set up, with stats.
  bool IsConfigured() const { return _petsStats != nullptr; }

  bool IsDead() const override { return false; }
  bool IsDeadFromStart() const override { return false; }
  bool InStun() const override { return false; }
  std::optional<float> DisableDistance() const override;
  std::optional<float> PatrolDistance() const override;
  engine::Transform& Transform() const override { return GetTransform(); }
  const IBotStats* BotStats() const override { return _petsStats; }
  // 0 while inert.
  float GetMoveSpeed() const override { return _petsStats != nullptr ? _petsStats->MoveSpeed : 0.0f; }
  float GetHealthRate() const override { return 1.0f; }
  bool IsInHearZone(engine::Vector3) const override { return true; }
  bool IsInVision(engine::Vector3) const override { return true; }
  std::string GetNameKey() const override;
  // All zero while inert.
  AttackInfo GetAttackInfo() const override;

 private:
  const PetsStats* FindStats(std::int32_t level, PetType type, PetRarityType rarity) const;
  void SetupAi();
  void Refuse(const std::string& why) const;

  const MobSpawnBehaviorVariants* _spawnBehaviourVariant = nullptr;
  const PetsStats* _petsStats = nullptr;
  std::optional<std::int32_t> _petId;  // set up from a pet of the pets module
  const PetTemplate* _template = nullptr;
};

}  // namespace cairn
