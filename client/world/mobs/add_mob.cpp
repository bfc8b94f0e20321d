/*
 * Ties a spawned mob's body to the world's list of living adds and to the logic's kill and
 * experience commands. Init finds the sibling components, hooks the body's OnDie and enters the
 * mob in a list kept in the world's statics, so worlds don't share adds. A death runs through
 * OnDie, which takes the mob off the list, reports the kill and starts the routine that sinks and
 * destroys the body. Until Init has run, the mob is unlisted and its death goes unnoticed here.
 */
#include "client/world/mobs/add_mob.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "client/core/core_reach.h"
#include "client/ai/body/bot_controller.h"
#include "client/character/components/aiming_target.h"
#include "client/world/mobs/island_mob.h"
#include "client/world/objects/build_helper.h"
#include "client/world/objects/island_object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/tween/tween.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/add_mob_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"

namespace cairn {
namespace {

struct AddMobStatics {
  std::vector<engine::Ref<AddMob>> All;
};

std::vector<engine::Ref<AddMob>>& Listed(engine::World& world) { return world.Statics().Get<AddMobStatics>().All; }

}  // namespace

// Only the two delays carry over; component references, config id, experience and the dead flag
// keep their defaults until Init runs on the copy.
AddMob::AddMob(const AddMob& original)
    : engine::Behaviour(original),
      _destroyAfterDieTime(original._destroyAfterDieTime),
      _destroyDuration(original._destroyDuration) {}

std::vector<AddMob*> AddMob::AllAddMobs(engine::World& world) {
  std::vector<AddMob*> alive;
  for (const engine::Ref<AddMob>& add : Listed(world)) {
    // A reference whose mob is gone yields null and is skipped; the dead were already taken out by
    // SetDeadState.
    if (AddMob* mob = add.Get()) alive.push_back(mob);
  }
  return alive;
}

void AddMob::Init(const std::string& configId, int exp, const std::string* overrideSpawnBehaviourId) {
  _configId = configId;
  _exp = exp;
  _ai = GetComponent<IBot>();
  _aimingTarget = GetComponent<AimingTarget>();
  _miniMapReceiver = GetComponent<MiniMapReceiver>();
  _botController = GetComponent<BotController>();
  if (BotController* body = _botController.Get()) {
    body->Setup(configId, overrideSpawnBehaviourId != nullptr ? *overrideSpawnBehaviourId : std::string());
    auto before = std::move(body->OnDie);
    // The handler already on the body is moved into the new one and runs first, so both see the
    // death.
    body->OnDie = [this, before = std::move(before)](const std::optional<std::string>& item, ItemType reason) {
      if (before) before(item, reason);
      OnDie(item, reason);
    };
  }
  std::vector<engine::Ref<AddMob>>& all = Listed(GetWorld());
  // A mob already listed isn't entered twice, which would make AllAddMobs return it twice.
  if (std::none_of(all.begin(), all.end(), [this](const engine::Ref<AddMob>& add) { return add.Get() == this; })) {
    all.emplace_back(this);
  }
  BuildHelper::ConfigureAsWithSelectorObject(GetTransform(), configId);
}

void AddMob::OnDie(const std::optional<std::string>& item, ItemType reason) {
  // Unlisting comes before the report, so code reached from OnKillAddMob that asks AllAddMobs no
  // longer finds this mob.
  SetDeadState();
  if (Commands* commands = reach::Facade(GetWorld())) {
    MemberOf<AddMobModuleCmd>(*commands).OnKillAddMob(_configId, item.value_or(""), reason);
    if (_exp > 0) MemberOf<ExperienceModuleCmd>(*commands).AddExp(_exp, ExperienceModule::XPReason::Kill);
  }
  StartRoutine([this](async::CancellationToken stop) { return RemoveAndDownFall(_destroyAfterDieTime, stop); });
}

void AddMob::SetDeadState() {
  _isDead = true;
  if (MiniMapReceiver* marker = _miniMapReceiver.Get()) marker->OverrideSprite(IslandMob::kDeadMiniMapIcon);
  if (AimingTarget* aiming = _aimingTarget.Get()) aiming->SetEnabled(false);
  if (IBot* ai = _ai.Get()) ai->SetDeadState(true);
  Unlist();
}

void AddMob::OnDestroy() { Unlist(); }

void AddMob::Unlist() {
  // Expired references are swept out along with this mob. A second call, from OnDestroy after a
  // death, finds nothing of its own to remove.
  std::erase_if(Listed(GetWorld()), [this](const engine::Ref<AddMob>& add) { return add.Get() == nullptr || add.Get() == this; });
}

async::Task<void> AddMob::RemoveAndDownFall(float waitTime, async::CancellationToken stop) {
  if (AimingTarget* aiming = _aimingTarget.Get()) aiming->SetEnabled(false);
  co_await WaitSeconds(waitTime, stop);
  // With the default values the sinking starts 5 + 2 = 7 seconds after death, and the object is
  // destroyed at 7 + 10 = 17.
  co_await WaitSeconds(2.0f, stop);
  for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>(true)) {
    if (std::shared_ptr<engine::Material> material = renderer->GetMaterial()) material->SetShaderPassEnabled("Always", false);
  }
  engine::Transform& self = GetTransform();
  engine::Tweens::Of(GetWorld()).MoveY(self, self.Position().y - 2.0f, _destroyDuration);
  co_await WaitSeconds(_destroyDuration, stop);
  GetWorld().Destroy(GetGameObject());
}

}  // namespace cairn
