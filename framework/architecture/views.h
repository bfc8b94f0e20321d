#pragma once
// The view layer and the UI manager.
//
// Views are components on the scene's UI objects, arranged as a tree of view controllers: a
// UIControllerParent knows its nearest controllers below it (children) and the panels of which it
// shows one at a time. Each scene's tree hangs from the root of its UIComponentAssetsCollection;
// when the engine creates that collection the UI manager gives every view of the tree the
// framework's managers and the controllers it asks for (IControllerHandler<T>), links each
// controller to its parent, and when the engine starts it the tree is initialised. A UI event
// pushed on the framework's event manager shows the controller it names, among its siblings, and
// each of its parents among theirs, up to the one below the top:
//
//   events.PushEvent(UIEvent<SettingsView>(true));
//
// View classes are declared to the type registry: the UI manager reads their IControllerHandler
// interfaces there, and lookups by class use it. A UI event or a recursive activation for a class
// missing from the tree logs an error naming the class and switches nothing; missing entries of
// panels and children are passed over.
//
// The editor's maintenance of the tree (CollectChildren, CopyToPanels, ClearNull, Reset) are plain
// operations here, which the code that builds a view tree calls. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "framework/architecture/architecture_manager.h"
#include "framework/architecture/assets_collections.h"
#include "framework/architecture/controllers.h"
#include "framework/architecture/event_manager.h"
#include "framework/architecture/weak_reference.h"
#include "framework/services/handler_list.h"
#include "framework/types/type_registry.h"

namespace cairn::architecture {

class UIControllerParent;
class UIComponentAssetsCollection;

class IView {
 public:
  CAIRN_INTERFACE(IView, "Architecture.Views.IView");
  virtual ~IView() = default;
  virtual void SetResourcesManager(std::shared_ptr<ResourcesManager> resourcesManager) = 0;
};

class IUIView : public IView {
 public:
  CAIRN_INTERFACE(IUIView, "Architecture.Views.IUIView", types::Interfaces<IView>);
  virtual void AddOnStateChanged(const Handler<bool>& handler) = 0;
  virtual void RemoveOnStateChanged(const Handler<bool>& handler) = 0;
  virtual bool IsActive() const = 0;
  virtual void InjectInternal(AbstractArchitectureManager& coreManager) = 0;
  virtual void InitializeInternal() = 0;
  virtual void InjectParentInternal(UIControllerParent* parent) = 0;
};

// A view that receives the registered controller that is a T.
template <class T>
class IControllerHandler {
 public:
  CAIRN_GENERIC_INTERFACE(IControllerHandler, "Architecture.Views.IControllerHandler", types::Arguments<T>);
  CAIRN_DESCRIBE(type) { type.Method("SetController", &IControllerHandler::SetController); }
  virtual ~IControllerHandler() = default;
  virtual T* GetController() const = 0;
  virtual void SetController(T* controller) = 0;
};

// Plays a controller's showing (true) or hiding animation, then calls back; a component on the
// controller's own object provides it.
class IActivateAnimation {
 public:
  CAIRN_INTERFACE(IActivateAnimation, "Architecture.Views.IActivateAnimation");
  virtual ~IActivateAnimation() = default;
  virtual void SetActiveAnimation(bool state, std::function<void()> callback) = 0;
};

// An event that names the controller class to show.
class IUIEvent : public IEventData {
 public:
  CAIRN_INTERFACE(IUIEvent, "Architecture.Views.IUIEvent", types::Interfaces<IEventData>);
  virtual types::Type Target() const = 0;
  virtual bool State() const = 0;
};

class UIView : public engine::Behaviour, public IUIView {
 public:
  CAIRN_TYPE(UIView, "Architecture.Views.UIView", types::Interfaces<IUIView>);
  static constexpr int ExecutionOrder = ExecutionOrderConstants::UIView;

  void AddOnStateChanged(const Handler<bool>& handler) override { onStateChanged_.Add(handler); }
  void RemoveOnStateChanged(const Handler<bool>& handler) override { onStateChanged_.Remove(handler); }
  void InjectInternal(AbstractArchitectureManager& coreManager) override { Inject(coreManager); }
  void InitializeInternal() override {
    Initialize();
    StateChanged(IsActive());
  }
  void InjectParentInternal(UIControllerParent* parent) override { InjectParent(parent); }
  void SetResourcesManager(std::shared_ptr<ResourcesManager> resourcesManager) override {
    resourcesManager_ = std::move(resourcesManager);
  }

  virtual void SetActive(bool state) { SetActiveInternal(state); }

