/*
 * Turns item definitions, durations, prices and stats into what a screen can show: pictures,
 * localised strings and rich-text tags. The functions are stateless apart from two icon caches
 * kept in the world's statics, so each world fills its own. Item icons are resolved in two steps,
 * first a definition to an icon name, then that name to a picture in the atlas cache. Timer texts
 * split the milliseconds once into parts, then choose a format by size, either a localised one
 * through GameLocalization or a fixed one. The combat icon functions first check that the stat is
 * a damage stat, then pick a tag by colour.
 */
#include "client/ui/shell/game_item_extentions.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "client/core/game_core.h"
#include "client/resources/resource_manager.h"
#include "client/ui/shell/game_localization.h"
#include "core/records/enum.h"
#include "engine/app/application.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commerce/shop_defs.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/items/item_interfaces.h"
#include "logic/items/item_types.h"
#include "logic/pets/pet_defs.h"
#include "logic/progression/action_types.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/stats.h"
#include "platform/text/ascii.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {

using SpriteRef = GameItemExtentions::SpriteRef;

namespace {

// SpritesRead is kept apart from the map so that an atlas with no pictures still counts as read.
// The std::less<> comparators let both maps be searched with a string_view without building a
// string.
struct IconCaches {
  bool SpritesRead = false;
  std::map<std::string, SpriteRef, std::less<>> Sprites;
  std::map<std::string, SpriteRef, std::less<>> InteractionIcons;
};

IconCaches& Caches(engine::World& world) { return world.Statics().Get<IconCaches>(); }

// A name through the resource manager once the game has one, else among the app's resources by
// bare name; silent when missing.
SpriteRef TryLoadByName(engine::World& world, std::string_view name, bool logMissing) {
  // Both the core and its resource manager may be absent; either case drops to the app's own
  // resources below. Once a manager exists its answer is final, and a null from it does not lead
  // to a second search.
  if (GameCore* core = GameCore::Instance(world)) {
    if (std::shared_ptr<ResourceManager> manager = core->GetService<ResourceManager>()) {
      return logMissing ? manager->Load<engine::Sprite>(name) : manager->TryLoad<engine::Sprite>(name);
    }
  }
  engine::Resources& resources = world.App().Resources();
  // The map is built again on each call that gets this far, so callers that ask often should keep
  // the result.
  const engine::ResourceMap map = resources.BuildResourceMap();
  const auto entry = map.find(name);
  if (entry == map.end()) {
    if (logMissing) world.Log().LogError("resources map doesn't contains " + std::string(name));
    return nullptr;
  }
  return LoadMapEntry<engine::Sprite>(resources, entry->second);
}

// The parts of a duration (see the header of the display helpers' rules).
struct TimeParts {
  // For 93,784,000 ms: TotalMinutes is 1563 and Days 1, Hours is (1563 - 1440) / 60 = 2, Minutes
  // is 1563 - 26 * 60 = 3 and Seconds is 93784 - 93780 = 4. All divisions truncate, so a started
  // second is not counted.
  explicit TimeParts(std::int64_t t)
      : TotalMinutes(t / 60000),
        Days(t / 86400000),
        Hours((TotalMinutes - Days * 1440) / 60),
        Minutes(TotalMinutes - (t / 3600000) * 60),
        Seconds(t / 1000 - TotalMinutes * 60),
        UnderOneDay(t < 86400000),
        UnderOneHour(UnderOneDay && TotalMinutes - Days * 1440 < 60) {}
  // Members are initialised in the order declared here, and Hours, Minutes and Seconds are
  // computed from TotalMinutes and Days. Those two must stay in front, as UnderOneDay must stay
  // before UnderOneHour.
  std::int64_t TotalMinutes, Days, Hours, Minutes, Seconds;
  bool UnderOneDay, UnderOneHour;
};

// The key is passed along with its text so that GameLocalization::Format can name it when the
// arguments do not fit.
std::string Fill(engine::World& world, std::string_view key, const std::vector<FormatArg>& args) {
  GameLocalization& texts = GameLocalization::Of(world);
  return texts.Format(key, texts.TryLocalize(key), args);
}

// The formats are literals in this code, so only the text is taken from the result and a misfit is
// not reported.
std::string FillFixed(std::string_view format, const std::vector<FormatArg>& args) {
  return FormatCompositeChecked(format, args).Text;
}

std::string SpriteTag(std::string_view iconName) { return GameItemExtentions::GetRichTextSprite(iconName); }

// Runs before any icon is chosen, so the white icon at the end of each caller can only mean
// pierce, poison or bleeding damage.
void RequireDamageStat(Stats stat) {
  switch (stat) {
    case Stats::PhysicalDamage:
    case Stats::ElementalDamage:
    case Stats::PierceDamage:
    case Stats::PoisonDamage:
    case Stats::BleedingDamage: return;
    default: throw std::logic_error("no combat icon for the stat " + std::to_string(static_cast<int>(stat)));
  }
}

}  // namespace

