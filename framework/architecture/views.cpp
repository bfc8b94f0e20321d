/*
 * Wires, initialises and switches trees of view controllers. A root collection's Awake passes its
 * tree to the UI manager, which hands out controllers, then managers, then parent links; its Start
 * initialises the tree, so injection comes first. These passes descend through children, whereas
 * switching works on panels and the lookup by class checks a parent's children but descends
 * through its panels. A controller therefore has to be in both lists to be wired and shown. A UI
 * event ends in SetActiveControllerRecursive on the first root, which climbs the parent links that
 * injection set.
 */
#include "framework/architecture/views.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "framework/architecture/framework_log.h"
#include "framework/architecture/object_text.h"

namespace cairn::architecture {

namespace {

types::Type ClassOf(const UIController& controller) { return types::ApplicationTypes().RuntimeTypeOf(controller); }

// Kept in the world's statics under this type, so all controllers of one world share one list and
// other worlds have their own.
struct ActivateHandlers {
  HandlerList<UIController*, bool> Handlers;
};

}  // namespace

// ---- UIView, UIController ----

void UIView::Inject(AbstractArchitectureManager& archManager) {
  // Both managers are stored as weak pointers, so a view does not keep them alive and its getters
  // can return null.
  resourcesManager_ = archManager.GetResourcesManager();
  uiManager_ = archManager.GetUIManager();
}

HandlerList<UIController*, bool>& UIController::OnActivateHandler(engine::World& world) {
  return world.Statics().Get<ActivateHandlers>().Handlers;
}

engine::GameObject& UIController::Target() const {
  if (engine::GameObject* panel = panel_.Get()) return *panel;
  return GetGameObject();
}

bool UIController::IsActive() const { return Target().ActiveInHierarchy(); }

void UIController::SetActive(bool state) {
  // The animation is looked up in Initialize; until then the object is switched directly.
  if (IActivateAnimation* animation = activateAnimation_.Get()) {
    // The animation may call back after the controller has been destroyed, so the callback holds a
    // Ref and tests it instead of using this.
    animation->SetActiveAnimation(state, [self = engine::Ref<UIController>(this), state] {
      if (self) self->SetActiveInternal(state);
    });
  } else {
    SetActiveInternal(state);
  }
}

void UIController::InjectParent(UIControllerParent* parent) {
  // InitializeView passes a root to itself as parent. Storing that would make each walk up the
  // Parent links endless; leaving it out keeps the root's Parent null, which is how those walks
  // recognise the top.
  if (parent != this) parent_ = parent;
}

void UIController::StateChanged(bool state) {
  // The view's own subscribers hear of the change before the world-wide ones.
  UIView::StateChanged(state);
  OnActivateHandler(GetWorld()).Raise(this, state);
}

// ---- UIControllerParent ----

void UIControllerParent::Inject(AbstractArchitectureManager& coreManager) {
  UIView::Inject(coreManager);
  for (const auto& child : children_) {
    if (UIController* each = child.Get()) each->InjectInternal(coreManager);
  }
}

void UIControllerParent::InjectParent(UIControllerParent* parent) {
  UIController::InjectParent(parent);
  // Whatever parent came in, the children are linked to this one, so a single call at the root
  // links the whole tree.
  for (const auto& child : children_) {
    if (UIController* each = child.Get()) each->InjectParentInternal(this);
  }
}

void UIControllerParent::Initialize() {
  // The parent takes its own animation before its children initialise. InitializeInternal raises
  // StateChanged only after Initialize returns, so the deepest controllers report their state
  // first and the root last.
  UIController::Initialize();
  for (const auto& child : children_) {
    if (UIController* each = child.Get()) each->InitializeInternal();
  }
}

UIController* UIControllerParent::GetController(types::Type type) const {
  // A controller's class can itself be null when the registry has no type for it, so a null type
  // must not reach the comparison.
  if (type == nullptr) return nullptr;
  for (const auto& child : children_) {
    UIController* each = child.Get();
    // The class must be equal: a controller of a derived class does not match its base here,
    // unlike in the template lookup.
    if (each != nullptr && ClassOf(*each) == type) return each;
  }
  return nullptr;
}

UIController* UIControllerParent::GetControllerRecursive(types::Type type) const {
  if (UIController* found = GetController(type)) return found;
  for (const auto& panel : panels_) {
    if (auto* parent = dynamic_cast<UIControllerParent*>(panel.Get())) {
      if (UIController* found = parent->GetControllerRecursive(type)) return found;
    }
  }
  return nullptr;
}

UIControllerParent* UIControllerParent::GetParentOf(const UIController* controller) {
  // A missing panel also reads as null and would otherwise match a null controller.
  if (controller == nullptr) return nullptr;
  // All panels of this level are compared before any is descended into, so the nearest holder
  // wins.
  for (const auto& panel : panels_) {
    if (panel.Get() == controller) return this;
  }
  for (const auto& panel : panels_) {
    if (auto* parent = dynamic_cast<UIControllerParent*>(panel.Get())) {
      if (UIControllerParent* found = parent->GetParentOf(controller)) return found;
    }
  }
  return nullptr;
}

UIController* UIControllerParent::SetActiveController(UIController* go) {
  UIController* shown = nullptr;
  for (const auto& panel : panels_) {
    UIController* each = panel.Get();
    if (each == nullptr) continue;
    // A null go matches no live panel, so it switches them all off and the result is null.
    each->SetActive(each == go);
    if (each == go) shown = each;
  }
  return shown;
}

UIController* UIControllerParent::SetActiveController(engine::GameObject* go) {
  UIController* shown = nullptr;
  for (const auto& panel : panels_) {
    UIController* each = panel.Get();
    if (each == nullptr) continue;
    // Matching uses the controller's own object, while SetActive switches its Target, which may be
    // a separate panel object.
    const bool match = &each->GetGameObject() == go;
    each->SetActive(match);
    if (match) shown = each;
  }
  return shown;
}

void UIControllerParent::SetActivePanel(bool state, engine::GameObject* go) {
  for (const auto& panel : panels_) {
    if (UIController* each = panel.Get()) each->SetActive(state && &each->GetGameObject() == go);
  }
}

void UIControllerParent::SetActivePanel(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= panels_.size()) {
    throw std::out_of_range("No panel " + std::to_string(index) + " in " + ObjectText(*this));
  }
  // With three panels the valid indexes are 0 to 2. An entry whose controller is gone passes null,
  // which switches the live panels off.
  SetActiveController(panels_[static_cast<std::size_t>(index)].Get());
}

