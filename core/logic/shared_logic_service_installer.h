#pragma once
// How every core fills its container, in one fixed order. Where a service type is registered
// more than once, single resolution returns the last registration and sequence resolution all
// of them in registration order; the game's installers run last, so what they register again
// wins.
//
//    1  ModulesStatesResolver (+ IModulesStatesResolver, IModulesStates)
//    2  SystemTimer             settings' instance
//    3  SharedLogicTime         a new logic clock over it
//    4  EventManager            a new one
//    5  SharedLogicRandom       a new one
//    6  LazyDependency<T>       open-generic transient
//    7  IHashCodeProvider       deep hash over the hash maps' comparer
//    8  Logger<T>               open-generic transient over the registered logger factory
//    9  every module, state builder and their interfaces, in module order
//   10  the definitions store and every definition record (when the settings have definitions)
//   11  ModulesChangesTracker (+ IModulesChangesTracker)
//   12  PurchaseProcessor (+ IPurchaseProcessor)
//   13  CommandProcessor (+ ICommandProcessor)
//   14  each game service installer of the hash maps, in list order

#include "core/di/service_collection.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/shared_logic_hash_maps.h"

namespace cairn {

class SharedLogicServiceInstaller {
 public:
  static void InstallSharedLogicServices(di::ServiceCollection& services, const ISharedLogicSettings& settings);
};

class ModulesFactory {
 public:
  // For each module, in module order: a stateful module's builder (forwarded under its
  // interfaces) and the module as a singleton made from its state; a stateless module as a
  // plain singleton; then the module under every interface it implements.
  static void SetupModulesFactory(di::ServiceCollection& services, const SharedLogicHashMaps& hashMaps);
};

}  // namespace cairn
