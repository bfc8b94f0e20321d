#pragma once
// The catalogue of the analytics manager: one row per event type it hears, with the list its
// analytics event is built on and that event's name. L: the level list ("lvl", "DefVer") with
// the event's pairs after it; F: the event's pairs alone; E: the one empty list; Calls: provider
// calls other than an event of the row's name (level-ups, user ids, session end), or events whose
// name depends on the record. Literals are the game's own spelling ("ACHIEVMENT_REWARD_TAKE",
// "argee", the Cyrillic Es of "System_Сonnection_Social_Networks", the trailing blank of
// "SecondWeapon ").

#include <cstdint>
#include <span>
#include <string_view>

namespace cairn {

class AnalyticsManager;
class InGameEventManager;

enum class AnalyticsList : std::uint8_t { L, F, E, Calls };

struct AnalyticsCatalogueRow {
  std::string_view EventNamespace;
  std::string_view Event;      // the event type's catalogue name
  AnalyticsList List;
  std::string_view Analytics;  // the analytics event; for Calls rows what it calls
  void (*Subscribe)(AnalyticsManager& manager, InGameEventManager& events);
};

std::span<const AnalyticsCatalogueRow> AnalyticsCatalogue();

}  // namespace cairn
