#pragma once
// Components: what scene objects are made of.
//
// `Component` is anything attached to a scene object (the transform is one). `Behaviour` adds
// the enabled switch and the lifecycle hooks that the world calls, in this order for each
// behaviour:
//
//   Awake            once, when its object is first active in the hierarchy (at once inside
//                    AddComponent on an active object, or inside Instantiate of an active
//                    template, before the call returns), whether or not it is enabled
//   OnEnable         after Awake, and whenever it becomes enabled on an active object again
//   Start            once, just before its first FixedUpdate or Update
//   FixedUpdate      every physics step, Update every frame, LateUpdate after all Updates,
//                    only while enabled on an active object and after Start
//   OnDisable        when it is disabled, its object deactivated, or before it is destroyed,
//                    if it was enabled
//   OnDestroy        when it or its object is destroyed, if it ever woke
//   OnApplicationPause(paused), OnApplicationQuit
//                    to every enabled behaviour on an active object
//
// Within one batch of hooks of the same kind (an object tree becoming active, the starts of a
// frame, every update pass) lower execution orders run first; a class declares its order as
// `static constexpr int ExecutionOrder = -100;` (derived classes inherit it; the default is 0).
// Equal orders run in hierarchy order for activation and in creation order for updates.
//
// A hook that throws is logged on the world's log with the class and object named, and the
// world goes on with the next one.
//
// Routines: work of a behaviour that spans frames is a coroutine returning async::Task<void>
// (the one asynchronous runtime, engine/async) that awaits the behaviour's waits:
//
//   async::Task<void> Blink() {
//     while (true) {
//       co_await WaitSeconds(0.5f);      // game time
//       Toggle();
//     }
//   }
//   void Start() override { StartRoutine(Blink()); }
//
// The waits resume at fixed points of the frame (frame_loop.h). When the behaviour is disabled
// or destroyed, its pending waits are canceled: the routine's co_await raises
// OperationCanceledError and the routine ends (a routine that catches it should end too). A
// wait asked for by a behaviour that is not live is canceled at once. A routine awaiting
// something else (a network call, say) notices only at its next wait; pass RoutineToken() to
// such calls to stop them with it.
//
// One routine can be stopped on its own: StartRoutine with a body that takes a token returns a
// Routine handle; Stop() cancels that token, so the waits the body passes it to end as above.
//
//   async::Task<void> Save(async::CancellationToken stop) {
//     co_await WaitNextFrame(stop);
//     while (true) {
//       co_await WaitSeconds(60, stop);
//       SaveAll();
//     }
//   }
//   saving_.Stop();
//   saving_ = StartRoutine([this](async::CancellationToken stop) { return Save(stop); });
//
// Components are instantiated by copy construction, so a component that should be copied
// with its object needs a copy constructor (the implicit one does); Instantiate refuses a
// tree holding a component that cannot be copied. A copy starts its lifecycle afresh: only
// the enabled switch and the component's own fields are copied.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/scene/engine_object.h"

namespace cairn::async {
template <class T>
class Task;
}  // namespace cairn::async

namespace cairn::engine {

class Component;
class FrameTime;
enum class ResumePoint;
class GameObject;
class Transform;
class World;

// Typed lookups (GetComponent<T> and the rest) find their class without dynamic_cast: each
// component knows its exact class's ComponentType, which answers for every class asked about
// where that class lies within it, learned once per pair of classes.
//
// A class that code looks up on the same objects again and again may declare
//   static constexpr bool CachedLookup = true;
// (it must be final): every object then keeps its first component of that class at hand.
inline constexpr std::size_t kCachedComponentSlots = 4;

// What the world knows about a component class.
struct ComponentType {
  using CloneFunction = std::unique_ptr<Component> (*)(const Component&);
  ComponentType(std::string name, int executionOrder, CloneFunction clone, bool cachedLookup);
  ComponentType(const ComponentType&) = delete;
  ComponentType& operator=(const ComponentType&) = delete;

  std::string Name;  // the class name without its namespaces
  int ExecutionOrder = 0;
  // Copies a component of exactly this class; null when the class cannot be copied.
  CloneFunction Clone = nullptr;
  // Each object's place for its first component of this class, or -1 (see CachedLookup).
  int CacheSlot = -1;

  // Where the part of class Q (numbered by detail::CastQueryOf<Q>) lies in a component of this
  // class: 0 not yet known, 1 not a Q, else its offset from the Component part times 4, plus 2.
  static constexpr std::size_t kCastQueries = 256;
  mutable std::array<std::atomic<std::int32_t>, kCastQueries> Casts{};
};

namespace detail {
std::string SimpleTypeName(const std::type_info& type);
std::uint32_t NextCastQuery();
template <typename Q>
std::uint32_t CastQueryOf() {
  static const std::uint32_t query = NextCastQuery();
  return query;
}
template <typename T>
concept CachedComponent = std::is_final_v<T> && requires { requires T::CachedLookup; };
}  // namespace detail

template <typename T>
const ComponentType& ComponentTypeOf() {
  static const ComponentType type = [] {
    int order = 0;
    if constexpr (requires { static_cast<int>(T::ExecutionOrder); }) order = T::ExecutionOrder;
    ComponentType::CloneFunction clone = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
      clone = [](const Component& c) -> std::unique_ptr<Component> { return std::make_unique<T>(static_cast<const T&>(c)); };
    }
    return ComponentType(detail::SimpleTypeName(typeid(T)), order, clone, detail::CachedComponent<T>);
  }();
  return type;
}

// The component as a Q (a component class or any class a component may derive from), or null:
// what dynamic_cast<Q*> gives, without its cost after the first time a class is asked about.
template <typename Q>
Q* ComponentCast(Component& c);
template <typename Q>
const Q* ComponentCast(const Component& c) {
  return ComponentCast<Q>(const_cast<Component&>(c));
}

