/*
 * Turns the controller classes named by the settings into live controllers and hands them the
 * services they serve. A class and a service are matched through the type registry: the argument
 * of the controller's IServiceController interface must accept the service's class, and the
 * service then goes in through that interface's Inject by reflection. Injection is finished for
 * all services before the controllers are initialised in one batch. The error view at the end
 * shows texts raised by the services manager.
 */
#include "framework/services/service_controllers.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "engine/ui/button.h"
#include "engine/ui/graphics.h"

namespace cairn {

namespace {

// The interface IServiceController<X> of the class through which a service of class S reaches
// it: X is S, a base class or an interface of S. Null when there is none.
types::Type ControllerInterfaceFor(types::Type controllerType, types::Type serviceType) {
  const types::Type definition = types::ApplicationTypes().GenericDefinition<IServiceController>();
  if (controllerType == nullptr || serviceType == nullptr || definition == nullptr) return nullptr;
  // A controller of IAdsService accepts a class that implements IAdsService, while a controller of
  // one concrete class refuses that class's siblings. The first match in Interfaces() order wins,
  // and callers inject through that one alone.
  for (const types::Type face : controllerType->Interfaces()) {
    // The open definition is skipped as well, since its argument is a type parameter and not a
    // service type.
    if (face->GenericTypeDefinition() != definition || face->IsGenericTypeDefinition()) continue;
    if (face->GenericTypeArguments().front()->IsAssignableFrom(serviceType)) return face;
  }
  return nullptr;
}

void InjectThrough(types::Type face, const types::Object& controller, const std::shared_ptr<IService<>>& service) {
  // The method is found by its literal name, so renaming Inject on the interface compiles here and
  // fails only at run time, with the logic_error below.
  const types::MethodInfo* inject = face->FindDeclaredMethod("Inject");
  if (inject == nullptr) throw std::logic_error("The interface " + face->FullName() + " has no Inject.");
  const types::Object arguments[] = {types::ObjectOf(service)};
  inject->Invoke(controller, arguments);
}

}  // namespace

// ---- settings ----

ServicesControllersSettings::ServicesControllersSettings(std::vector<std::string> controllers, std::string name)
    : engine::Asset(std::move(name)), presetedServiceControllers_(std::move(controllers)) {
  UpdateNames();
}

std::vector<types::Type> ServicesControllersSettings::ServiceControllerTypes() const {
  std::vector<types::Type> resolved;
  for (const std::string& name : presetedServiceControllers_) {
    try {
      if (const types::Type type = types::ApplicationTypes().Resolve(name)) resolved.push_back(type);
    } catch (const std::invalid_argument&) {
      // A malformed name resolves to nothing, like an unknown one.
    }
  }
  std::stable_sort(resolved.begin(), resolved.end(),
                   [](types::Type a, types::Type b) { return a->FullName() < b->FullName(); });
  // unique drops only neighbouring duplicates, so it depends on the sort before it: entries
  // resolving to B, A, B are sorted to A, B, B and end as A, B.
  resolved.erase(std::unique(resolved.begin(), resolved.end()), resolved.end());
  return resolved;
}

void ServicesControllersSettings::UpdateNames() {
  names_.clear();
  for (const std::string& name : presetedServiceControllers_) {
    types::Type type = nullptr;
    try {
      type = types::ApplicationTypes().Resolve(name);
    } catch (const std::invalid_argument&) {
    }
    // An unresolved entry still adds an empty name, which keeps names_ index for index with the
    // presets; ServiceControllerTypes drops such entries and reorders the rest.
    names_.push_back(type != nullptr ? type->Name() : std::string());
  }
}

std::vector<types::Type> FromAssemlbiesServiceControllerSettings::ServiceControllerTypes() const {
  std::vector<types::Type> found;
  for (const types::AssemblyInfo* assembly : types::ApplicationTypes().Assemblies()) {
    for (const types::Type type : assembly->Types()) {
      // No check for controllers here: classes that serve no service are passed over later, in
      // CreateControllers.
      if (type->IsClass() && !type->IsAbstract()) found.push_back(type);
    }
  }
  return found;
}

// ---- ServiceControllersManager ----

void ServiceControllersManager::LoadControllers(const std::vector<std::shared_ptr<IService<>>>& services) {
  if (!serviceControllersSettings_) {
    if (controllersManager_) architecture::LogError(controllersManager_->World(), "No Service Controllers Settings setup");
    return;
  }
  const std::vector<types::Type> types = serviceControllersSettings_->ServiceControllerTypes();
  // Shared by all passes of the loop, so a class made for one service is found again for the next.
  Controllers controllers;
  for (const auto& service : services) {
    if (service) CreateControllers(types, service, controllers);
  }
  std::vector<architecture::IController<>*> batch;
  // The batch only borrows the pointers; controllers owns the objects until the call returns.
  for (const auto& [type, controller] : controllers) batch.push_back(controller.get());
  controllersManager_->InitializeControllers(batch);
}

void ServiceControllersManager::CreateControllers(const std::vector<types::Type>& types,
                                                  const std::shared_ptr<IService<>>& service, Controllers& controllers) {
  const types::Type serviceType = types::ObjectOf(service).GetType();
  std::vector<types::Type> create;
  for (const types::Type type : types) {
    if (ControllerInterfaceFor(type, serviceType) == nullptr || type->IsEngineObject()) continue;
    // A class serving services A and B is made during A's pass; in B's pass it is found here and
    // only injected.
    const bool made = std::any_of(controllers.begin(), controllers.end(), [&](const auto& entry) { return entry.first == type; });
    if (!made) create.push_back(type);
  }
  std::vector<std::shared_ptr<architecture::IController<>>> created = controllersManager_->CreateControllers(create);
  // Pairs by position, so created must follow the order of create.
  for (std::size_t i = 0; i < created.size(); ++i) controllers.emplace_back(create[i], std::move(created[i]));
  // Runs over earlier controllers too, not just the new ones; that is how a controller made for a
  // previous service receives this one.
  for (const auto& [type, controller] : controllers) {
    if (const types::Type face = ControllerInterfaceFor(type, serviceType)) {
      InjectThrough(face, types::ObjectOf(controller), service);
    }
  }
}

void ServiceControllersManager::InjectService(types::Type /*type*/, architecture::IController<>& controller,
                                              const std::shared_ptr<IService<>>& service) {
  const types::Object target = types::ObjectRef(controller);
  // Matching uses the controller's runtime type, so the type argument has no influence.
  const types::Type face = ControllerInterfaceFor(target.GetType(), types::ObjectOf(service).GetType());
  if (face == nullptr) throw std::invalid_argument("The controller is no controller of the service's class.");
  InjectThrough(face, target, service);
}

// ---- ServicesUIController ----

void ServicesUIController::Subscribe() {
  UIController::Subscribe();
  // The listener is a lambda, so its id is kept in click_ for Unsubscribe to remove it by.
  if (engine::Button* button = retryButton.Get()) click_ = button->OnClick().AddListener([this] { Retry(); });
  ServicesManager::OnErrorReceived(GetWorld()).Add(Handler<std::string>::Bind<&ServicesUIController::OnError>(this));
}

void ServicesUIController::Unsubscribe() {
  UIController::Unsubscribe();
  if (engine::Button* button = retryButton.Get()) button->OnClick().RemoveListener(click_);
  // Bound to the same method and object as in Subscribe, to name the same handler.
  ServicesManager::OnErrorReceived(GetWorld()).Remove(Handler<std::string>::Bind<&ServicesUIController::OnError>(this));
}

void ServicesUIController::DisplayError(const std::string* messageText) {
  if (engine::Text* text = message.Get()) text->SetText(messageText != nullptr ? *messageText : std::string());
  // Null and empty differ: null clears the text and hides the button, while an empty string also
  // shows no text but leaves the button visible.
  if (engine::Button* button = retryButton.Get()) button->GetGameObject().SetActive(messageText != nullptr);
}

}  // namespace cairn
