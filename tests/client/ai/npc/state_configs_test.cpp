// The state configs' answers through their capabilities (the fixed ones, the ones from fields,
// the three delays and two ranges that share a name), the evade config's effect ids, the
// composed configs' record order, and the processors the factory and the provider make of them.

#include "client/ai/npc/state_configs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "client/ai/npc/data_processor.h"
#include "client/ai/npc/data_processors.h"
#include "client/ai/projectiles/projectile_events.h"
#include "client/events/player_controller_events.h"

namespace cairn {
namespace {

using engine::Vector2;
using engine::Vector3;

// Casts from the config base across to one capability interface. A config without it makes the
// test fail with the interface's name instead of reading through null. The reference points into
// the config passed in, so a temporary such as PatrolStateConfig() serves just to the end of its
// full expression.
template <class I>
const I& As(const IStateConfig& config) {
  const auto* capability = dynamic_cast<const I*>(&config);
  if (capability == nullptr) throw std::logic_error(std::string("missing capability ") + typeid(I).name());
  return *capability;
}

TEST(StateConfigs, DefaultsAndFixedAnswers) {
  const AttackStateConfig attack;
  EXPECT_FALSE(As<IBaseStateConfig>(attack).IsSafe());
  EXPECT_FLOAT_EQ(As<IHPThresholdConfig>(attack).HPThreshold(), 0.99f);
  EXPECT_EQ(As<IPlayerLoosingConfig>(attack).LoosingTime(), 10);
  EXPECT_EQ(As<IMovingConfig>(attack).MoveSpeedMultiplier(), 1);

  const IdleStateConfig idle;
  EXPECT_TRUE(As<IBaseStateConfig>(idle).IsSafe());
  EXPECT_EQ(As<ITimeLimitedConfig>(idle).Limit(), 4);
  EXPECT_EQ(As<ITimeLimitedConfig>(idle).FinishOffset(), 0);
  EXPECT_EQ(As<IDisablingConfig>(idle).DisableDistance(), 0);
  EXPECT_EQ(idle.Effects, nullptr);

  const EvadeFromPlayerStateConfig evade;
  EXPECT_EQ(As<IFromPlayerConfig>(evade).MinDistance(), 5);
  EXPECT_EQ(As<IFreeMovingConfig>(evade).Distance(), 5);
  EXPECT_EQ(As<IFreeMovingConfig>(evade).MaxStuckTime(), 3);
  EXPECT_EQ(As<IFreeMovingConfig>(evade).MaxTriesCount(), 5);
  EXPECT_EQ(As<IChanceConfig>(evade).Chance(), 0);

  const NotSafeActionStateConfig stun;
  EXPECT_FALSE(As<IBaseStateConfig>(stun).IsSafe());
  // The temporary config lives until the whole expression has been evaluated, so the answer can be
  // read through the reference.
  EXPECT_EQ(As<IBaseStateConfig>(PatrolStateConfig()).IsSafe(), true);
  EXPECT_EQ(As<IBaseStateConfig>(SpecialAttackStateConfig()).IsSafe(), false);
  SimpleActionStateConfig simple;
  EXPECT_FALSE(As<IBaseStateConfig>(simple).IsSafe());
  simple._isSafe = true;
  EXPECT_TRUE(As<IBaseStateConfig>(simple).IsSafe());

  const PlaneAreaAttackStateConfig plane;
  // All 32 bits set, so by default the obstacle check takes in every layer.
  EXPECT_EQ(As<IObstacleCheckingConfig>(plane).ObstacleCheckLayerMask().Value, 0xFFFFFFFFu);
  EXPECT_TRUE(As<IObstacleCheckingConfig>(plane).ObstacleCheckOffset().Exactly(Vector3(0, 3, 0)));
  EXPECT_TRUE(As<IObstacleCheckingConfig>(JumpAreaAttackStateConfig()).ObstacleCheckOffset().Exactly(Vector3(0, 3, 0)));
  // Minus one is the default projectile range and differs from the cooldown's default of 0, so
  // code that reads these answers has to tell the two apart.
  EXPECT_EQ(As<IProjectileLaunchingConfig>(plane).Range(), -1);
  EXPECT_EQ(As<ICooldownTimedConfig>(plane).CooldownTime(), 0);
}

// Each capability answers on its own where two share a name or a field has the property's name.
TEST(StateConfigs, SharedNamesAnswerFromTheirOwnFields) {
  // Two interfaces declare DelayBefore and this config answers them apart: the area's is
  // CastAreaDuration, 1.5, while the cast's stays 0. One shared override would give both the same
  // number. The unset answers keep their defaults, such as -1 for the delay between casts and for
  // the cast limit.
  CastAreaAttackStateConfig area;
  area.CooldownTime = 7;
  area.CooldownFromStart = true;
  area.CastAreaDuration = 1.5f;
  area.DelayAfterCast = 0.25f;
  area.IgnoreEvasion = true;
  area.EnterActionTrigger = "in";
  area.ExitActionTrigger = "out";
  EXPECT_EQ(As<ICooldownTimedConfig>(area).CooldownTime(), 7);
  EXPECT_TRUE(As<ICooldownTimedConfig>(area).FromStart());
  EXPECT_EQ(As<IAreaConfig>(area).DelayBefore(), 1.5f);
  EXPECT_EQ(As<ICastableConfig>(area).DelayBefore(), 0);
  EXPECT_EQ(As<ICastableConfig>(area).DelayBetween(), -1);
  EXPECT_EQ(As<ICastableConfig>(area).DelayAfter(), 0.25f);
  EXPECT_EQ(As<ICastableConfig>(area).MaxCastTimes(), -1);
  EXPECT_TRUE(As<IAttackConfig>(area).IgnoreEvasion());
  EXPECT_EQ(As<IAttackConfig>(area).PhysDamageMultiplier(), 1);
  EXPECT_EQ(As<ITriggeredConfig>(area).TriggerIn(), "in");
  EXPECT_EQ(As<ITriggeredConfig>(area).TriggerOut(), "out");
  EXPECT_FALSE(As<IAreaConfig>(area).Unparent());

  // Range is shared by name too, with different types: the distance range is the pair (3, 9) from
  // the field, while the projectile's range is a single number that stays at -1.
  PlaneAreaAttackStateConfig plane;
  plane.CastAreaDuration = 2;
  plane.DistanceRange = Vector2(3, 9);
  plane.ProjectileType = ProjectileType::Arrow;
  plane.ProjectileFlightSpeed = 12;
  plane.ObstacleCheckLayerMask = engine::LayerMask::Of(4);
  EXPECT_EQ(As<IPlaneAreaConfig>(plane).DelayBefore(), 2);
  EXPECT_EQ(As<ICastableConfig>(plane).DelayBefore(), 0);
  EXPECT_TRUE(As<IDistanceRangeConfig>(plane).Range().Exactly(Vector2(3, 9)));
  EXPECT_EQ(As<IProjectileLaunchingConfig>(plane).Range(), -1);
  EXPECT_EQ(As<IProjectileLaunchingConfig>(plane).Type(), ProjectileType::Arrow);
  EXPECT_EQ(As<IProjectileLaunchingConfig>(plane).FlightSpeed(), 12);
  EXPECT_EQ(As<IObstacleCheckingConfig>(plane).ObstacleCheckLayerMask(), engine::LayerMask::Of(4));

  // The mirror image of the area config: here the field feeds the cast's DelayBefore, 0.5, and the
  // area's stays 0. Unparent is true here and false there, without any field being set.
  JumpAreaAttackStateConfig jump;
  jump.DelayBeforeCast = 0.5f;
  jump.PhysicalDamageMultiplier = 2;
  jump.JumpHeightOffset = 1;
  jump.JumpTargetOffset = 3;
  EXPECT_EQ(As<ICastableConfig>(jump).DelayBefore(), 0.5f);
  EXPECT_EQ(As<IAreaConfig>(jump).DelayBefore(), 0);
  EXPECT_TRUE(As<IAreaConfig>(jump).Unparent());
  EXPECT_TRUE(As<IAreaConfig>(jump).AtTarget());
  EXPECT_EQ(As<IAttackConfig>(jump).PhysDamageMultiplier(), 2);
  EXPECT_EQ(As<IObstacleCheckingConfig>(jump).HeightOffset(), 1);
  EXPECT_EQ(As<ITargetOffsetConfig>(jump).Offset(), 3);

  // The throw count comes out as the cast's Amount. AttackRange feeds the projectile's Range,
  // which in the plane config has no such source and stays at -1.
  MultipleThrowAttackStateConfig thrower;
  thrower.ThrowTimes = 3;
  thrower.DelayBetweenCast = 0.4f;
  thrower.AttackRange = 15;
  EXPECT_EQ(As<ICastableConfig>(thrower).Amount(), 3);
  EXPECT_EQ(As<ICastableConfig>(thrower).DelayBetween(), 0.4f);
  EXPECT_EQ(As<IProjectileLaunchingConfig>(thrower).Range(), 15);

  TeleportSplitStateConfig split;
  // One set of cast answers is fed from differently named fields: the state limit becomes the cast
  // limit, the delay before hiding comes before the cast and the delay before showing after it.
  // The delay between casts is 0 here, not the -1 of the area config.
  split.StateLimit = 2;
  split.DelayBeforeHiding = 1;
  split.DelayBeforeShowing = 2;
  split.EffectType = EffectsController::EffectType::SmokeDissolve;
  split.MobPrefab2 = "Mobs/CrabAdd";
  split.EnterActionTrigger = "Hide";
  EXPECT_EQ(As<ICastableConfig>(split).MaxCastTimes(), 2);
  EXPECT_EQ(As<ICastableConfig>(split).DelayBefore(), 1);
  EXPECT_EQ(As<ICastableConfig>(split).DelayBetween(), 0);
  EXPECT_EQ(As<ICastableConfig>(split).DelayAfter(), 2);
  EXPECT_EQ(As<IEffectShowConfig>(split).EffectType(), EffectsController::EffectType::SmokeDissolve);
  // An unset prefab keeps its place as an empty name, so the list has two entries whatever is
  // filled in and the second prefab stays at index 1. Code that spawns from the list has to expect
  // empty names.
  EXPECT_EQ(As<IBaseSpawnConfig>(split).Prefabs(), (std::vector<AddMobTemplate>{"", "Mobs/CrabAdd"}));
  EXPECT_EQ(As<IBaseSpawnConfig>(TeleportSplitStateConfig()).Prefabs().size(), 2u);
  EXPECT_EQ(As<ITriggeredConfig>(split).TriggerIn(), "Hide");
  EXPECT_EQ(As<ITriggeredConfig>(split).TriggerOut(), "");
}

TEST(StateConfigs, EvadeEffectIds) {
  // The ids are split at each comma and the spaces around them dropped, but empty parts are kept:
  // n commas give n + 1 ids. So " a, b,,c" gives four with an empty third, "a," ends with an empty
  // one, and an empty text gives one empty id, not an empty list.
  const struct {
    const char* ids;
    std::vector<std::string> effects;
  } cases[] = {
      {" a, b,,c", {"a", "b", "", "c"}},
      {"", {""}},
      {"slow , poison", {"slow", "poison"}},
      {"a,", {"a", ""}},
  };
  for (const auto& c : cases) {
    EvadeFromPlayerStateConfig evade;
    evade.EffectsIDs = c.ids;
    EXPECT_EQ(As<IBuffsConfig>(evade).Effects(), c.effects) << '"' << c.ids << '"';
  }
}

// typeid on the dereferenced record gives its real class, not the interface it is held by.
// type_index wraps the result because a type_info itself cannot be copied into a vector. A null
// record would throw here, so the list must hold filled slots alone.
std::vector<std::type_index> Classes(const std::vector<std::shared_ptr<const IStateData>>& data) {
  std::vector<std::type_index> classes;
  for (const auto& record : data) classes.emplace_back(typeid(*record));
  return classes;
}

TEST(StateConfigs, ComposedConfigsListTheirFilledSlotsInOrder) {
  // A default config fills all nine slots, and the list follows the order of the slots, not the
  // order in which a test assigns them.
  SpecialAttackStateConfig special;
  EXPECT_EQ(Classes(special.AllData()),
            (std::vector<std::type_index>{typeid(CastData), typeid(ActionData), typeid(MoveData),
                                          typeid(CastCircleAreaConfig), typeid(BuffsData), typeid(PhysAttackModifyData),
                                          typeid(SimpleEffectData), typeid(CooldownData), typeid(EnterEffectsData)}));
  // An emptied slot is skipped and leaves no gap: without the move record the area record moves
  // from index 3 to 2, and the buffs record from 4 to 3.
  special._moveData = nullptr;
  special._buffsData = std::make_shared<SelfBuffsData>();
  EXPECT_EQ(Classes(special.AllData())[2], std::type_index(typeid(CastCircleAreaConfig)));
  EXPECT_EQ(Classes(special.AllData())[3], std::type_index(typeid(SelfBuffsData)));

  EXPECT_EQ(Classes(SimpleActionStateConfig().AllData()),
            (std::vector<std::type_index>{typeid(ActionData), typeid(EffectExtendedData), typeid(EnterEffectsData)}));
  PatrolStateConfig patrol;
  EXPECT_EQ(Classes(patrol.AllData()), (std::vector<std::type_index>{typeid(PatrolData)}));
  patrol._patrolData = nullptr;
  EXPECT_TRUE(patrol.AllData().empty());
  // A config without records is valid input: the provider ends up with no processors, and a lookup
  // answers null instead of failing.
  ConfigProcessorsProvider provider;
  provider.Init(patrol);
  EXPECT_EQ(provider.Count(), 0u);
  EXPECT_EQ(provider.GetDataProcessor<IPatrolData>(), nullptr);
}

TEST(DataProcessorFactory, OneProcessorClassPerExactRecordClass) {
  // The choice goes by the record's exact class. CastDataProcessor would accept a MultipleCastData
  // as well, as the next test shows, so a choice by what a processor accepts could pick the plain
  // one for it. A new record class needs a row of its own in the factory, or it gets no processor.
  const struct {
    std::shared_ptr<const IStateData> record;
    // The address of a typeid result can be stored because the object behind it lives until the
    // program ends.
    const std::type_info* processor;  // null: no row
  } rows[] = {
      {std::make_shared<CastData>(), &typeid(CastDataProcessor)},
      {std::make_shared<MultipleCastData>(), &typeid(MultipleCastDataProcessor)},
      {std::make_shared<CastCircleAreaConfig>(), &typeid(CircleAreaIndicator)},
      {std::make_shared<CastPlaneAreaConfig>(), &typeid(PlaneAreaIndicator)},
      {std::make_shared<ActionData>(), &typeid(TriggersActionDataProcessor)},
      {std::make_shared<FlagData>(), &typeid(FlagActionDataProcessor)},
      {std::make_shared<ExtendedTriggerActionData>(), &typeid(ExtendedTriggersActionDataProcessor)},
      {std::make_shared<TimedTriggerActionData>(), &typeid(TimedActionDataProcessor)},
      {std::make_shared<MoveData>(), &typeid(MoveDataProcessor)},
      {std::make_shared<PhysAttackModifyData>(), &typeid(AttackModifyDataProcessor)},
      {std::make_shared<BuffsData>(), &typeid(PlayerBuffsDataProcessor)},
      {std::make_shared<SelfBuffsData>(), &typeid(SelfBuffsDataProcessor)},
      {std::make_shared<EffectExtendedData>(), &typeid(EffectDataProcessor)},
      {std::make_shared<EnterEffectsData>(), &typeid(MobEffectsProcessor)},
      {std::make_shared<PatrolData>(), &typeid(LocationPatrolProcessor)},
      {std::make_shared<SimpleEffectData>(), nullptr},
      {std::make_shared<CooldownData>(), nullptr},
  };
  for (const auto& row : rows) {
    // Names the record class in each failure of this round, since the assertions alone do not say
    // which row they belong to.
    SCOPED_TRACE(typeid(*row.record).name());
    const std::unique_ptr<IProcessor> processor = DataProcessorFactory::GetProcessor(row.record);
    if (row.processor == nullptr) {
      EXPECT_EQ(processor, nullptr);
      continue;
    }
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(std::type_index(typeid(*processor)), std::type_index(*row.processor));
    // The factory hands the record over as well: the new processor is valid without a Setup call
    // by the caller.
    EXPECT_TRUE(processor->IsValid());
  }
  // A null record is answered with null, the same as a class without a row, so callers have one
  // case to check.
  EXPECT_EQ(DataProcessorFactory::GetProcessor(nullptr), nullptr);
}

TEST(DataProcessorFactory, ProcessorsKeepOnlyRecordsOfTheirClass) {
  // Acceptance goes one way: the plain processor takes the multiple record, but the multiple
  // processor refuses the plain one.
  CastDataProcessor cast;
  cast.Setup(std::make_shared<MultipleCastData>());
  EXPECT_TRUE(cast.IsValid());
  // A refused record also drops the one held before: the same processor was valid a moment ago and
  // no longer is.
  cast.Setup(std::make_shared<MoveData>());
  EXPECT_FALSE(cast.IsValid());
  MultipleCastDataProcessor multiple;
  multiple.Setup(std::make_shared<CastData>());
  EXPECT_FALSE(multiple.IsValid());
}

TEST(ConfigProcessorsProvider, MakesOneProcessorPerServedRecord) {
  SpecialAttackStateConfig special;
  ConfigProcessorsProvider provider;
  provider.Init(special);
  // Nine records less the two without a factory row, the simple effect and the cooldown, leave
  // seven. Both missing ones are then looked up and answered with null.
  EXPECT_EQ(provider.Count(), 7u);
  EXPECT_EQ(provider.GetDataProcessor<IEffectData>(), nullptr);
  EXPECT_EQ(provider.GetDataProcessor<ICooldownData>(), nullptr);
  EXPECT_NE(dynamic_cast<CircleAreaIndicator*>(provider.GetDataProcessor<ICastAreaConfig>()), nullptr);
  EXPECT_NE(dynamic_cast<TriggersActionDataProcessor*>(provider.GetDataProcessor<IActionData>()), nullptr);

  special._castData = std::make_shared<MultipleCastData>();
  special._actionData = std::make_shared<FlagData>();
  // A second Init on the same provider replaces its processors; if it added to them, the count
  // would be 14.
  provider.Init(special);
  EXPECT_EQ(provider.Count(), 7u);
  EXPECT_NE(dynamic_cast<MultipleCastDataProcessor*>(provider.GetDataProcessor<ICastData>()), nullptr);
  EXPECT_NE(dynamic_cast<FlagActionDataProcessor*>(provider.GetDataProcessor<IActionData>()), nullptr);
  // Lookups go by the type of the record. The slot now holds a FlagData, which answers to
  // IActionData but not to ActionData, so a search for the concrete class can fail where the
  // interface succeeds.
  EXPECT_EQ(provider.GetDataProcessor<ActionData>(), nullptr);
  provider.ResetAll();

  SimpleActionStateConfig simple;
  simple._effectData = std::make_shared<SimpleEffectData>();
  provider.Init(simple);
  // Of the three records, action, effect and enter effects, the effect is now a SimpleEffectData
  // without a processor, so two remain.
  EXPECT_EQ(provider.Count(), 2u);
  EXPECT_EQ(provider.GetDataProcessor<IEffectData>(), nullptr);
}

}  // namespace
}  // namespace cairn
