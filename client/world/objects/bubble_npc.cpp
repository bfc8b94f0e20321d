/*
 * Binds a talking character to its definition and turns each use into a logic command and a spoken
 * remark. Init looks the definition up by id and applies its selector colour and optional minimap
 * icon. Using then relies on what Init stored: the id goes to the logic, and the definition's
 * phrase pool goes to the remark queue made in Awake.
 */
#include "client/world/objects/bubble_npc.h"

#include <string>

#include "client/core/core_reach.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/objects/build_helper.h"
#include "client/world/objects/trader_npcs.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/island_objects_interaction_resolver_module_cmd.h"
#include "logic/locations/island_object_defs.h"

namespace cairn {

// The copy constructor carries over only the offset, so a copy gets its own queue here instead of
// sharing the original's.
void BubbleNpc::Awake() { _phrasesShower = &NewRemarkQueue(GetGameObject(), _phrasesIndicatorOffset); }

RemarkQueue* BubbleNpc::Remarks() const { return _phrasesShower.Get(); }

engine::Vector3 BubbleNpc::Position() const { return GetTransform().Position(); }

void BubbleNpc::Init(int32_t, const std::string&, const std::string&, const std::string& configId, const std::string&) {
  // Stored before the lookup, so an unknown id is still reported by GetUsableID and Using; only
  // the remark is dropped, because _config is then null.
  _npcId = configId;
  const Definitions* definitions = IslandObjectDefinitions(GetWorld());
  if (definitions == nullptr || !definitions->TryGetValue(configId, _config) || _config == nullptr) {
    GetWorld().Log().LogError("the talking character " + GetGameObject().Name() + " names no character \"" + configId + "\"");
    _config = nullptr;
    return;
  }
  BuildHelper::ConfigureAsWithSelectorObject(GetTransform(), configId);
  // An absent or empty icon name leaves the marker with the sprite its template gave it.
  if (_config->OverrideMiniMapIcon && !_config->OverrideMiniMapIcon->empty()) {
    if (MiniMapReceiver* marker = GetComponent<MiniMapReceiver>()) marker->OverrideSprite(*_config->OverrideMiniMapIcon);
  }
}

void BubbleNpc::Using(AnimatorSyncContext&, bool, User::UseID) {
  RaiseStartUse(_proceedTimer);
  RaiseUse();
  if (InGameEventManager* events = reach::Events(GetWorld())) events->PushEvent(StopUseEvent{});
  if (Commands* commands = reach::Facade(GetWorld())) {
    MemberOf<IslandObjectsInteractionResolverModuleCmd>(*commands).ProcessInteractWithNpc(_npcId);
  }
  RemarkQueue* remarks = _phrasesShower.Get();
  if (_config != nullptr && remarks != nullptr) remarks->Enqueue(_config->PhrasesPoolId);
}

void BuildBubbleNpcTemplate(engine::GameObject& root) {
  BuildUsableFigure(root);
  root.AddComponent<MiniMapReceiver>().OverrideSprite("minimap_npc_icon");
  root.AddComponent<BubbleNpc>();
}

}  // namespace cairn
