/*
 * Turns definition records into what screens show: pictures, models, localised texts and rich-text
 * tags. Item pictures are read from the atlas in one pass into a cache kept by the world, then
 * found by name; the other pictures, models and textures are asked by bare name from the resource
 * manager, or from the app's own resources while there is no manager. Placeholder item pictures
 * therefore have to be added before the first atlas lookup, because the atlas is not read a second
 * time. The timer texts share one split of the duration and differ in the units and the pattern
 * they pick. Ability descriptions and ability pictures share one selection, so both come out in
 * the same order.
 */
#include "client/ui/shell/game_item_extensions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/character/animation/animation_presets.h"
#include "client/character/rendering/armor_set.h"
#include "client/core/game_core.h"
#include "client/resources/resource_manager.h"
#include "client/ui/shell/game_localization.h"
#include "client/world/objects/unlockable_object.h"
#include "core/defs/definitions.h"
#include "core/records/enum.h"
#include "core/records/poly.h"
#include "engine/app/application.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/graphics.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/weekly_quests_module_cmd.h"
#include "logic/commerce/shop_defs.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/item_interfaces.h"
#include "logic/items/item_properties.h"
#include "logic/items/items_ability_defs.h"
#include "logic/items/item_types.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/pets/pet_defs.h"
#include "logic/progression/action_types.h"
#include "logic/progression/daily_rewards_module.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/weekly_quests_module.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/damage_calculator.h"
#include "logic/survival/customization_module.h"
#include "logic/survival/decor_abilities_module.h"
#include "logic/survival/dialogue_module.h"
#include "logic/survival/game_constants_def.h"
#include "logic/survival/stats.h"
#include "platform/text/ascii.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {

using SpriteRef = GameItemExtensions::SpriteRef;

