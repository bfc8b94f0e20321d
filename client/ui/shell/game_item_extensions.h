#pragma once
// What screens show of definition records: icons, localised timer and price texts, rich-text
// sprite and colour tags, combat-indicator icons and the models of weapons, buildings and
// customizations.
//
//   GameItemExtensions::GetTimerText(world, 3'600'000);          // "1h 0m 0s" in English
//   GameItemExtensions::GetTimerTextFromMs(world, 3'599'000);    // "59:59"
//   GameItemExtensions::GetInternalPriceLocalizedWithIcon(world, resource) + GameItemExtensions::GetRichTextSprite("uikit_IconCoin");
//   auto icon = GameItemExtensions::LoadIcon(world, item);         // from the item atlas, "<id>_icon"
//
// Item icons come from the app's atlas folder "Atlasses/GameItems/", read once in one pass at the
// first icon asked for (the first of two alike-named pictures stays, the second is logged);
// a missing icon is logged as "sprite with name <name> is null" and shows as no picture. Other
// pictures go through the client's resource manager, which looks in downloaded content first.
// Durations are milliseconds, non-negative. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/color.h"

namespace cairn {
class Buff;
class BuildableObject;
class Commands;
class CustomizationColor;
class CustomizationPrefab;
class CustomizationTexture;
class ArmorDef;
class ArmorSet;
enum class Gender : std::int32_t;
class DailyReward;
class DecorAbilitiesDef;
class Dialogue;
class EnemyConfig;
class IWithPetRarity;
class Location;
class PreBuilds;
class ResourceManager;
class QuestConfig;
class Weapon;
struct Damage;
class GameItemDef;
class IDefinitions;
class ItemsAbility;
class SpecialProperty;
class WithIdItemDef;
struct ItemAbility;
struct ItemPropertyInfo;
template <class Base>
class Poly;
class IWithIconItem;
class RecipeDef;
class ShopResource;
enum class ActionType : uint8_t;
enum class EquipType : uint8_t;
enum class Stats : uint8_t;
namespace engine {
class GameObject;
class Image;
class Resources;
class SkinnedMeshCombiner;
class Sprite;
class Texture2D;
class Transform;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

struct GameItemExtensions {
  static constexpr std::string_view UNKNOWN_PROPERTY_ICON = "unknown_property_icon";
  static constexpr std::string_view PET_FAIL_USE_KEY = "pet_use_fail_message_key";
  static constexpr std::string_view kItemAtlasFolder = "Atlasses/GameItems/";

  using SpriteRef = std::shared_ptr<const engine::Sprite>;

  // ---- icons ----
  // The atlas's pictures by name, read on first use.
  static const std::map<std::string, SpriteRef, std::less<>>& Sprites(engine::World& world);
  static SpriteRef LoadIcon(engine::World& world, std::string_view name);
  // A plain picture in the atlas for every icon the definitions' items (and other records with an
  // icon, the quests) name, and a portrait for every dialogue line, for an app that carries no
  // item pictures (the desktop player, tests); before the first icon is asked.
  static void AddPlaceholderIcons(engine::World& world, const IDefinitions& definitions);
  // A plain picture under each name an aiming target shows as its interaction icon (each use
  // kind's, the factory's, the locked one's), for an app that carries no pictures; before the
  // resources map is first read, since the map is read once.
  static void AddPlaceholderInteractionIcons(engine::Resources& resources);
  // A recipe: its OverrideInventoryIcon, else id + "_icon"; an item with an icon name: that
  // name; any other: id + "_icon"; no item: no picture.
  static SpriteRef LoadIcon(engine::World& world, const GameItemDef* item);
  static SpriteRef LoadIcon(engine::World& world, const RecipeDef& recipe);
  static SpriteRef LoadIcon(engine::World& world, const IWithIconItem& item);
  // The pre-build's Icon from the atlas.
  static SpriteRef GetSprite(engine::World& world, const PreBuilds& preBuilds);
  // Through the resource manager (the app's own resources before there is one); silent when
  // missing.
  static SpriteRef TryLoadIcon(engine::World& world, std::string_view iconName);
  // The item's icon name (as LoadIcon of an item) through the resource manager, silent.
  static SpriteRef TryLoadIcon(engine::World& world, const GameItemDef& item);
  // Through the resource manager, logged when missing: a buff's OverrideIcon, else id + "_icon";
  // a daily reward's IconName.
  static SpriteRef LoadIcon(engine::World& world, const Buff& effect);
  static SpriteRef LoadIcon(engine::World& world, const DailyReward& reward);
  // A decor ability's OverrideIcon, else id + "_icon"; logged when missing.
  static SpriteRef LoadIcon(engine::World& world, const DecorAbilitiesDef& effect);
  // A dialogue line's OverrideIcon when it has one, else id + "_icon"; logged when missing.
  static SpriteRef LoadSprite(engine::World& world, const Dialogue& dialogue);
  // The portrait a dialogue line shows: its override, else its id + "_icon".
  static std::string PortraitNameOf(const Dialogue& dialogue);
  // The location's IslandImage, silent when missing.
  static SpriteRef LoadIslandSprite(engine::World& world, const Location& location);
  // The enemy's SpecialPropertyIconName, logged when missing; no picture for an empty name.
  static SpriteRef LoadSpecialPropertyIcon(engine::World& world, const EnemyConfig& enemy);
  // A weapon's EffectsSprites in list order (each logged when missing); empty for other items.
  static std::vector<SpriteRef> GetEffectsSprites(engine::World& world, const GameItemDef& item);
  // ---- models and looks, through the resource manager (logged when missing) ----
  // A two-handed weapon's PrefabName, else its right-hand model.
  static engine::GameObject* LoadPrefab(engine::World& world, const Weapon& weapon);
  // PrefabName + "_R" / "_L".
  static engine::GameObject* LoadRightHandPrefab(engine::World& world, const Weapon& weapon);
  static engine::GameObject* LoadLeftHandPrefab(engine::World& world, const Weapon& weapon);
  static engine::GameObject* LoadProjectilePrefab(engine::World& world, const Weapon& weapon);
  // The building's PrefabName through the given manager, silent when missing.
  static engine::GameObject* GetPrefab(const BuildableObject& item, ResourceManager& resources);
  // The ColorHash's colour; black with zero alpha when it does not read.
  static engine::Color GetColor(const CustomizationColor& customization);
  // No model for an empty PrefabName.
  static engine::GameObject* GetPrefab(engine::World& world, const CustomizationPrefab& customization);
  // No texture for an empty TextureName; else TextureName for a man, TextureName + "_female"
  // for a woman.
  static std::shared_ptr<engine::Texture2D> GetTexture(engine::World& world, const CustomizationTexture& customization,
                                                       Gender gender);
  // An instance of the customization's model under the parent (none without a model). Its
  // skinned renderers, children's included, go on the combiner's leave-out list, so the part
  // stays separate from the merged body and can be swapped.
  static engine::GameObject* CreateCustomizationModel(engine::World& world, const CustomizationPrefab& customization,
                                                      engine::Transform* parent,
                                                      engine::SkinnedMeshCombiner* combiner = nullptr);
  // The armour model named by the piece's SetId, as its set of slot meshes.
  static ArmorSet* LoadArmorSet(engine::World& world, const ArmorDef& armor);

