/*
 * Owns the objects of a world and drives them through creation, activation, frame passes, scene
 * loads and destruction. Wake and Unlive move behaviours in and out of the live state, and the run
 * list and start queue feed the passes that call their hooks. Hooks can create, disable or destroy
 * nearly anything, so destroyed objects move to a graveyard and are freed only by FlushGraveyard,
 * after the lists have dropped their pointers. The busy_ counter guards this: while it is above 0,
 * Settle frees nothing and MergeRunList leaves the run list alone.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/async/task.h"
#include "engine/async/thread_synchronizer.h"
#include "platform/errors/error_text.h"

namespace cairn::engine {
namespace {

constexpr std::string_view kKeptSceneName = "KeptAcrossSceneLoads";
// Hooks that make new objects while the world is torn down get this many more rounds.
constexpr int kTeardownRounds = 8;

int OrderOf(const Behaviour* b) { return b->Type().ExecutionOrder; }

// Lists up to this long are put in order by insertion, which takes no buffer.
constexpr std::size_t kInsertionSortLimit = 32;

// Stable. Most lists are in order already (most behaviours keep the default order) and short,
// and std::stable_sort takes a buffer on every call, so it is kept for long lists out of order.
void SortByExecutionOrder(std::vector<Behaviour*>& list) {
  const auto before = [](const Behaviour* a, const Behaviour* b) { return OrderOf(a) < OrderOf(b); };
  if (std::is_sorted(list.begin(), list.end(), before)) return;
  if (list.size() > kInsertionSortLimit) {
    std::stable_sort(list.begin(), list.end(), before);
    return;
  }
  for (std::size_t i = 1; i < list.size(); ++i) {
    Behaviour* moving = list[i];
    std::size_t j = i;
    // Moves larger orders one place right. Only a strictly greater order is passed, so equals keep
    // their sequence: orders [5, 0a, 0b] become [0a, 5, 0b], then [0a, 0b, 5].
    for (; j > 0 && before(moving, list[j - 1]); --j) list[j] = list[j - 1];
    list[j] = moving;
  }
}

// Ties fall back to the instance id, which Adopt hands out from a rising counter, so no two
// behaviours compare equal and the order does not depend on the sorting algorithm.
bool RunsBefore(const Behaviour* a, const Behaviour* b) {
  if (OrderOf(a) != OrderOf(b)) return OrderOf(a) < OrderOf(b);
  return a->InstanceId() < b->InstanceId();
}

// Lists a parent before its children and the children in sibling order. CloneTree relies on both
// when it rebuilds the links.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.GetTransform().Children()) CollectTree(child->GetGameObject(), out);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and teardown

World::World(WorldSettings settings)
    : log_(std::make_shared<LogMessageRelay>(settings.Log ? std::move(settings.Log) : StderrEngineLog::Shared())),
      initialSceneName_(std::move(settings.InitialSceneName)),
      random_(settings.RandomSeed) {
  app_ = std::make_unique<Application>(*this, std::move(settings.App), log_);
  activeScene_ = {++lastSceneId_};
  scenes_.push_back({activeScene_, initialSceneName_, {}});
  // The kept scene lives outside scenes_, so LoadedScenes does not list it and a Single load does
  // not empty it.
  keptScene_ = {++lastSceneId_};
  kept_ = {keptScene_, std::string(kKeptSceneName), {}};
}

World::~World() {
  tearingDown_ = true;
  DestroyAll();
  // Runs after DestroyAll, so waits added by the teardown hooks are canceled as well.
  routineWaits_.CancelAll();
  FlushGraveyard();
}

void World::DestroyAll() {
  // Each round collects the roots afresh, because hooks may have made new ones. The teardown ends
  // at the first round that finds none.
  for (int round = 0; round < kTeardownRounds; ++round) {
    std::vector<Ref<GameObject>> roots;
    for (const SceneRecord& scene : scenes_) {
      for (Transform* root : scene.Roots) roots.emplace_back(&root->GetGameObject());
    }
    for (Transform* root : kept_.Roots) roots.emplace_back(&root->GetGameObject());
    for (Transform* root : templateRoots_) roots.emplace_back(&root->GetGameObject());
    if (roots.empty()) return;
    for (const Ref<GameObject>& root : roots) {
      // Destroying one root can destroy another through a hook, so the roots are held by handle
      // and looked up just before use.
      if (GameObject* object = root.Get()) DestroyNow(*object);
    }
  }
  log_->LogError("World teardown: objects made while destroying the world are freed without their hooks");
  while (!objects_.empty()) Bury(*objects_.back());
}

async::MainThreadSynchronizer& World::MainThread() const {
  if (mainThread_ == nullptr) throw std::logic_error("No frame loop drives this world, so it has no main thread.");
  return *mainThread_;
}

void World::SetUnobservedTaskFailureHandler(std::function<void(std::exception_ptr)> handler) {
  std::lock_guard lock(unobservedMutex_);
  unobservedHandler_ = std::move(handler);
}

void World::OnUnobservedTaskFailure(const std::exception_ptr& error) {
  // The handler runs under the lock, so once SetUnobservedTaskFailureHandler returns, the handler
  // it replaced is no longer running.
  std::lock_guard lock(unobservedMutex_);
  if (unobservedHandler_) {
    unobservedHandler_(error);
  } else {
    log_->LogError("A task failed and nobody observed it: " + ErrorText(error));
  }
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject& World::MakeObject(std::string name, bool isTemplate) {
  std::unique_ptr<GameObject> made(new GameObject(*this, std::move(name), isTemplate));
  GameObject& object = *made;
  // The slot is the object's index in objects_; Bury uses it to remove the object without a
  // search.
  object.slot_ = objects_.size();
  objects_.push_back(std::move(made));
  Adopt(object);
  auto transform = std::make_unique<Transform>();
  Transform& t = *transform;
  t.owner_ = &object;
  t.type_ = &ComponentTypeOf<Transform>();
  Adopt(t);
  object.transform_ = &t;
  // The transform has to be the first component: CloneTree takes the front component of a copy as
  // its transform.
  object.components_.push_back(std::move(transform));
  TransformChanged(t);
  ++structureVersion_;
  return object;
}

void World::ObjectChanged(GameObject& object) {
  ++structureVersion_;
  TransformChanged(*object.transform_);
}

void World::TransformChanged(Transform& t) {
  // The stamp rises on every change, but the transform enters the log only once until the log is
  // taken; a slot of 0 or more means it is already there.
  t.changeStamp_ = ++transformClock_;
  if (loggingTransforms_ && t.changeLogSlot_ < 0) {
    t.changeLogSlot_ = static_cast<std::int64_t>(changedTransforms_.size());
    changedTransforms_.push_back(&t);
  }
}

void World::UnlogTransform(Transform& t) {
  if (t.changeLogSlot_ < 0) return;
  const auto slot = static_cast<std::size_t>(t.changeLogSlot_);
  // Fills the gap with the last entry instead of shifting the rest. Removing slot 1 of 4 moves
  // slot 3 to slot 1.
  changedTransforms_[slot] = changedTransforms_.back();
  changedTransforms_[slot]->changeLogSlot_ = static_cast<std::int64_t>(slot);
  changedTransforms_.pop_back();
  // Comes last because t may itself be the last entry, in which case the line that updates the
  // moved entry has just written its slot again.
  t.changeLogSlot_ = -1;
}

void World::LogTransformChanges(bool on) {
  if (!on) {
    // Entries have to lose their slots along with the list, or TransformChanged would take them as
    // logged and skip them once logging is on again.
    for (Transform* t : changedTransforms_) t->changeLogSlot_ = -1;
    changedTransforms_.clear();
  }
  loggingTransforms_ = on;
}

void World::TakeTransformChanges(std::vector<Transform*>& into) {
  into.clear();
  // The swap passes the caller's emptied buffer to the world, so a caller that reuses its vector
  // saves allocations on both sides.
  into.swap(changedTransforms_);
  for (Transform* t : into) t->changeLogSlot_ = -1;
}

void World::Adopt(EngineObject& object) { object.instanceId_ = ++lastInstanceId_; }

GameObject& World::CreateObject(std::string name, Transform* parent) {
  if (parent != nullptr) {
    if (&parent->GetWorld() != this) throw std::invalid_argument("the parent of '" + name + "' is in another world");
    const GameObject& p = parent->GetGameObject();
    // A dying parent's tree has already been collected by DestroyNow, so a child added now would
    // be left out of its burial.
    if (p.IsDestroyed() || p.dying_) {
      throw std::logic_error("cannot make '" + name + "' under '" + p.Name() + "', which is destroyed or going");
    }
  }
  const bool isTemplate = parent != nullptr && parent->GetGameObject().IsTemplate();
  GameObject& object = MakeObject(std::move(name), isTemplate);
  if (parent != nullptr) {
    object.transform_->parent_ = parent;
    parent->children_.push_back(object.transform_);
    object.scene_ = parent->GetGameObject().Scene();
  } else {
    // While a scene is being built, new roots go to that scene, even when an Additive load leaves
    // another one active.
    AddRoot(*object.transform_, buildingScene_.value_or(activeScene_), false);
  }
  return object;
}

GameObject& World::CreateTemplate(std::string name) {
  GameObject& object = MakeObject(std::move(name), true);
  AddRoot(*object.transform_, SceneId{}, true);
  return object;
}

World::SceneRecord* World::FindScene(SceneId id) {
  if (id == keptScene_) return &kept_;
  for (SceneRecord& s : scenes_) {
    if (s.Id == id) return &s;
  }
  return nullptr;
}

const World::SceneRecord* World::FindScene(SceneId id) const { return const_cast<World*>(this)->FindScene(id); }

std::vector<Transform*>& World::RootsOf(const GameObject& object) {
  if (object.IsTemplate()) return templateRoots_;
  SceneRecord* scene = FindScene(object.Scene());
  if (scene == nullptr) throw std::logic_error("'" + object.Name() + "' belongs to no loaded scene");
  return scene->Roots;
}

void World::RemoveRoot(Transform& root) {
  std::erase(RootsOf(root.GetGameObject()), &root);
  ++structureVersion_;
}

void World::AddRoot(Transform& root, SceneId scene, bool isTemplate) {
  ++structureVersion_;
  if (isTemplate) {
    templateRoots_.push_back(&root);
    SetSceneOfTree(root, SceneId{});
    return;
  }
  SceneRecord* record = FindScene(scene);
  // A scene that is no longer loaded falls back to the active one, and the tree is given the id of
  // the scene that really took it.
  if (record == nullptr) record = FindScene(activeScene_);
  record->Roots.push_back(&root);
  SetSceneOfTree(root, record->Id);
}

void World::SetSceneOfTree(Transform& root, SceneId scene) {
  root.GetGameObject().scene_ = scene;
  for (Transform* child : root.children_) SetSceneOfTree(*child, scene);
}

void World::KeepAcrossSceneLoads(GameObject& object) {
  if (object.IsTemplate() || object.IsDestroyed()) return;
  // The whole tree moves, not just the given object, since a scene holds its objects through their
  // roots.
  Transform& root = object.GetTransform().Root();
  if (root.GetGameObject().Scene() == keptScene_) return;
  // RootsOf looks the list up by the object's scene id, which AddRoot overwrites, so the removal
  // has to come first.
  RemoveRoot(root);
  AddRoot(root, keptScene_, false);
}

std::size_t World::IndexOfComponent(const Component& component) {
  const GameObject& owner = component.GetGameObject();
  for (std::size_t i = 0; i < owner.components_.size(); ++i) {
    if (owner.components_[i].get() == &component) return i;
  }
  throw std::logic_error("a component is missing from its object");
}

void World::AdoptComponent(GameObject& owner, std::unique_ptr<Component> component, const ComponentType& type) {
  Component& c = *component;
  c.owner_ = &owner;
  c.type_ = &type;
  Adopt(c);
  owner.components_.push_back(std::move(component));
  owner.ComponentAdded(c);
  ObjectChanged(owner);
  // Last, because this may run Awake and OnEnable, which need the component to be owned, typed and
  // listed on its object.
  if (auto* behaviour = ComponentCast<Behaviour>(c)) OnAttached(*behaviour);
}

// ---------------------------------------------------------------------------------------------
// Instantiation

GameObject& World::Instantiate(const GameObject& original) { return Instantiate(original, nullptr, false); }

GameObject& World::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  return CloneTree(original, parent, [&](Transform& t) { t.SetPositionAndRotation(position, rotation); });
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent, bool inWorldSpace) {
  const Vector3 position = original.GetTransform().Position();
  const Quaternion rotation = original.GetTransform().Rotation();
  return CloneTree(original, parent, [&](Transform& t) {
    // Under a parent without inWorldSpace nothing is placed: the copied local pose stays and is
    // read relative to the new parent.
    if (parent == nullptr || inWorldSpace) t.SetPositionAndRotation(position, rotation);
  });
}

GameObject& World::CloneTree(const GameObject& original, Transform* parent,
                             const std::function<void(Transform&)>& place) {
  if (original.IsDestroyed()) throw std::logic_error("cannot copy a destroyed object");
  if (&original.GetWorld() != this) throw std::invalid_argument("cannot copy '" + original.Name() + "' from another world");
  if (parent != nullptr && (parent->IsDestroyed() || parent->GetGameObject().dying_)) {
    throw std::logic_error("cannot copy '" + original.Name() + "' under an object that is destroyed or going");
  }
  std::vector<GameObject*> sources;
  CollectTree(const_cast<GameObject&>(original), sources);
  // Checks every component of the tree before anything is copied, so a type that cannot be cloned
  // is refused up front.
  for (const GameObject* source : sources) {
    for (const auto& c : source->components_) {
      if (c->type_->Clone == nullptr) {
        throw std::logic_error(c->type_->Name + " on '" + source->Name() + "' cannot be copied, so '" +
                               original.Name() + "' cannot be instantiated");
      }
    }
  }

  // Copy every object and component with handles remapped into the copy. Nothing joins the
  // world until every copy succeeded.
  std::vector<std::unique_ptr<GameObject>> copies;
  copies.reserve(sources.size());
  {
    detail::CloneScope scope;
    // All sources are reserved before the first one is cloned, so a handle can also refer to an
    // object or component that comes later in the tree.
    for (const GameObject* source : sources) {
      scope.Reserve(source->anchor_);
      for (const auto& c : source->components_) scope.Reserve(c->anchor_);
    }
    for (const GameObject* source : sources) {
      std::unique_ptr<GameObject> copy(new GameObject(*source));
      for (const auto& c : source->components_) {
        std::unique_ptr<Component> cc = c->type_->Clone(*c);
        cc->owner_ = copy.get();
        cc->type_ = c->type_;
        copy->ComponentAdded(*cc);
        copy->components_.push_back(std::move(cc));
      }
      // Valid because the components are cloned in order and the transform is the first of each
      // object.
      copy->transform_ = static_cast<Transform*>(copy->components_.front().get());
      copies.push_back(std::move(copy));
    }
  }

  // Rebuild the hierarchy: sources are in depth-first order, so children arrive in sibling order.
  for (std::size_t i = 1; i < sources.size(); ++i) {
    // The root at index 0 has no parent in the copy and is linked further down. For the others the
    // parent sits at a lower index, so searching below i is enough.
    const Transform* sourceParent = sources[i]->GetTransform().Parent();
    for (std::size_t j = 0; j < i; ++j) {
      if (&sources[j]->GetTransform() == sourceParent) {
        copies[i]->transform_->parent_ = copies[j]->transform_;
        copies[j]->transform_->children_.push_back(copies[i]->transform_);
        break;
      }
    }
  }
  const bool isTemplate = parent != nullptr && parent->GetGameObject().IsTemplate();
  for (auto& copy : copies) {
    copy->template_ = isTemplate;
    // The copies are appended one after the other, so each slot is the size of objects_ just
    // before its push.
    copy->slot_ = objects_.size();
    Adopt(*copy);
    for (auto& c : copy->components_) Adopt(*c);
    TransformChanged(*copy->transform_);
    objects_.push_back(std::move(copy));
  }
  ++structureVersion_;
  // The copied root is the first of the appended block: with 10 objects before and 3 copied, 13 -
  // 3 = 10.
  GameObject& root = *objects_[objects_.size() - sources.size()];
  if (parent != nullptr) {
    root.transform_->parent_ = parent;
    parent->children_.push_back(root.transform_);
    SetSceneOfTree(*root.transform_, parent->GetGameObject().Scene());
  } else {
    AddRoot(*root.transform_, buildingScene_.value_or(activeScene_), false);
  }
  // Placed before the hooks run, so Awake and OnEnable already see the final pose, parent and
  // scene.
  place(*root.transform_);
  if (root.ActiveInHierarchy()) TreeActivityChanged(root, true);
  return root;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

World::ActivationBatch::ActivationBatch(World& world) : world_(world) { ++world_.batchDepth_; }
World::ActivationBatch::~ActivationBatch() { world_.EndBatch(); }

void World::EndBatch() {
  // Only the end of the outermost batch wakes the queue. The depth is then 0, so behaviours that
  // the hooks attach or enable are woken directly instead of queued.
  if (--batchDepth_ > 0) return;
  std::vector<Behaviour*> queued;
  queued.swap(activationQueue_);
  SortByExecutionOrder(queued);
  const BusyScope busy(*this);
  for (Behaviour* b : queued) {
    // Cleared before Wake so that the behaviour can be queued again by a later batch.
    b->activationQueued_ = false;
    Wake(*b);
  }
}

void World::OnAttached(Behaviour& behaviour) {
  if (!behaviour.GetGameObject().ActiveInHierarchy()) return;
  if (batchDepth_ > 0) {
    QueueActivation(behaviour);
  } else {
    const BusyScope busy(*this);
    Wake(behaviour);
  }
}

void World::QueueActivation(Behaviour& behaviour) {
  // A behaviour can be switched on several times within one batch; the flag keeps it to a single
  // entry.
  if (behaviour.activationQueued_) return;
  behaviour.activationQueued_ = true;
  activationQueue_.push_back(&behaviour);
}

void World::CollectBehaviours(GameObject& root, std::vector<Behaviour*>& out) const {
  for (const auto& c : root.components_) {
    if (auto* b = ComponentCast<Behaviour>(*c)) out.push_back(b);
  }
  for (Transform* child : root.GetTransform().Children()) {
    GameObject& object = child->GetGameObject();
    // A child that is switched off itself stays inactive whatever its ancestors do, so its subtree
    // sees no change and is skipped.
    if (object.ActiveSelf()) CollectBehaviours(object, out);
  }
}

void World::TreeActivityChanged(GameObject& root, bool nowActive) {
  // A spare list of an earlier change, so switching pooled objects on and off allocates nothing
  // once the lists have grown; each call holds its own, as a hook may switch other objects.
  // The spares are empty storage only, so they may outlive worlds; one set per thread, as each
  // world runs on one.
  thread_local std::vector<std::vector<Behaviour*>> spareBehaviourLists;
  std::vector<Behaviour*> behaviours;
  if (!spareBehaviourLists.empty()) {
    behaviours = std::move(spareBehaviourLists.back());
    spareBehaviourLists.pop_back();
  }
  // The list is complete before the first hook runs, so hooks that change the hierarchy do not
  // disturb the walk.
  CollectBehaviours(root, behaviours);
  SortByExecutionOrder(behaviours);
  const BusyScope busy(*this);
  for (Behaviour* b : behaviours) {
    if (nowActive) {
      if (batchDepth_ > 0) {
        QueueActivation(*b);
      } else {
        Wake(*b);
      }
    } else {
      Unlive(*b);
    }
  }
  behaviours.clear();
  spareBehaviourLists.push_back(std::move(behaviours));
}

void World::Wake(Behaviour& b) {
  if (b.IsDestroyed() || b.dying_) return;
  GameObject& object = b.GetGameObject();
  // State is tested here and not when queued, as the behaviour may have been destroyed or its
  // object switched off in between.
  if (object.dying_ || !object.ActiveInHierarchy()) return;
  if (!b.awoken_) {
    // Set before the hook, so a Wake that Awake itself sets off does not call Awake twice.
    b.awoken_ = true;
    CallHook(b, &Behaviour::Awake, "Awake");
    // Awake may have destroyed the behaviour or switched its object off, and OnEnable must not
    // follow then.
    if (b.IsDestroyed() || b.dying_ || object.dying_ || !object.ActiveInHierarchy()) return;
  }
  // A disabled behaviour on an active object gets Awake but goes no further until
  // SetBehaviourEnabled wakes it.
  if (b.enabled_ && !b.live_) {
    b.live_ = true;
    ObjectChanged(object);
    // A behaviour switched off and on again before MergeRunList has swept it is still in a list;
    // the flag prevents a second entry, which would run its hooks twice a pass.
    if (!b.inRunList_) {
      b.inRunList_ = true;
      pendingRun_.push_back(&b);
    }
    if (!b.started_ && !b.startQueued_) {
      b.startQueued_ = true;
      startQueue_.push_back(&b);
    }
    CallHook(b, &Behaviour::OnEnable, "OnEnable");
  }
}

void World::Unlive(Behaviour& b) {
  if (!b.live_) return;
  // Cleared before OnDisable, so disabling or destroying the behaviour from that hook does not
  // call it again.
  b.live_ = false;
  ObjectChanged(b.GetGameObject());
  // The entry stays in the run list, where passes skip it by live_, until MergeRunList removes it.
  runListStale_ = true;
  CallHook(b, &Behaviour::OnDisable, "OnDisable");
  ++busy_;
  b.StopAllRoutines();  // its routines unwind now, inside the world's step
  --busy_;
}

void World::SetBehaviourEnabled(Behaviour& b, bool enabled) {
  if (b.enabled_ == enabled || b.IsDestroyed()) return;
  b.enabled_ = enabled;
  ObjectChanged(b.GetGameObject());
  const BusyScope busy(*this);
  if (!enabled) {
    Unlive(b);
  } else if (b.GetGameObject().ActiveInHierarchy()) {
    if (batchDepth_ > 0) {
      QueueActivation(b);
    } else {
      Wake(b);
    }
  }
}

void World::CallHook(Behaviour& b, void (Behaviour::*hook)(), const char* name) {
  // Keeps Settle from freeing the behaviour while its own hook is still on the stack.
  ++busy_;
  try {
    (b.*hook)();
  } catch (const std::exception& e) {
    // The exception stops here, so one failing hook does not keep the other behaviours from
    // theirs.
    ReportHookFailure(b, name, e.what());
  } catch (...) {
    ReportHookFailure(b, name, nullptr);
  }
  --busy_;
}

void World::ReportHookFailure(const Behaviour& b, const char* hook, const char* what) {
  std::string line = "Exception in " + b.Type().Name + "." + hook + " on '" + b.Name() + "'";
  if (what != nullptr) line += std::string(": ") + what;
  log_->LogError(line);
}

// ---------------------------------------------------------------------------------------------
// Destruction

// Objects and components keep the same two flags; either kind is queued the same way.
template <typename T>
void World::QueueDestroy(T& target, float delaySeconds) {
  if (target.IsDestroyed() || target.dying_) return;
  if (delaySeconds > 0.0f) {
    // Due in scaled seconds from now: a delay of 2 at time 10 gives 12. The delayed path leaves
    // destroyQueued_ alone, so a later Destroy without delay still takes effect sooner.
    delayedDestroys_.push_back({Ref<EngineObject>(&target), time_.TimeAsDouble() + delaySeconds});
    return;
  }
  if (target.destroyQueued_) return;
  target.destroyQueued_ = true;
  destroyQueue_.emplace_back(&target);
}

void World::Destroy(GameObject& object, float delaySeconds) { QueueDestroy(object, delaySeconds); }

void World::Destroy(Component& component, float delaySeconds) {
  RefuseTransform(component);
  QueueDestroy(component, delaySeconds);
}

void World::RefuseTransform(const Component& component) {
  if (dynamic_cast<const Transform*>(&component) != nullptr) {
    throw std::logic_error("the transform of '" + component.Name() + "' cannot be destroyed; destroy its object");
  }
}

void World::DestroyImmediate(GameObject& object) {
  // Hooks run and handles go null before this returns, but the memory is kept if the call comes
  // from inside a hook, because Settle then does nothing.
  DestroyNow(object);
  Settle();
}

void World::DestroyImmediate(Component& component) {
  RefuseTransform(component);
  DestroyNow(component);
  Settle();
}

void World::DestroyNow(GameObject& object) {
  if (object.IsDestroyed() || object.dying_) return;
  std::vector<GameObject*> tree;
  CollectTree(object, tree);
  std::vector<Behaviour*> behaviours;
  for (GameObject* o : tree) {
    // The whole tree is marked before any hook runs. From then on Wake refuses its behaviours, and
    // a nested destroy of something in the tree returns at once.
    o->dying_ = true;
    for (const auto& c : o->components_) {
      if (auto* b = ComponentCast<Behaviour>(*c)) behaviours.push_back(b);
    }
  }
  SortByExecutionOrder(behaviours);
  ++busy_;
  // Every live behaviour gets OnDisable before the first OnDestroy. OnDestroy goes only to
  // behaviours that had Awake.
  for (Behaviour* b : behaviours) Unlive(*b);
  for (Behaviour* b : behaviours) {
    // If dying_ is already set, the component's own DestroyNow is under way further up the stack
    // and makes the OnDestroy call.
    if (b->awoken_ && !b->dying_) {
      b->dying_ = true;
      CallHook(*b, &Behaviour::OnDestroy, "OnDestroy");
    }
    // Also what a behaviour that was not live handed out (RoutineToken) ends with it.
    b->StopAllRoutines();
  }
  --busy_;
  Transform& t = object.GetTransform();
  if (t.parent_ != nullptr) {
    TransformChanged(*t.parent_);  // it lost a child
    std::erase(t.parent_->children_, &t);
    t.parent_ = nullptr;
  } else {
    RemoveRoot(t);
  }
  // The links inside the tree are left as they are, since all its objects go together; only the
  // link to the outside had to be cut.
  for (GameObject* o : tree) Bury(*o);
}

void World::DestroyNow(Component& component) {
  if (component.IsDestroyed() || component.dying_) return;
  GameObject& owner = component.GetGameObject();
  if (owner.dying_) return;
  component.dying_ = true;
  if (auto* b = ComponentCast<Behaviour>(component)) {
    ++busy_;
    Unlive(*b);
    if (b->awoken_) CallHook(*b, &Behaviour::OnDestroy, "OnDestroy");
    b->StopAllRoutines();
    --busy_;
  }
  if (component.IsDestroyed()) return;  // its object went with it
  // Looked up after the hooks, because they may have added or removed components and so moved this
  // one.
  const auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                               [&](const auto& c) { return c.get() == &component; });
  // Handles read the object through its anchor, so they give null from here on although the memory
  // lives on in the graveyard.
  component.anchor_->Object = nullptr;
  owner.ComponentRemoved(component);
  ObjectChanged(owner);
  graveyard_.push_back(std::move(*it));
  owner.components_.erase(it);
}

void World::Bury(GameObject& object) {
  // The change log holds plain pointers, so the transform has to leave it before the object can be
  // freed.
  UnlogTransform(*object.transform_);
  ++structureVersion_;
  for (const auto& c : object.components_) c->anchor_->Object = nullptr;
  object.anchor_->Object = nullptr;
  const std::size_t slot = object.slot_;
  std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
  // Fills the hole with the last object and corrects that object's slot. The last object itself is
  // simply popped, which avoids moving it onto itself.
  if (slot + 1 != objects_.size()) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->slot_ = slot;
  }
  objects_.pop_back();
  graveyard_.push_back(std::move(owned));
}

void World::Settle() {
  if (busy_ == 0) FlushGraveyard();
}

void World::FlushGraveyard() {
  if (graveyard_.empty()) return;
  const auto gone = [](const Behaviour* b) { return b->IsDestroyed(); };
  // These lists hold plain pointers, and the test reads the behaviour, so they are purged while
  // the memory still exists.
  std::erase_if(runList_, gone);
  std::erase_if(pendingRun_, gone);
  std::erase_if(startQueue_, gone);
  std::erase_if(activationQueue_, gone);
  std::vector<std::unique_ptr<EngineObject>> freed;
  // Swapped out first, so whatever a destructor buries goes into a fresh graveyard and not into
  // the vector being cleared.
  freed.swap(graveyard_);
  freed.clear();  // component destructors run here, after every list has let go
}

void World::RunDestructions() {
  const double now = time_.TimeAsDouble();
  for (std::size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].Due <= now) {
      // A target that was destroyed earlier gives null here and its entry is just dropped.
      if (EngineObject* target = delayedDestroys_[i].Target.Get()) destroyQueue_.emplace_back(target);
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // Hooks may queue further destructions. They go into the emptied queue and are handled by the
  // next round of this same call.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<EngineObject>> batch;
    batch.swap(destroyQueue_);
    for (const Ref<EngineObject>& ref : batch) {
      EngineObject* target = ref.Get();
      // An earlier entry of the batch may have taken this one with it, such as a parent and then
      // its child.
      if (target == nullptr) continue;
      if (auto* object = dynamic_cast<GameObject*>(target)) {
        DestroyNow(*object);
      } else if (auto* component = dynamic_cast<Component*>(target)) {
        DestroyNow(*component);
      }
    }
  }
  Settle();
}

// ---------------------------------------------------------------------------------------------
// Finding

void World::VisitSceneComponents(bool includeInactive, bool includeTemplates, const Visitor& visit) const {
  ForEachSceneComponent(includeInactive, includeTemplates, visit);
}

GameObject* World::FindFirst(const std::function<bool(GameObject&)>& match) const {
  GameObject* found = nullptr;
  ForEachSceneComponent(false, false, [&](Component& c) {
    // Looking only at transforms offers each object once, however many components it has.
    // Returning true continues the walk.
    if (ComponentCast<Transform>(c) == nullptr || !match(c.GetGameObject())) return true;
    found = &c.GetGameObject();
    return false;
  });
  return found;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  std::string_view path = nameOrPath;
  // "/Car" matches only a root, while "Car" matches at any depth. As soon as a further slash
  // follows, as in "Car/Wheel", the first name has to be a root in either form.
  const bool rooted = !path.empty() && path.front() == '/';
  if (rooted) path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) {
    if (rooted) {
      return FindFirst([&](GameObject& o) { return o.GetTransform().Parent() == nullptr && o.Name() == path; });
    }
    return FindFirst([&](GameObject& o) { return o.Name() == path; });
  }
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = path.substr(slash + 1);
  GameObject* found = nullptr;
  FindFirst([&](GameObject& o) {
    if (o.GetTransform().Parent() != nullptr || o.Name() != rootName) return false;
    Transform* t = o.GetTransform().Find(rest);
    // Returning false moves on to the next root of the same name, so a root that lacks the path or
    // has it inactive does not end the search.
    if (t == nullptr || !t->GetGameObject().ActiveInHierarchy()) return false;
    found = &t->GetGameObject();
    return true;
  });
  return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  return FindFirst([&](GameObject& o) { return o.CompareTag(tag); });
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  FindFirst([&](GameObject& o) {
    if (o.CompareTag(tag)) out.push_back(&o);
    // Never reports a match, so the walk goes through all the objects instead of stopping at the
    // first.
    return false;
  });
  return out;
}

// ---------------------------------------------------------------------------------------------
// Scenes

struct SceneLoadOperation::Completion {
  async::TaskCompletionSource<void> Source;
};

SceneLoadOperation::SceneLoadOperation() : completion_(std::make_unique<Completion>()) {}
// Defined here, where Completion is a complete type, as the unique_ptr needs in order to delete
// it.
SceneLoadOperation::~SceneLoadOperation() = default;

async::Task<void> SceneLoadOperation::Completed() const { return completion_->Source.GetTask(); }

void SceneLoadOperation::Finish() {
  progress_ = 1.0f;
  done_ = true;
  completion_->Source.TrySetResult();
}

void SceneLoadOperation::Drop() { completion_->Source.TrySetCanceled(); }

void World::RegisterScene(std::string name, std::function<void(World&)> build) {
  if (HasScene(name)) throw std::invalid_argument("the scene \"" + name + "\" is registered twice");
  sceneBuilders_.emplace_back(std::move(name), std::move(build));
}

std::vector<std::string> World::RegisteredScenes() const {
  std::vector<std::string> names;
  names.reserve(sceneBuilders_.size());
  for (const auto& [name, build] : sceneBuilders_) names.push_back(name);
  return names;
}

bool World::HasScene(std::string_view name) const {
  for (const auto& [n, build] : sceneBuilders_) {
    if (n == name) return true;
  }
  return false;
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  if (!HasScene(name)) throw std::invalid_argument("no scene named \"" + std::string(name) + "\" is registered");
  auto operation = std::make_shared<SceneLoadOperation>();
  operation->name_ = std::string(name);
  operation->mode_ = mode;
  // Only queues the load; the scene is built when RunSceneLoads reaches it, so the caller's
  // objects stay as they are until then.
  sceneLoads_.push_back(operation);
  return operation;
}

void World::LoadScene(std::string_view name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }

SceneInfo World::ActiveScene() const {
  const SceneRecord* scene = FindScene(activeScene_);
  return {activeScene_, scene != nullptr ? scene->Name : std::string()};
}

std::vector<SceneInfo> World::LoadedScenes() const {
  std::vector<SceneInfo> out;
  for (const SceneRecord& s : scenes_) out.push_back({s.Id, s.Name});
  return out;
}

void World::RunSceneLoads() {
  while (!sceneLoads_.empty()) {
    const std::shared_ptr<SceneLoadOperation> operation = sceneLoads_.front();
    if (!operation->allowActivation_) {
      operation->progress_ = 0.9f;
      break;  // later loads wait behind it
    }
    // Taken off the queue before activation, because the builder and the hooks may queue further
    // loads. The local shared_ptr keeps the operation alive.
    sceneLoads_.erase(sceneLoads_.begin());
    ActivateScene(operation->name_, operation->mode_);
    operation->Finish();
  }
}

void World::ActivateScene(const std::string& name, LoadSceneMode mode) {
  std::function<void(World&)> build;
  for (const auto& [n, b] : sceneBuilders_) {
    // A copy, so the running builder stays valid even if it registers scenes and makes
    // sceneBuilders_ reallocate.
    if (n == name) build = b;
  }
  const SceneInfo previous = ActiveScene();
  if (mode == LoadSceneMode::Single) {
    // Restarts from the front root each time, since hooks may add or remove roots. Kept objects
    // and templates are in other lists and survive.
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
      while (!scenes_[i].Roots.empty()) DestroyNow(scenes_[i].Roots.front()->GetGameObject());
    }
    scenes_.clear();
  }
  const SceneId id{++lastSceneId_};
  scenes_.push_back({id, name, {}});
  if (mode == LoadSceneMode::Single) activeScene_ = id;
  buildingScene_ = id;
  {
    // Behaviours made by the builder are queued and wake when the batch ends, so their hooks find
    // the whole scene in place and run in execution order.
    ActivationBatch batch(*this);
    try {
      build(*this);
    } catch (const std::exception& e) {
      log_->LogError("The scene \"" + name + "\" failed to build: " + e.what());
    } catch (...) {
      log_->LogError("The scene \"" + name + "\" failed to build");
    }
    // Reset before the batch ends, so roots made by the waking hooks go to the active scene and
    // not automatically to the one just built.
    buildingScene_.reset();
  }
  Settle();
  const SceneInfo loaded{id, name};
  const auto onError = [&](const std::exception* e) {
    log_->LogError(std::string("Exception in a scene handler: ") + (e != nullptr ? e->what() : "unknown"));
  };
  if (mode == LoadSceneMode::Single) activeSceneChanged_.RaiseEach(onError, previous, loaded);
  sceneLoaded_.RaiseEach(onError, loaded, mode);
}

// ---------------------------------------------------------------------------------------------
// Frame passes

void World::MergeRunList() {
  // A pass further up the stack may be walking runList_ by index, so changes wait for the next
  // call that is not nested.
  if (busy_ > 0) return;
  if (runListStale_) {
    std::erase_if(runList_, [](Behaviour* b) {
      if (b->live_) return false;
      b->inRunList_ = false;
      return true;
    });
    runListStale_ = false;
  }
  if (pendingRun_.empty()) return;
  std::erase_if(pendingRun_, [](Behaviour* b) {
    if (b->live_) return false;
    // The flag has to fall with the entry, or Wake would not list the behaviour again.
    b->inRunList_ = false;
    return true;
  });
  std::sort(pendingRun_.begin(), pendingRun_.end(), RunsBefore);
  std::vector<Behaviour*> merged;
  merged.reserve(runList_.size() + pendingRun_.size());
  // Both inputs are sorted by RunsBefore, so one linear merge is enough. As order#id, [0#3, 5#2]
  // and [-1#10, 0#9] give [-1#10, 0#3, 0#9, 5#2].
  std::merge(runList_.begin(), runList_.end(), pendingRun_.begin(), pendingRun_.end(), std::back_inserter(merged),
             RunsBefore);
  runList_.swap(merged);
  pendingRun_.clear();
}

void World::RunStarts() {
  const BusyScope busy(*this);
  // Behaviours woken by a Start hook are queued again and started in this same call.
  while (!startQueue_.empty()) {
    std::vector<Behaviour*> batch;
    batch.swap(startQueue_);
    SortByExecutionOrder(batch);
    for (Behaviour* b : batch) {
      // Cleared even if the behaviour is skipped, so one that was disabled before its Start is
      // queued anew by the Wake that enables it.
      b->startQueued_ = false;
      if (b->IsDestroyed() || !b->live_ || b->started_) continue;
      b->started_ = true;
      CallHook(*b, &Behaviour::Start, "Start");
    }
  }
}

void World::RunPass(void (Behaviour::*hook)(), const char* name) {
  MergeRunList();
  const BusyScope busy(*this);
  const std::size_t count = runList_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = runList_[i];
    // Tested at each step, since an earlier hook of this pass may have disabled or destroyed this
    // behaviour. Those not started yet are left out until Start has run.
    if (b->live_ && b->started_) CallHook(*b, hook, name);
  }
}

void World::ResumeRoutines(ResumePoint point) {
  if (point == ResumePoint::EndOfFrame) endsOfFrame_ = time_.FrameCount();
  const BusyScope busy(*this);
  routineWaits_.Resume(point);
}

void World::RunSystems(SystemPhase phase) {
  const BusyScope busy(*this);
  systems_[static_cast<int>(phase)].RaiseEach([&](const std::exception* e) {
    log_->LogError(std::string("Exception in a frame system: ") + (e != nullptr ? e->what() : "unknown"));
  });
}

Signal<>::Connection World::AddSystem(SystemPhase phase, std::function<void()> handler) {
  return systems_[static_cast<int>(phase)].Add(std::move(handler));
}

bool World::RemoveSystem(SystemPhase phase, Signal<>::Connection connection) {
  return systems_[static_cast<int>(phase)].Remove(connection);
}

// ---------------------------------------------------------------------------------------------
// Application

void World::SetPaused(bool paused) {
  if (paused_ == paused) return;
  // Set before the hooks, so a hook that calls SetPaused with the same value returns at once.
  paused_ = paused;
  MergeRunList();
  {
    const BusyScope busy(*this);
    const std::size_t count = runList_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Behaviour* b = runList_[i];
      if (!b->live_) continue;
      // Repeats the handling of CallHook, which takes only hooks without arguments.
      try {
        b->OnApplicationPause(paused);
      } catch (const std::exception& e) {
        ReportHookFailure(*b, "OnApplicationPause", e.what());
      } catch (...) {
        ReportHookFailure(*b, "OnApplicationPause", nullptr);
      }
    }
  }
  const BusyScope notifying(*this);
  app_->OnPaused(paused);
}

void World::RunQuit() {
  quitting_ = true;
  MergeRunList();
  ++busy_;
  const std::size_t count = runList_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = runList_[i];
    if (b->live_) CallHook(*b, &Behaviour::OnApplicationQuit, "OnApplicationQuit");
  }
  --busy_;
  app_->OnQuitting();
  // Follows the quit hooks and OnQuitting, which therefore still find the objects in place.
  DestroyAll();
  Settle();
}

void World::RunReload() {
  // A requested quit wins over a reload.
  if (!app_->ReloadRequested() || quitRequested_) return;
  app_->reloadRequested_ = false;
  log_->Log("Reloading the application");
  DestroyAll();
  Settle();
  // Nothing that belonged to the old start lingers: pending loads and destructions, the
  // statics, and whoever listened to the world's notifications.
  std::vector<std::shared_ptr<SceneLoadOperation>> dropped;
  // The queues are emptied after DestroyAll, so loads and destructions requested by its hooks go
  // too. Dropping a load cancels its Completed task.
  dropped.swap(sceneLoads_);
  for (const auto& operation : dropped) operation->Drop();
  delayedDestroys_.clear();
  destroyQueue_.clear();
  statics_.Clear();
  activeSceneChanged_ = {};
  sceneLoaded_ = {};
  scenes_.clear();
  // A fresh id, so ids kept from before the reload do not match the new initial scene.
  activeScene_ = {++lastSceneId_};
  scenes_.push_back({activeScene_, initialSceneName_, {}});
  app_->OnTornDown();
  app_->Start();
}

}  // namespace cairn::engine