void UIControllerParent::SetActiveControllerRecursive(types::Type type) {
  // Each level is found again from here; a tree in which that comes back to a parent already
  // switched would never end, so the walk stops there.
  std::vector<const UIControllerParent*> switched;
  // Take a root R holding A, which holds B, and a call on R for B's class. The first pass finds B
  // and A shows it among its panels; type becomes A's class. The second pass finds A and R shows
  // it; R has no parent, so the walk ends without R itself being switched.
  while (true) {
    UIController* controller = GetControllerRecursive(type);
    if (controller == nullptr) return LogMissing(type != nullptr ? type->FullName() : std::string("(none)"));
    UIControllerParent* parent = controller->Parent();
    if (parent == nullptr || std::find(switched.begin(), switched.end(), parent) != switched.end()) return;
    parent->SetActiveController(parent->GetController(type));
    if (parent->Parent() == nullptr) return;
    switched.push_back(parent);
    type = ClassOf(*parent);
  }
}

void UIControllerParent::LogMissing(const std::string& className) const {
  LogError(GetWorld(), "No controller of class " + className + " in the view tree of " + ObjectText(*this));
}

void UIControllerParent::CollectChildren() {
  // The new list is complete before it replaces children, and only then do the children that are
  // parents collect their own.
  Controllers list;
  FindComponent(GetTransform(), list);
  children_ = std::move(list);
  for (const auto& child : children_) {
    if (auto* parent = dynamic_cast<UIControllerParent*>(child.Get())) parent->CollectChildren();
  }
}

void UIControllerParent::FindComponent(const engine::Transform& node, Controllers& list) {
  for (engine::Transform* child : node.Children()) {
    // The search stops at the first controller on each branch; those further down belong to that
    // one. Objects without a controller are looked through, so a controller inside a plain frame
    // still counts as a direct child.
    if (auto* controller = child->GetComponent<UIController>()) {
      list.emplace_back(controller);
    } else {
      FindComponent(*child, list);
    }
  }
}

