#pragma once
// What screens show of definition records: icons, localised timer and price texts, rich-text
// sprite and colour tags and combat-indicator icons.
//
//   GameItemExtentions::GetTimerText(world, 3'600'000);          // "1h 0m 0s" in English
//   GameItemExtentions::GetTimerTextFromMs(world, 3'599'000);    // "59:59"
//   GameItemExtentions::GetInternalPriceLocalizedWithIcon(world, resource) + GameItemExtentions::GetRichTextSprite("uikit_IconCoin");
//   auto icon = GameItemExtentions::LoadIcon(world, item);         // from the item atlas, "<id>_icon"
//
// Item icons come from the app's atlas folder "Atlasses/GameItems/", read once in one pass at the
// first icon asked for (the first of two alike-named pictures stays, the second is logged);
// a missing icon is logged as "sprite with name <name> is null" and shows as no picture. Other
// pictures go through the client's resource manager, which looks in downloaded content first.
// Durations are milliseconds, non-negative. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace cairn {
class GameItemDef;
class IWithIconItem;
class RecipeDef;
class ShopResource;
enum class ActionType : uint8_t;
enum class EquipType : uint8_t;
enum class Stats : uint8_t;
namespace engine {
class Sprite;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

struct GameItemExtentions {
  static constexpr std::string_view UNKNOWN_PROPERTY_ICON = "unknown_property_icon";
  static constexpr std::string_view PET_FAIL_USE_KEY = "pet_use_fail_message_key";
  static constexpr std::string_view kItemAtlasFolder = "Atlasses/GameItems/";

  using SpriteRef = std::shared_ptr<const engine::Sprite>;

  // ---- icons ----
  // The atlas's pictures by name, read on first use.
  static const std::map<std::string, SpriteRef, std::less<>>& Sprites(engine::World& world);
  static SpriteRef LoadIcon(engine::World& world, std::string_view name);
  // A recipe: its OverrideInventoryIcon, else id + "_icon"; an item with an icon name: that
  // name; any other: id + "_icon"; no item: no picture.
  static SpriteRef LoadIcon(engine::World& world, const GameItemDef* item);
  static SpriteRef LoadIcon(engine::World& world, const RecipeDef& recipe);
  static SpriteRef LoadIcon(engine::World& world, const IWithIconItem& item);
  // Through the resource manager (the app's own resources before there is one); silent when
  // missing.
  static SpriteRef TryLoadIcon(engine::World& world, std::string_view iconName);
  // Through the resource manager, once per name: a missing one too stays missing.
  static SpriteRef GetInteractionSprite(engine::World& world, std::string_view name);
  static std::string IconNameOf(const GameItemDef& item);

  // sortOrder x (1 when x is rarer, -1 when y is, 0 alike).
  static int RarityComparer(const GameItemDef& x, const GameItemDef& y, int sortOrder = 1);

  // ---- timer texts ----
  static std::string GetTimerText(engine::World& world, std::int64_t t, bool includeSeconds = true);
  static std::string GetShortTimerText(engine::World& world, std::int64_t t);
  static std::string GetTimerTextFromMs(std::int64_t t);
  static std::string GetShortTimerTextFromMs(std::int64_t t);
  static std::string GetTimerTextFromMsWithFormat(engine::World& world, std::int64_t t);
  // "{0} {1}": the total minutes of the duration and the text of "min_key".
  static std::string GetMinutesText(engine::World& world, float seconds);

  // ---- other texts ----
  // The text of "reward_day_key" filled with the day.
  static std::string GetLocalizedDayText(engine::World& world, int day);
  // The text of "free_button_key" for a free in-game entry, else the coin price in digits.
  static std::string GetInternalPriceLocalizedWithIcon(engine::World& world, const ShopResource& resource);
  // The text of "<Action>_action_key".
  static std::string Localize(engine::World& world, ActionType action);
  // The text of "<slot in lower case>_broken_notification_key".
  static std::string GetBrokenText(engine::World& world, EquipType slot);
  // For a pet the text of "pet_use_fail_message_key", else empty.
  static std::string GetFailUseMessage(engine::World& world, const GameItemDef& item);

  // ---- rich-text tags (the sprite asset is "CAIRN") ----
  static std::string GetRichTextSprite(std::string_view iconName);
  // The tag with the colour as #RRGGBBAA.
  static std::string GetColorizedRichTextSprite(std::string_view iconName, engine::Color color);
  static std::string ColorizeForRichText(std::string_view text, std::string_view htmlColour);
  static std::string Colorize(std::uint32_t value, std::string_view htmlColour);
  // The sprite tag of "<source>_icon" when the damage's source names a permanent buff type,
  // else empty.
  static std::string GetRichTextDamageSourceIcon(std::string_view damageSource);
  // Only the five damage stats; any other throws std::logic_error.
  static std::string GetRichTextCritIcon(Stats damageStat);
  static std::string GetRichTextArmorPenetrationIcon(Stats damageStat);
  static std::string GetRichTextArmorIcon(Stats damageStat);
};

}  // namespace cairn::ui