namespace {

// The icon state of one world. The maps compare with std::less<>, so a string_view can be looked
// up without building a string first.
struct IconCaches {
  // Kept apart from Sprites being empty, so an atlas that holds no pictures still counts as read.
  bool SpritesRead = false;
  std::map<std::string, SpriteRef, std::less<>> Sprites;
  // Holds null for a name that was asked and not found, which is how a miss is remembered.
  std::map<std::string, SpriteRef, std::less<>> InteractionIcons;
};

// Both caches are reached through the world's statics, so two worlds do not share icons.
IconCaches& Caches(engine::World& world) { return world.Statics().Get<IconCaches>(); }

// A name through the resource manager once the game has one, else among the app's resources by
// bare name; silent when missing.
template <class T = engine::Sprite>
engine::Loaded<T> TryLoadByName(engine::World& world, std::string_view name, bool logMissing) {
  // Both steps can fail: there may be no game core yet, or a core that has no manager registered.
  // Either way the lookup falls through to the app's resources below.
  if (GameCore* core = GameCore::Instance(world)) {
    if (std::shared_ptr<ResourceManager> manager = core->GetService<ResourceManager>()) {
      // The two calls differ in how a missing name is treated: Load for names that ought to exist,
      // TryLoad where absence is an ordinary case.
      return logMissing ? manager->Load<T>(name) : manager->TryLoad<T>(name);
    }
  }
  engine::Resources& resources = world.App().Resources();
  const engine::ResourceMap map = resources.BuildResourceMap();
  const auto entry = map.find(name);
  if (entry == map.end()) {
    if (logMissing) world.Log().LogError("resources map doesn't contains " + std::string(name));
    return nullptr;
  }
  return LoadMapEntry<T>(resources, entry->second);
}

// The parts of a duration (see the header of the display helpers' rules).
struct TimeParts {
  // Splits whole milliseconds by integer division, so parts of a second are dropped. For t =
  // 93784000: TotalMinutes 1563, Days 1, Hours (1563 - 1440) / 60 = 2, Minutes 1563 - 26 * 60 = 3,
  // Seconds 93784 - 93780 = 4.
  explicit TimeParts(std::int64_t t)
      : TotalMinutes(t / 60000),
        Days(t / 86400000),
        Hours((TotalMinutes - Days * 1440) / 60),
        Minutes(TotalMinutes - (t / 3600000) * 60),
        Seconds(t / 1000 - TotalMinutes * 60),
        UnderOneDay(t < 86400000),
        UnderOneHour(UnderOneDay && TotalMinutes - Days * 1440 < 60) {}
  // The order of declaration matters: members are initialised in this order, and Hours, Minutes
  // and Seconds are computed from TotalMinutes and Days.
  std::int64_t TotalMinutes, Days, Hours, Minutes, Seconds;
  // UnderOneHour reads UnderOneDay, so it has to stay declared after it. The limits are exclusive:
  // 3599999 is under one hour, 3600000 is not.
  bool UnderOneDay, UnderOneHour;
};

// Looks up the key's text in the game's language and puts the arguments into its numbered places;
// the order of args at the call is thus the order the translated texts count on.
std::string Fill(engine::World& world, std::string_view key, const std::vector<FormatArg>& args) {
  GameLocalization& texts = GameLocalization::Of(world);
  return texts.Format(key, texts.TryLocalize(key), args);
}

// For patterns written in the code itself, with no lookup in the game's texts; this is why the
// callers that use nothing else need no world.
std::string FillFixed(std::string_view format, const std::vector<FormatArg>& args) {
  return FormatCompositeChecked(format, args).Text;
}

std::string SpriteTag(std::string_view iconName) { return GameItemExtensions::GetRichTextSprite(iconName); }

// Called first by the three combat icon methods. After it returns, a stat that is neither physical
// nor elemental must be pierce, poison or bleeding, which lets those methods end in a plain white
// icon without another check.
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

const std::map<std::string, SpriteRef, std::less<>>& GameItemExtensions::Sprites(engine::World& world) {
  IconCaches& caches = Caches(world);
  if (!caches.SpritesRead) {
    // Set before the load, so the read is attempted once even if it brings nothing.
    caches.SpritesRead = true;
    for (std::shared_ptr<engine::Sprite>& sprite : world.App().Resources().LoadAll<engine::Sprite>(kItemAtlasFolder)) {
      // The name is copied before the pointer is moved into the map, since the log line below
      // still needs it when the insert is refused.
      const std::string name = sprite->Name();
      if (!caches.Sprites.emplace(name, std::move(sprite)).second) world.Log().LogError("Duplicate icon " + name);
    }
  }
  return caches.Sprites;
}

void GameItemExtensions::AddPlaceholderIcons(engine::World& world, const IDefinitions& definitions) {
  engine::Resources& resources = world.App().Resources();
  // Items may share an icon (the levels of one tool do).
  std::set<std::string, std::less<>> made;
  // The order of the tests matters. An item goes through IconNameOf, so a recipe's override is
  // respected; the plain icon interface is asked just for records that are not items.
  for (const auto& record : definitions.GetAll()) {
    std::string name;
    if (const auto* item = dynamic_cast<const GameItemDef*>(record.get())) {
      name = IconNameOf(*item);
    } else if (const auto* withIcon = dynamic_cast<const IWithIconItem*>(record.get())) {
      name = withIcon->GetIconName();  // a quest's, as the quest windows show it
    } else if (const auto* line = dynamic_cast<const Dialogue*>(record.get())) {
      // The speaker's portrait, which the dialogue panel finds by its bare name, beside any
      // picture of that name already there.
      const std::string portrait = PortraitNameOf(*line);
      // Portraits go in by bare name and item icons under the atlas folder, so the two kinds do
      // not collide in the set. Contains keeps a picture the app already has; the set stops lines
      // that share a portrait from adding it twice.
      if (!resources.Contains(portrait) && made.insert(portrait).second) resources.AddPicture(portrait, 64, 64);
      continue;
    } else {
      continue;
    }
    const std::string path = std::string(kItemAtlasFolder) + name;
    // For an item with Id "axe" and no icon name of its own the path is
    // "Atlasses/GameItems/axe_icon", which the atlas read finds later.
    if (made.insert(path).second) resources.AddPicture(path, 64, 64);
  }
}

void GameItemExtensions::AddPlaceholderInteractionIcons(engine::Resources& resources) {
  // The use kinds by name, as an aiming target names its icon: kind + "_interaction_icon".
  for (const char* name : {"ChopAxe_interaction_icon", "ChopPickAxe_interaction_icon", "PickUp_interaction_icon",
                           "LongPickUp_interaction_icon", "Dialogue_interaction_icon", "Kick_interaction_icon",
                           "Factory_interaction_icon", IUnlockableObject::InteractionIconIfLocked}) {
    // Added by bare name, outside the atlas folder, because GetInteractionSprite looks these up by
    // bare name. A new use kind needs its name in the list above to get a placeholder.
    resources.AddPicture(name, 64, 64);
  }
}

SpriteRef GameItemExtensions::LoadIcon(engine::World& world, std::string_view name) {
  const auto& sprites = Sprites(world);
  const auto found = sprites.find(name);
  // Callers get null for a missing icon and have to cope with an empty picture; the miss is not
  // remembered, so asking again logs again.
  if (found == sprites.end() || found->second == nullptr) {
    world.Log().LogError("sprite with name " + std::string(name) + " is null");
    return nullptr;
  }
  return found->second;
}

std::string GameItemExtensions::IconNameOf(const GameItemDef& item) {
  // Recipes are tested first and return here, so a recipe does not reach the icon interface below
  // and its override, when set, decides.
  if (const auto* recipe = dynamic_cast<const RecipeDef*>(&item)) {
    return recipe->OverrideInventoryIcon.empty() ? recipe->Id + "_icon" : recipe->OverrideInventoryIcon;
  }
  if (const auto* withIcon = dynamic_cast<const IWithIconItem*>(&item)) return withIcon->GetIconName();
  // The fallback for items with neither an override nor an icon name: Id "wood" gives "wood_icon".
  return item.Id + "_icon";
}

SpriteRef GameItemExtensions::LoadIcon(engine::World& world, const GameItemDef* item) {
  // A null item, such as an empty slot, gives no picture and logs nothing.
  return item == nullptr ? nullptr : LoadIcon(world, IconNameOf(*item));
}

SpriteRef GameItemExtensions::LoadIcon(engine::World& world, const RecipeDef& recipe) {
  // The recipe is passed on as a GameItemDef; IconNameOf finds its real type again and applies the
  // override.
  return LoadIcon(world, IconNameOf(recipe));
}

SpriteRef GameItemExtensions::LoadIcon(engine::World& world, const IWithIconItem& item) {
  return LoadIcon(world, item.GetIconName());
}

SpriteRef GameItemExtensions::GetSprite(engine::World& world, const PreBuilds& preBuilds) {
  return LoadIcon(world, preBuilds.Icon);
}

SpriteRef GameItemExtensions::TryLoadIcon(engine::World& world, std::string_view iconName) {
  return TryLoadByName(world, iconName, false);
}

SpriteRef GameItemExtensions::TryLoadIcon(engine::World& world, const GameItemDef& item) {
  // Uses the same name as the atlas lookup but not the atlas cache, so an icon found by LoadIcon
  // is not necessarily found here.
  return TryLoadByName(world, IconNameOf(item), false);
}

SpriteRef GameItemExtensions::LoadIcon(engine::World& world, const Buff& effect) {
  // GetRichTextIcon picks its name by the same rule; change both together, or the buff's picture
  // and its tag in a text will differ.
  return TryLoadByName(world, effect.OverrideIcon.empty() ? effect.Id + "_icon" : effect.OverrideIcon, true);
}

SpriteRef GameItemExtensions::LoadIcon(engine::World& world, const DailyReward& reward) {
  return TryLoadByName(world, reward.IconName, true);
}

SpriteRef GameItemExtensions::LoadIcon(engine::World& world, const DecorAbilitiesDef& effect) {
  return TryLoadByName(world, effect.OverrideIcon.empty() ? effect.Id + "_icon" : effect.OverrideIcon, true);
}

std::string GameItemExtensions::PortraitNameOf(const Dialogue& dialogue) {
  // The placeholder portraits are added under this name too, so loading and placeholders stay in
  // step.
  return dialogue.HasOverrideIcon() ? dialogue.OverrideIcon : dialogue.Id + "_icon";
}

SpriteRef GameItemExtensions::LoadSprite(engine::World& world, const Dialogue& dialogue) {
  return TryLoadByName(world, PortraitNameOf(dialogue), true);
}

SpriteRef GameItemExtensions::LoadIslandSprite(engine::World& world, const Location& location) {
  return TryLoadByName(world, location.IslandImage, false);
}

SpriteRef GameItemExtensions::LoadSpecialPropertyIcon(engine::World& world, const EnemyConfig& enemy) {
  // An empty name means the enemy has no special property to show, so it returns before a lookup
  // that would log a miss.
  if (enemy.SpecialPropertyIconName.empty()) return nullptr;
  return TryLoadByName(world, enemy.SpecialPropertyIconName, true);
}

std::vector<SpriteRef> GameItemExtensions::GetEffectsSprites(engine::World& world, const GameItemDef& item) {
  std::vector<SpriteRef> sprites;
  if (const auto* weapon = dynamic_cast<const Weapon*>(&item)) {
    // A picture that is not found stays in the list as null, so positions still match
    // EffectsSprites.
    for (const std::string& name : weapon->EffectsSprites) sprites.push_back(TryLoadByName(world, name, true));
  }
  return sprites;
}

engine::GameObject* GameItemExtensions::LoadPrefab(engine::World& world, const Weapon& weapon) {
  // A two-handed weapon has one model under the bare PrefabName. The others have a model per hand,
  // and with PrefabName "Axe" this method returns the one named "Axe_R".
  if (ItemTypeExt::IsTwoHanded(weapon.ItemType)) return TryLoadByName<engine::GameObject>(world, weapon.PrefabName, true);
  return LoadRightHandPrefab(world, weapon);
}

engine::GameObject* GameItemExtensions::LoadRightHandPrefab(engine::World& world, const Weapon& weapon) {
  return TryLoadByName<engine::GameObject>(world, weapon.PrefabName + "_R", true);
}

engine::GameObject* GameItemExtensions::LoadLeftHandPrefab(engine::World& world, const Weapon& weapon) {
  return TryLoadByName<engine::GameObject>(world, weapon.PrefabName + "_L", true);
}

engine::GameObject* GameItemExtensions::LoadProjectilePrefab(engine::World& world, const Weapon& weapon) {
  return TryLoadByName<engine::GameObject>(world, weapon.ProjectilePrefab, true);
}

engine::GameObject* GameItemExtensions::GetPrefab(const BuildableObject& item, ResourceManager& resources) {
  // Takes the manager from the caller and has no fallback to the app's resources, unlike the other
  // model loaders here.
  return resources.TryLoad<engine::GameObject>(item.PrefabName);
}

engine::Color GameItemExtensions::GetColor(const CustomizationColor& customization) {
  // Alpha 0 makes an unreadable colour invisible where it is drawn with blending, instead of
  // showing solid black.
  return engine::ParseHtmlColor(customization.ColorHash).value_or(engine::Color{0, 0, 0, 0});
}

engine::GameObject* GameItemExtensions::GetPrefab(engine::World& world, const CustomizationPrefab& customization) {
  // An empty name is a valid choice, a look without a model, and must not be logged as missing.
  if (customization.PrefabName.empty()) return nullptr;
  return TryLoadByName<engine::GameObject>(world, customization.PrefabName, true);
}

std::shared_ptr<engine::Texture2D> GameItemExtensions::GetTexture(engine::World& world,
                                                                const CustomizationTexture& customization,
                                                                Gender gender) {
  // Tested before the suffix is added; otherwise a woman with no texture chosen would ask for one
  // named "_female".
  if (customization.TextureName.empty()) return nullptr;
  const std::string name =
      gender == Gender::Female ? customization.TextureName + "_female" : customization.TextureName;
  return TryLoadByName<engine::Texture2D>(world, name, true);
}

ArmorSet* GameItemExtensions::LoadArmorSet(engine::World& world, const ArmorDef& armor) {
  return TryLoadByName<ArmorSet>(world, armor.SetId, true);
}

SpriteRef GameItemExtensions::GetInteractionSprite(engine::World& world, std::string_view name) {
  auto& cache = Caches(world).InteractionIcons;
  // A stored null is returned as well, so a missing icon is searched for and logged at its first
  // request and not at each later one.
  if (const auto found = cache.find(name); found != cache.end()) return found->second;
  SpriteRef sprite = TryLoadByName(world, name, true);
  cache.emplace(std::string(name), sprite);
  return sprite;
}

void GameItemExtensions::SetupRarity(const IDefinitions& definitions, const WithIdItemDef& item, engine::Image* element) {
  if (element == nullptr) return;
  // Hidden first, so an item without a rarity leaves no colour behind from the item the element
  // showed before.
  element->GetGameObject().SetActive(false);
  if (const auto* withRarity = dynamic_cast<const IWithRarityItem*>(&item)) {
    ColorizeByRarity(definitions, withRarity->GetRarityId(), element);
  }
}

void GameItemExtensions::SetupRarity(const IDefinitions& definitions, const IWithPetRarity& pet, engine::Image* element) {
  if (element == nullptr) return;
  element->GetGameObject().SetActive(false);
  for (const PetsRaritySettings* settings : AllOrNone<PetsRaritySettings>(definitions)) {
    // The first settings of the pet's rarity decide. If their RarityId leads to no colour, the
    // element stays hidden and later settings are not tried.
    if (settings->RarityType == pet.PetRarity()) return ColorizeByRarity(definitions, settings->RarityId, element);
  }
}

void GameItemExtensions::ColorizeByRarity(const IDefinitions& definitions, const std::string& rarityId,
                                          engine::Image* element) {
  if (element == nullptr) return;
  // Every early return below leaves the element hidden; it is turned on again after the rarity is
  // found and its colour has been read.
  element->GetGameObject().SetActive(false);
  if (rarityId.empty()) return;
  const RarityConfig* rarity = nullptr;
  if (!definitions.TryGetValue(rarityId, rarity)) return;
  const std::optional<engine::Color> colour = engine::ParseHtmlColor(rarity->BgColor);
  if (!colour) return;
  element->GetGameObject().SetActive(true);
  // Alpha belongs to the element's design, so it is read back and the alpha of BgColor is ignored.
  const float alpha = element->GetColor().a;
  element->SetColor(engine::Color{colour->r, colour->g, colour->b, alpha});
}

int GameItemExtensions::RarityComparer(const GameItemDef& x, const GameItemDef& y, int sortOrder) {
  // Three-way result for sorting. With sortOrder 1 a rarer x gives 1 and sorts after y; with -1 it
  // gives -1 and comes first. Equal rarities give 0 either way.
  const int order = x.Rarity > y.Rarity ? 1 : (x.Rarity < y.Rarity ? -1 : 0);
  return sortOrder * order;
}

// Shows the units that matter at each length: 45000 gives seconds alone (45), 125000 gives minutes
// and seconds (2, 5), 3600000 gives hours, minutes and seconds (1, 0, 0), and from one day on the
// seconds are left out. Zero is not special and shows 0 seconds.
std::string GameItemExtensions::GetTimerText(engine::World& world, std::int64_t t, bool includeSeconds) {
  const TimeParts p(t);
  if (p.UnderOneHour) {
    if (p.TotalMinutes < 1) return Fill(world, "sec_timer_key", {p.Seconds});
    return Fill(world, "min_sec_timer_key", {p.Minutes, p.Seconds});
  }
  if (p.UnderOneDay) {
    // The seconds are passed for both keys and the chosen text decides whether they appear.
    // includeSeconds has an effect only between one hour and one day.
    return Fill(world, includeSeconds ? "hour_min_sec_timer_key" : "hour_min_timer_key", {p.Hours, p.Minutes, p.Seconds});
  }
  return Fill(world, "day_hour_min_timer_key", {p.Days, p.Hours, p.Minutes});
}

// Keeps the two largest units. Below a minute it still shows minutes, so 30000 fills in 0 and 30,
// where GetTimerText would show seconds alone; 90000000 (25 hours) fills in 1 day and 1 hour. Zero
// gives an empty text, but 1 to 999 give 0 and 0.
std::string GameItemExtensions::GetShortTimerText(engine::World& world, std::int64_t t) {
  if (t == 0) return {};
  const TimeParts p(t);
  if (p.UnderOneHour) return Fill(world, "min_sec_timer_key", {p.Minutes, p.Seconds});
  if (p.UnderOneDay) return Fill(world, "hour_min_timer_key", {p.Hours, p.Minutes});
  return Fill(world, "day_hour_timer_key", {p.Days, p.Hours});
}

// Digits and colons, the same in each language. The units shift at one day while the shape stays:
// 7384000 gives "02:03:04" as hours, minutes, seconds, and 93784000 gives "01:02:03" as days,
// hours, minutes.
std::string GameItemExtensions::GetTimerTextFromMs(std::int64_t t) {
  if (t == 0) return {};
  const TimeParts p(t);
  if (p.UnderOneHour) return FillFixed("{0:00}:{1:00}", {p.Minutes, p.Seconds});
  if (p.UnderOneDay) return FillFixed("{0:00}:{1:00}:{2:00}", {p.Hours, p.Minutes, p.Seconds});
  return FillFixed("{0:00}:{1:00}:{2:00}", {p.Days, p.Hours, p.Minutes});
}

// The two largest units as digits: 7384000 gives "02:03" as hours and minutes, 93784000 gives
// "01:02" as days and hours. The text alone does not tell which units are meant.
std::string GameItemExtensions::GetShortTimerTextFromMs(std::int64_t t) {
  if (t == 0) return {};
  const TimeParts p(t);
  if (p.UnderOneHour) return FillFixed("{0:00}:{1:00}", {p.Minutes, p.Seconds});
  if (p.UnderOneDay) return FillFixed("{0:00}:{1:00}", {p.Hours, p.Minutes});
  return FillFixed("{0:00}:{1:00}", {p.Days, p.Hours});
}

// Keeps three units at every length and has no empty text for zero, so a countdown does not change
// its shape as it runs below an hour: 59000 fills in 0, 0 and 59.
std::string GameItemExtensions::GetTimerTextFromMsWithFormat(engine::World& world, std::int64_t t) {
  const TimeParts p(t);
  if (p.UnderOneDay) return Fill(world, "hour_min_sec_format_key", {p.Hours, p.Minutes, p.Seconds});
  return Fill(world, "day_hour_min_timer_format_key", {p.Days, p.Hours, p.Minutes});
}

std::string GameItemExtensions::GetMinutesText(engine::World& world, float seconds) {
  // As a time span: whole milliseconds, then total minutes in double precision.
  const double milliseconds = std::round(static_cast<double>(seconds) * 1000.0);
  // The division is not cut to whole minutes: 90 seconds become 90000 ms and then 1.5. The
  // rounding above removes float noise, so that 0.1f counts as exactly 100 ms.
  const double minutes = milliseconds / 60000.0;
  return FillFixed("{0} {1}", {minutes, GameLocalization::Of(world).TryLocalize("min_key")});
}

bool GameItemExtensions::IsMainDailyQuest(const Commands& commands, const QuestConfig& quest) {
  // Passes the id on as a pointer, where null stands for no main quest at the moment.
  return IsMainDailyQuest(MemberOf<WeeklyQuestsModuleCmd>(commands)->GetMainWeeklyQuestId(), quest);
}

bool GameItemExtensions::IsMainDailyQuest(const std::string* mainWeeklyQuestId, const QuestConfig& quest) {
  // The type is judged before the id, so an endless, daily or task quest gives false even if its
  // Id equals the main quest's. A newly added quest type throws until it gets a case here.
  switch (quest.QuestType) {
    case QuestType::Endless:
    case QuestType::Daily:
    case QuestType::Task: return false;
    case QuestType::Weekly: return mainWeeklyQuestId != nullptr && quest.Id == *mainWeeklyQuestId;
    default:
      throw std::out_of_range("no main quest is kept for the quest type " +
                              std::string(EnumName(quest.QuestType).value_or("?")) + " of " + quest.Id);
  }
}

std::string GameItemExtensions::GetLocalizedDayText(engine::World& world, int day) {
  return Fill(world, "reward_day_key", {day});
}

std::string GameItemExtensions::GetInternalPriceLocalizedWithIcon(engine::World& world, const ShopResource& resource) {
  // Returns digits without a coin sign; a caller that wants one appends the sprite tag itself. A
  // price of 0 on an entry that is not internal is written "0", not as free.
  if (resource.IsInternal && resource.InternalPrice == 0) return GameLocalization::Of(world).Localize("free_button_key");
  return std::to_string(resource.InternalPrice);
}

std::string GameItemExtensions::Localize(engine::World& world, ActionType action) {
  // An action value without a name gives the bare key "_action_key" instead of throwing.
  return GameLocalization::Of(world).TryLocalize(std::string(EnumName(action).value_or("")) + "_action_key");
}

std::string GameItemExtensions::GetBrokenText(engine::World& world, EquipType slot) {
  std::string key(EnumName(slot).value_or(""));
  // The text keys are in lower case while the enum names need not be, so a slot named "Head" leads
  // to "head_broken_notification_key".
  for (char& c : key) c = ascii::ToLower(c);
  return GameLocalization::Of(world).TryLocalize(key + "_broken_notification_key");
}

std::string GameItemExtensions::GetFailUseMessage(engine::World& world, const GameItemDef& item) {
  if (dynamic_cast<const PetTemplate*>(&item) == nullptr) return {};
  return GameLocalization::Of(world).Localize(PET_FAIL_USE_KEY);
}

std::string GameItemExtensions::GetGameItemNameByHash(const IDefinitions& definitions, std::int32_t hash) {
  std::optional<std::string_view> id;
  // Two things can be absent: the hash may be unknown, or it may be known without a string. Both
  // give an empty name.
  if (!definitions.TryGetStringFromHash(hash, id) || !id) return {};
  const GameItemDef* item = nullptr;
  // Hashes cover ids of other records too, so an id that exists but is not an item's also ends
  // here with an empty name.
  if (!definitions.TryGetValue(*id, item)) return {};
  return item->GetNameKey();
}

// Writes the number first and then puts it into the property's text as a finished string, so the
// text's own pattern has no say in the decimals. A Pct power of 0.125 becomes 12.5, that is 1250
// hundredths with remainder 50, and is written "12.50"; a power of 0.15 becomes 1500 hundredths
// and is written "15".
std::string GameItemExtensions::GetAbilityDescription(engine::World& world, const SpecialProperty& property,
                                                      const ItemsAbility& definition, const ItemAbility& ability) {
  GameLocalization& texts = GameLocalization::Of(world);
  const std::string key = property.GetDescriptionKey(static_cast<std::int32_t>(definition.ImpactType));
  const float value = definition.ImpactType == ImpactType::Pct ? ability.Power * 100.0f : ability.Power;
  // Whole when it is whole to two decimals (halves to even), as 2.999 is.
  const double hundredths = std::nearbyint(static_cast<double>(value) * 100.0);
  const bool whole = std::fmod(hundredths, 100.0) == 0.0;
  const std::string written = FillFixed(whole ? "{0:0}" : "{0:0.00}", {value});
  return texts.Format(key, texts.TryLocalize(key), {written});
}

namespace {

// Borrowed pointers into the definitions and into the caller's property list. They own nothing, so
// a selection must be used up while both are alive, as the two callers below do.
struct SelectedProperty {
  const SpecialProperty* Property;
  const ItemsAbility* Definition;
  const ItemAbility* Ability;
};

// The abilities of the first ability property that name an existing special property, in the
// properties' order; none when there is no ability property.
std::optional<std::vector<SelectedProperty>> SelectSpecialProperties(const IDefinitions& definitions,
                                                                     const GameItemExtensions::PropertyList& properties) {
  // No result and an empty result mean different things: nullopt says the item has no ability
  // property, an empty vector says it has one from which nothing could be shown.
  if (!properties) return std::nullopt;
  const ItemAbilitiesProperty* abilities = nullptr;
  for (const Poly<ItemPropertyInfo>& info : *properties) {
    // If no entry matches, the last cast leaves abilities null, which the check after the loop
    // relies on. Later ability properties are not looked at, even when the first is empty.
    if ((abilities = dynamic_cast<const ItemAbilitiesProperty*>(info.Get())) != nullptr) break;
  }
  if (abilities == nullptr) return std::nullopt;
  std::vector<SelectedProperty> selected;
  if (abilities->Abilities) {
    for (const ItemAbility& ability : *abilities->Abilities) {
      const ItemsAbility* definition = nullptr;
      const SpecialProperty* property = nullptr;
      // An ability whose definition or special property is not known is skipped, so the result can
      // be shorter than the item's ability list.
      if (!definitions.TryGetValue(ability.AbilityId.Value, definition)) continue;
      if (!definitions.TryGetValue(definition->SpecialPropertyId, property)) continue;
      selected.push_back({property, definition, &ability});
    }
  }
  // Stable, so abilities whose properties have the same Order stay in the order the item lists
  // them.
  std::stable_sort(selected.begin(), selected.end(),
                   [](const SelectedProperty& a, const SelectedProperty& b) { return a.Property->Order < b.Property->Order; });
  return selected;
}

}  // namespace

std::vector<std::pair<std::string, SpriteRef>> GameItemExtensions::GetSpecialProperties(engine::World& world,
                                                                                         const IDefinitions& definitions,
                                                                                         const PropertyList& properties) {
  std::vector<std::pair<std::string, SpriteRef>> out;
  const auto selected = SelectSpecialProperties(definitions, properties);
  // Here the missing ability property and the empty selection become the same empty list;
  // GetSpecialPropertiesIcons keeps them apart.
  if (!selected) return out;
  for (const SelectedProperty& s : *selected) {
    // The picture may be null when its name is not found; the description is still listed.
    out.emplace_back(GetAbilityDescription(world, *s.Property, *s.Definition, *s.Ability),
                     TryLoadIcon(world, s.Property->ImageName));
  }
  return out;
}

std::optional<std::vector<SpriteRef>> GameItemExtensions::GetSpecialPropertiesIcons(engine::World& world,
                                                                                    const IDefinitions& definitions,
                                                                                    const PropertyList& properties) {
  const auto selected = SelectSpecialProperties(definitions, properties);
  if (!selected) return std::nullopt;
  std::vector<SpriteRef> out;
  // Null pictures are kept, so entry i belongs to the same ability as entry i of
  // GetSpecialProperties for the same arguments.
  for (const SelectedProperty& s : *selected) out.push_back(TryLoadIcon(world, s.Property->ImageName));
  return out;
}

std::string GameItemExtensions::GetRichTextSprite(std::string_view iconName) {
  return "<sprite=\"CAIRN\" name=\"" + std::string(iconName) + "\">";
}

std::string GameItemExtensions::GetColorizedRichTextSprite(std::string_view iconName, engine::Color color) {
  // The "#" is added here, so the colour conversion supplies the bare digits: opaque red gives
  // color="#FF0000FF".
  return "<sprite=\"CAIRN\" name=\"" + std::string(iconName) + "\" color=\"#" + engine::ToHtmlStringRGBA(color) + "\">";
}

std::string GameItemExtensions::ColorizeForRichText(std::string_view text, std::string_view htmlColour) {
  // The colour goes in exactly as given, so for a hexadecimal colour the caller includes the "#",
  // unlike in the coloured sprite tag above.
  return "<color=" + std::string(htmlColour) + ">" + std::string(text) + "</color>";
}

std::string GameItemExtensions::Colorize(std::uint32_t value, std::string_view htmlColour) {
  return ColorizeForRichText(std::to_string(value), htmlColour);
}

std::string GameItemExtensions::GetRichTextIcon(const Buff& effect) {
  return SpriteTag(effect.OverrideIcon.empty() ? effect.Id + "_icon" : effect.OverrideIcon);
}

std::string GameItemExtensions::ToTabDelimitedStyleString(const std::vector<std::optional<std::string>>& values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The tab comes before each value but the first, so no tab trails the line. An absent value
    // still takes its column: "a", nothing, "c" gives "a", two tabs, "c".
    if (i > 0) line += '\t';
    if (values[i]) line += *values[i];
  }
  return line;
}

