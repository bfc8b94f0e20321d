/*
 * Resolves a pet to its definition rows and answers the bot AI from them. Each Setup overload
 * starts from its own source, a template or one of the player's pets, matches a stats row, and
 * only then stores its results, switches the view and configures the AI. The getters read those
 * stored results, so their answers depend on which overload ran. The game core is looked up at
 * each use instead of being kept.
 */
#include "client/character/components/pet_controller.h"

#include <stdexcept>

#include "client/core/game_core.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/locations/island_object_defs.h"
#include "logic/pets/pets_module.h"
#include "logic/pets/pets_state.h"

namespace cairn {
namespace {

// Throws instead of returning null, so callers can dereference the result at once. A core that is
// not ready is thus an exception, while missing content makes Setup return false.
GameCore& ReadyCore(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) throw std::logic_error("PetController: the game core is not ready");
  return *core;
}

}  // namespace

// ---- PetViewController ----

void PetViewController::Awake() { _genderSwitcher = GetComponentInChildren<IPetGenderSwitcher>(true); }

void PetViewController::ChangeView(const PetTemplate& petTemplate) { Switch(petTemplate.Gender); }
void PetViewController::ChangeView(const PetState& petState) { Switch(petState.Gender); }

// The switcher is found in Awake, so a view change before that, or on a model without a switcher,
// does nothing.
void PetViewController::Switch(PetGender gender) {
  if (_genderSwitcher != nullptr) _genderSwitcher->SwitchGender(gender);
}

// ---- PetController ----

void PetController::Refuse(const std::string& why) const { GetWorld().Log().LogError("PetController: " + why + "; the pet stays inert"); }

// All three keys must match exactly, and the first matching row wins. There is no nearest match:
// with rows for levels 1 and 2 only, a level 3 pet gets null and its set-up is refused.
const PetsStats* PetController::FindStats(std::int32_t level, PetType type, PetRarityType rarity) const {
  const Definitions& definitions = *ReadyCore(GetWorld()).GetDefinitions();
  for (const PetsStats* stats : definitions.GetAll<PetsStats>()) {
    if (stats->PetLvl == level && stats->PetType == type && stats->RarityType == rarity) return stats;
  }
  return nullptr;
}

bool PetController::Setup(const std::string& templateId, const std::string& overrideSpawnBehaviourId) {
  const Definitions& definitions = *ReadyCore(GetWorld()).GetDefinitions();
  const PetTemplate* petTemplate = nullptr;
  if (!definitions.TryGetValue(templateId, petTemplate)) {
    Refuse("no pet template \"" + templateId + "\"");
    return false;
  }
  const MobSpawnBehaviorVariants* variant = nullptr;
  // An empty id skips the lookup and leaves the variant null, which the code below accepts.
  if (!overrideSpawnBehaviourId.empty() && !definitions.TryGetValue(overrideSpawnBehaviourId, variant)) {
    Refuse("the pet \"" + templateId + "\" names no spawn behaviour variant \"" + overrideSpawnBehaviourId + "\"");
    return false;
  }
  // Without a stats row the AI would read the pet's speed and attack from nothing.
  const PetsStats* stats = FindStats(petTemplate->Level, petTemplate->Type, petTemplate->PetRarityValue);
  if (stats == nullptr) {
    Refuse("no pet stats for the pet \"" + templateId + "\" (level " + std::to_string(petTemplate->Level) + ", type " +
           std::to_string(static_cast<int>(petTemplate->Type)) + ", rarity " +
           std::to_string(static_cast<int>(petTemplate->PetRarityValue)) + ")");
    return false;
  }
  // Members are written only after the last possible refusal, so a failed call changes nothing.
  // The variant has to be stored before SetupAi, which reads it. These pointers are not owned, so
  // the definitions must outlive their use here.
  _template = petTemplate;
  if (auto* view = GetComponent<PetViewController>()) view->ChangeView(*petTemplate);
  _spawnBehaviourVariant = variant;
  _petsStats = stats;
  SetupAi();
  return true;
}

// This path sets neither template nor variant, so on a fresh component the name key is empty, both
// distances are absent and the AI gets no state list.
bool PetController::Setup(std::int32_t petId) {
  Commands& commands = ReadyCore(GetWorld()).SharedLogicCommands();
  const PetState* state = MemberOf<PetsModuleCmd>(commands)->GetPetState(petId);
  if (state == nullptr) {
    Refuse("no pet " + std::to_string(petId));
    return false;
  }
  const PetsStats* stats = FindStats(state->Level, state->Type, state->Rarity);
  if (stats == nullptr) {
    Refuse("no pet stats for the pet " + std::to_string(petId) + " (level " + std::to_string(state->Level) + ", type " +
           std::to_string(static_cast<int>(state->Type)) + ", rarity " + std::to_string(static_cast<int>(state->Rarity)) + ")");
    return false;
  }
  // Keeping the id lets GetAttackInfo ask the pets module for present values on each call.
  _petId = petId;
  if (auto* view = GetComponent<PetViewController>()) view->ChangeView(*state);
  _petsStats = stats;
  SetupAi();
  return true;
}

// An object without an IAIStates component is simply skipped, and Setup still succeeds.
void PetController::SetupAi() {
  if (auto* states = GetComponent<IAIStates>()) {
    states->Setup(_spawnBehaviourVariant != nullptr ? &_spawnBehaviourVariant->AvailableStates : nullptr, nullptr);
  }
}

// No value means no variant was given, which differs from a variant whose distance is 0.
std::optional<float> PetController::DisableDistance() const {
  if (_spawnBehaviourVariant == nullptr) return std::nullopt;
  return _spawnBehaviourVariant->DisableDistance;
}

std::optional<float> PetController::PatrolDistance() const {
  if (_spawnBehaviourVariant == nullptr) return std::nullopt;
  return _spawnBehaviourVariant->PatrolDistance;
}

std::string PetController::GetNameKey() const { return _template != nullptr ? _template->GetNameKey() : std::string(); }

AttackInfo PetController::GetAttackInfo() const {
  AttackInfo info;
  info.ItemType = ItemType::All;  // 0, as the AI reads a pet's attack
  info.AttackSourceNameKey = GetNameKey();
  // Returns before the core is needed, so asking an inert pet does not throw.
  if (_petsStats == nullptr) return info;
  // Tests whether an id was stored, not its value: a pet with id 0 still takes this branch.
  if (_petId) {
    // The pet's current stats, with what it has grown and learnt since.
    const PetStats stats = MemberOf<PetsModuleCmd>(ReadyCore(GetWorld()).SharedLogicCommands())->GetPetStats(*_petId);
    info.PhysD = stats.PhysD;
    info.CritChance = stats.CritChance;
    info.CritMult = stats.CritMult;
    info.ApS = stats.ApS;
  } else {
    info.PhysD = _petsStats->PhysD;
    info.CritChance = _petsStats->CritChance;
    info.CritMult = _petsStats->CritMult;
    info.ApS = _petsStats->ApS;
  }
  // Range comes from the row matched at set-up in both cases, so it does not follow the pet's
  // later growth.
  info.Range = _petsStats->Range;
  return info;
}

}  // namespace cairn