const std::map<std::string, SpriteRef, std::less<>>& GameItemExtentions::Sprites(engine::World& world) {
  IconCaches& caches = Caches(world);
  if (!caches.SpritesRead) {
    // Set before the load, so the folder is read at most once per world even if nothing comes
    // back.
    caches.SpritesRead = true;
    for (std::shared_ptr<engine::Sprite>& sprite : world.App().Resources().LoadAll<engine::Sprite>(kItemAtlasFolder)) {
      // The name is copied first because the pointer is moved into the map on the next line, while
      // the log message still needs the name.
      const std::string name = sprite->Name();
      if (!caches.Sprites.emplace(name, std::move(sprite)).second) world.Log().LogError("Duplicate icon " + name);
    }
  }
  return caches.Sprites;
}

// A missing name is logged on every call, not just the first, because misses are not remembered.
SpriteRef GameItemExtentions::LoadIcon(engine::World& world, std::string_view name) {
  const auto& sprites = Sprites(world);
  const auto found = sprites.find(name);
  if (found == sprites.end() || found->second == nullptr) {
    world.Log().LogError("sprite with name " + std::string(name) + " is null");
    return nullptr;
  }
  return found->second;
}

std::string GameItemExtentions::IconNameOf(const GameItemDef& item) {
  // Recipes are tested first, so an override takes precedence over any name the item would give
  // through IWithIconItem. A recipe with Id "axe" and an empty override gives "axe_icon".
  if (const auto* recipe = dynamic_cast<const RecipeDef*>(&item)) {
    return recipe->OverrideInventoryIcon.empty() ? recipe->Id + "_icon" : recipe->OverrideInventoryIcon;
  }
  if (const auto* withIcon = dynamic_cast<const IWithIconItem*>(&item)) return withIcon->GetIconName();
  return item.Id + "_icon";
}

SpriteRef GameItemExtentions::LoadIcon(engine::World& world, const GameItemDef* item) {
  // A null item is an accepted input and returns no picture without logging, unlike an icon that
  // is not found.
  return item == nullptr ? nullptr : LoadIcon(world, IconNameOf(*item));
}

SpriteRef GameItemExtentions::LoadIcon(engine::World& world, const RecipeDef& recipe) {
  return LoadIcon(world, IconNameOf(recipe));
}

SpriteRef GameItemExtentions::LoadIcon(engine::World& world, const IWithIconItem& item) {
  // The name comes straight from the interface; the recipe and Id rules of IconNameOf are not
  // consulted.
  return LoadIcon(world, item.GetIconName());
}

SpriteRef GameItemExtentions::TryLoadIcon(engine::World& world, std::string_view iconName) {
  return TryLoadByName(world, iconName, false);
}

SpriteRef GameItemExtentions::GetInteractionSprite(engine::World& world, std::string_view name) {
  auto& cache = Caches(world).InteractionIcons;
  if (const auto found = cache.find(name); found != cache.end()) return found->second;
  SpriteRef sprite = TryLoadByName(world, name, true);
  // A null result is stored too, so a name that failed once is not searched for again in this
  // world. The key becomes an owned string because the caller's view may not outlive the call.
  cache.emplace(std::string(name), sprite);
  return sprite;
}

// Passing -1 as sortOrder reverses the order: a rarer x then gives -1 instead of 1. Equal rarities
// give 0 either way, which leaves ties to the caller.
int GameItemExtentions::RarityComparer(const GameItemDef& x, const GameItemDef& y, int sortOrder) {
  const int order = x.Rarity > y.Rarity ? 1 : (x.Rarity < y.Rarity ? -1 : 0);
  return sortOrder * order;
}

