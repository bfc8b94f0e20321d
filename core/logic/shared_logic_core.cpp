/*
 * Assembles a core by filling a service collection from the settings, sealing it into a container
 * and resolving the three services that the public methods forward to. Cloning writes the states
 * to bytes, reads them back and runs the same construction on the result.
 */
#include "core/logic/shared_logic_core.h"

#include "core/formats/formats.h"  // instantiates the state-list formats here

#include <stdexcept>

#include "core/logic/shared_logic_service_installer.h"
#include "core/modules/module_state.h"
#include "core/logic/typed_logger.h"

namespace cairn {

SharedLogicCore::SharedLogicCore(std::shared_ptr<const ISharedLogicSettings> settings) {
  if (!settings) throw std::invalid_argument("a logic core needs its settings");
  di::ServiceCollection services;                                                       // 1
  // Only the factory is registered here; it runs when the resolver first needs the provider, after
  // all services are in place.
  services.AddSingletonFactory<ISavedStatesProvider>(settings->SavesProviderFactory());  // 2
  services.AddSingletonInstance<IAnalyticsEventHandler>(settings->AnalyticsEventHandler());  // 3
  _creationSettings = settings;                                                          // 4
  services.AddSingletonInstance<SerializerBase>(settings->Serializer());                 // 5
  AddLoggerFactory(services, settings->LoggerFactory());
  services.AddSingletonInstance<SharedLogicHashMaps>(settings->HashMaps());
  SharedLogicServiceInstaller::InstallSharedLogicServices(services, *settings);          // 6
  _serviceProvider = std::make_unique<di::ServiceContainer>(std::move(services));        // 7
  // The three raw pointers refer to singletons owned by the container, so they are valid only as
  // long as _serviceProvider lives.
  _modulesManager = _serviceProvider->GetRequiredService<IModulesStates>().get();        // 8
  _commandProcessor = _serviceProvider->GetRequiredService<ICommandProcessor>().get();   // 9
  _purchaseProcessor = _serviceProvider->GetRequiredService<IPurchaseProcessor>().get(); // 10
}

std::unique_ptr<SharedLogicCore> SharedLogicCore::Clone() const {
  const Bytes bytes = SerializedState();
  // Going through bytes gives the clone state objects of its own; passing the current list on
  // would make both cores change the same ones.
  ModuleStateList states =
      _creationSettings->Serializer()->Deserialize<ModuleStateList>(std::span<const std::byte>(bytes.data(), bytes.size()));
  return std::make_unique<SharedLogicCore>(SharedLogicSettings::FromOtherWithNewSave(*_creationSettings, std::move(states)));
}

void SharedLogicCore::CompactStates() {
  // The list is const, but the states it points to are not: they are changed in place.
  for (const ModuleStatePtr& state : ModulesStates()) state->StateType().CompactDictionaries(*state);
}

}  // namespace cairn
