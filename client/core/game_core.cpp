#include "client/core/game_core.h"

#include <stdexcept>
#include <utility>

#include "client/events/in_game_event_manager.h"
#include "core/events/client_events.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/command_facade.h"

namespace cairn {

GameCore* GameCore::Instance(engine::World& world) {
  auto* slot = world.Statics().Find<engine::InstanceSlot<GameCore>>();
  return slot ? slot->Instance.Get() : nullptr;
}

GameCore::GameCore() = default;
GameCore::~GameCore() = default;

void GameCore::Awake() {
  engine::World& world = GetWorld();
  auto& slot = world.Statics().Get<engine::InstanceSlot<GameCore>>();
  if (GameCore* live = slot.Instance.Get(); live != nullptr && live != this) {
    throw std::logic_error("Must be only one GameCore in game");
  }
  slot.Instance = this;
  registered_ = true;
  world.KeepAcrossSceneLoads(GetGameObject());
  gameEvents_ = std::make_shared<InGameEventManager>(world.MainThread(), world.LogPtr());
}

void GameCore::OnDestroy() {
  if (!registered_) return;
  if (gameEvents_) gameEvents_->PushEvent(GameCoreDestroyEvent{});
  auto* slot = GetWorld().Statics().Find<engine::InstanceSlot<GameCore>>();
  if (slot && slot->Instance.Get() == this) slot->Instance.Reset();
}

InGameEventManager& GameCore::GameEvents() {
  if (!gameEvents_) throw std::logic_error("the game core's event bridge exists from its first activation");
  return *gameEvents_;
}

Commands& GameCore::SharedLogicCommands() const {
  if (!runtime_.SharedLogicCommands) throw std::logic_error("the game core is not initialised yet");
  return *runtime_.SharedLogicCommands;
}

const std::shared_ptr<Definitions>& GameCore::GetDefinitions() const {
  if (!runtime_.Definitions) throw std::logic_error("the game core is not initialised yet");
  return runtime_.Definitions;
}

void GameCore::CompleteInitialization(GameCoreRuntime runtime) {
  if (initialized_) throw std::logic_error("the game core is initialised once");
  if (!runtime.SharedLogicCommands || !runtime.Facade || !runtime.Definitions || !runtime.LogicEvents) {
    throw std::invalid_argument("the game core's runtime lacks its facade, definitions or logic bus");
  }
  InGameEventManager& events = GameEvents();
  runtime_ = std::move(runtime);
  // The bridge holds back a command's events until it ends, then delivers them. The facade may
  // outlive the root (another owner keeps the runtime): its hooks then do nothing.
  std::weak_ptr<InGameEventManager> bridge = gameEvents_;
  runtime_.Facade->OnCommandStart() += Action<>([bridge] {
    if (auto live = bridge.lock()) live->Lock();
  });
  runtime_.Facade->OnCommandEnd() += Action<>([bridge] {
    if (auto live = bridge.lock()) live->Unlock();
  });
  events.CombineWith(runtime_.LogicEvents);
  initialized_ = true;
  events.PushEvent(GameCoreInitializeEvent{});
}

}  // namespace cairn