// Zero is not special here: it fills the seconds format with 0, where the short form returns an
// empty string. 45,000 ms also takes the seconds format, and 3,599,000 ms fills minutes and
// seconds with 59 and 59.
std::string GameItemExtentions::GetTimerText(engine::World& world, std::int64_t t, bool includeSeconds) {
  const TimeParts p(t);
  if (p.UnderOneHour) {
    if (p.TotalMinutes < 1) return Fill(world, "sec_timer_key", {p.Seconds});
    return Fill(world, "min_sec_timer_key", {p.Minutes, p.Seconds});
  }
  if (p.UnderOneDay) {
    // Both keys get the same three arguments; includeSeconds changes only which format is used.
    // From one day up the flag has no effect.
    return Fill(world, includeSeconds ? "hour_min_sec_timer_key" : "hour_min_timer_key", {p.Hours, p.Minutes, p.Seconds});
  }
  return Fill(world, "day_hour_min_timer_key", {p.Days, p.Hours, p.Minutes});
}

std::string GameItemExtentions::GetShortTimerText(engine::World& world, std::int64_t t) {
  if (t == 0) return {};
  const TimeParts p(t);
  // There is no seconds-only form here, so 45,000 ms fills this format with 0 and 45.
  if (p.UnderOneHour) return Fill(world, "min_sec_timer_key", {p.Minutes, p.Seconds});
  if (p.UnderOneDay) return Fill(world, "hour_min_timer_key", {p.Hours, p.Minutes});
  return Fill(world, "day_hour_timer_key", {p.Days, p.Hours});
}

std::string GameItemExtentions::GetTimerTextFromMs(std::int64_t t) {
  if (t == 0) return {};
  const TimeParts p(t);
  if (p.UnderOneHour) return FillFixed("{0:00}:{1:00}", {p.Minutes, p.Seconds});
  if (p.UnderOneDay) return FillFixed("{0:00}:{1:00}:{2:00}", {p.Hours, p.Minutes, p.Seconds});
  // The shape stays the same but the units move up at one day: 86,399,000 ms gives "23:59:59", and
  // 86,400,000 ms gives "01:00:00", read as days, hours and minutes.
  return FillFixed("{0:00}:{1:00}:{2:00}", {p.Days, p.Hours, p.Minutes});
}

std::string GameItemExtentions::GetShortTimerTextFromMs(std::int64_t t) {
  if (t == 0) return {};
  const TimeParts p(t);
  if (p.UnderOneHour) return FillFixed("{0:00}:{1:00}", {p.Minutes, p.Seconds});
  if (p.UnderOneDay) return FillFixed("{0:00}:{1:00}", {p.Hours, p.Minutes});
  // The pair means minutes and seconds below an hour, hours and minutes below a day, and days and
  // hours from there on.
  return FillFixed("{0:00}:{1:00}", {p.Days, p.Hours});
}

// There is no separate form below one hour and no empty result for zero: 59,000 ms fills the
// format with 0, 0 and 59.
std::string GameItemExtentions::GetTimerTextFromMsWithFormat(engine::World& world, std::int64_t t) {
  const TimeParts p(t);
  if (p.UnderOneDay) return Fill(world, "hour_min_sec_format_key", {p.Hours, p.Minutes, p.Seconds});
  return Fill(world, "day_hour_min_timer_format_key", {p.Days, p.Hours, p.Minutes});
}

std::string GameItemExtentions::GetMinutesText(engine::World& world, float seconds) {
  // As a time span: whole milliseconds, then total minutes in double precision.
  const double milliseconds = std::round(static_cast<double>(seconds) * 1000.0);
  // The fraction is kept: 90 seconds become 90,000 ms and then 1.5 minutes, and the plain {0}
  // below asks for no fixed number of digits.
  const double minutes = milliseconds / 60000.0;
  return FillFixed("{0} {1}", {minutes, GameLocalization::Of(world).TryLocalize("min_key")});
}

std::string GameItemExtentions::GetLocalizedDayText(engine::World& world, int day) {
  return Fill(world, "reward_day_key", {day});
}

