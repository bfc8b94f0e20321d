#pragma once
// The active pet abilities summed into what they change: enclosure parameters, guard and player
// experience, the player's maximum health and the chance of finding pets on islands. Derived
// data, formed again at construction and at every PetsAbilitiesChanged, so it has no state.

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/records/value_types.h"
#include "logic/items/item_ability_sources.h"
#include "logic/locations/island_object_state_controllers.h"
#include "logic/pets/pets_modifiers.h"
#include "logic/survival/player_stats.h"

namespace cairn {

class PetsModule;

// IGuardPetsModifier and the player's experience both name their value after experience; the
// player's is answered under its own name.
namespace pets_modifiers_detail {
class PlayerExperienceAnswer : public IPlayerExperienceModifier {
 public:
  AbsPctModificator Modifier() const final { return PlayerExperienceModifier(); }
  virtual AbsPctModificator PlayerExperienceModifier() const = 0;
};
}  // namespace pets_modifiers_detail

class PetsAbilitiesModifiersModule final : public ISharedModule,
                                           public IStatsModifierModule,
                                           public IPetsEnclosureModifier,
                                           public pets_modifiers_detail::PlayerExperienceAnswer,
                                           public ISpawnPetChanceModifier,
                                           public IGuardPetsModifier {
 public:
  CAIRN_MODULE(PetsAbilitiesModifiersModule, "CommonModules.PetsAbilitiesModifiersModule");
  using CairnInterfaces = di::Interfaces<IStatsModifierModule, IPetsEnclosureModifier, IPlayerExperienceModifier,
                                         ISpawnPetChanceModifier, IGuardPetsModifier>;
  using CairnInject = di::Inject<const IDefinitions&, EventManager&, PetsModule&>;

  PetsAbilitiesModifiersModule(const IDefinitions& definitions, EventManager& events, PetsModule& pets);

  const StatBonusMap& Bonuses() const override { return stats_; }
  const SortedMap<PetsEnclosureParam, AbsPctModificator>& Modifiers() const override { return enclosure_; }
  AbsPctModificator PlayerExperienceModifier() const override { return playerExperience_; }
  AbsPctModificator SpawnModifier() const override { return spawn_; }
  AbsPctModificator ExperienceModifier() const override { return guardExperience_; }
  // The companion's: no ability changes them yet.
  const StatBonusMap& CompanionStatsModifiers() const { return companionStats_; }
  AbsPctModificator CompanionExperienceModifier() const { return AbsPctModificator{}; }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnAbilitiesChanged(const PetsAbilitiesChanged&) { FormModifiers(); }
  void FormModifiers();

  const IDefinitions* definitions_;
  PetsModule* pets_;
  SortedMap<PetsEnclosureParam, AbsPctModificator> enclosure_;
  StatBonusMap stats_;
  StatBonusMap companionStats_;
  AbsPctModificator playerExperience_;
  AbsPctModificator spawn_;
  AbsPctModificator guardExperience_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

}  // namespace cairn