  // Through the resource manager, once per name: a missing one too stays missing.
  static SpriteRef GetInteractionSprite(engine::World& world, std::string_view name);
  static std::string IconNameOf(const GameItemDef& item);

  // Hides the element, then shows it in the colour (its own alpha kept) of the item's rarity when
  // the item has one whose RarityConfig names a valid BgColor. Nothing without an element.
  static void SetupRarity(const IDefinitions& definitions, const WithIdItemDef& item, engine::Image* element);
  // The same for a pet: the colour of the RarityId of the first PetsRaritySettings of its rarity.
  static void SetupRarity(const IDefinitions& definitions, const IWithPetRarity& pet, engine::Image* element);
  // The element shown in the BgColor of the rarity id; hidden for an empty id, an unknown one
  // or a colour that does not read.
  static void ColorizeByRarity(const IDefinitions& definitions, const std::string& rarityId, engine::Image* element);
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

  // ---- quests ----
  // False for endless, daily and task quests; a weekly one is the main one when its id is the
  // weekly quests' main quest id (none: no main quest). Any other type throws
  // std::out_of_range.
  static bool IsMainDailyQuest(const Commands& commands, const QuestConfig& quest);
  static bool IsMainDailyQuest(const std::string* mainWeeklyQuestId, const QuestConfig& quest);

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

  // The name key (id + "_key") of the item whose id has the hash; empty when none has.
  static std::string GetGameItemNameByHash(const IDefinitions& definitions, std::int32_t hash);

  // The values' texts joined by tabs (an absent value adds the tab alone); the second form
  // appends that line with a line end.
  static std::string ToTabDelimitedStyleString(const std::vector<std::optional<std::string>>& values);
  static void AddTabDelimitedStyleString(std::string& builder, const std::vector<std::optional<std::string>>& values);

  // ---- special properties of an item (its abilities) ----
  using PropertyList = std::optional<std::vector<Poly<ItemPropertyInfo>>>;
  // The description of the ability: the property's description for the impact type filled with
  // the power (x100 for a percentage), written whole when it is whole to two decimals.
  static std::string GetAbilityDescription(engine::World& world, const SpecialProperty& property,
                                           const ItemsAbility& definition, const ItemAbility& ability);
  // (description, picture) of each ability of the first ability property whose definition names
  // an existing special property, in the properties' Order (stable).
  static std::vector<std::pair<std::string, SpriteRef>> GetSpecialProperties(engine::World& world,
                                                                              const IDefinitions& definitions,
                                                                              const PropertyList& properties);
  // The same selection's pictures alone; none without an ability property.
  static std::optional<std::vector<SpriteRef>> GetSpecialPropertiesIcons(engine::World& world,
                                                                         const IDefinitions& definitions,
                                                                         const PropertyList& properties);

  // ---- rich-text tags (the sprite asset is "CAIRN") ----
  static std::string GetRichTextSprite(std::string_view iconName);
  // The tag with the colour as #RRGGBBAA.
  static std::string GetColorizedRichTextSprite(std::string_view iconName, engine::Color color);
  static std::string ColorizeForRichText(std::string_view text, std::string_view htmlColour);
  static std::string Colorize(std::uint32_t value, std::string_view htmlColour);
  // The sprite tag of the buff's OverrideIcon, else of id + "_icon".
  static std::string GetRichTextIcon(const Buff& effect);
  // The sprite tag of "<source>_icon" when the damage's source names a permanent buff type,
  // else empty.
  static std::string GetRichTextDamageSourceIcon(const Damage& damage);
  // Only the five damage stats; any other throws std::logic_error.
  static std::string GetRichTextCritIcon(Stats damageStat);
  static std::string GetRichTextArmorPenetrationIcon(Stats damageStat);
  static std::string GetRichTextArmorIcon(Stats damageStat);
};

}  // namespace cairn::ui
