#pragma once
// The client's root object: one per app, kept across scene loads. Every other client part
// reaches the game through it: the command facade, the definitions, the event bridge.
//
//   GameCore* core = GameCore::Instance(world);
//   if (core && core->IsInitialized()) SetUp(core->SharedLogicCommands());
//   else core->GameEvents().SubscribeTo(BindEventHandler<&View::OnGameCoreInitialize>(this));
//
// The bridge exists from the object's first activation; the facade and the definitions once
// start-up has finished, when CompleteInitialization wires them in: the facade's command start
// and end lock and unlock the bridge (so a command's logic events reach client handlers after
// it), the bridge adopts the logic core's bus, IsInitialized turns true and
// GameCoreInitializeEvent is pushed. The start-up (the bootstrap's chain) and tests call it.
//
// The instance is the world's (a world static), so every test and every reload starts with
// none. A second GameCore activating while one lives is refused with std::logic_error "Must be
// only one GameCore in game".

#include <memory>
#include <string>

#include "core/events/event.h"
#include "engine/scene/component.h"

namespace cairn {

// The app was paused (IsPause) or resumed; pushed through the client's event bridge.
struct GameCorePauseEvent {
  bool IsPause = false;
  CAIRN_EVENT(GameCorePauseEvent, "Core");
};

class Commands;
class CommandFacadeBase;
class Definitions;
class EventManager;
class InGameEventManager;
namespace engine {
class World;
}

// What start-up hands the root when the logic core is ready.
struct GameCoreRuntime {
  // The facade, seen as its base class for the hooks: both name the same object.
  Commands* SharedLogicCommands = nullptr;
  CommandFacadeBase* Facade = nullptr;
  std::shared_ptr<cairn::Definitions> Definitions;
  // The logic core's bus, which the bridge adopts.
  std::shared_ptr<EventManager> LogicEvents;
  // Owns what the pointers above point into (cores, executor, facade) for as long as the root
  // keeps the runtime.
  std::shared_ptr<void> Keep;
};

class GameCore final : public engine::Behaviour {
 public:
  // The live root of the world, or null.
  static GameCore* Instance(engine::World& world);
  static bool HasInstance(engine::World& world) { return Instance(world) != nullptr; }

  GameCore();
  ~GameCore() override;

  // The client event bridge; made at the first activation, on the world's main thread.
  InGameEventManager& GameEvents();
  bool HasGameEvents() const { return gameEvents_ != nullptr; }

  bool IsInitialized() const { return initialized_; }
  bool IsSessionStarted() const { return sessionStarted_; }
  void SetSessionStarted() { sessionStarted_ = true; }
  // While start-up runs, its current status text.
  const std::string& StatusMessage() const { return statusMessage_; }
  void SetStatusMessage(std::string text) { statusMessage_ = std::move(text); }

  // Throw std::logic_error before CompleteInitialization.
  Commands& SharedLogicCommands() const;
  const std::shared_ptr<Definitions>& GetDefinitions() const;

  // Wires the ready logic core in (see above) and pushes GameCoreInitializeEvent. Once.
  void CompleteInitialization(GameCoreRuntime runtime);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Shared so that the facade's hooks can tell when it is gone.
  std::shared_ptr<InGameEventManager> gameEvents_;
  GameCoreRuntime runtime_;
  std::string statusMessage_;
  bool initialized_ = false;
  bool sessionStarted_ = false;
  bool registered_ = false;
};

}  // namespace cairn
