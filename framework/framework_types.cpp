/*
 * Fills the given assembly builder with the framework's classes, one chain of calls for each group
 * of related types. Nothing is kept here: every entry goes into the builder the caller passes, so
 * the chains add up to a single list in source order. A type is entered in one of two ways,
 * through Add for a concrete class or through AddGeneric for a class template whose parameters are
 * all filled with types::Open. Since the types are named as template arguments, a class joins the
 * list only through an entry of its own, with its declaration included above.
 */
#include "framework/framework_types.h"

#include "framework/architecture/architecture_manager.h"
#include "framework/architecture/assets_collections.h"
#include "framework/architecture/balance.h"
#include "framework/architecture/controllers.h"
#include "framework/architecture/data_format.h"
#include "framework/architecture/data_serializers.h"
#include "framework/architecture/event_manager.h"
#include "framework/architecture/migration.h"
#include "framework/architecture/models.h"
#include "framework/architecture/project_settings.h"
#include "framework/architecture/views.h"
#include "framework/services/config_sheet.h"
#include "framework/services/dictionary_cache.h"
#include "framework/services/id_relations.h"
#include "framework/services/outside_class_names.h"
#include "framework/services/remote_config_value.h"
#include "framework/services/service.h"
#include "framework/services/service_attributes.h"
#include "framework/services/service_controllers.h"
#include "framework/services/service_settings.h"
#include "framework/services/services_manager.h"
#include "framework/types/type_registry.h"

namespace cairn {

// In each chain the leftmost call runs first, so entries reach the builder exactly as they read
// from top to bottom, and moving a line changes the order. A template's argument-less form and its
// open form are separate entries: IService<> goes through Add and IService<types::Open> through
// AddGeneric. Open stands once for each parameter, so IdRelations takes two and IdsCollection one.
// A nested class is not covered by its enclosing one, which is why
// OutsideClassNameLibraryConfig::Config has its own line. Attributes tied to one group, such as
// IdSearchFilterAttribute and InjectBalanceAttribute, are added within that group, ahead of its
// open generic types.
void DeclareFrameworkTypes(types::AssemblyBuilder& assembly) {
  // Attributes first: the classes below carry them.
  assembly.Add<DummyAPIAttribute>()
      .Add<ReferenceBehaviourAttribute>()
      .Add<ReferenceBehavioursAttribute>()
      .Add<ReferenceServiceAttribute>()
      .Add<RequiresServiceAttribute>()
      .Add<OutsideTypeNameAttribute>();
  // Services and their settings.
  assembly.Add<IService<>>()
      .AddGeneric<IService<types::Open>>()
      .Add<IServiceBehaviour>()
      .Add<AbstractService>()
      .Add<FinallyInitializedService>()
      .Add<IServiceSettings<>>()
      .AddGeneric<IServiceSettings<types::Open>>()
      .AddGeneric<Primitive<types::Open>>()
      .Add<BoolPrimitive>()
      .Add<ServiceSettings>()
      .Add<ServiceSettingsCollection>()
      .Add<OutsideClassNameLibraryConfig>()
      .Add<OutsideClassNameLibraryConfig::Config>();
  // Id relations and caches.
  assembly.Add<IdSearchFilterAttribute>()
      .AddGeneric<IdRelations<types::Open, types::Open>>()
      .AddGeneric<IdsCollection<types::Open>>()
      .AddGeneric<DictionaryCache<types::Open, types::Open>>()
      .Add<ConfigSheet>()
      .Add<ConfigSpreadSheet>();
  // The services manager.
  assembly.Add<ServicesInitializationData>()
      .Add<InitializationCheckService>()
      .Add<IServiceController<>>()
      .AddGeneric<IServiceController<types::Open>>()
      .AddGeneric<IInjectHandler<types::Open>>();
  // Service controllers.
  assembly.Add<IServiceControllersSettings>()
      .Add<ServicesControllersSettings>()
      .Add<FromAssemlbiesServiceControllerSettings>()
      .Add<ServiceBuildSettings>()
      .Add<ServicesSettingsControllers>();
  // Remote-configuration values.
  assembly.Add<RemoteConfigValue>()
      .Add<RemoteConfigListener>()
      .AddGeneric<JsonRemoteConfigListener<types::Open>>();
  // The client framework: its event manager, asset collections and resources manager, models,
  // controllers, views, project settings.
  assembly.Add<architecture::IEventData>()
      .Add<architecture::AbstractArchitectureManager>()
      .Add<architecture::IAssetsCollection<>>()
      .Add<architecture::PrefabsCollection>()
      .Add<architecture::SpriteComponentCollection>()
      .Add<architecture::IModel>()
      .Add<architecture::Model>()
      .Add<architecture::ModelComponent>()
      .Add<architecture::EmptyModel>()
      .Add<architecture::ModelExample>()
      .Add<architecture::IController<>>()
      .Add<architecture::CoroutineManager>()
      .Add<architecture::ControllerExample>()
      .Add<architecture::IView>()
      .Add<architecture::IUIView>()
      .AddGeneric<architecture::IControllerHandler<types::Open>>()
      .Add<architecture::IActivateAnimation>()
      .Add<architecture::IUIEvent>()
      .Add<architecture::UIView>()
      .Add<architecture::UIController>()
      .Add<architecture::UIControllerParent>()
      .Add<architecture::UIEvent<>>()
      .AddGeneric<architecture::UIEvent<types::Open>>()
      .Add<architecture::ViewExample>()
      .Add<architecture::UIComponentAssetsCollection>()
      .Add<architecture::FadeActivateAnimation>()
      .Add<architecture::ScriptableSettings>()
      .Add<architecture::ProjectStructureSettings>()
      .Add<architecture::AdvertiseSettings>()
      .Add<architecture::AnalyticsSettings>()
      .Add<architecture::SettingsCollection>();
  // Stored data of the models.
  assembly.Add<architecture::DataFormat>()
      .Add<architecture::SerializationKeyAttribute>()
      .Add<architecture::InjectDataAttribute>()
      .Add<architecture::DataHandlerAccess>()
      .Add<architecture::IDataProvider>()
      .Add<architecture::IDataSerializer>()
      .Add<architecture::ISerializable>()
      .AddGeneric<architecture::IDataHandler<types::Open>>()
      .AddGeneric<architecture::IStateHandler<types::Open>>()
      .Add<architecture::IDataHandler<>>()
      .Add<architecture::SerializerController>();
  // Balance tables.
  assembly.Add<architecture::IBalanceProvider>()
      .Add<architecture::IBalance>()
      .Add<architecture::InjectBalanceAttribute>()
      .Add<architecture::BalanceHandlerAccess>()
      .AddGeneric<architecture::IBalanceHandler<types::Open>>()
      .Add<architecture::ScriptableBalance>()
      .Add<architecture::BalanceCollection>()
      .Add<architecture::ArchitectureManagerExample>();
  // These two classes live in cairn itself, not in cairn::architecture, hence the missing
  // qualifier. Their place puts them after UIView and UIController, which the client framework
  // chain has already added, and between ArchitectureManagerExample and IDynamicData in the
  // finished order. Moving them up to the other service types would list them before those UI
  // classes.
  assembly.Add<ServicesUIController>().Add<LoadingView>();
  // Migration.
  assembly.Add<architecture::IDynamicData>()
      .Add<architecture::IMigrationData>()
      .Add<architecture::MigratedField>()
      .Add<architecture::IMigrator>();
}

}  // namespace cairn
