#pragma once
// What the files of the analytics catalogue share: the row templates, the pair helpers and each
// part's entry point. The rows are split over files of about sixteen rows each because every
// event type a row hears instantiates the event manager's subscription and delivery code (about
// half a second of compiling a row). Only the catalogue's own files include this header. It does
// not see the command facade: the rows' few reads of it are out of line in
// analytics_catalogue.cpp. It holds only the client's own event headers: each rows file includes
// the modules, the game core, the network and sign-in headers whose events it hears.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/ads/advertisement_events.h"
#include "client/analytics/analytics_catalogue.h"
#include "client/analytics/analytics_manager.h"
#include "client/boot/startup_events.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/settings_controller.h"
#include "client/ui/shell/shell_links.h"
#include "core/events/client_events.h"
#include "core/events/logic_events.h"
#include "core/events/unpushed_logic_events.h"
#include "core/records/enum.h"
#include "net/auth/social_client.h"

namespace cairn {
struct PetState;
class RecipeDef;
}  // namespace cairn

namespace cairn::analytics_rows {

template <std::size_t N>
struct Lit {
  char Text[N];
  constexpr Lit(const char (&text)[N]) { std::copy_n(text, N, Text); }  // NOLINT: a literal's form
  constexpr std::string_view View() const { return {Text, N - 1}; }
};

// One pair added through a single out-of-line call: the rows pass literals of every length and
// values of several types, and emplacing each directly grew a copy of the vector's insert path
// per combination.
void Put(AnalyticsParams& params, std::string_view key, std::optional<std::string> value);

std::optional<std::string> Text(std::int64_t n);
std::optional<std::string> Flag(bool b);
std::string YesNo(bool b);
template <class E>
std::optional<std::string> Name(E value) {
  if constexpr (DeclaredEnum<E>) {
    if (const auto name = EnumName(value)) return std::string(*name);
  }
  return std::to_string(static_cast<std::int64_t>(value));
}
std::optional<std::string> Name(auth::SocialType type);
std::optional<std::string> Name(ui::Shop::ShopType type);
std::optional<std::string> Name(ui::SettingsController::SettingsType type);
// The shortest text that reads back as the same float, with a point whatever the locale.
std::optional<std::string> FloatText(float value);

std::optional<std::string> CurrentLocation(const AnalyticsManager& m);
std::optional<std::string> Category(const AnalyticsManager& m, const RecipeDef* recipe);
// The definition id of a work bench, null without a facade or a bench of that id.
std::optional<std::string> WorkBenchDefId(const AnalyticsManager& m, int32_t factoryId);
// A pet's state, null without a facade or a pet of that id.
const PetState* Pet(const AnalyticsManager& m, int32_t petId);
std::optional<std::string> PetSex(const AnalyticsManager& m, int32_t petId);
std::optional<std::string> RecipeId(const RecipeDef* recipe);
// The facade's reads some rows send, kept here so that the rows' files need not see the facade.
// The shared logic's start time, null without a facade.
std::optional<std::int64_t> SharedLogicStartTime(const AnalyticsManager& m);
// ("IsTravel", "FromLocationID", "ToLocationID") of the player's travel, nulls without a facade.
void PutTravel(const AnalyticsManager& m, AnalyticsParams& p);
// ("prebuildID", "info") of a broken factory's trade; false (nothing put) without a facade or
// such a trade.
bool PutTradeChange(const AnalyticsManager& m, int32_t tradeId, AnalyticsParams& p);

template <class Drop>
void DropPairs(const Drop& drop, AnalyticsParams& p) {
  for (const auto& item : drop) Put(p, item.ID, std::to_string(item.Count));
}

template <class Items>
std::string RewardText(const Items& items) {
  std::string text;
  for (const auto& [id, count] : items) {
    if (!text.empty()) text += ":";
    text += id + ":" + std::to_string(count);
  }
  return text;
}

// One row: Build(manager, event, pairs) fills the event's pairs and answers whether to send; the
// row's list and name do the rest.
template <class E, AnalyticsList List, Lit Name, class Build>
struct SendRow {
  void operator()(AnalyticsManager& m, const E& e) const {
    AnalyticsParams pairs;
    if (!Build{}(m, e, pairs)) return;
    const std::string name(Name.View());
    switch (List) {
      case AnalyticsList::L: {
        AnalyticsParams& list = m.GetDefaultWithLvlParamList();
        list.insert(list.end(), pairs.begin(), pairs.end());
        m.Provider().PushEvent(name, list);
        break;
      }
      case AnalyticsList::F: m.Provider().PushEvent(name, pairs); break;
      case AnalyticsList::E: m.Provider().PushEvent(name, AnalyticsManager::EmptyParams); break;
      case AnalyticsList::Calls: break;
    }
  }
};

template <class E, class Handle>
void SubscribeRow(AnalyticsManager& manager, InGameEventManager& events) {
  events.SubscribeTo(BindEventHandler<&AnalyticsManager::Hear<E, Handle>>(&manager));
}

template <class E, AnalyticsList List, Lit Name, class Build>
AnalyticsCatalogueRow Row(Build) {
  return {E::EventNamespace, E::EventName, List, Name.View(), &SubscribeRow<E, SendRow<E, List, Name, Build>>};
}
template <class E, Lit What, class Handle>
AnalyticsCatalogueRow CallsRow(Handle) {
  return {E::EventNamespace, E::EventName, AnalyticsList::Calls, What.View(), &SubscribeRow<E, Handle>};
}

#define CAIRN_ROW(E, LIST, NAME, ...)                                                        \
  Row<E, AnalyticsList::LIST, NAME>([](AnalyticsManager& m, const E& e, AnalyticsParams& p) { \
    static_cast<void>(m);                                                                  \
    static_cast<void>(e);                                                                  \
    static_cast<void>(p);                                                                  \
    __VA_ARGS__ return true;                                                               \
  })
#define CAIRN_CALLS(E, WHAT, ...)                                 \
  CallsRow<E, WHAT>([](AnalyticsManager& m, const E& e) {         \
    static_cast<void>(m);                                          \
    static_cast<void>(e);                                          \
    __VA_ARGS__                                                    \
  })
#define CAIRN_LOCATION_ROW(E, FIELD, NAME) CAIRN_ROW(E, L, NAME, Put(p, "LocationID", e.FIELD);)
#define CAIRN_ID_ROW(E, KEY, FIELD, NAME) CAIRN_ROW(E, L, NAME, Put(p, KEY, e.FIELD);)

// The event names every part's rows use unqualified.
using namespace start_scene_ui_events;

// The parts, appended in this order.
void AppendRows1(std::vector<AnalyticsCatalogueRow>& rows);
void AppendRows2(std::vector<AnalyticsCatalogueRow>& rows);
void AppendRows3(std::vector<AnalyticsCatalogueRow>& rows);
void AppendRows4(std::vector<AnalyticsCatalogueRow>& rows);
void AppendRows5(std::vector<AnalyticsCatalogueRow>& rows);
void AppendRows6(std::vector<AnalyticsCatalogueRow>& rows);
void AppendRows7(std::vector<AnalyticsCatalogueRow>& rows);
void AppendRows8(std::vector<AnalyticsCatalogueRow>& rows);

}  // namespace cairn::analytics_rows
