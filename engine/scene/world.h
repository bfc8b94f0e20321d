#pragma once
// The world: owner of every scene object of one run (or one test), with the services scene
// code reaches through it: time, the engine's random source, the log, layers, scenes, named
// clip methods, world-scoped statics and the systems that hook into the frame.
//
// A world is driven by a FrameLoop (engine/loop/frame_loop.h), which calls the lifecycle hooks
// of its behaviours in the order documented there. Without a loop a world still builds,
// activates, copies and destroys objects, with Awake, OnEnable, OnDisable and OnDestroy run as
// those happen; Start and the per-frame hooks wait for frames.
//
// Destruction: Destroy marks an object (or component) and the world destroys it at the end of
// the frame; until then it is an ordinary object. DestroyImmediate destroys at once. Either
// way OnDisable and OnDestroy run, handles to it read empty afterwards, and its memory stays
// valid until the world's current step is over, so a hook that destroys its own object may
// still return through its own code.
//
// Scenes: objects belong to the scene they were made in (the active scene, or the scene being
// built). Loading a scene in the Single mode destroys every object of the loaded scenes but
// the ones kept across scene loads, then builds the new one; scene loads take effect at the
// end of the frame.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/log_messages.h"
#include "engine/engine_log.h"
#include "engine/math/engine_random.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/clip_events.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/routine_waits.h"
#include "engine/scene/signal.h"
#include "engine/scene/transform.h"
#include "engine/scene/world_statics.h"
#include "engine/time/frame_time.h"

namespace cairn::async {
template <class T>
class Task;
class MainThreadSynchronizer;
}  // namespace cairn::async

namespace cairn::engine {

enum class LoadSceneMode { Single, Additive };

// The points of a frame where systems outside the object model run (see FrameLoop).
enum class SystemPhase {
  Input,
  PhysicsStep,  // inside each physics step, after the behaviours' FixedUpdate
  Navigation,   // after the update and its routines: obstacles carve, agents move
  Animation,
  InverseKinematics,
  Gui,
  LayoutAndRender,
};
inline constexpr int kSystemPhaseCount = 7;

struct SceneInfo {
  SceneId Id;
  std::string Name;
  bool operator==(const SceneInfo&) const = default;
};

// A scene load started with LoadSceneAsync. It is activated at the end of a frame once
// activation is allowed; until then its progress stays at 0.9. Completed() is the same as a
// task of the asynchronous runtime: `co_await operation->Completed();`.
class SceneLoadOperation {
 public:
  SceneLoadOperation();
  ~SceneLoadOperation();
  SceneLoadOperation(const SceneLoadOperation&) = delete;
  SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool AllowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  const std::string& SceneName() const { return name_; }
  // Completes once the scene has been activated (and the notifications raised); canceled when
  // the load is dropped with the rest of a start the application reloads.
  async::Task<void> Completed() const;

 private:
  friend class World;
  struct Completion;
  void Finish();
  void Drop();

  std::string name_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  float progress_ = 0.0f;
  bool done_ = false;
  bool allowActivation_ = true;
  std::unique_ptr<Completion> completion_;
};

struct WorldSettings {
  std::shared_ptr<EngineLog> Log;    // StderrEngineLog::Shared() when null
  std::uint64_t RandomSeed = 0;
  std::string InitialSceneName;      // the untitled scene every world starts with
  ApplicationSettings App;
};

class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- objects ----
  // A new active object at the root of the active scene (or of the scene being built), or as
  // the last child of parent (a template when the parent is one).
  GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
  // A new template: outside every scene, never woken or updated; an original for Instantiate.
  GameObject& CreateTemplate(std::string name);

  // A copy of original and everything below it, with the handles inside the tree pointing into
  // the copy. The copy has the original's world pose, at the root of the active scene. When
  // the copy is active in the hierarchy its behaviours wake and are enabled, ordered by
  // execution order, before this returns. Throws std::logic_error when a component of the tree
  // cannot be copied (nothing is made then).
  GameObject& Instantiate(const GameObject& original);
  // Under parent: with the original's local pose, or its world pose when inWorldSpace.
  GameObject& Instantiate(const GameObject& original, Transform* parent, bool inWorldSpace = false);
  // At a world pose, under parent when one is given.
  GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  // Copies the component's object and returns the copy's matching component.
  template <typename T>
  T& Instantiate(const T& component, Transform* parent = nullptr, bool inWorldSpace = false) {
    static_assert(std::is_base_of_v<Component, T>);
    GameObject& copy = parent ? Instantiate(component.GetGameObject(), parent, inWorldSpace)
                              : Instantiate(component.GetGameObject());
    return static_cast<T&>(copy.ComponentAt(IndexOfComponent(component)));
  }

