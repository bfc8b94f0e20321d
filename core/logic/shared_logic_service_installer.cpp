/*
 * Registers everything a core's container can resolve: core services, modules, definitions and the
 * game's own installers. It only describes services and puts in ready instances; modules and
 * processors are created later, when the container is asked for them. Order matters because a
 * later registration of the same type wins. Definition records are not registered but looked up
 * through a fallback that reads the store.
 */
#include "core/logic/shared_logic_service_installer.h"

#include "core/di/lazy_dependency.h"
#include "core/di/service_collection_extensions.h"
#include "core/events/event_manager.h"
#include "core/logic/command_processor.h"
#include "core/logic/hash_code_providers.h"
#include "core/logic/modules_changes_tracker.h"
#include "core/logic/modules_states_resolver.h"
#include "core/logic/purchase_processor.h"
#include "core/logic/typed_logger.h"
#include "core/random/shared_logic_random.h"
#include "core/time/shared_logic_time.h"

namespace cairn {

void ModulesFactory::SetupModulesFactory(di::ServiceCollection& services, const SharedLogicHashMaps& hashMaps) {
  for (const SharedModuleTypeInfo& t : hashMaps.ModulesInfo) {
    // Only a module with a saved state has a builder type to register; for the others
    // StateBuilderType is not touched.
    if (t.IsSerializable()) t.StateBuilderType->Register(services);
    t.Descriptor().RegisterModule(services, t);
    t.Descriptor().RegisterInterfaces(services);
  }
}

namespace {

// Definition records under their run-time type, answered from the store's by-type index when
// asked: a constructor parameter of a record type gets the last record of that type, a sequence
// all of them in the store's order. Nothing is registered per record, so start-up does not grow
// with the document.
di::ServiceFallback RecordsOf(std::shared_ptr<const Definitions> defs) {
  // The lambda holds a share of the store, so the index and its records live as long as the
  // fallback does.
  return [defs = std::move(defs)](di::ServiceKey type) {
    std::vector<std::shared_ptr<void>> out;
    // A service key is the type's index, which the store indexes its classes by too.
    const DefinitionTypeList* list = defs->TryFindTypeList(type);
    // An empty answer means that no record class has this type, which is the normal case for a
    // type that is not a definition.
    if (list == nullptr) return out;
    out.reserve(list->Records.size());
    for (const auto& record : list->Records) {
      // The container works with untyped pointers, so each one must hold the address of the whole
      // object, which dynamic_cast to void gives. The IDefinition address could differ from it
      // under multiple inheritance and would then be read wrongly as the record's type. The first
      // argument shares ownership with the store; the const casts are needed because services are
      // handed out as non-const.
      out.emplace_back(std::const_pointer_cast<IDefinition>(record),
                       const_cast<void*>(dynamic_cast<const void*>(record.get())));
    }
    return out;
  };
}

}  // namespace

void SharedLogicServiceInstaller::InstallSharedLogicServices(di::ServiceCollection& services,
                                                             const ISharedLogicSettings& settings) {
  const std::shared_ptr<SharedLogicHashMaps> hashMaps = settings.HashMaps();
  // Checked before anything is registered, because the hash provider, the modules and the
  // installers below all dereference the maps.
  if (!hashMaps) throw std::invalid_argument("the logic core's settings have no hash maps");

  di::AddSingletonWithInterfaces<ModulesStatesResolver>(services);                               // 1
  services.AddSingletonInstance<SystemTimer>(settings.SystemTimer());                           // 2
  // The clock and the registration above use one timer only if the settings return the same object
  // from both calls, as SharedLogicSettings does.
  services.AddSingletonInstance<SharedLogicTime>(std::make_shared<SharedLogicTime>(settings.SystemTimer()));  // 3
  services.AddSingletonInstance<EventManager>(std::make_shared<EventManager>());                // 4
  services.AddSingletonInstance<SharedLogicRandom>(std::make_shared<SharedLogicRandom>());      // 5
  services.AddOpenGenericTransient<di::LazyDependency>();                                       // 6
  services.AddSingletonInstance<IHashCodeProvider>(                                             // 7
      std::make_shared<DeepEqualityComparerHashCodeProvider>(hashMaps->DeepComparer));
  services.AddOpenGenericTransient<Logger>();                                                   // 8
  ModulesFactory::SetupModulesFactory(services, *hashMaps);                                     // 9
  // Without definitions neither the store nor the fallback is set, so a service that requires the
  // store cannot be resolved.
  if (const std::shared_ptr<Definitions> defs = settings.Defs()) {                              // 10
    services.AddSingletonInstance<Definitions>(defs);
    // typeid of this reference gives the store's run-time class. A game store derived from
    // Definitions can thus be asked for by its own type as well as by Definitions and
    // IDefinitions, and all three lead to the same object.
    const Definitions& store = *defs;
    const std::type_info& storeType = typeid(store);
    services.Add({di::ServiceKey(storeType), di::TypeDisplayName(storeType), di::ServiceLifetime::Singleton,
                  std::shared_ptr<void>(defs, dynamic_cast<void*>(defs.get())), nullptr, {}});
    services.AddSingletonInstance<IDefinitions>(defs);
    services.SetFallback(RecordsOf(defs));
  }
  di::AddSingletonWithInterfaces<ModulesChangesTracker>(services);                              // 11
  di::AddSingletonWithInterfaces<PurchaseProcessor>(services);                                  // 12
  di::AddSingletonWithInterfaces<CommandProcessor>(services);                                   // 13
  // Installers run before the container exists, so they can add registrations but have no services
  // to resolve yet.
  for (const ServiceInstallerDescriptor& installer : hashMaps->AssemblyServiceInstallers) {     // 14
    installer.Create()->InstallServices(services);
  }
}

}  // namespace cairn