void UIControllerParent::CopyToPanels() {
  // Replaces whatever panels were set before, here and in each parent below.
  panels_ = children_;
  for (const auto& child : children_) {
    if (auto* parent = dynamic_cast<UIControllerParent*>(child.Get())) parent->CopyToPanels();
  }
}

void UIControllerParent::ClearNull() {
  // Only this parent's lists are cleaned; parents below it keep their missing entries.
  std::erase_if(children_, [](const engine::Ref<UIController>& entry) { return !entry; });
  std::erase_if(panels_, [](const engine::Ref<UIController>& entry) { return !entry; });
}

UIControllerParent* UIControllerExtensions::GetParentRoot(UIControllerParent* controllerParent) {
  // Gives null for null, and the parent itself when it has none above it.
  UIControllerParent* top = controllerParent;
  while (top != nullptr && top->Parent() != nullptr) top = top->Parent();
  return top;
}

// ---- the root collection, the fade ----

void UIComponentAssetsCollection::Awake() {
  AbstractArchitectureManager* architecture = AbstractArchitectureManager::Instance(GetWorld());
  // Injection cannot be made up for later, so a missing architecture manager is an error here,
  // while Start merely returns.
  if (architecture == nullptr) throw std::logic_error("A view root was created before the architecture manager.");
  if (const auto& ui = architecture->GetUIManager()) ui->InjectResources(*this);
}

void UIComponentAssetsCollection::Start() {
  AbstractArchitectureManager* architecture = AbstractArchitectureManager::Instance(GetWorld());
  if (architecture == nullptr) return;
  if (const auto& ui = architecture->GetUIManager()) ui->InitializeResources(*this);
}

void FadeActivateAnimation::SetActiveAnimation(bool state, std::function<void()> callback) {
  engine::CanvasGroup& group = GetGameObject().GetOrAddComponent<engine::CanvasGroup>();
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  tweens.Kill(&group);  // a fade under way gives way, without its end
  if (state) {
    // The callback switches the object on first, and the alpha then starts from zero, so every
    // showing fades in from fully transparent.
    if (callback) callback();
    group.SetAlpha(0.0f);
    tweens.Fade(group, 1.0f, duration_);
  } else {
    // The object must stay on while it fades, so the callback that switches it off waits for the
    // end. Alpha then returns to 1, so that an object later switched on without a fade is visible.
    // The group is tested because it may be gone by then.
    tweens.Fade(group, 0.0f, duration_).OnComplete([callback = std::move(callback), fading = engine::Ref<engine::CanvasGroup>(&group)] {
      if (callback) callback();
      if (fading) fading->SetAlpha(1.0f);
    });
  }
}

// ---- UIManager ----

UIManager::UIManager(engine::World& world, std::shared_ptr<ControllersManager> controllersManager,
                     std::shared_ptr<EventManager> eventManager)
    : world_(world), controllersManager_(std::move(controllersManager)), eventManager_(eventManager) {
  // The binding holds a plain reference to this manager, so the destructor has to remove the same
  // binding. The event manager is held weakly, as it may go first.
  if (eventManager) eventManager->SubscribeTo(Action<IUIEvent>::Bind<&UIManager::ProcessInvocation>(*this));
}

UIManager::~UIManager() {
  if (const auto events = eventManager_.lock()) {
    events->UnSubscribeTo(Action<IUIEvent>::Bind<&UIManager::ProcessInvocation>(*this));
  }
}

std::vector<UIControllerParent*> UIManager::Roots() const {
  std::vector<UIControllerParent*> live;
  for (const auto& root : roots_) {
    if (UIControllerParent* each = root.Get()) live.push_back(each);
  }
  return live;
}

void UIManager::InjectResources(UIComponentAssetsCollection& result) {
  UIControllerParent* root = result.Root();
  if (root == nullptr) {
    LogError(world_, "The view root of " + ObjectText(result) + " is not set");
    return;
  }
  // Only a missing first root is replaced. With A and then B injected, Root is A and LastRoot is
  // B; if A is destroyed, B does not move up, and the next root injected becomes Root.
  if (!root_) root_ = root;
  lastRoot_ = root;
  roots_.emplace_back(root);
  InitializeView(*root, nullptr);
}

