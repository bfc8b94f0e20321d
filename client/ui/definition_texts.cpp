/*
 * Turns definition records and plain numbers into strings for the interface, and finds the
 * pictures of news entries. The functions are static and keep no state: what they need arrives as
 * the world, the definitions or the record itself. The longest path is the consumable summary,
 * where each buff id is resolved by ShownPermanentBuff, its stat becomes a sprite tag, and the
 * caller's format is filled and appended to the caller's buffer. An enum value without a name
 * yields an empty string rather than an error.
 */
#include "client/ui/definition_texts.h"

#include <cctype>
#include <cstdio>

#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "client/util/device_utils.h"
#include "core/defs/definitions.h"
#include "core/records/enum.h"
#include "core/time/date_time.h"
#include "engine/app/application.h"
#include "engine/engine_log.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"
#include "logic/building/building_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/progression/system_news_module.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/consumables.h"
#include "logic/survival/stats.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {
namespace {

std::string SpriteTag(Stats stat) { return GameItemExtensions::GetRichTextSprite(StatViewHelper::GetTmpSpriteName(stat)); }

// Puts a tab between fields and none at the end. An empty field keeps its column: "a", "", "b"
// gives two tabs in a row between a and b.
std::string Join(std::initializer_list<std::string> fields) {
  std::string line;
  // A flag rather than a test for an empty line, because an empty first field must still be
  // followed by its tab.
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) line += '\t';
    line += field;
    first = false;
  }
  return line;
}

}  // namespace

// The returned reference is the caller's own stringBuilder, so the text lasts only until that
// buffer is changed or used for another call.
const std::string& StatViewHelper::GetIconDescription(engine::World& world, const IDefinitions& definitions,
                                                      const Consumables& consumables, std::string& stringBuilder,
                                                      std::string_view format) {
  stringBuilder.clear();
  // The array's order is the order on screen.
  const std::pair<Stats, int32_t> restored[] = {{Stats::Health, consumables.Health()},
                                                {Stats::Stamina, consumables.Stamina()},
                                                {Stats::Hunger, consumables.Hunger()},
                                                {Stats::Thirst, consumables.Thirst()}};
  for (const auto& [stat, total] : restored) {
    // Only an exact zero is left out; a negative total is still shown.
    if (total == 0) continue;
    stringBuilder += FormatComposite(format, {FormatArg(SpriteTag(stat)), FormatArg(UIExtensions::GetWithSign(total)),
                                              FormatArg("")});
  }
  for (const std::string& buffId : consumables.Buffs) {
    // Filled in by the call below and meaningful only when that call returns a buff.
    Stats stat = Stats::None;
    const PermanentBuff* buff = ShownPermanentBuff(world, definitions, buffId, stat);
    if (buff == nullptr) continue;
    const bool percent = buff->ImpactType == ImpactType::Pct;
    // Percentage impacts are stored as fractions: 0.25 becomes 25 and gets the "%" unit, while
    // other impacts are shown as stored, with an empty unit.
    const float value = percent ? buff->ImpactValue * 100.0f : buff->ImpactValue;
    stringBuilder += FormatComposite(format, {FormatArg(SpriteTag(stat)), FormatArg(UIExtensions::GetWithSign(value)),
                                              FormatArg(percent ? "%" : "")});
  }
  return stringBuilder;
}

const PermanentBuff* StatViewHelper::ShownPermanentBuff(engine::World& world, const IDefinitions& definitions,
                                                        const std::string& buffId, Stats& stat) {
  const PermanentBuff* buff = nullptr;
  // The pointer's type limits the lookup to permanent buffs. On a failed lookup stat is left as
  // the caller set it.
  if (!definitions.TryGetValue(buffId, buff)) return nullptr;
  stat = BuffTypeExtension::GetState(buff->EffectType);
  if (stat != Stats::None) return buff;
  world.Log().LogWarning("Can't show unknown stat");
  return nullptr;
}