 protected:
  UIView() = default;
  UIView(const UIView& original) : engine::Behaviour(original), IUIView() {}

  // Better taken from the model.
  std::shared_ptr<ResourcesManager> GetResourcesManager() const { return resourcesManager_.lock(); }
  std::shared_ptr<UIManager> GetUIManager() const { return uiManager_.lock(); }

  void OnEnable() override {
    Subscribe();
    StateChanged(true);
  }
  void OnDisable() override {
    Unsubscribe();
    StateChanged(false);
  }

  // Takes the architecture manager's resources and UI managers.
  virtual void Inject(AbstractArchitectureManager& archManager);
  virtual void InjectParent(UIControllerParent* /*parent*/) {}
  virtual void Initialize() {}
  virtual void Subscribe() {}
  virtual void Unsubscribe() {}
  // Switches the view's own object.
  virtual void SetActiveInternal(bool state) { GetGameObject().SetActive(state); }
  virtual void StateChanged(bool state) { onStateChanged_.Raise(state); }

 private:
  std::weak_ptr<ResourcesManager> resourcesManager_;
  std::weak_ptr<UIManager> uiManager_;
  HandlerList<bool> onStateChanged_;
};

class UIController : public UIView {
 public:
  CAIRN_TYPE(UIController, "Architecture.Views.UIController", types::Base<UIView>);

  UIController() = default;
  UIController(const UIController&) = default;

  // The object that showing and hiding switch; its own object when not set or destroyed.
  engine::GameObject* Panel() const { return panel_.Get(); }
  void SetPanel(engine::GameObject* panel) { panel_ = panel; }
  UIControllerParent* Parent() const { return parent_.Get(); }

  // Raised for every state change of every controller of the world.
  static HandlerList<UIController*, bool>& OnActivateHandler(engine::World& world);

  // Target is there and active in the hierarchy.
  bool IsActive() const override;
  // Through the activation animation when the controller has one.
  void SetActive(bool state) override;

  // The editor's commands: panel becomes its own object; switch on; switch off.
  virtual void Reset() { panel_ = &GetGameObject(); }
  void Enable() { SetActive(true); }
  void Disable() { SetActive(false); }

 protected:
  engine::GameObject& Target() const;

  void InjectParent(UIControllerParent* parent) override;
  // Takes the activation animation of its own object.
  void Initialize() override { activateAnimation_ = GetComponent<IActivateAnimation>(); }
  void SetActiveInternal(bool state) override { Target().SetActive(state); }
  void StateChanged(bool state) override;

 private:
  engine::Ref<engine::GameObject> panel_;
  engine::Ref<IActivateAnimation> activateAnimation_;
  engine::Ref<UIControllerParent> parent_;
};

class UIControllerParent : public UIController {
 public:
  CAIRN_TYPE(UIControllerParent, "Architecture.Views.UIControllerParent", types::Base<UIController>);

  UIControllerParent() = default;
  UIControllerParent(const UIControllerParent&) = default;

  using Controllers = std::vector<engine::Ref<UIController>>;
  const Controllers& Panels() const noexcept { return panels_; }
  void SetPanels(Controllers panels) { panels_ = std::move(panels); }
  const Controllers& Children() const noexcept { return children_; }
  void SetChildren(Controllers children) { children_ = std::move(children); }

  // ---- lookups (none when nothing matches) ----
  // The first child of exactly the class.
  UIController* GetController(types::Type type) const;
  // The first child that is a T.
  template <class T>
  T* GetController() const {
    for (const auto& child : children_) {
      if (T* found = dynamic_cast<T*>(child.Get())) return found;
    }
    return nullptr;
  }
  // GetController(type), else the same search in each panel that is a parent, in order.
  UIController* GetControllerRecursive(types::Type type) const;
  // GetController<T>(), else the same search in each child that is a parent, in order.
  template <class T>
  T* GetControllerRecursive() const {
    if (T* found = GetController<T>()) return found;
    for (const auto& child : children_) {
      if (auto* parent = dynamic_cast<UIControllerParent*>(child.Get())) {
        if (T* found = parent->GetControllerRecursive<T>()) return found;
      }
    }
    return nullptr;
  }
  // This parent when the controller is one of its panels, else the first answer of its panels
  // that are parents.
  UIControllerParent* GetParentOf(const UIController* controller);