void UIManager::InitializeResources(UIComponentAssetsCollection& result) {
  if (UIControllerParent* root = result.Root()) root->InitializeInternal();
}

void UIManager::InitializeView(UIController& uiController, UIControllerParent* parent) {
  // Controllers are handed out to the whole subtree before any view's Inject runs, so an Inject
  // override can already use its controller.
  InjectController(uiController);
  if (AbstractArchitectureManager* architecture = AbstractArchitectureManager::Instance(world_)) {
    uiController.InjectInternal(*architecture);
  }
  // A subtree without a given parent is its own top: a UIControllerParent receives itself, which
  // InjectParent ignores, and any other controller receives null.
  if (parent == nullptr) parent = dynamic_cast<UIControllerParent*>(&uiController);
  uiController.InjectParentInternal(parent);
}

void UIManager::InjectController(UIController& view) {
  const types::TypeRegistry& registry = types::ApplicationTypes();
  const types::Type viewType = registry.RuntimeTypeOf(view);
  const types::Type handler = registry.GenericDefinition<IControllerHandler>();
  const std::shared_ptr<ControllersManager> controllers = controllersManager_.lock();
  // When the class is not registered or the controllers manager is gone, this view receives
  // nothing, but its children below are still visited.
  if (viewType != nullptr && handler != nullptr && controllers) {
    const types::Object target = registry.ObjectRef(view);
    for (types::Type face : viewType->Interfaces()) {
      // Only closed forms of the handler interface count. For ViewExample that is
      // IControllerHandler<ControllerExample>, whose argument, ControllerExample, is the
      // controller class to look up.
      if (face->GenericTypeDefinition() != handler || face->IsGenericTypeDefinition()) continue;
      const types::Type wanted = face->GenericTypeArguments().front();
      IController<>* controller = controllers->GetController(wanted);
      if (controller == nullptr) {
        LogError(world_, "Controller Missing for " + viewType->Name() + "_>" + wanted->FullName());
      }
      // SetController is still invoked after a missing controller has been logged, with an empty
      // Object as its argument.
      const types::Object argument = controller != nullptr ? registry.ObjectRef(*controller) : types::Object();
      // The method is taken from the interface, not the view's class, so a view handling several
      // controllers gets one call for each.
      if (const types::MethodInfo* set = face->FindDeclaredMethod("SetController")) {
        const types::Object arguments[] = {argument};
        set->Invoke(target, arguments);
      }
    }
  }
  if (auto* parent = dynamic_cast<UIControllerParent*>(&view)) {
    for (const auto& child : parent->Children()) {
      if (UIController* each = child.Get()) {
        InjectController(*each);
      } else {
        LogError(world_, "Error: Null uiController in " + ObjectText(*parent) + " !");
      }
    }
  }
}

void UIManager::ProcessInvocation(const IUIEvent& event) {
  UIControllerParent* root = root_.Get();
  // A null target finds nothing and is logged as "(none)". The lookup comes first so that a
  // missing class is reported here, before any panel is switched.
  UIController* shown = root != nullptr ? root->GetControllerRecursive(event.Target()) : nullptr;
  if (shown == nullptr) {
    const std::string name = event.Target() != nullptr ? event.Target()->FullName() : std::string("(none)");
    LogError(world_, "No controller of class " + name + " in the view tree to show");
    return;
  }
  root->SetActiveControllerRecursive(ClassOf(*shown));
}

void UIManager::Add(UIController& controller) {
  for (const auto& queued : queue_) {
    if (queued.Get() == &controller) return;
  }
  queue_.emplace_back(&controller);
}

void UIManager::ProcessQueue() {
  if (queue_.empty() || !root_) return;
  if (UIController* head = queue_.front().Get()) root_->SetActiveControllerRecursive(ClassOf(*head));
}

void UIManager::Remove(UIController& controller) {
  // Only the head can be removed. With A and B queued, Remove(B) does nothing; Remove(A) hides A
  // and leaves B at the head, to be shown by the next ProcessQueue.
  if (queue_.empty() || queue_.front().Get() != &controller) return;
  controller.SetActive(false);
  queue_.erase(queue_.begin());
}

}  // namespace cairn::architecture
