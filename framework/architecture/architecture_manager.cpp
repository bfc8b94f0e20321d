/*
 * Builds the managers in dependency order while the engine creates the component, and holds back
 * routines until the component can run them. Awake drives the build: it fills a slot in the
 * world's statics, then Initialize goes through its four steps. Instance reads the same slot, so
 * the current manager is looked up per world.
 */
#include "framework/architecture/architecture_manager.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "framework/architecture/assets_collections.h"
#include "framework/architecture/balance.h"
#include "framework/architecture/controllers.h"
#include "framework/architecture/data_serializers.h"
#include "framework/architecture/event_manager.h"
#include "framework/architecture/models.h"
#include "framework/architecture/views.h"

namespace cairn::architecture {

namespace {
using InstanceSlot = engine::InstanceSlot<AbstractArchitectureManager>;
}  // namespace

AbstractArchitectureManager* AbstractArchitectureManager::Instance(engine::World& world) {
  const InstanceSlot* slot = world.Statics().Find<InstanceSlot>();
  return slot != nullptr ? slot->Instance.Get() : nullptr;
}

void AbstractArchitectureManager::StartRoutineWhenLive(std::function<async::Task<void>()> routine) {
  if (IsActiveAndEnabled()) {
    StartRoutine(routine());
  } else {
    waitingRoutines_.push_back(std::move(routine));
  }
}

void AbstractArchitectureManager::OnEnable() {
  // The list is emptied before a routine starts, so one that queues another cannot disturb this
  // loop, and a second enabling starts nothing twice.
  std::vector<std::function<async::Task<void>()>> waiting = std::move(waitingRoutines_);
  for (auto& routine : waiting) StartRoutine(routine());
}

void AbstractArchitectureManager::Awake() {
  GetWorld().KeepAcrossSceneLoads(GetGameObject());
  // Published before Initialize, so code that runs while the managers are built can already find
  // Instance; a manager not yet built reads as null through it.
  PublishInstance();
  Initialize();
}

void AbstractArchitectureManager::Initialize() {
  CreateCore();
  CreateEnvironment();
  CreateServices();
  CreateManagers();
}

void AbstractArchitectureManager::CreateCore() {
  engine::World& world = GetWorld();
  resourcesManager_ = std::make_shared<ResourcesManager>(world);
  eventManager_ = std::make_shared<EventManager>(world);
  modelManager_ = std::make_shared<ModelManager>(*this);
  // Takes the model and event managers made above, and the UI manager takes this one in turn, so
  // the order matters.
  controllersManager_ = std::make_shared<ControllersManager>(world, modelManager_, eventManager_);
  // Its constructor subscribes to the event manager's UI events.
  uiManager_ = std::make_shared<UIManager>(world, controllersManager_, eventManager_);
}

void ArchitectureManagerExample::CreateEnvironment() {
  engine::World& world = GetWorld();
  SetSerializerManager(
      std::make_shared<SerializerManager>(*GetModelManager(), std::make_shared<JsonPrefsDataSerializer>(world)));
  // With no balance collection the provider is null: BalanceManager logs that and injects nothing.
  SetBalanceManager(std::make_shared<BalanceManager>(*GetModelManager(), GetResourcesManager()->GetCollection<BalanceCollection>()));
}

void AbstractArchitectureManager::PublishInstance() { GetWorld().Statics().Get<InstanceSlot>().Instance = this; }

}  // namespace cairn::architecture
