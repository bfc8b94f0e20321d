/*
 * Turns the list of active abilities into one ready result per kind of effect, which the getters
 * hand out without further work. Rebuild() empties all results, then walks the module's list once,
 * looks up the definition of each ability and files its rolled power under the effect type. Some
 * effects add up into a single modifier, others stay as list entries with their tags or buff ids.
 * It runs at construction and at each ItemsAbilitiesChanged, after the module has finished its own
 * list.
 */
#include "logic/items/items_abilities_handler.h"

#include "core/events/event_handler.h"
#include "core/hashing/string_hash.h"
#include "logic/items/items_ability_defs.h"

namespace cairn {
namespace {

// The power goes into one part and the other stays 0: 0.2 with Pct gives {0, 0.2}, with Abs {0.2,
// 0}. An impact type outside the two gives the default modificator.
AbsPctModificator ModifierOf(const ItemsAbility& ability, float power) {
  switch (ability.ImpactType) {
    case ImpactType::Abs:
      return AbsPctModificator{power, 0};
    case ImpactType::Pct:
      return AbsPctModificator{0, power};
  }
  return AbsPctModificator{};
}

ByTagsModifier TagModifier(const ItemsAbility& ability, float power) {
  return ByTagsModifier{ability.Tags, ModifierOf(ability, power)};
}

}  // namespace

ItemsAbilitiesHandler::ItemsAbilitiesHandler(const IDefinitions& definitions, EventManager& events,
                                             ItemsAbilitiesModule& abilities)
    : definitions_(&definitions), abilities_(&abilities) {
  // The abilities module is built before this handler and announces its first list in its own
  // constructor, so the handler cannot count on that event. The direct Rebuild() below picks up
  // the list as it stands.
  events.SubscribeTo(BindEventHandler<&ItemsAbilitiesHandler::OnAbilitiesChanged>(this));
  Rebuild();
}

void ItemsAbilitiesHandler::Rebuild() {
  byEnemy_.clear();
  byWeapon_.clear();
  consumableValue_.clear();
  buffDuration_.clear();
  buffs_.clear();
  // The sums below add to what is already there, so without this reset each equipment change would
  // count the worn abilities again.
  healthOnDamage_ = experience_ = reflect_ = cooldown_ = AbsPctModificator{};
  armorDurability_ = weaponDurability_ = overModifier_ = 0;
  for (const ItemAbility& active : abilities_->AllActiveAbilities()) {
    const ItemsAbility* ability = nullptr;
    // An ability whose id has no ItemsAbility definition is skipped and has no effect.
    if (!definitions_->TryGetValue<ItemsAbility>(active.AbilityId.Value, ability)) continue;
    const float p = active.Power;
    switch (ability->EffectType) {
      case ItemsAbilityType::SaveWeaponDurability:
        // Assigned, not summed: of several active abilities the last in slot order counts, so
        // powers 0.3 then 0.2 leave -0.2.
        weaponDurability_ = -p;
        break;
      case ItemsAbilityType::SaveArmorDurability:
        armorDurability_ = -p;
        break;
      case ItemsAbilityType::BuffToTarget:
        // Each buff id gets its own entry with the full power of the ability. Equal ids from two
        // abilities stay two entries.
        for (const std::string& buff : ability->BuffIdsToTarget) buffs_.emplace_back(StringHash(std::string_view(buff)), p);
        break;
      case ItemsAbilityType::ReflectDamage:
        reflect_ = reflect_ + ModifierOf(*ability, p);
        break;
      case ItemsAbilityType::AdditionalDamageToEnemy:
        byEnemy_.push_back(TagModifier(*ability, p));
        break;
      case ItemsAbilityType::IncreaseDamageByWeapon:
        byWeapon_.push_back(TagModifier(*ability, p));
        break;
      case ItemsAbilityType::Vampirism:
        healthOnDamage_ = healthOnDamage_ + ModifierOf(*ability, p);
        break;
      case ItemsAbilityType::PowerUpVampirism:
        overModifier_ += p;
        break;
      case ItemsAbilityType::IncreaseHealFromConsumables:
        consumableValue_.push_back(TagModifier(*ability, p));
        break;
      case ItemsAbilityType::IncreasePotionBuffDuration:
        buffDuration_.push_back(TagModifier(*ability, p));
        break;
      case ItemsAbilityType::DecreaseConsumableCooldown: {
        const AbsPctModificator m = ModifierOf(*ability, p);
        // Both parts change sign because the cooldown calculation adds this modifier: Pct 0.25
        // becomes -0.25 and leaves 0.75 of the item's time.
        cooldown_ = cooldown_ + AbsPctModificator{-m.Abs, -m.Pct};
        break;
      }
      case ItemsAbilityType::AdditionalExperience:
        experience_ = experience_ + ModifierOf(*ability, p);
        break;
    }
  }
}

}  // namespace cairn
