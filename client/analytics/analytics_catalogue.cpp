/*
 * Turns events heard by the analytics manager into key and text pairs, and builds the table that
 * says which analytics event each one becomes. Row code calls these helpers while an event is
 * handled, so facade and definition reads show the state at that moment. A missing facade does not
 * stop them: it gives null values, a null pet or, for a trade, false. The table joins the eight
 * parts once, on first use, and is then handed out as a view.
 */
#include "client/analytics/analytics_catalogue.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/analytics/analytics_catalogue_rows.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/broken_factories_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/history_data_provider_module_cmd.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/work_benches_module_cmd.h"

namespace cairn {
namespace analytics_rows {

// Appends without looking for an existing key, so a repeated key gives two pairs in call order. A
// null value still adds its key.
void Put(AnalyticsParams& params, std::string_view key, std::optional<std::string> value) {
  params.emplace_back(std::string(key), std::move(value));
}

std::optional<std::string> Text(std::int64_t n) { return std::to_string(n); }
std::optional<std::string> Flag(bool b) { return std::string(b ? "True" : "False"); }
std::string YesNo(bool b) { return b ? "yes" : "no"; }
std::optional<std::string> Name(auth::SocialType type) { return auth::SocialTypeName(type); }
// Being a non-template, this overload wins over the header's Name template for this enum.
std::optional<std::string> Name(ui::Shop::ShopType type) {
  using T = ui::Shop::ShopType;
  switch (type) {
    case T::Equip: return "Equip";
    case T::Resources: return "Resources";
    case T::Imperials: return "Imperials";
    case T::Special: return "Special";
    case T::MailStorage: return "MailStorage";
    case T::SpecialOffer: return "SpecialOffer";
    case T::Exp: return "Exp";
    case T::Transport: return "Transport";
    case T::Free: return "Free";
    case T::Pets: return "Pets";
  }
  // A value outside the listed cases is sent as its number, not as null.
  return std::to_string(static_cast<std::int64_t>(type));
}
// The returned texts are the sent values, so renaming an enumerator must not change its string.
std::optional<std::string> Name(ui::SettingsController::SettingsType type) {
  using T = ui::SettingsController::SettingsType;
  switch (type) {
    case T::GraphicSettings: return "GraphicSettings";
    case T::Sensetivity: return "Sensetivity";
    case T::SoundLevel: return "SoundLevel";
    case T::LanguageNumber: return "LanguageNumber";
    case T::Postprocessing: return "Postprocessing";
    case T::FpsLock: return "FpsLock";
    case T::Music: return "Music";
    case T::Logging: return "Logging";
  }
  return std::to_string(static_cast<std::int64_t>(type));
}
std::optional<std::string> FloatText(float value) {
  char buffer[32];
  // Writes no terminating zero, so the string is cut at the returned end. For example 0.1f gives
  // "0.1".
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return std::nullopt;
  return std::string(buffer, end);
}

std::optional<std::string> CurrentLocation(const AnalyticsManager& m) {
  if (Commands* facade = m.Facade()) {
    const Nullable<std::string> id = MemberOf<LocationsGeneratorModuleCmd>(*facade)->GetCurrentLocationId();
    if (id) return *id;
  }
  return std::nullopt;
}

std::optional<std::string> Category(const AnalyticsManager& m, const RecipeDef* recipe) {
  // Tested before the definitions, so a null recipe or one of another kind gives "0" even when no
  // definitions are loaded. Null is left for a ParsingRecipe whose category cannot be found.
  if (recipe == nullptr || dynamic_cast<const ParsingRecipe*>(recipe) == nullptr) return std::string("0");
  const Definitions* defs = m.Defs();
  if (defs == nullptr) return std::nullopt;
  // The first category listing the recipe's id wins, in the order GetAll yields them.
  for (const RecipeCategory* category : defs->GetAll<RecipeCategory>()) {
    if (std::find(category->Items.begin(), category->Items.end(), recipe->Id) != category->Items.end()) return category->Id;
  }
  return std::nullopt;
}

std::optional<std::string> WorkBenchDefId(const AnalyticsManager& m, int32_t factoryId) {
  Commands* facade = m.Facade();
  if (facade == nullptr) return std::nullopt;
  const WorkBenchStateWrapper* bench = MemberOf<WorkBenchesModuleCmd>(*facade)->GetInfo(factoryId);
  if (bench == nullptr || bench->Def() == nullptr) return std::nullopt;
  return bench->Def()->Id;
}

const PetState* Pet(const AnalyticsManager& m, int32_t petId) {
  Commands* facade = m.Facade();
  return facade != nullptr ? MemberOf<PetsModuleCmd>(*facade)->GetPetState(petId) : nullptr;
}
std::optional<std::string> PetSex(const AnalyticsManager& m, int32_t petId) {
  const PetState* pet = Pet(m, petId);
  return pet != nullptr ? Name(pet->Gender) : std::nullopt;
}

std::optional<std::string> RecipeId(const RecipeDef* recipe) {
  return recipe != nullptr ? std::optional<std::string>(recipe->Id) : std::nullopt;
}

// The optional keeps a missing facade apart from a start time of 0.
std::optional<std::int64_t> SharedLogicStartTime(const AnalyticsManager& m) {
  Commands* facade = m.Facade();
  if (facade == nullptr) return std::nullopt;
  return MemberOf<HistoryDataProviderModuleCmd>(*facade)->GetData().SharedLogicStartTime;
}

void PutTravel(const AnalyticsManager& m, AnalyticsParams& p) {
  Commands* facade = m.Facade();
  const GlobalMapTravelModule* travel =
      facade != nullptr ? MemberOf<GlobalMapTravelModuleCmd>(*facade).operator->() : nullptr;
  // All three keys are put even when travel is null, so the event keeps its shape.
  Put(p, "IsTravel", travel ? Flag(travel->GetIsTravel()) : std::nullopt);
  Put(p, "FromLocationID", travel ? std::optional<std::string>(travel->GetFromTravel()) : std::nullopt);
  Put(p, "ToLocationID", travel ? std::optional<std::string>(travel->GetToTravel()) : std::nullopt);
}

bool PutTradeChange(const AnalyticsManager& m, int32_t tradeId, AnalyticsParams& p) {
  Commands* facade = m.Facade();
  // Checked before the first Put, so a false return leaves p as it was.
  if (facade == nullptr || !MemberOf<BrokenFactoriesModuleCmd>(*facade)->TradeExist(tradeId)) return false;
  Put(p, "prebuildID",
      WorkBenchDefId(m, MemberOf<BrokenFactoriesModuleCmd>(*facade)->GetFabriqueIdByTradeId(tradeId)));
  std::string info;
  // Null needs leave info as an empty text, not a null.
  if (const TradeNeeds* needs = MemberOf<ItemsTradeModuleCmd>(*facade)->GetInfo(tradeId)) {
    for (const auto& need : *needs) {
      std::optional<std::string_view> id;
      if (m.Defs() == nullptr || !m.Defs()->TryGetStringFromHash(need.Key.Value, id)) id.reset();
      // Every entry has at least its counts, so info is empty only before the first one, even if
      // that entry's id is unknown. Needs of 2 of 5 "wood" and 0 of 3 "stone" give "wood
      // (2/5),stone (0/3)".
      if (!info.empty()) info += ",";
      // An id the definitions lack is written as nothing, as a null is formatted.
      info += std::string(id.value_or(std::string_view())) + " (" + std::to_string(need.Value.Added) + "/" +
              std::to_string(need.Value.Needed) + ")";
    }
  }
  Put(p, "info", info);
  return true;
}

}  // namespace analytics_rows

std::span<const AnalyticsCatalogueRow> AnalyticsCatalogue() {
  // Filled once, on the first call, and never changed afterwards, which keeps every returned span
  // valid. The call order below is the row order, and a new part needs its own call here.
  static const std::vector<AnalyticsCatalogueRow> rows = [] {
    std::vector<AnalyticsCatalogueRow> all;
    analytics_rows::AppendRows1(all);
    analytics_rows::AppendRows2(all);
    analytics_rows::AppendRows3(all);
    analytics_rows::AppendRows4(all);
    analytics_rows::AppendRows5(all);
    analytics_rows::AppendRows6(all);
    analytics_rows::AppendRows7(all);
    analytics_rows::AppendRows8(all);
    return all;
  }();
  return rows;
}

}  // namespace cairn