void GameItemExtensions::AddTabDelimitedStyleString(std::string& builder,
                                                    const std::vector<std::optional<std::string>>& values) {
  builder += ToTabDelimitedStyleString(values);
  // An empty list still adds a line end, so each call makes exactly one more row.
  builder += '\n';
}

std::string GameItemExtensions::GetRichTextDamageSourceIcon(const Damage& damage) {
  if (!damage.Source || damage.Source->empty()) return {};
  const std::string& damageSource = *damage.Source;
  // Goes through the enum by number from 0 up to MoveSlow. A buff type added with a higher number
  // is not recognised until this bound is moved. The name has to match exactly, letter case
  // included.
  for (int i = 0; i <= static_cast<int>(PermanentBuffType::MoveSlow); ++i) {
    if (EnumName(static_cast<PermanentBuffType>(i)) == damageSource) return SpriteTag(damageSource + "_icon");
  }
  return {};
}

std::string GameItemExtensions::GetRichTextCritIcon(Stats damageStat) {
  // Rejects other stats before an icon is picked, so the white icon at the end stands for pierce,
  // poison and bleeding damage.
  RequireDamageStat(damageStat);
  if (damageStat == Stats::PhysicalDamage) return SpriteTag("combat_phys_yellow_icon");
  if (damageStat == Stats::ElementalDamage) return SpriteTag("combat_elemental_red_icon");
  return SpriteTag("combat_crit_white_icon");
}

std::string GameItemExtensions::GetRichTextArmorPenetrationIcon(Stats damageStat) {
  RequireDamageStat(damageStat);
  if (damageStat == Stats::PhysicalDamage) return SpriteTag("combat_pierce_red_icon");
  // Colours are chosen per indicator: elemental is blue here and for armour but red for a critical
  // hit, so the three methods cannot share one table by stat.
  if (damageStat == Stats::ElementalDamage) return SpriteTag("combat_pierce_blue_icon");
  return SpriteTag("combat_pierce_white_icon");
}

std::string GameItemExtensions::GetRichTextArmorIcon(Stats damageStat) {
  // The same check as for the other two indicators, so a stat such as health throws instead of
  // showing a white shield.
  RequireDamageStat(damageStat);
  if (damageStat == Stats::PhysicalDamage) return SpriteTag("combat_defense_red_icon");
  if (damageStat == Stats::ElementalDamage) return SpriteTag("combat_defense_blue_icon");
  return SpriteTag("combat_defense_white_icon");
}

}  // namespace cairn::ui