class Component : public EngineObject {
 public:
  GameObject& GetGameObject() const { return *owner_; }
  Transform& GetTransform() const;
  World& GetWorld() const;
  // The object's name.
  const std::string& Name() const;
  const ComponentType& Type() const { return *type_; }
  bool CompareTag(std::string_view tag) const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 protected:
  Component() = default;
  Component(const Component& original) : EngineObject(original) {}

 private:
  friend class World;
  friend class GameObject;

  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool destroyQueued_ = false;
  bool dying_ = false;
};

template <typename Q>
Q* ComponentCast(Component& c) {
  if constexpr (std::is_base_of_v<Q, Component>) {
    return &c;
  } else if constexpr (std::is_base_of_v<Component, Q> && std::is_final_v<Q>) {
    return &c.Type() == &ComponentTypeOf<std::remove_cv_t<Q>>() ? static_cast<Q*>(&c) : nullptr;
  } else {
    const std::uint32_t query = detail::CastQueryOf<std::remove_cv_t<Q>>();
    if (query >= ComponentType::kCastQueries) return dynamic_cast<Q*>(&c);
    std::atomic<std::int32_t>& known = c.Type().Casts[query];
    std::int32_t where = known.load(std::memory_order_relaxed);
    if (where == 0) {
      // Every component of this exact class has its Q (if any) at the same place.
      Q* q = dynamic_cast<Q*>(&c);
      where = q == nullptr ? 1
                           : static_cast<std::int32_t>((reinterpret_cast<char*>(q) - reinterpret_cast<char*>(&c)) * 4 + 2);
      known.store(where, std::memory_order_relaxed);
    }
    if (where == 1) return nullptr;
    return reinterpret_cast<Q*>(reinterpret_cast<char*>(&c) + (where >> 2));
  }
}

// One routine started by Behaviour::StartRoutine with a body that takes a token. A copy names the
// same routine; an empty handle names none.
class Routine {
 public:
  Routine() = default;
  // Started, and neither ended nor stopped and unwound.
  bool IsRunning() const;
  // Cancels the routine's token; an empty handle, or a routine that has ended, ignores it.
  void Stop() const;

 private:
  friend class Behaviour;
  struct State;
  explicit Routine(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool Enabled() const { return enabled_; }
  // Enabling on an active object runs OnEnable (and Awake first, if it has not run); disabling
  // a live behaviour runs OnDisable.
  void SetEnabled(bool enabled);
  // Enabled, awake and on an object active in the hierarchy: what the per-frame hooks need.
  bool IsActiveAndEnabled() const { return live_; }

  // ---- routines ----
  // Watches a routine of this behaviour: one that fails (other than by being canceled) is
  // logged with the behaviour named.
  void StartRoutine(async::Task<void> routine);
  // Runs body with a token canceled when the returned routine is stopped or this behaviour's
  // routines are; the body passes it to its waits. Watched as above.
  Routine StartRoutine(const std::function<async::Task<void>(async::CancellationToken)>& body);
  // Cancels the pending waits of every routine of this behaviour.
  void StopAllRoutines();
  // Canceled when the behaviour's routines are stopped (disabled, destroyed, StopAllRoutines).
  async::CancellationToken RoutineToken();

  // Each wait is canceled with the behaviour's routines and, when given, with `stop` too.
  // Resumes in the next frame, after the updates.
  async::Task<void> WaitNextFrame(const async::CancellationToken& stop = {});
  // Resumes after the updates of the frame `frames` frames from now (at once for 0 or less).
  async::Task<void> WaitFrames(int frames, const async::CancellationToken& stop = {});
  // Resumes at the end of this frame (of the next one when this frame's end has come).
  async::Task<void> WaitEndOfFrame(const async::CancellationToken& stop = {});
  // Resumes when the next physics step ends, after its FixedUpdates and physics systems (the
  // step under way, when asked from inside one). No step comes while the time scale is 0.
  async::Task<void> WaitPhysicsStep(const async::CancellationToken& stop = {});
  // Resume after the updates of the first later frame by which that many seconds of game time
  // (scaled), unscaled time or real time have passed; always at least one frame, also for 0.
  async::Task<void> WaitSeconds(float seconds, const async::CancellationToken& stop = {});
  async::Task<void> WaitUnscaledSeconds(float seconds, const async::CancellationToken& stop = {});
  async::Task<void> WaitRealSeconds(float seconds, const async::CancellationToken& stop = {});
  // Resumes once the condition holds (at once when it does already), checked after the updates
  // of each frame; WaitWhile once it stops holding.
  async::Task<void> WaitUntil(std::function<bool()> condition, const async::CancellationToken& stop = {});
  async::Task<void> WaitWhile(std::function<bool()> condition, const async::CancellationToken& stop = {});

 protected:
  Behaviour();
  Behaviour(const Behaviour& original);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;

  // After at least one frame, once the time read by `now` has moved `seconds` on.
  async::Task<void> WaitOnClock(double (*now)(const FrameTime&), float seconds, const async::CancellationToken& stop);
  // A wait of the routines at `point`, ended once `done` holds; canceled at once when this
  // behaviour is not live or `stop` is canceled already.
  async::Task<void> AddWait(ResumePoint point, std::function<bool()> done, const async::CancellationToken& stop);

  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;        // between OnEnable and OnDisable
  bool started_ = false;
  bool startQueued_ = false;
  bool inRunList_ = false;   // holds a place in the world's run order (maybe stale)
  bool activationQueued_ = false;
  std::unique_ptr<async::CancellationTokenSource> routines_;  // made with the first wait
};

}  // namespace cairn::engine
