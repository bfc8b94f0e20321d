/*
 * Builds the hits the player deals and the effects that follow them. CreateAttack takes a hand's
 * weapon record, adds the raw stat bonuses and passes it to CreateAttackForAttackInfo, which runs
 * the rest of the chain. The bonuses wait in StatsModifiers until ApplyModifiers folds them into
 * the fields, so pre-processors can still add to them; a record passed in directly must not have
 * been folded already. Bonus sources are asked anew on each call. Life steal is not part of
 * creating a hit: it runs when ApplyAfterAttackEffect is called with the damage.
 */
#include "logic/survival/player_attack_module.h"

#include <cmath>

#include "core/di/service_collection_extensions.h"
#include "logic/items/game_items_stack.h"

namespace cairn {
namespace {

// The record field a stat bonus applies to, or null.
float* FieldOf(AttackInfo& record, Stats stat) {
  switch (stat) {
    case Stats::AttackSpeed: return &record.ApS;
    case Stats::Accuracy: return &record.Accuracy;
    case Stats::PhysicalDamage: return &record.PhysD;
    case Stats::ElementalDamage: return &record.ElemD;
    case Stats::PierceDamage: return &record.PierceD;
    case Stats::CritDamage: return &record.CritMult;
    case Stats::CritChance: return &record.CritChance;
    case Stats::PoisonDamage: return &record.PoisonD;
    case Stats::BleedingDamage: return &record.BleedingD;
    // A stat with no field here gives null, and ApplyModifiers skips its bonus.
    default: return nullptr;
  }
}

// Returns a reference into the record's own modifiers, so what the caller assigns lands in the
// record.
AbsPctModificator& PhysicalBonus(AttackInfo& record) {
  if (!record.StatsModifiers) throw KeyNotFoundError("the attack record has no stat modifiers");
  return record.StatsModifiers->At(Stats::PhysicalDamage);
}

void AddMatching(AttackInfo& record, const List<ByTagsModifier>& modifiers, const Nullable<List<std::string>>& tags) {
  for (const ByTagsModifier& m : modifiers) {
    if (!m.AppliesTo(tags)) continue;
    // Looked up only after a match, so a record without modifiers passes through as long as no tag
    // bonus applies.
    AbsPctModificator& bonus = PhysicalBonus(record);
    bonus = bonus + m.Modifier;
  }
}

// floor(value) as a whole number held in a float, as the int round trip gives it.
float WholeFloor(float value) { return static_cast<float>(TruncateToInt32(std::floor(value))); }

}  // namespace

void TagsAttackPreProcessor::PreProcessAttack(AttackInfo& attackInfo, ArmorInfo& enemyArmorInfo,
                                              DamageRandomObject /*currRnd*/) {
  // The bonuses go into the PhysicalDamage modifier, not into PhysD, so they add up with the
  // player's own bonuses before anything is multiplied.
  for (const IAttackByTagsSource* source : sources_.Get())
    AddMatching(attackInfo, source->ModifiersByEnemy(), enemyArmorInfo.Tags);
  for (const IAttackByTagsSource* source : sources_.Get())
    AddMatching(attackInfo, source->ModifiersByWeapon(), attackInfo.Tags);
}

void PotentialBuffAttackPostProcessor::PostProcess(Damage& damage) {
  // A missing list becomes an empty one, so after this step Buffs is always set. Buffs already on
  // the hit are kept, and one granted by two sources can be listed twice.
  List<int32_t> buffs = damage.Buffs.value_or(List<int32_t>{});
  for (const IAttackPotentialBuffSource* source : sources_.Get()) {
    for (const auto& [buffId, chance] : source->Buffs()) {
      const float r = random_->NextFloat(0.0f, 1.0f);
      // With a chance of 0.25, a draw of 0.2 or exactly 0.25 adds the buff and 0.3 does not.
      if (chance >= r) buffs.push_back(buffId);
    }
  }
  damage.Buffs = std::move(buffs);
}

void HealthOnSentDamageAfterAttackEffect::ApplyEffect(Damage damage) {
  AbsPctModificator sum;
  float overSum = 0;
  for (const IHealthOnSentDamageModifierSource* source : sources_.Get()) {
    sum = sum + source->Modifier();
    overSum += source->OverModifier();
  }
  // The over-modifiers are summed before they scale: two of 0.5 give 2.0, not 1.5 * 1.5 = 2.25.
  const float over = 1.0f + overSum;
  const float pct = over * sum.Pct;
  const float fromDamage = damage.PhysicalDamage * pct;
  const float abs = over * sum.Abs;
  // Rounded down once, after both parts are added. With 25 physical damage, Pct 0.1, Abs 2 and
  // over 1.5: 25 * 0.15 = 3.75, plus 3 is 6.75, so 6 health. A result of 0 still raises the
  // changed event, but no heal event.
  health_->ChangeHealth(WholeFloor(fromDamage + abs));
}

// Registered under IAttackPreProcessor too, the type whose instances AttackPreProcessModule takes
// as a list; the two installers below do the same for their chains.
void AttackPreProcessorsInstaller::InstallServices(di::ServiceCollection& services) {
  di::AddSingletonWithInterfaces<TagsAttackPreProcessor>(services);
}
void AttackPostProcessorsInstaller::InstallServices(di::ServiceCollection& services) {
  di::AddSingletonWithInterfaces<PotentialBuffAttackPostProcessor>(services);
}
void AfterAttackEffectsInstaller::InstallServices(di::ServiceCollection& services) {
  di::AddSingletonWithInterfaces<HealthOnSentDamageAfterAttackEffect>(services);
}

PlayerAttackModule::PlayerAttackModule(std::shared_ptr<PlayerAttackModuleState> state, PlayerStatModule& stats,
                                       EquipmentModule& equipment, AttackPostProcessModule& post,
                                       AttackPreProcessModule& pre, AfterAttackProcessModule& after,
                                       SharedLogicRandom& random, di::IServiceProvider& services)
    : SerializableModuleBase(std::move(state)),
      stats_(&stats),
      equipment_(&equipment),
      post_(&post),
      pre_(&pre),
      after_(&after),
      random_(&random),
      reverseSources_(services) {}

// The modifiers stay in the record, so a second call would apply them again: a field of 20 with
// Pct 0.25 and Abs 3 becomes 20 + 5 + 3 = 28, then 28 + 7 + 3 = 38.
void PlayerAttackModule::ApplyModifiers(AttackInfo& record) {
  if (!record.StatsModifiers) return;
  for (const auto& entry : *record.StatsModifiers) {
    float* field = FieldOf(record, entry.Key);
    if (field == nullptr) continue;
    const float scaled = *field * entry.Value.Pct;
    const float withPct = *field + scaled;
    *field = withPct + entry.Value.Abs;
  }
}

// A read without the pre-processors: tag bonuses are not in these figures, and no random number is
// drawn.
AttackInfo PlayerAttackModule::GetPlayerAttackStats(AttackInfo record) const {
  AttackInfo withStats = stats_->GetPlayerAttackStatsWithRawModifiers(std::move(record));
  ApplyModifiers(withStats);
  return withStats;
}

AttackInfo PlayerAttackModule::GetMainHandAttackInfo() const { return equipment_->GetMainHandWeapon()->GetAttackInfo(); }

AttackInfo PlayerAttackModule::GetOffHandAttackInfo() const {
  const Weapon* weapon = equipment_->GetOffhandWeapon();
  // GetMainHandAttackInfo has no such check and returns whatever record its weapon gives.
  if (weapon->Id == EquipmentModule::EmptyWeapon) return AttackInfo{};
  return weapon->GetAttackInfo();
}

AttackInfo PlayerAttackModule::GetCurrentWeaponAttackInfoWithSkills() const {
  return GetPlayerAttackStats(equipment_->GetCurrentWeapon()->GetAttackInfo());
}

Damage PlayerAttackModule::CreateAttack(ArmorInfo enemyArmor, bool isOffHandWeapon) {
  AttackInfo record = isOffHandWeapon ? GetOffHandAttackInfo() : GetMainHandAttackInfo();
  // Raw on purpose: GetPlayerAttackStats would fold the bonuses in here, and
  // CreateAttackForAttackInfo would then fold them in a second time.
  record = stats_->GetPlayerAttackStatsWithRawModifiers(std::move(record));
  return CreateAttackForAttackInfo(std::move(enemyArmor), std::move(record), isOffHandWeapon);
}

Damage PlayerAttackModule::CreateAttackForAttackInfo(ArmorInfo enemyArmor, AttackInfo attackInfo,
                                                     bool isOffHandWeapon) {
  // Must come before ApplyModifiers: a tag bonus added to the modifiers later would never reach
  // the fields.
  pre_->PreProcessAttack(attackInfo, enemyArmor, State().DamageRandomStatObject);
  ApplyModifiers(attackInfo);
  // The calculation works on a copy that is stored back when it returns, on a miss as well, so the
  // next attack continues from these streaks.
  DamageRandomObject streak = State().DamageRandomStatObject;
  Damage damage = DamageCalculator::ProceedDamage(std::move(attackInfo), enemyArmor, *random_, streak);
  State().DamageRandomStatObject = streak;
  if (!damage.IsMiss) equipment_->ProccedAttack(isOffHandWeapon);
  post_->PostProcessAttack(damage);
  return damage;
}

void PlayerAttackModule::ApplyAfterAttackEffect(Damage damage) { after_->ApplyEffects(damage); }

AbsPctModificator PlayerAttackModule::ReverseModifier() const {
  AbsPctModificator sum;
  for (const IReverseAttackSource* source : reverseSources_.Get()) sum = sum + source->Modifier();
  return sum;
}

// Tests the sums, not whether sources exist: Abs bonuses of 5 and -5 cancel out and count as no
// counter-hit.
bool PlayerAttackModule::CanReverseAttack() const {
  const AbsPctModificator sum = ReverseModifier();
  return sum.Abs != 0.0f || sum.Pct != 0.0f;
}

// Does not ask CanReverseAttack itself. It draws no random number, wears no weapon and leaves the
// streaks alone.
Damage PlayerAttackModule::CreateReverseAttack(Damage damage) {
  const AbsPctModificator sum = ReverseModifier();
  Damage reverse;
  // Taken from the damage before armour, so armour does not shrink the counter-hit. With Pct 0.1,
  // Abs 2 and 35 damage: 3.5 + 2 = 5.5, floored to 5.
  const float fromHit = sum.Pct * static_cast<float>(damage.TotalDamageBeforeArmor);
  reverse.PhysicalDamage = WholeFloor(sum.Abs + fromHit);
  // Only the source key is used from this record; its damage and bonuses do not enter the
  // counter-hit.
  reverse.Source =
      stats_->GetPlayerAttackStatsWithRawModifiers(equipment_->GetCurrentWeapon()->GetAttackInfo()).AttackSourceNameKey;
  return reverse;
}

CAIRN_STATE_TYPE_ENTRY(PlayerAttackModuleState);

}  // namespace cairn
