#pragma once
// A bridge on a main loop with a manual clock, a stand-in for the logic core's event manager,
// test events of both kinds of record, and views that note what reaches them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "engine/async/async.h"
#include "engine/engine_log.h"

namespace cairn::bridge_test {

using Trace = std::vector<std::string>;

struct Ping {
  using EventMarker = IEvent;
  int32_t Value = 0;
};
struct Pong {
  using EventMarker = IEvent;
  int32_t Value = 0;
};
// A value record with a member that refers to a shared object.
struct Note {
  using EventMarker = IEvent;
  std::string Text;
  std::shared_ptr<std::string> Shared;
};
// A reference record.
struct Signal : ReferenceRecord<Signal> {
  using EventMarker = IEvent;
  explicit Signal(std::string text) : Text(std::move(text)) {}
  std::string Text;
};

// A client view, or a module of the core: notes each event as "<name> <kind> <value>".
class Listener {
 public:
  Listener(std::string name, Trace& trace) : name_(std::move(name)), trace_(&trace) {}

  void OnPing(const Ping& e) {
    trace_->push_back(name_ + " ping " + std::to_string(e.Value));
    if (onPing) onPing(e);
  }
  void OnPong(const Pong& e) { trace_->push_back(name_ + " pong " + std::to_string(e.Value)); }
  void OnNote(const Note& e) { trace_->push_back(name_ + " note " + e.Text + "/" + *e.Shared); }
  void OnSignal(const Signal& e) {
    trace_->push_back(name_ + " signal " + e.Text);
    signals.push_back(&e);
  }

  EventHandler<Ping> PingHandler() { return BindEventHandler<&Listener::OnPing>(this); }
  EventHandler<Pong> PongHandler() { return BindEventHandler<&Listener::OnPong>(this); }
  EventHandler<Note> NoteHandler() { return BindEventHandler<&Listener::OnNote>(this); }
  EventHandler<Signal> SignalHandler() { return BindEventHandler<&Listener::OnSignal>(this); }

  std::function<void(const Ping&)> onPing;
  std::vector<const Signal*> signals;

  const Lifetime& GetLifetime() const { return lifetime_; }
  void Destroy() { lifetime_.End(); }

 private:
  std::string name_;
  Trace* trace_;
  Lifetime lifetime_;
};

struct BridgeFixture {
  engine::FakeClock clock;
  async::MainLoop loop{clock};
  async::MainThreadSynchronizer main{loop};
  std::shared_ptr<CapturingEngineLog> log = std::make_shared<CapturingEngineLog>();
  InGameEventManager bridge{main, log};
  std::shared_ptr<EventManager> core = std::make_shared<EventManager>();
  Trace trace;

  // A command as the executor's hooks frame it: Lock, the module code, Unlock.
  void Command(const std::function<void()>& body) {
    bridge.Lock();
    body();
    bridge.Unlock();
  }
};

}  // namespace cairn::bridge_test
