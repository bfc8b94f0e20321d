#pragma once
// Item abilities: the roll that gives a new weapon or armour piece its random abilities, and the
// list of abilities active through what the player wears (the main weapon and the armour
// slots). The list is no saved state: it is rebuilt from the equipment at construction, at every
// equipment change and at session start, and every rebuild is announced with
// ItemsAbilitiesChanged, on which the ability effects are worked out again.
//
// A roll draws from the command's random generator in a fixed order (per ability a table draw,
// then a power draw), so a replay rolls the same abilities.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/random/shared_logic_random.h"
#include "core/records/value_types.h"
#include "logic/items/equipment_module.h"
#include "logic/items/item_interfaces.h"
#include "logic/items/item_properties.h"
#include "logic/items/items_ability_defs.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

// A drawn power taken to the nearest whole number, halves to even (2.5 gives 2, 3.5 gives 4),
// and kept within [minPower, maxPower].
float RoundAbilityPower(float power, float minPower, float maxPower);

// Refuses (DefinitionsError naming the record) definitions a roll would fail on: an ability whose
// minPower is above its maxPower, or a weapon or armour piece that can have abilities naming an
// available ability that is no ItemsAbility record.
void CheckItemAbilityDefinitions(const IDefinitions& definitions);

class ItemsAbilitiesModule final : public ISharedModule, public ISessionStartHandler {
 public:
  CAIRN_MODULE(ItemsAbilitiesModule, "CommonModules.ItemsAbilitiesModule");
  using CairnInterfaces = di::Interfaces<ISessionStartHandler>;
  using CairnInject = di::Inject<const IDefinitions&, SharedLogicRandom&, EventManager&, EquipmentModule&>;

  ItemsAbilitiesModule(const IDefinitions& definitions, SharedLogicRandom& random, EventManager& events,
                       EquipmentModule& equipment);

  // The rarity's entry exists with a count above 0 and the item has an available ability.
  bool CanHasAbilities(const IItemWithSpecialAbilities& item) const;
  // Direct read: the rarity's count, 0 without an entry.
  int32_t GetPossibleAbilitiesCount(const IItemWithSpecialAbilities& item) const;
  // The roll; none when the item can have none. No ability comes twice before every available
  // one came once.
  std::optional<ItemAbilitiesProperty> GetItemAbilitiesInfo(const IItemWithSpecialAbilities* item);
  // A missing definition fails in the lookup.
  ItemAbility GenerateAbility(const std::string& abilityId);
  float GenerateAbilityPower(const ItemsAbility& ability);
  void UpdateActiveAbilities();

  void HandleSessionStart() override { UpdateActiveAbilities(); }

  // The abilities of the main weapon and the armour, in slot order.
  const List<ItemAbility>& AllActiveAbilities() const { return allActiveAbilities_; }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  // The first entry of the rarity, null when none.
  const ItemAbilitiesByRarity* RarityEntry(const IItemWithSpecialAbilities& item) const;
  void OnEquipmentChange(const EquipmentChangeEvent&) { UpdateActiveAbilities(); }

  const IDefinitions* definitions_;
  SharedLogicRandom* random_;
  EventManager* events_;
  EquipmentModule* equipment_;
  List<ItemAbility> allActiveAbilities_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

}  // namespace cairn
