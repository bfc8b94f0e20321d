/*
 * Rolls random abilities for an item from its weighted list and collects the abilities of the worn
 * items into one active list. A roll takes the number of abilities from the rarity entry, draws
 * ids from a dice table and gives each a power between the bounds in its definition. The active
 * list is rebuilt as a whole from the equipment slots and then announced by an event. The
 * definition checks cover what the roll relies on, namely ordered power bounds and ability ids
 * that resolve.
 */
#include "logic/items/items_abilities_module.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/events/event_handler.h"
#include "logic/items/dice_table.h"
#include "logic/items/equipment_defs.h"

namespace cairn {
namespace {

// The slots whose abilities are active: the main weapon and the armour; the off hand, shield,
// rings, quick-use slots and bag carry theirs idle.
bool ActivatesAbilities(EquipType type) {
  // A slot type not listed here leaves its abilities idle, so a new equipment type has to be added
  // to take effect.
  switch (type) {
    case EquipType::MainWeapon:
    case EquipType::Helm:
    case EquipType::Braces:
    case EquipType::Plate:
    case EquipType::Pants:
    case EquipType::Boots:
    case EquipType::Amulet:
      return true;
    default:
      return false;
  }
}

// Adds to whatever the table holds without clearing it. The roll calls it only on an empty table,
// which keeps the weights as defined.
void FillTable(AbstractDiceTable<WithIdDiceUnit>& table, const AbilityWeights& abilities) {
  for (const auto& entry : abilities) table.AddUnit(WithIdDiceUnit{entry.Key, entry.Value});
}

// The first entry of the rarity, null when none.
const ItemAbilitiesByRarity* FindRarityEntry(const IDefinitions& definitions, const std::string& rarityId) {
  for (const ItemAbilitiesByRarity* entry : AllOrNone<ItemAbilitiesByRarity>(definitions))
    if (entry->RarityId == rarityId) return entry;
  return nullptr;
}

template <class Item>
void CheckAvailableAbilities(const IDefinitions& definitions) {
  for (const Item* item : AllOrNone<Item>(definitions)) {
    const ItemAbilitiesByRarity* entry = FindRarityEntry(definitions, item->RarityId);
    // Items that cannot roll, for want of a rarity entry or of a positive count, are not checked,
    // so their ability ids may be unknown.
    if (entry == nullptr || entry->AbilitiesCount <= 0) continue;
    for (const auto& ability : item->RandomAbilities) {
      const ItemsAbility* found = nullptr;
      if (!definitions.TryGetValue<ItemsAbility>(ability.Key, found))
        throw DefinitionsError("definitions document: " + std::string(Item::CairnDefinitionName) + " record \"" +
                               item->Id + "\": randomAbilities names \"" + ability.Key +
                               "\", which is no CommonModules.ItemsAbility record");
    }
  }
}

}  // namespace

float RoundAbilityPower(float power, float minPower, float maxPower) {
  // A whole float of the int range survives the conversion to int and back unchanged, so the
  // rounded float stands for it (and stays defined beyond that range).
  return std::clamp(std::nearbyint(power), minPower, maxPower);
}

void CheckItemAbilityDefinitions(const IDefinitions& definitions) {
  for (const ItemsAbility* ability : AllOrNone<ItemsAbility>(definitions)) {
    // Written as a negated comparison so that a NaN bound, which compares false with everything,
    // is refused too.
    if (!(ability->MinPower <= ability->MaxPower))
      throw DefinitionsError("definitions document: CommonModules.ItemsAbility record \"" + ability->Id +
                             "\": minPower " + std::to_string(ability->MinPower) + " is not at most maxPower " +
                             std::to_string(ability->MaxPower));
  }
  CheckAvailableAbilities<Weapon>(definitions);
  CheckAvailableAbilities<ArmorDef>(definitions);
}

ItemsAbilitiesModule::ItemsAbilitiesModule(const IDefinitions& definitions, SharedLogicRandom& random,
                                           EventManager& events, EquipmentModule& equipment)
    : definitions_(&definitions), random_(&random), events_(&events), equipment_(&equipment) {
  // The constructor fills the list itself, since the equipment already worn need not cause a
  // change event.
  events_->SubscribeTo(BindEventHandler<&ItemsAbilitiesModule::OnEquipmentChange>(this));
  UpdateActiveAbilities();
}

const ItemAbilitiesByRarity* ItemsAbilitiesModule::RarityEntry(const IItemWithSpecialAbilities& item) const {
  return FindRarityEntry(*definitions_, item.GetRarityId());
}

bool ItemsAbilitiesModule::CanHasAbilities(const IItemWithSpecialAbilities& item) const {
  const ItemAbilitiesByRarity* entry = RarityEntry(item);
  return entry != nullptr && entry->AbilitiesCount > 0 && item.AvailableAbilities().Count() > 0;
}

// Looks at the rarity alone: the count can be above 0 for an item with no available abilities, for
// which CanHasAbilities() says false.
int32_t ItemsAbilitiesModule::GetPossibleAbilitiesCount(const IItemWithSpecialAbilities& item) const {
  const ItemAbilitiesByRarity* entry = RarityEntry(item);
  return entry == nullptr ? 0 : entry->AbilitiesCount;
}

std::optional<ItemAbilitiesProperty> ItemsAbilitiesModule::GetItemAbilitiesInfo(const IItemWithSpecialAbilities* item) {
  if (item == nullptr) return std::nullopt;
  const ItemAbilitiesByRarity* entry = RarityEntry(*item);
  // The same conditions as CanHasAbilities(), checked before the first draw, so an item that can
  // have none leaves the random generator untouched.
  if (entry == nullptr || entry->AbilitiesCount <= 0 || item->AvailableAbilities().Count() == 0) return std::nullopt;
  AbstractDiceTable<WithIdDiceUnit> table;
  FillTable(table, item->AvailableAbilities());
  List<ItemAbility> abilities;
  for (int32_t i = 0; i < entry->AbilitiesCount; ++i) {
    // The table draw comes first and the power draw inside GenerateAbility() second. Swapping them
    // would give other abilities from the same generator state.
    const WithIdDiceUnit unit = table.Dice(*random_);
    abilities.push_back(GenerateAbility(unit.Id));
    // Taking the drawn unit out prevents early repeats. With A and B available and a count of 3,
    // the first two draws give A and B in some order, the table is refilled, and the third gives
    // either again.
    table.RemoveUnit(unit);
    // Every ability came once: the next ones may come again.
    if (table.Units().empty()) FillTable(table, item->AvailableAbilities());
  }
  ItemAbilitiesProperty property;
  property.Abilities = std::move(abilities);
  return property;
}

ItemAbility ItemsAbilitiesModule::GenerateAbility(const std::string& abilityId) {
  const auto* ability = definitions_->Get<ItemsAbility>(abilityId);
  if (ability == nullptr)
    throw DefinitionNotFoundError("the record \"" + abilityId + "\" is no CommonModules.ItemsAbility");
  ItemAbility result;
  result.AbilityId = WithIdItemHashName(abilityId);
  result.Power = GenerateAbilityPower(*ability);
  return result;
}

float ItemsAbilitiesModule::GenerateAbilityPower(const ItemsAbility& ability) {
  // The draw happens whether or not the power is rounded, so the rounding flag does not shift
  // later draws.
  const float power = random_->NextFloat(ability.MinPower, ability.MaxPower);
  if (!ability.RoundPowerToInteger) return power;
  return RoundAbilityPower(power, ability.MinPower, ability.MaxPower);
}

// Builds the list from nothing in ascending slot number, the order in which the handler sees the
// abilities. The cast below relies on the EquipType values being the slot indices.
void ItemsAbilitiesModule::UpdateActiveAbilities() {
  allActiveAbilities_.clear();
  for (int32_t slot = 0; slot < EquipmentModule::SlotCount; ++slot) {
    const auto type = static_cast<EquipType>(slot);
    const GameItemsStack& stack = equipment_->GetEquip(type);
    // A stack without a property list has no abilities to add.
    if (!stack.ItemProperties.has_value()) continue;
    const ItemAbilitiesProperty* abilities = nullptr;
    for (const Poly<ItemPropertyInfo>& property : *stack.ItemProperties) {
      // As() gives null for a property of another kind, and the search ends at the first abilities
      // property, so a second one on the same stack would not count.
      abilities = property.As<ItemAbilitiesProperty>();
      if (abilities != nullptr) break;
    }
    if (abilities == nullptr || !ActivatesAbilities(type) || !abilities->Abilities.has_value()) continue;
    for (const ItemAbility& ability : *abilities->Abilities) allActiveAbilities_.push_back(ability);
  }
  // Pushed only once the list is complete, because the handler reads AllActiveAbilities() in
  // response. It is pushed even when the list came out the same or empty, so taking off the last
  // item clears the effects too.
  events_->PushEvent(ItemsAbilitiesChanged{});
}

}  // namespace cairn
