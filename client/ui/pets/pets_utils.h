#pragma once
// The pets screens' shared texts, pictures and element lists: rarity, level and lock texts,
// ability names, hints and power texts, pet icons and model names.
//
//   PetsUtils::GetAbilityPowerDescription(world, def, ability);   // "+12.50 health"
//   PetsUtils::CreateElements(slots, count, *template_, root, &hints, nullptr);
//   PetsUtils::SetupElements(slots, count, 0, [](Slot& slot, int i) { ... });
//
// A missing record gives an empty text or a hidden picture, never an error; the load refuses a
// document that lacks a pet rarity's settings or names a rarity config it lacks, so the
// rarity texts always find both. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/ui/hints/hints_extensions.h"
#include "client/ui/pets/items_interaction_processors.h"
#include "engine/math/vector.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/pets/pet_defs.h"

namespace cairn {
class IDefinitions;
class PetsStoragesController;
struct PetAbility;
struct PetState;
enum class PetStorageType : int32_t;
namespace engine {
class Image;
class ScrollRect;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

// Which scene model of a pet a view shows.
enum class PetPrefabType { Idle = 0, Enclosure = 1, Location = 2 };

struct PetsUtils {
  static std::string GetFormattedPetLevel(engine::World& world, int level);
  static std::string GetFormattedRarity(engine::World& world, PetRarityType type, bool capitalize);
  static std::string GetFormattedAbilityRarity(engine::World& world, PetRarityType type);
  static std::string UppercaseFirst(const std::string& str);
  static std::string GetAbilityTypeName(engine::World& world, PetAbilityType type);
  static std::string GetAbilityGroupTitle(engine::World& world, const std::string& groupId);
  static std::string GetAbilityGroupDescription(engine::World& world, const std::string& groupId);
  static std::string GetAbilityGroupIconName(const std::string& groupId) { return groupId + "_icon"; }
  static std::string GetAbilityTitle(engine::World& world, const PetsAbility& ability) {
    return GetAbilityGroupTitle(world, ability.GroupId);
  }
  static std::string GetIconName(const PetsAbility& ability) { return GetAbilityGroupIconName(ability.GroupId); }
  // The group's power format filled with the power (x100 for a percentage), two decimals unless
  // whole to two decimals; the format itself when it does not fill.
  static std::string GetAbilityPowerDescription(engine::World& world, const PetsAbility& abilityDef,
                                                const PetAbility& ability);
  static std::string GetLockLevelText(engine::World& world, int level);
  static std::string GetLockLevelText(engine::World& world, const PetsStoragesController& infoProvider,
                                      PetStorageType type, int index);
  static std::string GetStatsDescription(engine::World& world, const PetState& petState);
  static void SetupIcon(engine::World& world, const PetState* petState, engine::Image* picture);
  static void SetupIcon(engine::World& world, const PetAbility& ability, engine::Image* picture);
  static void SetupAbilityGroupIcon(engine::World& world, const std::string& groupId, engine::Image* picture);
  static void SetupRarity(engine::World& world, const PetAbility& ability, engine::Image* picture);
  // None when the ability's record is missing.
  static std::optional<HintData> GetAbilityHintData(engine::World& world, const PetAbility& ability,
                                                    engine::Vector2 position);
  static HintData GetAbilityGroupHintData(engine::World& world, const std::string& groupId, engine::Vector2 position);
  static std::string GetPrefabName(engine::World& world, const PetState& petState, PetPrefabType type);
  static std::string GetPrefabName(const PetsTypesSettings& settings, PetPrefabType type);
  // The ability's record, or null.
  static const PetsAbility* FindAbility(const IDefinitions& definitions, const PetAbility& ability);

  // Grows the list to count elements made from the template under the root, each handed to the
  // processor when one is given; never removes any.
  template <class T, class E>
  static void CreateElements(std::vector<engine::Ref<T>>& list, int count, T& templ, engine::Transform& root,
                             IItemsInteractionProcessor<E>* processor, engine::ScrollRect* scroll) {
    while (static_cast<int>(list.size()) < count) {
      T& element = root.GetGameObject().GetWorld().Instantiate(templ, &root);
      if (processor != nullptr) processor->SetupElement(element, scroll);
      list.emplace_back(element);
    }
  }
  // The first `all` elements set up, placed from sibling position `from` on and shown; the rest
  // hidden.
  template <class T>
  static void SetupElements(const std::vector<engine::Ref<T>>& list, int all, int from,
                            const std::function<void(T&, int)>& setup) {
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
      T* element = list[static_cast<std::size_t>(i)].Get();
      if (element == nullptr) continue;
      if (i < all) {
        setup(*element, i);
        element->GetTransform().SetSiblingIndex(from + i);
        element->GetGameObject().SetActive(true);
      } else {
        element->GetGameObject().SetActive(false);
      }
    }
  }
};

}  // namespace cairn::ui