  // ---- switching: only the panels named are switched, the parent itself never ----
  // Each panel on when it is go, off otherwise; go when it is a panel, else none.
  virtual UIController* SetActiveController(UIController* go);
  // Each panel on when its own object is go; the matching panel or none.
  UIController* SetActiveController(engine::GameObject* go);
  virtual void SetActivePanel(engine::GameObject* go) { SetActiveController(go); }
  // Each panel on exactly when state is true and its own object is go.
  virtual void SetActivePanel(bool state, engine::GameObject* go);
  // The panel at index; std::out_of_range for an index that is no panel's.
  virtual void SetActivePanel(int index);
  // Each panel on when it is a T; the last panel that is a T. value is not consulted.
  template <class T>
  T* SetActiveController(bool /*value*/) {
    T* last = nullptr;
    for (const auto& panel : panels_) {
      UIController* each = panel.Get();
      if (each == nullptr) continue;
      T* typed = dynamic_cast<T*>(each);
      each->SetActive(typed != nullptr);
      if (typed != nullptr) last = typed;
    }
    return last;
  }
  // Shows the controller of exactly the class among its siblings, then its parent among its
  // own, and so on up to the child of the top controller, each level found again from here by
  // its exact class.
  void SetActiveControllerRecursive(types::Type type);
  // Not the same walk: finds the T through the children and switches on each of its ancestors,
  // up to the top; the T and its siblings stay as they are.
  template <class T>
  T* SetActiveControllerRecursive() {
    T* found = GetControllerRecursive<T>();
    if (found == nullptr) {
      LogMissing(ClassText(typeid(T)));
      return nullptr;
    }
    for (UIControllerParent* up = found->Parent(); up != nullptr; up = up->Parent()) up->SetActive(true);
    return found;
  }

  // ---- the editor's maintenance of the tree ----
  void Reset() override {
    UIController::Reset();
    CollectChildren();
  }
  // children become the nearest controllers below in the hierarchy, and so on down.
  void CollectChildren();
  // panels become the children, and so on down.
  void CopyToPanels();
  // Missing entries leave children and panels.
  void ClearNull();

 protected:
  void Inject(AbstractArchitectureManager& coreManager) override;
  void InjectParent(UIControllerParent* parent) override;
  void Initialize() override;

 private:
  static void FindComponent(const engine::Transform& node, Controllers& list);
  void LogMissing(const std::string& className) const;

  Controllers panels_;
  Controllers children_;
};

struct UIControllerExtensions {
  // The last parent reached by following Parent from controllerParent.
  static UIControllerParent* GetParentRoot(UIControllerParent* controllerParent);
  // Switches the controller on, then each ancestor up to the first one already active.
  template <class T>
  static T* SetActiveWithParents(T* uiController) {
    if (uiController == nullptr) return nullptr;
    uiController->SetActive(true);
    for (UIControllerParent* up = uiController->Parent(); up != nullptr && !up->IsActive(); up = up->Parent()) {
      up->SetActive(true);
    }
    return uiController;
  }
};

// UIEvent<> names its controller class by a class object, UIEvent<T> by T.
template <class T = void>
class UIEvent;

template <>
class UIEvent<void> final : public IUIEvent {
 public:
  CAIRN_TYPE(UIEvent, "Architecture.Views.UIEvent", types::Interfaces<IUIEvent>);
  UIEvent(types::Type uiController, bool state) : target_(uiController), state_(state) {}
  types::Type Target() const override { return target_; }
  bool State() const override { return state_; }

 private:
  types::Type target_;
  bool state_;
};

template <class T>
class UIEvent final : public IUIEvent {
 public:
  CAIRN_GENERIC_TYPE(UIEvent, "Architecture.Views.UIEvent", types::Arguments<T>, types::Interfaces<IUIEvent>);
  explicit UIEvent(bool state = true) : state_(state) {
    (void)types::TypeOf<UIEvent>();  // the registry knows the instance before it is pushed
  }
  types::Type Target() const override { return types::TypeOf<T>(); }
  bool State() const override { return state_; }

 private:
  bool state_;
};

// A view bound to one controller, outside the controller tree; its hooks run after the views'.
template <class TController>
class ViewComponent : public engine::Behaviour, public IView {
 public:
  static constexpr int ExecutionOrder = ExecutionOrderConstants::ViewComponent;

  void SetResourcesManager(std::shared_ptr<ResourcesManager> resourcesManager) override {
    resourcesManager_ = std::move(resourcesManager);
  }

 protected:
  ViewComponent() = default;
  ViewComponent(const ViewComponent&) = default;

  TController* GetController() const { return controller_.Get(); }
  std::shared_ptr<ResourcesManager> GetResourcesManager() const { return resourcesManager_.lock(); }

