// NPC templates read from JSON: configs and their records with every kind of field, slots
// replaced, emptied or left at their default, a class of another module's kind registered the
// same way, and a table of malformed documents refused with the template's name and the place.

#include "client/ai/npc/npc_template_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/ai/npc/data_processor.h"
#include "client/ai/npc/npc_template_types.h"
#include "client/ai/npc/state_configs.h"
#include "client/ai/projectiles/projectile_events.h"
#include "client/events/player_controller_events.h"

namespace cairn {
namespace {

using engine::Vector2;
using engine::Vector3;

// A kind of object from outside the configs, as states and transitions are: a list of configs.
class IStateList {
 public:
  // The virtual destructor is also what makes this class polymorphic; without a virtual function
  // the dynamic_cast from IStateList to StateList below would not compile.
  virtual ~IStateList() = default;
};
class StateList final : public IStateList {
 public:
  std::string Name;
  std::vector<std::shared_ptr<IStateConfig>> Configs;
  std::shared_ptr<IBaseStateConfig> AnyState;
};

NpcTemplateRegistry Registry() {
  NpcTemplateRegistry registry;
  RegisterNpcTemplateTypes(registry);
  // The first type is the kind, which decides where the tag may stand, and the second is the class
  // to create. The function lists the members a document may set; others, such as "Names", are
  // refused as unknown.
  registry.Register<IStateList, StateList>("StateList", [](TemplateFields& f, StateList& list) {
    f.Field("Name", list.Name);
    f.Objects<IStateConfig>("Configs", list.Configs);
    // The member is checked twice. The tag's kind must be IStateConfig, so a MoveData is refused
    // at "AnyState.type"; the object made must then also fit the member's own type,
    // IBaseStateConfig. A PatrolData in _castData shows the second check: its kind is accepted,
    // and the error is at the member instead.
    f.Object<IStateConfig>("AnyState", list.AnyState);
  });
  return registry;
}

TEST(NpcTemplate, ReadsConfigsAndTheirRecords) {
  const NpcTemplateRegistry registry = Registry();
  const auto list = registry.ReadDocument<IStateList>("crab", R"({
    "type": "StateList", "Name": "crab",
    "AnyState": {"type": "BaseStateConfig"},
    "Configs": [
      {"type": "SpecialAttackStateConfig",
       "_castData": {"type": "MultipleCastData", "DelayBefore": 0.5, "DelayBetween": 0.25, "Amount": 3},
       "_moveData": null,
       "_areaData": {"type": "CastPlaneAreaConfig", "EffectName": "[vfx]_castEffect_Red", "Size": [2, 6],
                     "Offset": [0, 0.5, 1], "Unparent": true},
       "_buffsData": {"type": "SelfBuffsData", "Effects": ["Rage", "Armour"]},
       "_effectData": {"type": "EffectExtendedData", "EffectType": "EarthCrack", "Delay": 1}},
      {"type": "PlaneAreaAttackStateConfig", "ProjectileType": "Arrow", "DistanceRange": [3, 12],
       "ObstacleCheckLayerMask": 6, "EnterActionTrigger": "Aim"},
      {"type": "EvadeFromPlayerStateConfig", "EffectsIDs": " slow, poison", "Chance": 0.5},
      {"type": "TeleportSplitStateConfig", "MobPrefab1": "Mobs/CrabAdd", "MobsCount": 2, "StateLimit": 1},
      {"type": "IdleStateConfig", "LookAtPlayer": true},
      {"type": "DeadStateConfig", "InActionFlag": "Dead",
       "Effects": {"type": "EnterEffectsData", "EffectsToStart": ["Body/Smoke"], "NeedToStopStartedEffects": true}}
    ]})");
  // The reader returns the kind's interface, so the concrete class is reached by a cast that
  // throws if it is wrong. The reference borrows from list, which has to stay in scope.
  const auto& crab = dynamic_cast<const StateList&>(*list);
  EXPECT_EQ(crab.Name, "crab");
  EXPECT_TRUE(crab.AnyState->IsSafe());
  ASSERT_EQ(crab.Configs.size(), 6u);

