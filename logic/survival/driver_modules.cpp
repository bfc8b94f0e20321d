/*
 * Wraps the tickables and session-start handlers it is given in entries sorted by type hash, then
 * calls them in that order. The entries are built and sorted once, in the constructors, and stay
 * fixed afterwards, so an index returned by NeedTick still names the same module when Tick
 * receives it. A session start takes no selection: the handlers run one after another and an event
 * closes the round.
 */
#include "logic/survival/driver_modules.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>

#include "core/hash_helper.h"
#include "core/logging/logger.h"
#include "core/random/argument_errors.h"

namespace cairn {

template <class T>
void SortByDescendingTypeHash(std::vector<DriverEntry<T>>& entries) {
  // The comparison is signed, so hashes 5, -3 and 9 are ordered 9, 5, -3.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const DriverEntry<T>& a, const DriverEntry<T>& b) { return a.TypeHash > b.TypeHash; });
}

template <class T>
std::vector<DriverEntry<T>> DriverEntries(const std::vector<T*>& participants, const SharedLogicHashMaps& hashMaps) {
  std::vector<DriverEntry<T>> entries;
  entries.reserve(participants.size());
  for (T* participant : participants) {
    // Must come before typeid, which throws std::bad_typeid for a dereferenced null pointer to a
    // polymorphic type.
    if (participant == nullptr) throw std::invalid_argument("a driver was given an absent participant");
    // Yields the object's own class, not the interface T, so a class merely derived from a listed
    // module finds no match.
    const std::type_index type(typeid(*participant));
    const auto info = std::find_if(hashMaps.ModulesInfo.begin(), hashMaps.ModulesInfo.end(),
                                   [&](const SharedModuleTypeInfo& m) { return m.ModuleType.Type == type; });
    if (info == hashMaps.ModulesInfo.end())
      throw std::logic_error(std::string("a driver participant is no logic module: ") + type.name());
    // TypeName is only a view, so the text behind FullName has to outlive the entry.
    entries.push_back({info->ModuleType.FullName, HashHelper::ComputeTypeHash(info->ModuleType.FullName), participant});
  }
  return entries;
}

// The header only declares these templates; a driver for another interface needs its own
// instantiations here to link.
template void SortByDescendingTypeHash<ITickable>(std::vector<DriverEntry<ITickable>>&);
template void SortByDescendingTypeHash<ISessionStartHandler>(std::vector<DriverEntry<ISessionStartHandler>>&);
template std::vector<DriverEntry<ITickable>> DriverEntries<ITickable>(const std::vector<ITickable*>&,
                                                                      const SharedLogicHashMaps&);
template std::vector<DriverEntry<ISessionStartHandler>> DriverEntries<ISessionStartHandler>(
    const std::vector<ISessionStartHandler*>&, const SharedLogicHashMaps&);

TickModulesAggregator::TickModulesAggregator(std::vector<ITickable*> tickables, SharedLogicHashMaps& hashMaps)
    : _tickables(DriverEntries(tickables, hashMaps)) {
  SortByDescendingTypeHash(_tickables);
  // A tickable adds at most one index, so this room fits the longest possible list.
  _toTick.reserve(_tickables.size());
}

const List<int32_t>& TickModulesAggregator::NeedTick(const std::function<bool(cairn::TickMode)>& modeChecker,
                                                     const std::function<bool()>& isPlayerAliveOnScene) {
  _toTick.clear();
  for (size_t i = 0; i < _tickables.size(); ++i) {
    ITickable& tickable = *_tickables[i].Target;
    // NeedTick comes last because it can cost work: EnergyModule computes its current energy
    // there.
    if (modeChecker(tickable.TickMode()) && (!tickable.NeedFroPlayerAliveOnScene() || isPlayerAliveOnScene()) &&
        tickable.NeedTick()) {
      _toTick.push_back(static_cast<int32_t>(i));
    }
  }
  return _toTick;
}

void TickModulesAggregator::Tick(List<int32_t> toTick) {
  for (int32_t entry : toTick) {
    // Checked entry by entry: with three tickables, {0, 9} ticks the first and then throws, and
    // that first tick is not undone.
    if (entry < 0 || static_cast<size_t>(entry) >= _tickables.size())
      throw ArgumentOutOfRangeError("toTick", "no tickable has the index " + std::to_string(entry));
    _tickables[static_cast<size_t>(entry)].Target->Tick();
  }
}

SessionStartSystemModule::SessionStartSystemModule(std::vector<ISessionStartHandler*> handlers,
                                                   SharedLogicHashMaps& hashMaps,
                                                   Logger<SessionStartSystemModule> logger, EventManager& events)
    : _sessionStartHandlers(DriverEntries(handlers, hashMaps)),
      _sessionStartSystemLogger(std::move(logger)),
      _eventManager(&events) {
  SortByDescendingTypeHash(_sessionStartHandlers);
}

void SessionStartSystemModule::RegisterSessionStart() {
  for (const DriverEntry<ISessionStartHandler>& handler : _sessionStartHandlers) {
    const std::string name(handler.TypeName);
    LogDebug(_sessionStartSystemLogger.Get(), "Handle session start " + name);
    handler.Target->HandleSessionStart();
    LogDebug(_sessionStartSystemLogger.Get(), "End handle session start " + name);
  }
  // Reached only when no handler threw; an exception also keeps the later handlers from running.
  _eventManager->PushEvent<RegisterSessionStartEvent>();
}

}  // namespace cairn