std::string GameItemExtentions::GetInternalPriceLocalizedWithIcon(engine::World& world, const ShopResource& resource) {
  // Both conditions are needed: a zero price on an entry that is not internal is shown as "0", not
  // as free.
  if (resource.IsInternal && resource.InternalPrice == 0) return GameLocalization::Of(world).Localize("free_button_key");
  return std::to_string(resource.InternalPrice);
}

std::string GameItemExtentions::Localize(engine::World& world, ActionType action) {
  return GameLocalization::Of(world).TryLocalize(std::string(EnumName(action).value_or("")) + "_action_key");
}

std::string GameItemExtentions::GetBrokenText(engine::World& world, EquipType slot) {
  std::string key(EnumName(slot).value_or(""));
  // Works on an own copy of the name and changes ASCII letters only. A slot value without a name
  // leaves just the suffix as the key.
  for (char& c : key) c = ascii::ToLower(c);
  return GameLocalization::Of(world).TryLocalize(key + "_broken_notification_key");
}

std::string GameItemExtentions::GetFailUseMessage(engine::World& world, const GameItemDef& item) {
  if (dynamic_cast<const PetTemplate*>(&item) == nullptr) return {};
  // Localize never returns an empty string, so an empty result from this function always means
  // that the item is not a pet.
  return GameLocalization::Of(world).Localize(PET_FAIL_USE_KEY);
}

std::string GameItemExtentions::GetRichTextSprite(std::string_view iconName) {
  // The name is inserted as given, without escaping, so it must not contain a double quote.
  return "<sprite=\"CAIRN\" name=\"" + std::string(iconName) + "\">";
}

std::string GameItemExtentions::GetColorizedRichTextSprite(std::string_view iconName, engine::Color color) {
  return "<sprite=\"CAIRN\" name=\"" + std::string(iconName) + "\" color=\"#" + engine::ToHtmlStringRGBA(color) + "\">";
}

std::string GameItemExtentions::ColorizeForRichText(std::string_view text, std::string_view htmlColour) {
  // No # is added here, unlike in the sprite tag above, so a hex colour must bring its own, as in
  // "#FF0000".
  return "<color=" + std::string(htmlColour) + ">" + std::string(text) + "</color>";
}

std::string GameItemExtentions::Colorize(std::uint32_t value, std::string_view htmlColour) {
  return ColorizeForRichText(std::to_string(value), htmlColour);
}

std::string GameItemExtentions::GetRichTextDamageSourceIcon(std::string_view damageSource) {
  if (damageSource.empty()) return {};
  // The scan assumes that MoveSlow has the highest number; a type numbered after it would not be
  // found until this bound is moved. The comparison is case-sensitive.
  for (int i = 0; i <= static_cast<int>(PermanentBuffType::MoveSlow); ++i) {
    if (EnumName(static_cast<PermanentBuffType>(i)) == damageSource) return SpriteTag(std::string(damageSource) + "_icon");
  }
  return {};
}

// Critical hits have their own colours, yellow for physical and red for elemental, while the two
// functions below use red and blue. The three choices therefore cannot share one colour table.
std::string GameItemExtentions::GetRichTextCritIcon(Stats damageStat) {
  RequireDamageStat(damageStat);
  if (damageStat == Stats::PhysicalDamage) return SpriteTag("combat_phys_yellow_icon");
  if (damageStat == Stats::ElementalDamage) return SpriteTag("combat_elemental_red_icon");
  return SpriteTag("combat_crit_white_icon");
}

std::string GameItemExtentions::GetRichTextArmorPenetrationIcon(Stats damageStat) {
  RequireDamageStat(damageStat);
  if (damageStat == Stats::PhysicalDamage) return SpriteTag("combat_pierce_red_icon");
  if (damageStat == Stats::ElementalDamage) return SpriteTag("combat_pierce_blue_icon");
  return SpriteTag("combat_pierce_white_icon");
}

std::string GameItemExtentions::GetRichTextArmorIcon(Stats damageStat) {
  RequireDamageStat(damageStat);
  if (damageStat == Stats::PhysicalDamage) return SpriteTag("combat_defense_red_icon");
  if (damageStat == Stats::ElementalDamage) return SpriteTag("combat_defense_blue_icon");
  return SpriteTag("combat_defense_white_icon");
}

}  // namespace cairn::ui