  const auto& special = dynamic_cast<const SpecialAttackStateConfig&>(*crab.Configs[0]);
  const auto& cast = dynamic_cast<const MultipleCastData&>(*special._castData);
  // Fractions such as 0.5 and 0.25 have an exact binary form, so plain equality is enough and no
  // tolerance is needed.
  EXPECT_EQ(cast.DelayBefore, 0.5f);
  // DelayAfter is not in the document, so the record keeps its default. The same holds for Chance
  // in the buffs further down.
  EXPECT_EQ(cast.DelayAfter, 0);
  EXPECT_EQ(cast.DelayBetween, 0.25f);
  EXPECT_EQ(cast.Amount, 3);
  // An explicit null empties the slot, unlike leaving it out, which keeps the default record as
  // _cooldownData does.
  EXPECT_EQ(special._moveData, nullptr);
  const auto& area = dynamic_cast<const CastPlaneAreaConfig&>(*special._areaData);
  EXPECT_EQ(area.EffectName, "[vfx]_castEffect_Red");
  EXPECT_TRUE(area.Size.Exactly(Vector2(2, 6)));
  EXPECT_TRUE(area.Offset.Exactly(Vector3(0, 0.5f, 1)));
  EXPECT_TRUE(area.Unparent);
  const auto& buffs = dynamic_cast<const SelfBuffsData&>(*special._buffsData);
  EXPECT_EQ(buffs.Effects.List, (std::vector<std::string>{"Rage", "Armour"}));
  EXPECT_EQ(buffs.Chance, 1);
  EXPECT_EQ(dynamic_cast<const EffectExtendedData&>(*special._effectData).EffectType,
            EffectsController::EffectType::EarthCrack);
  // Slots the document leaves out keep their default records.
  EXPECT_NE(dynamic_cast<const CooldownData*>(special._cooldownData.get()), nullptr);
  EXPECT_EQ(special.AllData().size(), 8u);
  ConfigProcessorsProvider provider;
  provider.Init(special);
  // There are 8 entries in AllData but 7 processors: the one missing corresponds to the emptied
  // _moveData, so a null record must be skipped and not dereferenced.
  EXPECT_EQ(provider.Count(), 7u);

  const auto& plane = dynamic_cast<const PlaneAreaAttackStateConfig&>(*crab.Configs[1]);
  EXPECT_EQ(plane.Type(), ProjectileType::Arrow);
  // A call qualified with a class name is not dispatched virtually, so this runs the interface's
  // own accessor on the values that were read.
  EXPECT_TRUE(plane.IDistanceRangeConfig::Range().Exactly(Vector2(3, 12)));
  // The number is the mask itself, not a layer index: 6 is binary 110, which selects layers 1 and
  // 2.
  EXPECT_EQ(plane.IObstacleCheckingConfig::ObstacleCheckLayerMask().Value, 6u);
  // The document gives a mask but no offset, so this is the default of the class.
  EXPECT_TRUE(plane.IObstacleCheckingConfig::ObstacleCheckOffset().Exactly(Vector3(0, 3, 0)));
  EXPECT_EQ(plane.TriggerIn(), "Aim");

  const auto& evade = dynamic_cast<const EvadeFromPlayerStateConfig&>(*crab.Configs[2]);
  // One text holds the whole list: " slow, poison" is split at the comma and the spaces around
  // each part are dropped, giving "slow" and "poison".
  EXPECT_EQ(evade.Effects(), (std::vector<std::string>{"slow", "poison"}));
  EXPECT_EQ(evade.IChanceConfig::Chance(), 0.5f);
  EXPECT_EQ(evade.NeededPlayerDistance, 5);

  const auto& split = dynamic_cast<const TeleportSplitStateConfig&>(*crab.Configs[3]);
  // Only MobPrefab1 is given. The second place stays in the list as an empty name, so the result
  // has two entries whatever the document fills in.
  EXPECT_EQ(split.Prefabs(), (std::vector<AddMobTemplate>{"Mobs/CrabAdd", ""}));
  EXPECT_EQ(split.Count(), 2);
  EXPECT_EQ(split.MaxCastTimes(), 1);

  const auto& idle = dynamic_cast<const IdleStateConfig&>(*crab.Configs[4]);
  EXPECT_TRUE(idle.Track());
  EXPECT_EQ(idle.Limit(), 4);
  // This slot is empty by default, so a config without "Effects" has no record there; code using
  // it has to expect null.
  EXPECT_EQ(idle.Effects, nullptr);

