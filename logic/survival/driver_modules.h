#pragma once
// The two drivers of time-driven logic. Neither holds saved state: ticks and session starts
// leave their traces only in the states of the modules they call.
//
// TickModulesAggregator: once a second the client asks NeedTick which tickable modules want a
// tick now (given the scene it shows and whether the player is alive there) and, when any does,
// submits Tick with that list of indices as a command, so the second core and a server replay
// exactly the same ticks. The indices are positions in the aggregator's sorted list, which is
// why every core must hold the same set of tickable modules.
//
// SessionStartSystemModule: the client submits RegisterSessionStart once per start of the game;
// every session-start handler runs once, in a fixed order.
//
// Both orders come from the modules' type hashes (the string hash of the full type name),
// largest first, so they are the same on every device and change only when the set of modules
// or their names change.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/di/inject.h"
#include "core/events/event_manager.h"
#include "core/events/logic_events.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "core/modules/shared_module.h"
#include "core/records/value_types.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

// One participant of a driver: its full type name, its type hash and the interface to call.
template <class T>
struct DriverEntry {
  std::string_view TypeName;
  int32_t TypeHash = 0;
  T* Target = nullptr;
};

// Orders entries by descending signed type hash. Stable: equal hashes keep their order (no two
// modules of the game share one).
template <class T>
void SortByDescendingTypeHash(std::vector<DriverEntry<T>>& entries);

// The entries of the given participants, each named by the module type it is.
template <class T>
std::vector<DriverEntry<T>> DriverEntries(const std::vector<T*>& participants, const SharedLogicHashMaps& hashMaps);

class TickModulesAggregator final : public ISharedModule {
 public:
  CAIRN_MODULE(TickModulesAggregator, "CommonModules.TickModulesAggregator");
  using CairnInject = di::Inject<std::vector<ITickable*>, SharedLogicHashMaps&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(Tick));

  TickModulesAggregator(std::vector<ITickable*> tickables, SharedLogicHashMaps& hashMaps);

  // Direct read: the indices of the tickables that are to tick now, in tick order. Each is
  // tested with short-circuit: its mode is on, it needs no living player or the player is alive,
  // it needs a tick. Returns the aggregator's own list, overwritten by the next call.
  const List<int32_t>& NeedTick(const std::function<bool(cairn::TickMode)>& modeChecker,
                                const std::function<bool()>& isPlayerAliveOnScene);
  // Command: ticks the listed tickables in order, without testing them again.
  void Tick(List<int32_t> toTick);

  // The tickables in tick order.
  const std::vector<DriverEntry<ITickable>>& Tickables() const { return _tickables; }

 private:
  std::vector<DriverEntry<ITickable>> _tickables;
  List<int32_t> _toTick;
};

class SessionStartSystemModule final : public ISharedModule {
 public:
  CAIRN_MODULE(SessionStartSystemModule, "CommonModules.SessionStartSystemModule");
  using CairnInject =
      di::Inject<std::vector<ISessionStartHandler*>, SharedLogicHashMaps&, Logger<SessionStartSystemModule>, EventManager&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(RegisterSessionStart));

  SessionStartSystemModule(std::vector<ISessionStartHandler*> handlers, SharedLogicHashMaps& hashMaps,
                           Logger<SessionStartSystemModule> logger, EventManager& events);

  // Command: every handler in order, then RegisterSessionStartEvent (core/events/logic_events.h).
  void RegisterSessionStart();

  const std::vector<DriverEntry<ISessionStartHandler>>& Handlers() const { return _sessionStartHandlers; }

 private:
  std::vector<DriverEntry<ISessionStartHandler>> _sessionStartHandlers;
  Logger<SessionStartSystemModule> _sessionStartSystemLogger;
  EventManager* _eventManager;
};

}  // namespace cairn
