#pragma once
// The services layer's link to the engine's frame loop: the per-frame signal, the pause signal,
// and a queue of actions for the main thread.
//
// A listener runs a frame routine on the main loop: once when it is made, then once every frame,
// it raises OnUpdate and then runs the queued single actions until the queue is empty (also
// those queued meanwhile, by any thread or by the actions themselves), until it is destroyed.
// It catches nothing: a failing handler or action ends the pass, is written to the engine log,
// and ends the routine for good, as the engine does with a failing component routine.
//
// Threads: OnUpdate and OnPause may be added to and removed from any thread (a raise uses the
// list as it was when it began); SingleOnUpdate and SingleOnNextUpdate may be called from any
// thread; making, initialising, destroying and the pause signal belong to the main thread.

#include <functional>
#include <memory>
#include <thread>

#include "engine/async/cancellation.h"
#include "engine/async/concurrent_queue.h"
#include "engine/async/main_loop.h"
#include "engine/async/task.h"
#include "engine/engine_log.h"
#include "framework/services/handler_list.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

// The per-frame event as an interface.
class IGameEngineUpdater {
 public:
  virtual ~IGameEngineUpdater() = default;
  virtual void AddOnUpdate(const Handler<>& handler) = 0;
  virtual void RemoveOnUpdate(const Handler<>& handler) = 0;
};

class GameEngineEventListener final : public IGameEngineUpdater {
 public:
  // On the main thread; the routine's first pass runs before the constructor returns.
  explicit GameEngineEventListener(async::MainLoop& loop, std::shared_ptr<EngineLog> log = nullptr);
  // Destroys the listener first (see Destroy). Not from inside its own handlers or actions: the
  // engine destroys an object with Destroy and lets it go only after the frame.
  ~GameEngineEventListener() override;

  // The world's listener, made (and initialised) on first use on the main thread and kept with
  // the world's statics, so a reload starts without it; Find gives null while there is none.
  static GameEngineEventListener& Instance(engine::World& world);
  static GameEngineEventListener* Find(engine::World& world);
  GameEngineEventListener(const GameEngineEventListener&) = delete;
  GameEngineEventListener& operator=(const GameEngineEventListener&) = delete;

  // The engine's start-up hook: records the calling thread as the main thread. Until then every
  // SingleOnUpdate is queued, also on the main thread.
  void Initialize() { mainThread_ = std::this_thread::get_id(); }

  void AddOnUpdate(const Handler<>& handler) override { onUpdate_.Add(handler); }
  // Takes out the most recently added equal handler.
  void RemoveOnUpdate(const Handler<>& handler) override { onUpdate_.Remove(handler); }
  void AddOnPause(const Handler<bool>& handler) { onPause_.Add(handler); }
  void RemoveOnPause(const Handler<bool>& handler) { onPause_.Remove(handler); }

  // On the recorded main thread runs action at once (nothing for an empty one); elsewhere queues
  // it for the next pass.
  void SingleOnUpdate(std::function<void()> action);
  // Queues action for the next pass, also on the main thread.
  void SingleOnNextUpdate(std::function<void()> action) { singleActions_.Enqueue(std::move(action)); }

  // The engine's pause signal: raises OnPause with true when the application pauses, false when
  // it resumes.
  void ApplicationPause(bool paused) { onPause_.Raise(paused); }

  // The engine destroyed the listener's object: the routine ends before its next pass (the pass
  // under way finishes), and nothing is raised or run from then on. Handlers and queued actions
  // are not carried over to a new listener.
  void Destroy();
  bool IsDestroyed() const noexcept { return destroyed_; }

  // The frame routine: running until the listener is destroyed (then canceled) or a pass failed
  // (then faulted).
  const async::Task<void>& Routine() const noexcept { return routine_; }

 private:
  async::Task<void> UpdateRoutine();

  async::MainLoop* loop_;
  std::shared_ptr<EngineLog> log_;
  std::thread::id mainThread_;  // none until Initialize
  async::ConcurrentQueue<std::function<void()>> singleActions_;
  HandlerList<bool> onPause_;
  HandlerList<> onUpdate_;
  async::CancellationTokenSource destroySource_;
  bool destroyed_ = false;
  async::Task<void> routine_;
};

// The per-frame event of the engine's editor: handlers in a list that its host invokes. Outside
// the editor there is no such event, and adding or removing a handler is an invalid operation.
class EditorEngineUpdater final : public IGameEngineUpdater {
 public:
  explicit EditorEngineUpdater(bool inEditor, std::shared_ptr<EngineLog> log = nullptr);

  // std::logic_error outside the editor; appends the handler inside it.
  void AddOnUpdate(const Handler<>& handler) override;
  // std::logic_error outside the editor; drops the first equal handler inside it.
  void RemoveOnUpdate(const Handler<>& handler) override;

  // Calls every handler of a copy of the list, in order, so handlers may add and remove handlers
  // meanwhile; a failing handler is written to the engine log and the next one runs.
  void Invoke();

 private:
  bool inEditor_;
  std::shared_ptr<EngineLog> log_;
  std::vector<Handler<>> actions_;
  std::vector<Handler<>> cacheActions_;
};

}  // namespace cairn