  const auto& dead = dynamic_cast<const DeadStateConfig&>(*crab.Configs[5]);
  EXPECT_EQ(dead.StateFlag(), "Dead");
  const auto& effects = dynamic_cast<const EnterEffectsData&>(*dead.Effects);
  EXPECT_EQ(effects.EffectsToStart.List, (std::vector<std::string>{"Body/Smoke"}));
  EXPECT_TRUE(effects.EffectsToStop.List.empty());
  EXPECT_TRUE(effects.NeedToStopStartedEffects);
}

TEST(NpcTemplate, RefusesMalformedDocumentsNamingThePlace) {
  const NpcTemplateRegistry registry = Registry();
  // The text stops inside the first config. Each case adds one member and then closes the config,
  // the array and the document with "}]}".
  const std::string special = R"({"type": "StateList", "Configs": [{"type": "SpecialAttackStateConfig", )";
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "NPC template \"crab\": it is not JSON"},
      {"{\"type\": \"StateList\",\n \"Configs\": [}",
       "NPC template \"crab\": it is not JSON: [json.exception.parse_error.101] parse error at line 2, column 14"},
      {"[]", "NPC template \"crab\": expected an object, got an array"},
      {"{\"Name\": \"x\"}", "NPC template \"crab\": member \"type\" missing"},
      {"{\"type\": \"StateLists\"}", "NPC template \"crab\": type: no class has the type tag \"StateLists\""},
      {"{\"type\": \"BaseStateConfig\"}", "NPC template \"crab\": type: a \"BaseStateConfig\" cannot stand here"},
      {"{\"type\": \"StateList\", \"Names\": \"x\"}", "NPC template \"crab\": unknown member \"Names\""},
      {"{\"type\": \"StateList\", \"Name\": \"a\", \"Name\": \"b\"}", "NPC template \"crab\": member \"Name\" given twice"},
      {"{\"type\": \"StateList\", \"Configs\": {}}", "NPC template \"crab\": Configs: expected an array, got an object"},
      {"{\"type\": \"StateList\", \"Configs\": [null]}", "NPC template \"crab\": Configs[0]: expected an object, got null"},
      {"{\"type\": \"StateList\", \"Configs\": [{\"type\": \"CastData\"}]}",
       "NPC template \"crab\": Configs[0].type: a \"CastData\" cannot stand here"},
      {"{\"type\": \"StateList\", \"AnyState\": {\"type\": \"MoveData\"}}",
       "NPC template \"crab\": AnyState.type: a \"MoveData\" cannot stand here"},
      {special + R"("_castData": {"type": "PatrolData"}}]})",
       "NPC template \"crab\": Configs[0]._castData: the class of this object cannot fill this member"},
      {special + R"("_castData": {"type": "CastData", "DelayBefore": "1"}}]})",
       "NPC template \"crab\": Configs[0]._castData.DelayBefore: expected a number, got a text"},
      {special + R"("_castData": {"type": "CastData", "DelayBefore": 1e300}}]})",
       "Configs[0]._castData.DelayBefore: the number is out of range"},
      {special + R"("_castData": {"type": "MultipleCastData", "Amount": 1.5}}]})",
       "Configs[0]._castData.Amount: expected an integer, got a number"},
      {special + R"("_castData": {"type": "CastData", "Delay": 1}}]})",
       "NPC template \"crab\": Configs[0]._castData: unknown member \"Delay\""},
      {special + R"("_areaData": {"type": "CastPlaneAreaConfig", "Size": [1, 2, 3]}}]})",
       "Configs[0]._areaData.Size: expected [x, y], got an array"},
      {special + R"("_areaData": {"type": "CastCircleAreaConfig", "Offset": [1, "2", 3]}}]})",
       "Configs[0]._areaData.Offset[1]: expected a number, got a text"},
      {special + R"("_buffsData": {"type": "BuffsData", "Effects": ["a", 2]}}]})",
       "Configs[0]._buffsData.Effects[1]: expected a text, got an integer"},
      {special + R"("_effectData": {"type": "SimpleEffectData", "EffectType": "Smoke"}}]})",
       "Configs[0]._effectData.EffectType: \"Smoke\" names no value of this member"},
      {special + R"("_effectData": {"type": "SimpleEffectData", "EffectType": 3}}]})",
       "Configs[0]._effectData.EffectType: expected a text, got an integer"},
      {special + R"("_castData": {"type": "CastData", "DelayAfter": 1, "DelayAfter": 2}}]})",
       "NPC template \"crab\": Configs[0]._castData: member \"DelayAfter\" given twice"},
      {std::string(40, '[') + std::string(40, ']'), "NPC template \"crab\": it nests deeper than 32 levels"},
      {std::string(kMaxNpcTemplateBytes + 1, ' '), "NPC template \"crab\": it is larger than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    try {
      registry.ReadDocument<IStateList>("crab", c.text);
      ADD_FAILURE() << c.message << ": read";
    } catch (const NpcTemplateError& e) {
      // The expected text may stand anywhere in the error, because several rows leave out the
      // opening with the template's name and start at the place.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(NpcTemplate, ATypeTagIsRegisteredOnce) {
  NpcTemplateRegistry registry = Registry();
  EXPECT_TRUE(registry.Has("SpecialAttackStateConfig"));
  EXPECT_TRUE(registry.Has("CooldownData"));
  // Has answers for registered tags only: CastPlaneAreaConfig and CastCircleAreaConfig can be
  // written in a document, CastAreaConfig cannot.
  EXPECT_FALSE(registry.Has("CastAreaConfig"));
  // The call is wrapped in a lambda because the comma between the template arguments would
  // otherwise be taken by the preprocessor as separating arguments of EXPECT_THROW.
  const auto again = [&] { registry.Register<IStateConfig, BaseStateConfig>("BaseStateConfig", [](TemplateFields&, BaseStateConfig&) {}); };
  // Registering a tag twice is a mistake in the program and not in a template, so it is a
  // std::logic_error that is expected here.
  EXPECT_THROW(again(), std::logic_error);
}

}  // namespace
}  // namespace cairn
