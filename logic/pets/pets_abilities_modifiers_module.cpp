/*
 * Adds up the powers of the active pet abilities into one flat and percentage pair per affected
 * value. FormModifiers rebuilds the totals from nothing, first in the constructor and then on each
 * PetsAbilitiesChanged, and the interface getters only hand out the stored results. An ability
 * list changed without that event leaves the totals as they were.
 */
#include "logic/pets/pets_abilities_modifiers_module.h"

#include "core/events/event_handler.h"
#include "core/records/enum.h"
#include "logic/pets/pets_module.h"

namespace cairn {

PetsAbilitiesModifiersModule::PetsAbilitiesModifiersModule(const IDefinitions& definitions, EventManager& events,
                                                           PetsModule& pets)
    : definitions_(&definitions), pets_(&pets) {
  events.SubscribeTo(BindEventHandler<&PetsAbilitiesModifiersModule::OnAbilitiesChanged>(this));
  FormModifiers();
}

void PetsAbilitiesModifiersModule::FormModifiers() {
  companionStats_.Clear();
  // Zeroing comes first because the loop over the abilities only adds; without it each rebuild
  // would stack on the last. It also gives every parameter an entry, even with no active ability.
  for (const auto& entry : EnumInfoOf<PetsEnclosureParam>.Values) enclosure_[entry.Value] = AbsPctModificator{};
  for (const auto& entry : EnumInfoOf<Stats>.Values) stats_.Set(entry.Value, AbsPctModificator{});
  playerExperience_ = spawn_ = guardExperience_ = AbsPctModificator{};
  for (const PetAbility& ability : pets_->GetAbilitiesInfoProvider().GetActivePetsAbilities()) {
    const PetsAbility* record = nullptr;
    if (!definitions_->TryGetValue(ability.AbilityId.Value, record)) continue;
    AbsPctModificator* target = nullptr;
    switch (record->EffectType) {
      case PetEffectType::SpeedupGrowthRate: target = &enclosure_[PetsEnclosureParam::GrowthSpeed]; break;
      case PetEffectType::ReducingFood: target = &enclosure_[PetsEnclosureParam::FoodConsumeTime]; break;
      case PetEffectType::ReducingWater: target = &enclosure_[PetsEnclosureParam::WaterConsumeTime]; break;
      case PetEffectType::IncreaseFoodThreshold: target = &enclosure_[PetsEnclosureParam::FoodCapacity]; break;
      case PetEffectType::IncreaseWaterThreshold: target = &enclosure_[PetsEnclosureParam::WaterCapacity]; break;
      case PetEffectType::IncreaseChanceToFindLion: target = &spawn_; break;
      case PetEffectType::ExpBoostToPlayer: target = &playerExperience_; break;
      case PetEffectType::HpBoostToPlayer: target = &stats_[Stats::MaxHealth]; break;
      case PetEffectType::IncreaseChanceToUpRarity:
        target = &enclosure_[PetsEnclosureParam::CrossbreedingUpRarityChance];
        break;
      case PetEffectType::ExpBoostToGuardPets: target = &guardExperience_; break;
      default: break;
    }
    if (target == nullptr) continue;
    // Percentages are summed, not compounded: two Pct abilities of 0.1 and 0.2 leave Pct at 0.3,
    // and an Abs ability alongside them touches Abs alone.
    if (record->ImpactType == ImpactType::Abs) target->Abs += ability.Power;
    else if (record->ImpactType == ImpactType::Pct) target->Pct += ability.Power;
  }
}

}  // namespace cairn
