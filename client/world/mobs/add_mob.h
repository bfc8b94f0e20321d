#pragma once
// A mob that is no object of the location's table: a boss's add, an ally, a spawner's mob. Its
// creator calls Init right after instantiating it; its death goes to the add-mobs module (and
// its experience, when it grants any), and its corpse sinks and goes: 5 s after death it waits
// 2 s more, then sinks 2 units over 10 s and is destroyed.
//
//   made.GetComponent<IAddMob>()->Init("crab", 0, nullptr);
//   if (AddMob::AllAddMobs(world).empty()) Summon();   // no add alive
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/ai/npc/mob_data_handler.h"
#include "client/character/components/world_object_contracts.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "logic/items/item_types.h"

namespace cairn {

class AimingTarget;
class BotController;
class MiniMapReceiver;

class AddMob final : public engine::Behaviour, public IMob, public IAddMob {
 public:
  AddMob() = default;
  AddMob(const AddMob& original);

  // Every add alive in the world, in the order they were set up.
  static std::vector<AddMob*> AllAddMobs(engine::World& world);

  // Template values.
  float _destroyAfterDieTime = 5.0f;
  float _destroyDuration = 10.0f;

  void Init(const std::string& configId, int exp, const std::string* overrideSpawnBehaviourId) override;

  bool IsDead() const override { return _isDead; }
  engine::Transform& Transform() const override { return GetTransform(); }
  std::string ConfigId() const override { return _configId; }
  int Exp() const { return _exp; }

 protected:
  void OnDestroy() override;

 private:
  void OnDie(const std::optional<std::string>& item, ItemType reason);
  void SetDeadState();
  void Unlist();
  async::Task<void> RemoveAndDownFall(float waitTime, async::CancellationToken stop);

  engine::Ref<IBot> _ai;
  engine::Ref<MiniMapReceiver> _miniMapReceiver;
  engine::Ref<AimingTarget> _aimingTarget;
  engine::Ref<BotController> _botController;
  bool _isDead = false;
  std::string _configId;
  int _exp = 0;
};

}  // namespace cairn