std::string StatViewHelper::LocalizeLower(engine::World& world, Stats stat) {
  std::string key(EnumName(stat).value_or(""));
  // The cast to unsigned char is required: std::tolower has undefined behaviour for negative
  // values other than EOF, and a plain char may be negative.
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return GameLocalization::Of(world).Localize(key + "_key");
}

// The views point at string literals, so callers may keep them. The names follow no single pattern
// (Stamina uses an "Energy" icon, Evasion a "Dodge" one), so they cannot be built from the stat's
// name.
std::string_view StatViewHelper::GetTmpSpriteName(Stats stat) {
  switch (stat) {
    case Stats::Hunger: return "Icon_WhiteHunger";
    case Stats::Thirst: return "Icon_WhiteThirst";
    case Stats::Health: return "Icon_WhiteHP";
    case Stats::AttackSpeed: return "IconApS";
    case Stats::Accuracy: return "IconAim";
    case Stats::Evasion: return "IconDodge";
    case Stats::PhysicalDefence: return "IconPhysArm";
    case Stats::PhysicalDamage: return "IconPhysD";
    case Stats::Stamina: return "Icon_WhiteEnergy";
    default: return {};
  }
}

std::string SpecialOffersExtensions::GetTimeToView(std::int64_t timeLeft) {
  if (timeLeft < 1) return "00:00:00";
  // Only minutes and seconds wrap at 60. For 90061 seconds the parts are 25, 1501 % 60 = 1 and 1,
  // giving "25:01:01"; the hours grow past two digits when needed.
  return FormatComposite("{0:00}:{1:00}:{2:00}",
                         {FormatArg(static_cast<long long>(timeLeft / 3600)),
                          FormatArg(static_cast<long long>((timeLeft / 60) % 60)),
                          FormatArg(static_cast<long long>(timeLeft % 60))});
}

std::string SpecialOffersExtensions::ToTabDelimitedStyleString(const GlobalMapAreaLocation& def) {
  auto number = [](float v) { return FormatArg(v).Format(""); };
  // The three coordinates are packed into one JSON object so that the position takes a single
  // column.
  const std::string position = "{\"X\":" + number(def.Position.X) + ",\"Y\":" + number(def.Position.Y) +
                               ",\"Z\":" + number(def.Position.Z) + "}";
  return Join({def.LocationId, std::string(EnumName(def.Region).value_or("")), def.PrefabName, position,
               def.StartRaidPositionRaw, def.RaidTokenPrefabName});
}

std::string FoundationRegionDefExtensions::ToTabDelimitedStyleString(const FoundationRegionDef& def) {
  // The empty literal holds the third column; without it the row count and everything after would
  // move one column left.
  return Join({def.Id, def.IslandID, "", std::to_string(def.RowsCount), std::to_string(def.ColumnsCount),
               def.IsOpened ? "1" : "0"});
}

std::string SystemNewsExtensions::GetDateToView(const SystemNews& systemNews) {
  const std::string iso = FormatDateTime(systemNews.Date);  // yyyy-MM-dd...
  // Cuts by fixed offsets, so the text must begin with a four-digit year and two-digit month and
  // day: "2024-03-09" gives "09", "03" and "2024", joined as "09/03/2024".
  return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
}

std::shared_ptr<const engine::Sprite> SystemNewsExtensions::LoadSprite(engine::World& world,
                                                                      const SystemNews& systemNews) {
  return GameItemExtensions::TryLoadIcon(world, systemNews.Id + "_icon");
}

async::Task<std::shared_ptr<const engine::Sprite>> SystemNewsExtensions::LoadSpriteAsync(
    engine::World& world, const SystemNews& systemNews) {
  // The entry may be gone by the load point: only its name is kept.
  const std::string name = systemNews.Id + "_icon";
  // The world is used again after this wait through the reference, so it has to outlive the
  // suspended task.
  co_await world.App().Resources().NextLoadPoint();
  co_return GameItemExtensions::TryLoadIcon(world, name);
}

}  // namespace cairn::ui
