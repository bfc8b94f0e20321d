#pragma once
// The client events the sound service hears besides the logic's: weapon swings and hits, the
// bots' and NPC attacks that switch the music to battle, and the loot taken from another
// storage. Value records; the attack events carry the attacker as an identity only (the sound
// service never calls into it). Its own "ready" (OnSoundControllerInitializedEvent) has no
// fields and lives in core/events/client_events.h.

#include <cstdint>

#include "core/events/event.h"
#include "engine/math/vector.h"
#include "logic/items/item_types.h"

namespace cairn {

class IBot;
class AttackHandler;

struct OnHitEvent {
  cairn::ItemType ItemType = cairn::ItemType::None;  // the attacking weapon's
  engine::Vector3 TargetPosition;      // where the hit landed
  CAIRN_EVENT(OnHitEvent, "Sound");
};

struct OnWeaponSwingEvent {
  cairn::ItemType ItemType = cairn::ItemType::None;  // the swinging character's current weapon's
  engine::Vector3 TargetPosition;      // the swinging character's position
  CAIRN_EVENT(OnWeaponSwingEvent, "Sound");
};

namespace bot_ai_events {
// A bot entered (or left) an attack state.
struct BotStartAttackEvent {
  const IBot* BotAi = nullptr;
  CAIRN_EVENT(BotStartAttackEvent, "Core.Character.AI", BotAi);
};
struct BotStopAttackEvent {
  const IBot* BotAi = nullptr;
  CAIRN_EVENT(BotStopAttackEvent, "Core.Character.AI", BotAi);
};
}  // namespace bot_ai_events

// An NPC attack handler entered (or left) battle.
struct StartAttack {
  const AttackHandler* Attack = nullptr;
  CAIRN_EVENT(StartAttack, "Core.Character.NpcAi");
};
struct FinishAttack {
  const AttackHandler* Attack = nullptr;
  CAIRN_EVENT(FinishAttack, "Core.Character.NpcAi");
};

struct OnTakeAllLootFromOtherStorage {
  int32_t OtherStorageId = 0;
  CAIRN_EVENT(OnTakeAllLootFromOtherStorage, "Core.UI.Inventory");
};

}  // namespace cairn