  // Destroys an object (with everything below it) or a component at the end of the frame, or
  // when delaySeconds of game time have passed. Destroying the transform is refused with
  // std::logic_error; destroying what is already destroyed or queued does nothing.
  void Destroy(GameObject& object, float delaySeconds = 0.0f);
  void Destroy(Component& component, float delaySeconds = 0.0f);
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);

  // Destroys every object now, templates and kept objects included, with their hooks.
  void DestroyAllObjects() {
    DestroyAll();
    Settle();
  }

  // Keeps the object's whole tree (from its root) across scene loads.
  void KeepAcrossSceneLoads(GameObject& object);

  // Holds back the wake and enable hooks of everything activated inside, then runs them
  // together in execution order when the outermost batch ends. Scene building and
  // instantiation use it; so can code that builds a tree of objects that find each other.
  class ActivationBatch {
   public:
    explicit ActivationBatch(World& world);
    ~ActivationBatch();
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;

   private:
    World& world_;
  };

  // ---- finding ----
  // The first object active in the hierarchy with that name, or at that path from a root
  // ("Canvas/HUD"); null when none.
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // Components of scene objects (kept ones included, templates not), in hierarchy order: scenes
  // in load order, roots in sibling order, depth first. Objects not active in the hierarchy are
  // skipped unless includeInactive.
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachSceneComponent(includeInactive, false, [&](Component& c) { return !(found = ComponentCast<T>(c)); });
    return found;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachSceneComponent(includeInactive, false, [&](Component& c) {
      if (T* t = ComponentCast<T>(c)) out.push_back(t);
      return true;
    });
    return out;
  }
  // Every component of type T the world holds: inactive objects and templates included.
  template <typename T>
  std::vector<T*> FindObjectsOfTypeAll() const {
    std::vector<T*> out;
    ForEachSceneComponent(true, true, [&](Component& c) {
      if (T* t = ComponentCast<T>(c)) out.push_back(t);
      return true;
    });
    return out;
  }
  std::size_t ObjectCount() const { return objects_.size(); }

  // ---- scenes ----
  void RegisterScene(std::string name, std::function<void(World&)> build);
  bool HasScene(std::string_view name) const;
  // The registered scenes' names, in registration order.
  std::vector<std::string> RegisteredScenes() const;
  // Loads a registered scene at the end of the frame. Throws std::invalid_argument for a name
  // that was never registered.
  void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                     LoadSceneMode mode = LoadSceneMode::Single);
  SceneInfo ActiveScene() const;
  // The loaded scenes in load order; the scene of kept objects is not among them.
  std::vector<SceneInfo> LoadedScenes() const;
  // Raised after a load changed the active scene: (previous, new).
  Signal<const SceneInfo&, const SceneInfo&>& ActiveSceneChanged() { return activeSceneChanged_; }
  // Raised after a loaded scene's objects woke: (scene, mode).
  Signal<const SceneInfo&, LoadSceneMode>& SceneLoaded() { return sceneLoaded_; }

  // ---- application ----
  // OnApplicationPause(paused) to every live behaviour, when the state changes.
  void SetPaused(bool paused);
  bool IsPaused() const { return paused_; }
  // Asks the application to end; the loop ends it at the end of the frame (OnApplicationQuit,
  // then every object is destroyed).
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // True from OnApplicationQuit on.
  bool IsQuitting() const { return quitting_; }

  // ---- services ----
  // The application and the device: data folder, preferences, resources, screen... (application.h).
  Application& App() { return *app_; }
  const Application& App() const { return *app_; }
  FrameTime& Time() { return time_; }
  const FrameTime& Time() const { return time_; }
  EngineRandom& Random() { return random_; }
  // The world's one main-thread synchroniser: it hands work from any thread to the thread of
  // the main loop whose frame loop drives this world, and tells that thread apart. It stays the
  // same across reloads. std::logic_error when no frame loop drives the world.
  async::MainThreadSynchronizer& MainThread() const;
  // What becomes of a task of the runtime made on the main thread that fails while nobody
  // observes it (engine/async/task.h): handler gets its failure, on the thread that let go of
  // the task last, so it must be safe to call from any thread. Until one is set (and with an
  // empty one), such a failure is logged as an error.
  void SetUnobservedTaskFailureHandler(std::function<void(std::exception_ptr)> handler);
  EngineLog& Log() const { return *log_; }
  std::shared_ptr<EngineLog> LogPtr() const { return log_; }
  // Goes up whenever an object changes parent, so that what follows the hierarchy (such as
  // which rigid body a collider moves with) knows to look again.
  std::uint64_t HierarchyVersion() const { return hierarchyVersion_; }
  // The counter behind every transform's change stamp (Transform::ChangeStamp): the stamp of
  // the latest change.
  std::uint64_t TransformChangeClock() const { return transformClock_; }
  // Goes up whenever objects or components come or go, behaviours are switched on or off
  // (enabled or made live), objects are activated or move in the hierarchy: whatever decides
  // what FindObjectsOfType finds and in which order. Such a change of an object also counts as
  // a change of its transform (Transform::ChangeStamp).
  std::uint64_t StructureVersion() const { return structureVersion_; }
  // While on, every transform that changes is logged, once until the log is taken, so that
  // what follows world poses (the physics world) visits only what moved. Turning it off drops
  // the log.
  void LogTransformChanges(bool on);
  // Hands over the transforms changed since the last take (or since logging began), each once,
  // in no particular order, through `into` (cleared first, its room kept).
  void TakeTransformChanges(std::vector<Transform*>& into);
  engine::Layers& Layers() { return layers_; }
  const engine::Layers& Layers() const { return layers_; }
  ClipMethodRegistry& ClipMethods() { return clipMethods_; }
  WorldStatics& Statics() { return statics_; }

  // A system's handler at one of the frame's fixed points; handlers of a phase run in the order
  // they were added.
  Signal<>::Connection AddSystem(SystemPhase phase, std::function<void()> handler);
  bool RemoveSystem(SystemPhase phase, Signal<>::Connection connection);

 private:
  friend class GameObject;
  friend class Transform;
  friend class Behaviour;
  friend class FrameLoop;
  friend class ClipMethodRegistry;

  // Marks a stretch in which scene code runs, so that what it destroys is freed only after it.
  class BusyScope {
   public:
    explicit BusyScope(World& world) : world_(world) { ++world_.busy_; }
    ~BusyScope() {
      --world_.busy_;
      world_.Settle();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    World& world_;
  };

  struct SceneRecord {
    SceneId Id;
    std::string Name;
    std::vector<Transform*> Roots;
  };
  struct DelayedDestroy {
    Ref<EngineObject> Target;
    double Due = 0;
  };
  using Visitor = std::function<bool(Component&)>;

  // -- bookkeeping of objects --
  GameObject& MakeObject(std::string name, bool isTemplate);
  void Adopt(EngineObject& object);
  void AdoptComponent(GameObject& owner, std::unique_ptr<Component> component, const ComponentType& type);
  GameObject& CloneTree(const GameObject& original, Transform* parent, const std::function<void(Transform&)>& place);
  SceneRecord* FindScene(SceneId id);
  const SceneRecord* FindScene(SceneId id) const;
  std::vector<Transform*>& RootsOf(const GameObject& object);
  void RemoveRoot(Transform& root);
  void AddRoot(Transform& root, SceneId scene, bool isTemplate);
  void SetSceneOfTree(Transform& root, SceneId scene);
  void VisitSceneComponents(bool includeInactive, bool includeTemplates, const Visitor& visit) const;
  template <typename Visit>
  void ForEachSceneComponent(bool includeInactive, bool includeTemplates, const Visit& visit) const {
    const auto walk = [&](const std::vector<Transform*>& roots) {
      for (const Transform* root : roots) {
        if (!root->GetGameObject().ForEachInTree(includeInactive, visit)) return false;
      }
      return true;
    };
    for (const SceneRecord& scene : scenes_) {
      if (!walk(scene.Roots)) return;
    }
    if (!walk(kept_.Roots)) return;
    if (includeTemplates) walk(templateRoots_);
  }
  GameObject* FindFirst(const std::function<bool(GameObject&)>& match) const;
  static std::size_t IndexOfComponent(const Component& component);
  void TransformChanged(Transform& transform);
  // A component of the object came, went or was switched: a change of its structure and of
  // its transform.
  void ObjectChanged(GameObject& object);
  void UnlogTransform(Transform& transform);

  // -- lifecycle --
  void OnAttached(Behaviour& behaviour);
  void TreeActivityChanged(GameObject& root, bool nowActive);
  void CollectBehaviours(GameObject& root, std::vector<Behaviour*>& out) const;
  void Wake(Behaviour& behaviour);
  void QueueActivation(Behaviour& behaviour);
  void EndBatch();
  void Unlive(Behaviour& behaviour);
  void SetBehaviourEnabled(Behaviour& behaviour, bool enabled);
  void CallHook(Behaviour& behaviour, void (Behaviour::*hook)(), const char* name);
  void ReportHookFailure(const Behaviour& behaviour, const char* hook, const char* what);
  template <typename T>
  void QueueDestroy(T& target, float delaySeconds);
  static void RefuseTransform(const Component& component);
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void Bury(GameObject& object);
  // Frees what was destroyed, once no hook or pass is under way.
  void Settle();
  void FlushGraveyard();
  void DestroyAll();

  // -- frame phases (FrameLoop) --
  void MergeRunList();
  void RunStarts();
  void RunPass(void (Behaviour::*hook)(), const char* name);
  void RunFixedUpdates() { RunPass(&Behaviour::FixedUpdate, "FixedUpdate"); }
  void RunUpdates() { RunPass(&Behaviour::Update, "Update"); }
  void RunLateUpdates() { RunPass(&Behaviour::LateUpdate, "LateUpdate"); }
  void RunSystems(SystemPhase phase);
  void RunDestructions();
  void RunSceneLoads();
  void ActivateScene(const std::string& name, LoadSceneMode mode);
  void RunQuit();
  // A reload the application asked for, unless the world quits (Application::Reload).
  void RunReload();
  void ResumeRoutines(ResumePoint point);
  // The main loop's unobserved task failures, on any thread (FrameLoop).
  void OnUnobservedTaskFailure(const std::exception_ptr& error);

  // -- routines (Behaviour) --
  RoutineWaits& Waits() { return routineWaits_; }
  // The number of the frame whose end a wait made now resumes at.
  std::int64_t EndOfFrameTarget() const {
    return endsOfFrame_ == time_.FrameCount() ? time_.FrameCount() + 1 : time_.FrameCount();
  }
  // The last frame whose end of frame has come.
  std::int64_t EndsOfFrame() const { return endsOfFrame_; }

  std::shared_ptr<LogMessageRelay> log_;  // every line the world's code writes passes here
  async::MainThreadSynchronizer* mainThread_ = nullptr;  // the driving frame loop's
  std::recursive_mutex unobservedMutex_;  // held while the handler runs, which may report again
  std::function<void(std::exception_ptr)> unobservedHandler_;
  std::string initialSceneName_;
  FrameTime time_;
  EngineRandom random_;
  engine::Layers layers_;
  ClipMethodRegistry clipMethods_;

  std::vector<std::unique_ptr<GameObject>> objects_;  // every live object, in no order
  std::vector<std::unique_ptr<EngineObject>> graveyard_;
  std::uint64_t lastInstanceId_ = 0;
  std::uint64_t hierarchyVersion_ = 0;
  std::uint64_t transformClock_ = 0;
  std::uint64_t structureVersion_ = 0;
  bool loggingTransforms_ = false;
  std::vector<Transform*> changedTransforms_;

  std::vector<SceneRecord> scenes_;  // loaded scenes in load order
  SceneRecord kept_;                 // the scene of objects kept across scene loads
  std::vector<Transform*> templateRoots_;
  SceneId activeScene_;
  SceneId keptScene_;
  std::optional<SceneId> buildingScene_;
  int lastSceneId_ = 0;
  std::vector<std::pair<std::string, std::function<void(World&)>>> sceneBuilders_;
  std::vector<std::shared_ptr<SceneLoadOperation>> sceneLoads_;
  Signal<const SceneInfo&, const SceneInfo&> activeSceneChanged_;
  Signal<const SceneInfo&, LoadSceneMode> sceneLoaded_;

  // Behaviours in run order (execution order, then creation); entries may be stale (no longer
  // live) until the next merge. New live behaviours wait in pendingRun_ until a pass begins.
  std::vector<Behaviour*> runList_;
  std::vector<Behaviour*> pendingRun_;
  std::vector<Behaviour*> startQueue_;
  std::vector<Behaviour*> activationQueue_;
  bool runListStale_ = false;
  int batchDepth_ = 0;
  int busy_ = 0;  // hooks and passes under way; memory is freed only at 0

  std::vector<Ref<EngineObject>> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;

  Signal<> systems_[kSystemPhaseCount];
  RoutineWaits routineWaits_;
  std::int64_t endsOfFrame_ = 0;

  bool paused_ = false;
  bool quitRequested_ = false;
  bool quitting_ = false;
  bool tearingDown_ = false;

  // After the objects and the statics are gone, which may still use it.
  std::unique_ptr<Application> app_;
  // Last: destroyed first, after the objects are gone (see ~World).
  WorldStatics statics_{*this};
};

}  // namespace cairn::engine
