#pragma once
// The analytics catalogue's cases, one per row: the event pushed and the provider calls it makes.
// Split over four files, kept in one order, because pushing each event type instantiates the
// event bridge's delivery code: one file with them all was among the slowest of the build, and
// two of half of them each still passed 20 s.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/events/in_game_event_manager.h"

namespace cairn::analytics_test {

struct RowCase {
  std::string_view Event;  // the catalogue name of the event pushed
  std::function<void(InGameEventManager&)> Push;
  std::vector<std::string> Expected;
};

template <class E>
std::function<void(InGameEventManager&)> Push(E e) {
  return [e](InGameEventManager& bridge) { bridge.PushEvent(e); };
}

// Before the logic core exists the level list is ("lvl", null) alone.
inline constexpr const char* L = " lvl=null";

std::vector<RowCase> RowCases1();
std::vector<RowCase> RowCases2();
std::vector<RowCase> RowCases3();
std::vector<RowCase> RowCases4();

}  // namespace cairn::analytics_test
