/*
 * Drives a bot's flight from the player over the navigation mesh. Enter fixes the flee distance
 * and asks TrySetPos for a first point; Execute then moves and turns the bot each tick and watches
 * for arrival or a jam. On arrival, or while no point has been found, CheckNextState either picks
 * a new point or hands the bot on to its next state. The points are drawn with the world's random
 * generator.
 */
#include "client/ai/bot/evade_from_player_state.h"

#include <algorithm>
#include <optional>

#include "client/ai/bot/bot_base_states.h"
#include "client/ai/senses/nav_mesh_utils.h"
#include "engine/math/engine_random.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

const AIStatesAsset::EvadeFromPlayerAiStateSettings& EvadeFromPlayerBotState::StateConfig() const {
  return _entity->StatesConfig().EvadeFromPlayer;
}

void EvadeFromPlayerBotState::Enter() {
  _path = engine::NavMeshPath();
  _pathSet = false;
  _stuckTimer = 0.0f;
  const AIStatesAsset& config = _entity->StatesConfig();
  // A caster that returns to battle steps back a quarter of its magic attack's maximum range: with
  // a range of 20 it flees 5. Other bots use the configured distance.
  NeededPlayerDistance = config.EvadeFromPlayer.ToBattleStateAfterEvade ? config.ShamanMagicAttackStateConfig.AttackRangeMax * 0.25f
                                                                         : config.EvadeFromPlayer.NeededPlayerDistance;
  // The result may be ignored: a failure leaves _pathSet false, and the first Execute then goes
  // through CheckNextState.
  TrySetPos();
}

engine::Vector3 EvadeFromPlayerBotState::RandomizeDirection(engine::Vector3 direction) const {
  const float angle = _entity->GetWorld().Random().Range(MinAngle(), MaxAngle());
  return engine::Quaternion::AngleAxis(angle, engine::Vector3::Up()) * direction;
}

bool EvadeFromPlayerBotState::TrySetPos() {
  BotAi& bot = *_entity;
  engine::World& world = bot.GetWorld();
  const engine::Navigation& navigation = engine::Navigation::Of(world);
  const int32_t mask = AreaMask();
  const float radius = MaxDistance();
  const engine::Vector3 p = bot.GetPlayerPosition();
  const engine::Vector3 s = bot.Position();
  const engine::Vector3 away = RandomizeDirection(s - p).Normalized();
  engine::Vector3 c = s + away * NeededPlayerDistance;
  // With no mesh near the wanted point, the search starts from the mesh beside the bot, or from
  // the bot itself.
  if (!navigation.SamplePosition(c, radius, mask).has_value()) {
    const std::optional<engine::NavMeshHit> nearSelf = navigation.SamplePosition(s, radius, mask);
    c = nearSelf.has_value() ? nearSelf->Position : s;
  }
  const float d0 = engine::Vector3::Distance(c, p);
  // The first pass normally only moves the point, since u is still 0. A MaxTriesCount of 3 gives
  // five passes, so four moved points are tested. A point passes when it lies at least d0 from the
  // bot: with d0 = 10, one 8 away is skipped and one 11 away is tried.
  int32_t tries = -1;
  float u = 0.0f;
  do {
    if (d0 <= u) {
      if (const std::optional<engine::NavMeshHit> h = navigation.SamplePosition(c, radius, mask)) {
        // A point the bot cannot reach whole ends the search: the next ones would lie as far.
        if (!navigation.CalculatePath(bot.Position(), h->Position, mask, _path) ||
            _path.Status() != engine::NavMeshPathStatus::PathComplete) {
          return false;
        }
        _targetPos = h->Position;
        _lastPosition = bot.Position();
        _pathSet = true;
        if (engine::NavMeshAgent* agent = bot.GetNavMesh(); agent != nullptr && agent->Enabled()) {
          agent->SetDestination(_targetPos);
          agent->SetIsStopped(false);
        }
        bot.SetSpeedByState(true);
        bot.SetSpeedMultiplier(StateConfig().MoveSpeedCoefficient);
        return true;
      }
    }
    c = c + world.Random().InsideUnitSphere() * NeededPlayerDistance;
    ++tries;
    u = engine::Vector3::Distance(bot.Position(), c);
  } while (tries <= MaxTriesCount());
  return false;
}

bool EvadeFromPlayerBotState::CheckNextState() {
  BotAi& bot = *_entity;
  // A failed search does not hold the bot here: it leaves even with the player close.
  if (bot.GetPlayerDist() < NeededPlayerDistance && TrySetPos()) return false;
  if (!StateConfig().ToBattleStateAfterEvade) return bot.TryChangeState(_nextState);
  bot.ChangeToBattleState();
  return true;
}

void EvadeFromPlayerBotState::Execute() {
  BotAi& bot = *_entity;
  const bool toBattle = StateConfig().ToBattleStateAfterEvade;
  // Checked every tick, so a bot that stops being neutral in mid-flight turns to battle at once.
  // Casters are exempt, or they would end their retreat before the first step.
  if (!bot.IsNeutral() && !toBattle) {
    bot.ChangeToBattleState();
    return;
  }
  if (!_pathSet && CheckNextState()) return;

  const float dt = bot.GetWorld().Time().DeltaTime();
  _targetDist = engine::Vector3::Distance(bot.Position(), _targetPos);
  bot.Move(std::clamp(BotForwardInput(bot), _minInput, _maxInput), _targetPos);
  if (const engine::NavMeshAgent* agent = bot.GetNavMesh()) {
    engine::Vector3 direction;
    NavMeshUtils::PathLerp(bot.GetWorld(), agent->Path(), std::clamp(dt * 0.8f, 0.0f, 1.0f), direction);
    // A near-zero direction gives no heading to turn to, so the bot keeps its rotation.
    if (direction.SqrMagnitude() > 1e-10f) {
      engine::Transform& self = bot.GetSelfTrans();
      self.SetRotation(engine::Quaternion::Slerp(self.Rotation(), engine::Quaternion::LookRotation(direction),
                                                 std::min(dt * 8.0f, 1.0f)));
    }
  }
  if (_targetDist < StopDist() && CheckNextState()) return;

  const engine::NavMeshAgent* agent = bot.GetNavMesh();
  const float speed = agent != nullptr ? agent->Speed() : 0.0f;
  // Slower than the agent's speed counts as stuck: at speed 4 and a 0.02 s tick, moving less than
  // 0.08. Without an agent the speed is 0 and the timer never grows.
  if (engine::Vector3::Distance(bot.Position(), _lastPosition) < speed * dt) {
    _stuckTimer += dt;
  } else {
    _stuckTimer = 0.0f;
  }
  _lastPosition = bot.Position();
  // Leaves without asking how near the player is, since a new point might only jam the bot again.
  if (_stuckTimer > MaxStuckTime()) {
    if (toBattle) {
      bot.ChangeToBattleState();
    } else {
      bot.TryChangeState(_nextState);
    }
  }
}

void EvadeFromPlayerBotState::Exit() { _entity->StopMoving(_targetPos); }

}  // namespace cairn
