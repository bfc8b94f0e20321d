#pragma once
// One complete, self-contained instance of the deterministic game logic. It owns a private
// container in which every logic module is a singleton, together with the module states, the
// event manager, the logic clock, the random generator and the two processors; everything it
// needs from outside comes in its settings (core/logic/shared_logic_settings.h).
//
// Construction, in this order: the saved-states provider (a singleton made by the settings'
// factory on first request), the analytics handler, the serializer, logger factory and hash
// maps, then every core service (core/logic/shared_logic_service_installer.h); then the state
// resolver, the command processor (which creates every module with its saved or default state,
// runs the definitions check and computes the first modules hash) and the purchase processor.
// A failure anywhere propagates: no partly built core is returned.
//
// Clone() makes an independent core on a copy of the current state: its own container,
// modules, states, event manager, clock, random and processors, the same shared settings
// values (definitions, hash maps, serializer, ...).

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/commands/command_data.h"
#include "core/di/service_collection.h"
#include "core/di/service_provider.h"
#include "core/logic/command_processor.h"
#include "core/logic/modules_states_resolver.h"
#include "core/logic/purchase_processor.h"
#include "core/logic/shared_logic_settings.h"

namespace cairn {

class ISharedLogic : public di::IServiceProvider {};

class SharedLogicCore final : public ISharedLogic {
 public:
  explicit SharedLogicCore(std::shared_ptr<const ISharedLogicSettings> settings);
  SharedLogicCore(const SharedLogicCore&) = delete;
  SharedLogicCore& operator=(const SharedLogicCore&) = delete;

  using IServiceProvider::GetService;
  using IServiceProvider::GetServices;
  // The container's service of that type, or null when none is registered.
  std::shared_ptr<void> GetService(di::ServiceKey type) override { return _serviceProvider->GetService(type); }
  std::vector<std::shared_ptr<void>> GetServices(di::ServiceKey type) override {
    return _serviceProvider->GetServices(type);
  }
  bool HasOpenGeneric(di::OpenGenericKey key) override { return _serviceProvider->HasOpenGeneric(key); }
  template <class T>
  std::shared_ptr<T> Get() {
    return GetService<T>();
  }

  template <class T, class TRet>
  T ProcessCommand(const CommandData& commandData) {
    return _commandProcessor->ProcessCommand<T, TRet>(commandData);
  }
  CommandResult<TVoid> ProcessCommands(std::span<const CommandData> commands) {
    return _commandProcessor->ProcessCommands(commands);
  }
  // True when the product was applied.
  bool ProcessPurchase(const std::string& iapId, int64_t time) { return _purchaseProcessor->ProcessPurchase(iapId, time); }

  // The list of all module states written by the core's serializer.
  Bytes SerializedState() const { return _modulesManager->FullSerializedData(); }
  const ModuleStateList& ModulesStates() const { return _modulesManager->ModulesStates(); }

  // A new, independent core on a copy of the current game state.
  std::unique_ptr<SharedLogicCore> Clone() const;

  // Makes every module state behave as the same state read back from the core's bytes does:
  // each dictionary forgets the free slots its removed entries left, which would decide where
  // its next entries go. A double executor does this before it clones the core, so that both
  // cores start as if built from the same bytes.
  void CompactStates();

 private:
  std::shared_ptr<const ISharedLogicSettings> _creationSettings;
  std::unique_ptr<di::ServiceContainer> _serviceProvider;
  IModulesStates* _modulesManager = nullptr;
  ICommandProcessor* _commandProcessor = nullptr;
  IPurchaseProcessor* _purchaseProcessor = nullptr;
};

}  // namespace cairn
