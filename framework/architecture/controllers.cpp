/*
 * Keeps the list of live controllers and wires them up. Registering a controller gives it the
 * event manager, this manager and its model; a batch call then injects, subscribes and
 * initializes. The detail functions serve controllers under construction, finding their manager
 * either through the CreateController call running on this thread or through the world's
 * architecture manager. ControllerInitHelper registers components in the same way when it awakes.
 * The managers are held weakly in several places, so code here locks them before use.
 */
#include "framework/architecture/controllers.h"

#include "core/hashing/comparer_not_found_error.h"
#include "framework/architecture/framework_log.h"
#include "framework/architecture/object_text.h"
#include "net/rpc/rpc_errors.h"

namespace cairn::architecture {

namespace {
// The manager whose CreateController is running on this thread.
thread_local ControllersManager* creating = nullptr;
}  // namespace

namespace detail {

void RegisterConstructed(ControllersManager& manager, IController<>& controller) {
  try {
    // Adding lists the controller before wiring it, so a throw from the wiring, for example over a
    // missing model, would leave a pointer to a half-built object in the list.
    manager.AddController(controller);
  } catch (...) {
    // The object does not come to be, so it cannot stay registered.
    manager.RemoveController(controller);
    throw;
  }
}

ControllersManager& CreatingManager() {
  if (creating == nullptr) {
    throw std::logic_error("A plain controller is made by ControllersManager::CreateController, or given its world.");
  }
  return *creating;
}

// The architecture manager must exist and already have its controllers manager; a controller built
// earlier ends in this throw.
ControllersManager& ManagerOf(engine::World& world) {
  AbstractArchitectureManager* architecture = AbstractArchitectureManager::Instance(world);
  if (architecture == nullptr || !architecture->GetControllersManager()) {
    throw std::logic_error("A controller was made before the architecture manager's controllers manager.");
  }
  return *architecture->GetControllersManager();
}

// A controller may outlive its manager; the lock then fails and there is nothing to unregister
// from.
void Unregister(const std::weak_ptr<ControllersManager>& manager, IController<>& controller) {
  if (const auto controllers = manager.lock()) controllers->RemoveController(controller);
}

}  // namespace detail

// ---- ControllersManager ----

ControllersManager::ControllersManager(engine::World& world, std::shared_ptr<ModelManager> modelManager,
                                       std::shared_ptr<EventManager> eventManager)
    : world_(world), modelManager_(std::move(modelManager)), eventManager_(std::move(eventManager)) {}

// No shared owner is left when this runs, so a lock in Unregister yields null and a dying
// controller does not reach back into the list being torn down.
ControllersManager::~ControllersManager() {
  // The controllers made here go with it; they find it gone and leave nothing behind.
  const std::vector<Entry> ending = std::move(controllers_);
}

bool ControllersManager::Contains(const IController<>& controller) const {
  return std::any_of(controllers_.begin(), controllers_.end(),
                     [&](const Entry& entry) { return entry.Controller == &controller; });
}

void ControllersManager::AddController(IController<>& controller) {
  // Identity is the address. Adding a controller twice neither lists it again nor repeats its
  // wiring.
  if (Contains(controller)) return;
  controllers_.push_back({&controller, nullptr});
  InitializeController(controller);
}

void ControllersManager::RemoveController(IController<>& controller) {
  auto it = std::find_if(controllers_.begin(), controllers_.end(),
                         [&](const Entry& entry) { return entry.Controller == &controller; });
  if (it == controllers_.end()) return;
  // Dropping the last owner can run the controller's destructor, which could call back into this
  // method. Holding the pointer until the function ends lets the erase finish first, so such a
  // call finds a consistent list and no entry.
  const std::shared_ptr<IController<>> owned = std::move(it->Owned);  // let go once it is out
  controllers_.erase(it);
}

void ControllersManager::InitializeController(IController<>& controller) {
  // The self pointer is empty inside the manager's own constructor and for a manager not held by a
  // shared_ptr, so controllers cannot be wired in either case.
  const std::shared_ptr<ControllersManager> self = weak_from_this().lock();
  if (!self) throw std::logic_error("A controllers manager is made as a shared object (std::make_shared).");
  controller.SetEventManager(eventManager_.lock());
  controller.SetControllersManager(self);
  // The model comes last, so the controller already has its event manager and this manager when it
  // receives it.
  InjectModel(controller);
}

void ControllersManager::InjectModel(IController<>& controller) {
  const types::Type type = controller.GetModelType();
  if (type == nullptr) {
    throw std::logic_error("The model class of the controller " + ObjectText(controller) +
                           " is not declared to the type registry.");
  }
  const std::shared_ptr<ModelManager> models = modelManager_.lock();
  // An expired model manager and a model that could not be had both give null and end in the same
  // error below.
  IModel* model = models ? models->GetOrCreateModel(type) : nullptr;
  if (model == nullptr) throw std::runtime_error("Error: model == null : " + type->FullName());
  controller.InjectModel(model);
}

std::shared_ptr<IController<>> ControllersManager::CreateController(types::Type type) {
  if (type == nullptr) throw std::invalid_argument("A controller to make needs its class.");
  struct Scope {
    // Read before the constructor body overwrites it, which makes nested calls work: if a
    // controller's constructor creates another through a second manager, the first manager is
    // current again afterwards. The destructor restores it on a throw as well.
    ControllersManager* previous = creating;
    explicit Scope(ControllersManager* manager) { creating = manager; }
    ~Scope() { creating = previous; }
  } scope(this);
  const types::Object made = type->CreateInstance();
  std::shared_ptr<IController<>> controller = made.As<IController<>>();
  if (!controller) throw InvalidCastError("The class " + type->FullName() + " is not declared as a controller.");
  // A controller that registered itself during construction has an entry without an owner. Filling
  // it in keeps the controller alive until it is removed or the manager ends; one that did not
  // register is left to the caller.
  for (Entry& entry : controllers_) {
    if (entry.Controller == controller.get()) entry.Owned = controller;
  }
  return controller;
}

std::vector<std::shared_ptr<IController<>>> ControllersManager::CreateControllers(std::span<const types::Type> types) {
  std::vector<std::shared_ptr<IController<>>> made;
  made.reserve(types.size());
  for (types::Type type : types) made.push_back(CreateController(type));
  return made;
}

// Each stage finishes for the whole batch before the next begins, so an event raised from one
// controller's Initialize finds the others already subscribed. The pointers must not be null. The
// wiring is repeated for controllers registered earlier, and nothing is added to the list.
void ControllersManager::InitializeControllers(std::span<IController<>* const> controllers) {
  for (IController<>* controller : controllers) InitializeController(*controller);
  for (IController<>* controller : controllers) controller->Inject();
  for (IController<>* controller : controllers) controller->Subscribe();
  for (IController<>* controller : controllers) controller->Initialize();
}

void ControllersManager::DisposeControllers(std::span<IController<>* const> controllers) {
  // This ends the subscriptions only; the controllers stay registered until RemoveController.
  for (IController<>* controller : controllers) controller->Unsubscribe();
}

IController<>* ControllersManager::Single(const std::function<bool(const IController<>*)>& test) const {
  IController<>* found = nullptr;
  for (const Entry& entry : controllers_) {
    if (!test(entry.Controller)) continue;
    // The scan does not stop at the first hit, because a second one must be reported rather than
    // hidden by list order. No match gives null.
    if (found != nullptr) throw rpc::InvalidOperationError("Sequence contains more than one matching element");
    found = entry.Controller;
  }
  return found;
}

IController<>* ControllersManager::GetController(types::Type type) const {
  if (type == nullptr) return nullptr;
  return Single([type](const IController<>* controller) {
    // The runtime class is tested, so a base class or interface finds a derived controller. Asking
    // for a base that two registered controllers share makes Single throw.
    return controller != nullptr && type->IsAssignableFrom(types::ApplicationTypes().RuntimeTypeOf(*controller));
  });
}

void ControllersManager::LogMissing(const std::string& simpleName) const {
  LogError(world_, "Controller Missing " + simpleName);
}

std::string ControllersManager::SimpleName(types::Type type, const std::type_info& cppType) {
  // A class not declared to the registry has no type object, so its name is taken from C++ type
  // information.
  return type != nullptr ? type->Name() : engine::detail::SimpleTypeName(cppType);
}

// ---- ControllerInitHelper ----

void ControllerInitHelper::SetControllers(std::vector<engine::Ref<engine::Component>> controllers) {
  controllers_.clear();
  for (engine::Ref<engine::Component>& entry : controllers) {
    // Repeats are dropped and the order is kept, but empty references all stay: A, empty, A, empty
    // becomes A, empty, empty.
    if (std::find(controllers_.begin(), controllers_.end(), entry) == controllers_.end() || !entry) {
      controllers_.push_back(std::move(entry));
    }
  }
}

void ControllerInitHelper::Awake() {
  AbstractArchitectureManager* architecture = AbstractArchitectureManager::Instance(GetWorld());
  if (architecture == nullptr) throw std::logic_error("A controller init helper was created before the architecture manager.");
  controllersManager_ = architecture->GetControllersManager();
  // Registration comes before injection, so the listed controllers have their managers and models
  // by the time DoInject runs.
  AddControllers();
  DoInject();
}

void ControllerInitHelper::AddControllers() {
  const std::shared_ptr<ControllersManager> manager = controllersManager_.lock();
  for (const engine::Ref<engine::Component>& entry : controllers_) {
    // An empty reference fails the cast like a component that is no controller, and is logged with
    // an empty name.
    if (auto* controller = dynamic_cast<IController<>*>(entry.Get())) {
      if (manager) manager->AddController(*controller);
    } else {
      LogInfo(GetWorld(), "[Architecture] Game object " + (entry ? ObjectText(*entry) : std::string()) +
                              " doesn't have controller");
    }
  }
}

void ControllerInitHelper::RemoveControllers() {
  const std::shared_ptr<ControllersManager> manager = controllersManager_.lock();
  if (!manager) return;
  Each([&](IController<>& controller) { manager->RemoveController(controller); });
}

// ---- CoroutineManager, AppDomainExtension ----

engine::Routine CoroutineManager::Begin(const Body& routine) {
  if (!modelManager_) throw std::logic_error("The coroutine manager has no architecture manager to run routines on.");
  return modelManager_->StartRoutine(routine);
}

std::vector<types::Type> AppDomainExtension::GetBasedTypes(const types::TypeRegistry& registry, types::Type targetType) {
  std::vector<types::Type> found;
  for (const types::AssemblyInfo* module : registry.Assemblies()) {
    const std::vector<types::Type> based = GetBasedTypes(*module, targetType);
    found.insert(found.end(), based.begin(), based.end());
  }
  return found;
}

std::vector<types::Type> AppDomainExtension::GetBasedTypes(const types::AssemblyInfo& module, types::Type targetType) {
  std::vector<types::Type> found;
  if (targetType == nullptr) return found;
  for (types::Type type : module.Types()) {
    // The target itself is left out. Abstract classes and interfaces are not filtered, so a caller
    // that wants to create instances has to check for them.
    if (type != targetType && targetType->IsAssignableFrom(type)) found.push_back(type);
  }
  return found;
}

std::vector<types::Type> AppDomainExtension::TypeByName(const types::TypeRegistry& registry, std::string_view typeName) {
  std::vector<types::Type> found;
  for (const types::AssemblyInfo* module : registry.Assemblies()) {
    for (types::Type type : module->Types()) {
      // The simple name must match exactly, including case. Types in different namespaces can
      // share one, hence a list, in the order of the registry's modules.
      if (type->Name() == typeName) found.push_back(type);
    }
  }
  return found;
}

}  // namespace cairn::architecture