  void Awake() override {
    AbstractArchitectureManager* architecture = AbstractArchitectureManager::Instance(GetWorld());
    if (architecture == nullptr) throw std::logic_error("A view component was created before the architecture manager.");
    InjectInternal(*architecture);
  }
  void Start() override { Initialize(); }
  void OnEnable() override { Subscribe(); }
  void OnDisable() override { Unsubscribe(); }
  virtual void Initialize() {}
  virtual void Subscribe() {}
  virtual void Unsubscribe() {}

  // Its controller from the controllers manager, and the resources manager.
  virtual void InjectInternal(AbstractArchitectureManager& coreManager) {
    if (const auto& controllers = coreManager.GetControllersManager()) {
      controller_ = controllers->template GetController<TController>();
    }
    resourcesManager_ = coreManager.GetResourcesManager();
  }

 private:
  Weak<TController> controller_;
  std::weak_ptr<ResourcesManager> resourcesManager_;
};

// A sample controller view over the sample controller.
class ViewExample final : public UIController, public IControllerHandler<ControllerExample> {
 public:
  CAIRN_TYPE(ViewExample, "Architecture.Views.ViewExample", types::Base<UIController>,
             types::Interfaces<IControllerHandler<ControllerExample>>);
  ControllerExample* GetController() const override { return controller_.Get(); }
  void SetController(ControllerExample* controller) override { controller_ = controller; }

 private:
  Weak<ControllerExample> controller_;
};

// The root of a scene's view tree, handed to the UI manager (it is not registered as a
// collection): injected when the engine creates it, initialised when it starts.
class UIComponentAssetsCollection final : public BaseAssetsCollection<UIControllerParent> {
 public:
  CAIRN_TYPE(UIComponentAssetsCollection, "Architecture.Resources.UIComponentAssetsCollection",
             types::Interfaces<IAssetsCollection<>>);
  static constexpr int ExecutionOrder = ExecutionOrderConstants::UIComponentAssetsCollection;

  UIComponentAssetsCollection() = default;
  UIComponentAssetsCollection(const UIComponentAssetsCollection&) = default;

  UIControllerParent* Root() const { return root_.Get(); }
  void SetRoot(UIControllerParent* root) { root_ = root; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<UIControllerParent> root_;
};

// The framework's showing and hiding of a controller: a fade of a canvas group on its object.
// Showing switches the controller on and fades it in; hiding fades it out, then switches it off.
class FadeActivateAnimation final : public engine::Behaviour, public IActivateAnimation {
 public:
  CAIRN_TYPE(FadeActivateAnimation, "Architecture.Views.FadeActivateAnimation", types::Interfaces<IActivateAnimation>);
  FadeActivateAnimation() = default;
  FadeActivateAnimation(const FadeActivateAnimation&) = default;

  float Duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }

  void SetActiveAnimation(bool state, std::function<void()> callback) override;

 private:
  float duration_ = 0.25f;
};

class UIManager final : public LifetimeOwner {
 public:
  // Subscribes to every IUIEvent on the event manager, until it goes.
  UIManager(engine::World& world, std::shared_ptr<ControllersManager> controllersManager,
            std::shared_ptr<EventManager> eventManager);
  ~UIManager() override;
  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

  // The root UI events address: the first injected, while it is there.
  UIControllerParent* Root() const { return root_.Get(); }
  UIControllerParent* LastRoot() const { return lastRoot_.Get(); }
  std::vector<UIControllerParent*> Roots() const;

  // A root collection was created: its tree is injected and parented.
  void InjectResources(UIComponentAssetsCollection& result);
  // It starts: its tree is initialised.
  void InitializeResources(UIComponentAssetsCollection& result);
  // Controllers, managers and parents for one view subtree.
  void InitializeView(UIController& uiController, UIControllerParent* parent);

  // The invocation queue, which nothing in the framework uses: Add queues a controller once,
  // ProcessQueue shows the head (which stays), Remove switches the head off and takes it out.
  void Add(UIController& controller);
  void ProcessQueue();
  void Remove(UIController& controller);

 private:
  void InjectController(UIController& view);
  void ProcessInvocation(const IUIEvent& event);

  engine::World& world_;
  engine::Ref<UIControllerParent> root_;
  engine::Ref<UIControllerParent> lastRoot_;
  std::vector<engine::Ref<UIControllerParent>> roots_;
  std::vector<engine::Ref<UIController>> queue_;
  std::weak_ptr<ControllersManager> controllersManager_;
  std::weak_ptr<EventManager> eventManager_;
};

}  // namespace cairn::architecture
