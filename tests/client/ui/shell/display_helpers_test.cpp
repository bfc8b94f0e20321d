// What screens show of records: timer texts by their keys and as digits, prices, rich-text tags,
// combat icons and the item icons.

#include "client/ui/shell/game_item_extensions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/components/selector.h"
#include "client/ui/shell/game_localization.h"
#include "client/world/objects/unlockable_object.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "core/defs/definitions.h"
#include "core/hashing/string_hash.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphics.h"
#include "logic/building/building_defs.h"
#include "logic/commerce/shop_defs.h"
#include "logic/items/equipment_defs.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/pets/pet_defs.h"
#include "logic/progression/quest_defs.h"
#include "client/resources/resource_manager.h"
#include "client/character/animation/animation_presets.h"
#include "logic/survival/customization_module.h"
#include "logic/survival/damage_calculator.h"
#include "logic/survival/decor_abilities_module.h"
#include "logic/survival/dialogue_module.h"
#include "logic/items/item_properties.h"
#include "logic/items/items_ability_defs.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/items/item_types.h"
#include "logic/progression/action_types.h"
#include "logic/progression/daily_rewards_module.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/stats.h"
#include "tests/client/ui/shell/shell_test_support.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::ui {
namespace {

using G = GameItemExtensions;
using Language = GameLocalization::LanguageType;

// All durations in these tests are whole milliseconds. A minute is 60,000 and a day is 86,400,000.
constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

// The tests use the world, the app's resources and TakeErrors() from the engine fixture.
// TakeErrors() hands over the errors logged since it was last called, so each check covers only
// the calls made between it and the one before, and moving a check changes what it sees.
class DisplayHelpersTest : public engine::test::EngineTest {
 protected:
  // Each format names its key and its arguments, so a result shows which key was used with what.
  void KeyNamingTexts() {
    // The two format keys answer with the short names hms and dhm, so their results cannot be
    // mistaken for those of the timer keys, which take the same parts.
    GameLocalization::Of(world).SetTexts(
        Language::en, {{"sec_timer_key", "sec({0})"},
                       {"min_sec_timer_key", "min_sec({0},{1})"},
                       {"hour_min_sec_timer_key", "hour_min_sec({0},{1},{2})"},
                       {"hour_min_timer_key", "hour_min({0},{1})"},
                       {"day_hour_min_timer_key", "day_hour_min({0},{1},{2})"},
                       {"day_hour_timer_key", "day_hour({0},{1})"},
                       {"hour_min_sec_format_key", "hms({0},{1},{2})"},
                       {"day_hour_min_timer_format_key", "dhm({0},{1},{2})"}});
  }
};

TEST_F(DisplayHelpersTest, TimerTextsPickTheirKeyAndPartsByTheDuration) {
  KeyNamingTexts();
  struct Case {
    std::int64_t t;
    const char* timer;           // GetTimerText
    const char* timerNoSeconds;  // GetTimerText without seconds
    const char* shortTimer;      // GetShortTimerText
    const char* withFormat;      // GetTimerTextFromMsWithFormat
  };
  // Parts are cut down, never rounded up: 59999 ms is 59 seconds, and the 999 ms after 23:59 add
  // nothing. The cases sit on both sides of each limit, at a minute, an hour and a day, where the
  // key changes. Zero is special for the short timer alone, which returns an empty text.
  const std::vector<Case> cases = {
      {0, "sec(0)", "sec(0)", "", "hms(0,0,0)"},
      {59999, "sec(59)", "sec(59)", "min_sec(0,59)", "hms(0,0,59)"},
      {kMinute, "min_sec(1,0)", "min_sec(1,0)", "min_sec(1,0)", "hms(0,1,0)"},
      {59 * kMinute + 59 * kSecond, "min_sec(59,59)", "min_sec(59,59)", "min_sec(59,59)", "hms(0,59,59)"},
      {kHour, "hour_min_sec(1,0,0)", "hour_min(1,0)", "hour_min(1,0)", "hms(1,0,0)"},
      {23 * kHour + 59 * kMinute + 999, "hour_min_sec(23,59,0)", "hour_min(23,59)", "hour_min(23,59)", "hms(23,59,0)"},
      {kDay, "day_hour_min(1,0,0)", "day_hour_min(1,0,0)", "day_hour(1,0)", "dhm(1,0,0)"},
      {kDay + kHour + kMinute + kSecond, "day_hour_min(1,1,1)", "day_hour_min(1,1,1)", "day_hour(1,1)", "dhm(1,1,1)"},
      {3 * kDay + 25 * kMinute, "day_hour_min(3,0,25)", "day_hour_min(3,0,25)", "day_hour(3,0)", "dhm(3,0,25)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(G::GetTimerText(world, c.t), c.timer);
    // Leaving out the seconds changes the text only from one hour up to a day. Below an hour the
    // seconds are still shown, and from a day on the text has no seconds anyway.
    EXPECT_EQ(G::GetTimerText(world, c.t, false), c.timerNoSeconds);
    EXPECT_EQ(G::GetShortTimerText(world, c.t), c.shortTimer);
    EXPECT_EQ(G::GetTimerTextFromMsWithFormat(world, c.t), c.withFormat);
  }
  // A text with fewer placeholders than arguments ignores the rest.
  GameLocalization::Of(world).SetTexts(Language::en, {{"hour_min_sec_timer_key", "{0} hours"}});
  // The format receives 2, 5 and 0 but has a place only for the hours.
  EXPECT_EQ(G::GetTimerText(world, 2 * kHour + 5 * kMinute), "2 hours");
}

TEST_F(DisplayHelpersTest, DigitTimersOfZeroAreEmptyAndDaysDropTheSeconds) {
  struct Case {
    std::int64_t t;
    const char* full;
    const char* shortened;
  };
  // The digits stand for different units by length. Below an hour they are minutes and seconds;
  // from an hour, hours, minutes and seconds; from a day, days, hours and minutes. That is why one
  // hour, minute and second and the same plus a day both read 01:01:01. The short form drops the
  // last part once there are three.
  for (const Case& c : {Case{0, "", ""}, Case{59 * kSecond, "00:59", "00:59"},
                        Case{59 * kMinute + 59 * kSecond, "59:59", "59:59"},
                        Case{kHour + kMinute + kSecond, "01:01:01", "01:01"},
                        Case{kDay + kHour + kMinute + kSecond, "01:01:01", "01:01"},
                        Case{12 * kDay + 3 * kHour, "12:03:00", "12:03"}}) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(G::GetTimerTextFromMs(c.t), c.full);
    EXPECT_EQ(G::GetShortTimerTextFromMs(c.t), c.shortened);
  }
}

TEST_F(DisplayHelpersTest, PricesAndOtherTextsInTheBuiltInEnglish) {
  test::AddBuiltInLanguageDocuments(world);
  GameLocalization::Of(world).ChangeLanguage(Language::en);
  ShopResource resource;
  resource.IsInternal = true;
  EXPECT_EQ(G::GetInternalPriceLocalizedWithIcon(world, resource), "Free");
  // The free text depends on two things, a resource sold for the game's own money and a price of
  // zero. Setting a price here turns the text into the plain number.
  resource.InternalPrice = 150;
  EXPECT_EQ(G::GetInternalPriceLocalizedWithIcon(world, resource), "150");
  resource.IsInternal = false;
  resource.InternalPrice = 0;
  EXPECT_EQ(G::GetInternalPriceLocalizedWithIcon(world, resource), "0") << "not sold in the game: no free text";

  EXPECT_EQ(G::GetTimerText(world, kHour + 2 * kMinute + 3 * kSecond), "1h 2m 3s");
  // The format variant pads hours and minutes to two digits after the day count, while the plain
  // timer text above prints its parts without padding.
  EXPECT_EQ(G::GetTimerTextFromMsWithFormat(world, kDay + 2 * kHour + 3 * kMinute), "1d 02:03");
  // The argument is in seconds: 90 / 60 gives 1.5 minutes, and the fraction is kept.
  EXPECT_EQ(G::GetMinutesText(world, 90.0f), "1.5 min");
  EXPECT_EQ(G::GetLocalizedDayText(world, 3), "Day 3");
  EXPECT_EQ(G::Localize(world, ActionType::SpendEnergy), "Spend energy");
  EXPECT_EQ(G::GetBrokenText(world, EquipType::Helm), "Your helmet broke!");
  EXPECT_EQ(G::GetBrokenText(world, EquipType::MainWeapon), "Your weapon broke!");
  // A plain item such as wood has no message for a failed use, and the result is an empty text.
  EXPECT_EQ(G::GetFailUseMessage(world, GameItemDef("wood", RarityType::norarity, 20)), "");

  // The switch works on a running world. The same call with the same duration now takes its format
  // from the other language, so texts are looked up on each call.
  GameLocalization::Of(world).ChangeLanguage(Language::ja);
  EXPECT_EQ(G::GetTimerText(world, kHour + 2 * kMinute + 3 * kSecond), "1時間2分3秒");
}

TEST(RichTextTagsTest, SpritesColoursAndCombatIcons) {
  EXPECT_EQ(G::GetRichTextSprite("uikit_IconCoin"), R"(<sprite="CAIRN" name="uikit_IconCoin">)");
  // The colour is written as eight hex digits with alpha last. An alpha of 0.5 is 127.5 of 255,
  // which rounds to 128, or 80 in hex.
  EXPECT_EQ(G::GetColorizedRichTextSprite("heart", engine::Color{1, 0, 0, 0.5f}),
            R"(<sprite="CAIRN" name="heart" color="#FF000080">)");
  EXPECT_EQ(G::ColorizeForRichText("Hot", "#FF9E6D"), "<color=#FF9E6D>Hot</color>");
  EXPECT_EQ(G::Colorize(150u, "#FFFFFF"), "<color=#FFFFFF>150</color>");
  struct SourceCase {
    Nullable<std::string> source;
    const char* tag;
  };
  // The tag is the source name with "_icon" added, but only for names known as damage effects. The
  // match is exact and depends on case, so "stun" gets nothing, like an ordinary attacker's key,
  // an empty source or no source.
  for (const SourceCase& c : {SourceCase{std::string("Stun"), R"(<sprite="CAIRN" name="Stun_icon">)"},
                              SourceCase{std::string("MoveSlow"), R"(<sprite="CAIRN" name="MoveSlow_icon">)"},
                              SourceCase{std::string("PhysDamageType"), R"(<sprite="CAIRN" name="PhysDamageType_icon">)"},
                              SourceCase{std::string("wolf_key"), ""}, SourceCase{std::string("stun"), ""},
                              SourceCase{std::string(""), ""}, SourceCase{std::nullopt, ""}}) {
    Damage damage;
    damage.Source = c.source;
    EXPECT_EQ(G::GetRichTextDamageSourceIcon(damage), c.tag) << c.source.value_or("(none)");
  }

  struct Case {
    Stats stat;
    const char* crit;
    const char* penetration;
    const char* armor;
  };
  // Physical and elemental damage have their own coloured icons. Pierce, poison and bleeding
  // damage share the white set, so a change to one of the white names affects three kinds of
  // damage.
  for (const Case& c :
       {Case{Stats::PhysicalDamage, "combat_phys_yellow_icon", "combat_pierce_red_icon", "combat_defense_red_icon"},
        Case{Stats::ElementalDamage, "combat_elemental_red_icon", "combat_pierce_blue_icon", "combat_defense_blue_icon"},
        Case{Stats::PierceDamage, "combat_crit_white_icon", "combat_pierce_white_icon", "combat_defense_white_icon"},
        Case{Stats::PoisonDamage, "combat_crit_white_icon", "combat_pierce_white_icon", "combat_defense_white_icon"},
        Case{Stats::BleedingDamage, "combat_crit_white_icon", "combat_pierce_white_icon", "combat_defense_white_icon"}}) {
    EXPECT_EQ(G::GetRichTextCritIcon(c.stat), G::GetRichTextSprite(c.crit));
    EXPECT_EQ(G::GetRichTextArmorPenetrationIcon(c.stat), G::GetRichTextSprite(c.penetration));
    EXPECT_EQ(G::GetRichTextArmorIcon(c.stat), G::GetRichTextSprite(c.armor));
  }
  // Health and movement speed are stats but not kinds of damage. Asking for a combat icon for them
  // is a programming error and throws; it does not fall back to the white icons.
  EXPECT_THROW(G::GetRichTextCritIcon(Stats::Health), std::logic_error);
  EXPECT_THROW(G::GetRichTextArmorIcon(Stats::Movespeed), std::logic_error);
}

TEST_F(DisplayHelpersTest, ItemIconsComeFromTheAtlasOnceTheFirstOfTwoAlikeStaysAndMissesAreLogged) {
  engine::Resources& resources = app.Resources();
  // Four pictures are registered, but two of them share the name wood_icon in different folders.
  // The atlas is keyed by the last part of the path, so only one of the two can be kept.
  resources.AddPicture("Atlasses/GameItems/wood_icon");
  resources.AddPicture("Atlasses/GameItems/tools/wood_icon");
  resources.AddPicture("Atlasses/GameItems/axe_recipe_art");
  resources.AddPicture("Atlasses/GameItems/stone_icon");
  // Loaded in path order: the one in the folder comes first.
  const auto first = resources.Load<engine::Sprite>("Atlasses/GameItems/tools/wood_icon");

  // This first request loads the whole atlas, and so it is also the one that logs the duplicate.
  // "tools/wood_icon" sorts before "wood_icon", and the first one loaded keeps the name.
  EXPECT_EQ(G::LoadIcon(world, "wood_icon"), first);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Duplicate icon wood_icon"}));
  // Four pictures less the dropped duplicate: wood_icon, axe_recipe_art and stone_icon.
  EXPECT_EQ(G::Sprites(world).size(), 3u);

  const GameItemDef stone("stone", RarityType::norarity, 20);
  // For an item the icon name is made from its id, so stone becomes stone_icon.
  EXPECT_EQ(G::LoadIcon(world, &stone), resources.Load<engine::Sprite>("Atlasses/GameItems/stone_icon"));
  RecipeDef recipe;
  recipe.Id = "axe_recipe";
  // An override is used exactly as written, with no "_icon" added. Once it is cleared below, the
  // name is built from the id again and becomes axe_recipe_icon.
  recipe.OverrideInventoryIcon = "axe_recipe_art";
  EXPECT_EQ(G::LoadIcon(world, recipe), resources.Load<engine::Sprite>("Atlasses/GameItems/axe_recipe_art"));
  recipe.OverrideInventoryIcon.clear();
  EXPECT_EQ(G::IconNameOf(recipe), "axe_recipe_icon");
  // A null item has no icon and logs nothing. The cast is needed because a bare nullptr does not
  // say which of the LoadIcon overloads is meant.
  EXPECT_EQ(G::LoadIcon(world, static_cast<const GameItemDef*>(nullptr)), nullptr);
  EXPECT_TRUE(TakeErrors().empty());

  PreBuilds workshop;
  workshop.Id = "broken_workshop";
  workshop.Icon = "stone_icon";
  EXPECT_EQ(G::GetSprite(world, workshop), G::LoadIcon(world, "stone_icon")) << "the pre-build's own Icon";
  EXPECT_TRUE(TakeErrors().empty());

  EXPECT_EQ(G::LoadIcon(world, &recipe), nullptr);
  resources.AddPicture("Atlasses/GameItems/axe_recipe_icon");  // too late: the atlas was read once
  EXPECT_EQ(G::LoadIcon(world, "axe_recipe_icon"), nullptr);
  // A miss in the atlas is logged on every request, so the two calls leave two equal lines.
  // Interaction icons behave differently: their miss is logged once.
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"sprite with name axe_recipe_icon is null",
                                                    "sprite with name axe_recipe_icon is null"}));
}

// The desktop player carries no pictures: with its placeholders every icon an aiming target can
// show loads, named as the target names it, and nothing is missing.
TEST_F(DisplayHelpersTest, ThePlaceholderInteractionIconsCoverEveryIconATargetShows) {
  // The placeholders go in before the target asks for any icon, because the answer for an
  // interaction icon is kept after the first request, even when it is a miss.
  G::AddPlaceholderInteractionIcons(app.Resources());
  InstallSelectorTemplates(world);  // a target's selection marker
  AimingTarget& target = world.CreateObject("Target").AddComponent<AimingTarget>(AimingTarget::Setup{});
  for (const User::UseID kind : {User::UseID::ChopAxe, User::UseID::ChopPickAxe, User::UseID::PickUp,
                                 User::UseID::LongPickUp, User::UseID::Dialogue, User::UseID::Kick}) {
    // The icon name follows from the use type, so going through the types makes the target name
    // each of its own icons. A new use type that shows an icon belongs in this list and needs a
    // placeholder.
    target.SetUseType(kind);
    EXPECT_NE(target.GetInteractionSprite(), nullptr) << target.GetInteractionSpriteName();
  }
  // These names do not come from a use type; they are set as an override on the target, so they
  // have to be covered separately.
  for (const char* shown : {"Factory_interaction_icon", IUnlockableObject::InteractionIconIfLocked}) {
    target.SetOverrideInteractionSpriteName(shown);
    EXPECT_NE(target.GetInteractionSprite(), nullptr) << shown;
  }
  // Each logged error becomes its own failure with its text, which names the icon that is missing.
  for (auto& e : TakeErrors()) ADD_FAILURE() << e;
}

// Without pictures the dialogue panel still finds each speaker's portrait: the placeholders give
// every line of the definitions one, under its own name or its override.
TEST_F(DisplayHelpersTest, ThePlaceholderIconsGiveEveryDialogueLineItsPortrait) {
  // Every field holds a text that is itself a JSON value. A string therefore needs inner quotes,
  // while 3.0 is a plain number, and a pair of inner quotes with nothing between them is an empty
  // string. One line has no override and the other names old_sailor, so both ways to a portrait
  // are used.
  const std::shared_ptr<Definitions> defs = testsupport::GameDefinitionsFromText(R"([
    {"TypeName": "CommonModules.Dialogue", "Data": [
      {"id": "\"ferryman_hello\"", "chainId": "\"ferryman\"", "showTime": "3.0", "overrideIcon": "\"\"", "overrideName": "\"\""},
      {"id": "\"castaway_warning\"", "chainId": "\"castaway\"", "showTime": "3.0", "overrideIcon": "\"old_sailor\"", "overrideName": "\"\""}]}
  ])");
  G::AddPlaceholderIcons(world, *defs);
  for (const char* id : {"ferryman_hello", "castaway_warning"}) {
    const Dialogue* line = nullptr;
    // Stops the test if the record was not read, since the next line dereferences the pointer that
    // this call fills in.
    ASSERT_TRUE(defs->TryGetValue(id, line)) << id;
    EXPECT_NE(G::LoadSprite(world, *line), nullptr) << id;
  }
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

TEST_F(DisplayHelpersTest, AnInteractionIconIsAskedForOnceEvenWhenMissing) {
  engine::Resources& resources = app.Resources();
  resources.AddPicture("UI/Interactions/chop");
  EXPECT_NE(G::GetInteractionSprite(world, "chop"), nullptr);
  EXPECT_EQ(G::GetInteractionSprite(world, "mine"), nullptr);
  resources.AddPicture("UI/Interactions/mine");
  // The picture exists by now, but the earlier answer for "mine" was stored and is returned again.
  // One error is logged for the two requests, so the stored answer also keeps the log short.
  EXPECT_EQ(G::GetInteractionSprite(world, "mine"), nullptr) << "the miss is kept";
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"resources map doesn't contains mine"}));
  // TryLoadIcon does not use the stored miss and finds the picture added since. It also logs
  // nothing when a picture is missing, which the empty error list below confirms.
  EXPECT_NE(G::TryLoadIcon(world, "mine"), nullptr);
  EXPECT_EQ(G::TryLoadIcon(world, "missing"), nullptr);
  // For an item the name becomes mine_icon, which is not registered, although "mine" itself is.
  EXPECT_EQ(G::TryLoadIcon(world, GameItemDef("mine", RarityType::norarity, 1)), nullptr) << "mine_icon";
  EXPECT_TRUE(TakeErrors().empty());

  resources.AddPicture("Icons/burn_icon");
  resources.AddPicture("Icons/flame");
  resources.AddPicture("Icons/day_7");
  Buff burn;
  burn.Id = "burn";
  EXPECT_NE(G::LoadIcon(world, burn), nullptr);
  // The rich-text tag follows the same naming as the picture: id plus "_icon", or the override as
  // written. The two must agree, or a text and a panel would show different icons for one buff.
  EXPECT_EQ(G::GetRichTextIcon(burn), G::GetRichTextSprite("burn_icon"));
  burn.OverrideIcon = "flame";
  EXPECT_EQ(G::LoadIcon(world, burn), resources.Load<engine::Sprite>("Icons/flame"));
  EXPECT_EQ(G::GetRichTextIcon(burn), G::GetRichTextSprite("flame"));
  DailyReward reward;
  reward.IconName = "day_7";
  EXPECT_NE(G::LoadIcon(world, reward), nullptr);
  // A reward names its picture in full, with nothing added. Unlike TryLoadIcon, this load logs the
  // missing name.
  reward.IconName = "day_8";
  EXPECT_EQ(G::LoadIcon(world, reward), nullptr);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"resources map doesn't contains day_8"}));
}

TEST_F(DisplayHelpersTest, DecorDialogueIslandEnemyAndWeaponEffectPicturesByTheirNames) {
  engine::Resources& resources = app.Resources();
  for (const char* name : {"cosy_icon", "hearth", "line_1_icon", "elder", "island_north", "spiky", "fx_fire", "fx_ice"}) {
    resources.AddPicture(std::string("Icons/") + name);
  }
  // Loads the expected picture by its full path, while the helpers under test find it by its bare
  // name. Comparing the two shows that the right picture was found, not merely some picture.
  const auto picture = [&](const char* name) { return resources.Load<engine::Sprite>(std::string("Icons/") + name); };

  DecorAbilitiesDef decor;
  decor.Id = "cosy";
  // Decor and dialogue lines add "_icon" to their id unless an override is set. The island, enemy
  // and weapon effect names further down are used as they stand.
  EXPECT_EQ(G::LoadIcon(world, decor), picture("cosy_icon"));
  decor.OverrideIcon = "hearth";
  EXPECT_EQ(G::LoadIcon(world, decor), picture("hearth"));
  Dialogue line;
  line.Id = "line_1";
  EXPECT_EQ(G::LoadSprite(world, line), picture("line_1_icon"));
  line.OverrideIcon = "elder";
  EXPECT_EQ(G::LoadSprite(world, line), picture("elder"));
  Location north;
  north.IslandImage = "island_north";
  EXPECT_EQ(G::LoadIslandSprite(world, north), picture("island_north"));
  EnemyConfig boar;
  EXPECT_EQ(G::LoadSpecialPropertyIcon(world, boar), nullptr) << "no name: no picture and no error";
  boar.SpecialPropertyIconName = "spiky";
  EXPECT_EQ(G::LoadSpecialPropertyIcon(world, boar), picture("spiky"));
  Weapon sword;
  sword.Id = "sword";
  EXPECT_TRUE(G::GetEffectsSprites(world, sword).empty());
  // The names are given in the opposite order to their registration above, so the check shows that
  // the result follows the weapon's own list.
  sword.EffectsSprites = {"fx_ice", "fx_fire"};
  EXPECT_EQ(G::GetEffectsSprites(world, sword), (std::vector<G::SpriteRef>{picture("fx_ice"), picture("fx_fire")}));
  EXPECT_TRUE(G::GetEffectsSprites(world, GameItemDef("wood", RarityType::norarity, 20)).empty()) << "not a weapon";
  EXPECT_TRUE(TakeErrors().empty());

  // Missing: the island quietly, the others logged.
  north.IslandImage = "island_south";
  EXPECT_EQ(G::LoadIslandSprite(world, north), nullptr);
  EXPECT_TRUE(TakeErrors().empty());
  decor.OverrideIcon = "gone";
  line.OverrideIcon = "gone_too";
  boar.SpecialPropertyIconName = "gone_again";
  EXPECT_EQ(G::LoadIcon(world, decor), nullptr);
  EXPECT_EQ(G::LoadSprite(world, line), nullptr);
  EXPECT_EQ(G::LoadSpecialPropertyIcon(world, boar), nullptr);
  sword.EffectsSprites = {"fx_fire", "fx_gone"};
  // A missing effect picture leaves a null in its place. The result keeps the length of the
  // weapon's list, so callers have to expect null entries.
  EXPECT_EQ(G::GetEffectsSprites(world, sword), (std::vector<G::SpriteRef>{picture("fx_fire"), nullptr}));
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"resources map doesn't contains gone",
                                                    "resources map doesn't contains gone_too",
                                                    "resources map doesn't contains gone_again",
                                                    "resources map doesn't contains fx_gone"}));
}

TEST_F(DisplayHelpersTest, WeaponBuildingAndCustomizationModelsByTheirNames) {
  engine::Resources& resources = app.Resources();
  for (const char* name : {"bow", "sword_R", "sword_L", "arrow", "hut", "hat_straw"}) {
    resources.AddTemplate(std::string("Models/") + name, [](engine::GameObject&) {});
  }
  const auto model = [&](const char* name) { return resources.Load<engine::GameObject>(std::string("Models/") + name); };
  // Makes sure that the expected side is a real model. If both sides were null, the comparisons
  // below would pass without proving anything.
  ASSERT_NE(model("bow"), nullptr);

  Weapon bow;
  bow.PrefabName = "bow";
  bow.ProjectilePrefab = "arrow";
  // The number matters here only because its type counts as two-handed, which the next line checks
  // before the test relies on it.
  bow.ItemType = static_cast<ItemType>(13);
  ASSERT_TRUE(ItemTypeExt::IsTwoHanded(bow.ItemType));
  EXPECT_EQ(G::LoadPrefab(world, bow), model("bow")) << "two hands: the model itself";
  EXPECT_EQ(G::LoadProjectilePrefab(world, bow), model("arrow"));
  Weapon sword;
  sword.PrefabName = "sword";
  ASSERT_FALSE(ItemTypeExt::IsTwoHanded(sword.ItemType));
  // A weapon for one hand has a model for each side, and the plain load picks the right one. The
  // name sword itself has no model; only sword_R and sword_L do.
  EXPECT_EQ(G::LoadPrefab(world, sword), model("sword_R"));
  EXPECT_EQ(G::LoadRightHandPrefab(world, sword), model("sword_R"));
  EXPECT_EQ(G::LoadLeftHandPrefab(world, sword), model("sword_L"));
  EXPECT_TRUE(TakeErrors().empty());
  // The left-hand load adds "_L" without asking whether the weapon is two-handed. A bow has no
  // such model, so the call gives null and logs the built name.
  EXPECT_EQ(G::LoadLeftHandPrefab(world, bow), nullptr);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"resources map doesn't contains bow_L"}));

  CustomizationPrefab hat;
  EXPECT_EQ(G::GetPrefab(world, hat), nullptr) << "no name: no model";
  hat.PrefabName = "hat_straw";
  EXPECT_EQ(G::GetPrefab(world, hat), model("hat_straw"));
  EXPECT_TRUE(TakeErrors().empty());

  resources.AddResourceMapDocument();
  // Building models are looked up through this manager and not through the world, and a missing
  // one is not logged.
  ResourceManager manager(world, nullptr);
  BuildItem hut;
  hut.PrefabName = "hut";
  EXPECT_EQ(G::GetPrefab(hut, manager), model("hut"));
  hut.PrefabName = "castle";
  EXPECT_EQ(G::GetPrefab(hut, manager), nullptr);
  EXPECT_TRUE(TakeErrors().empty()) << "a building's model is looked for quietly";

  struct ColourCase {
    const char* hash;
    engine::Color colour;
  };
  // Six digits give an opaque colour, and eight add the alpha: 80 in hex is 128, and 128 / 255 is
  // about 0.502. A text that is empty or not a colour gives all zeros, which is fully transparent
  // and not an opaque black.
  for (const ColourCase& c : {ColourCase{"#FF0000", {1, 0, 0, 1}}, ColourCase{"#00FF0080", {0, 1, 0, 128 / 255.0f}},
                              ColourCase{"", {0, 0, 0, 0}}, ColourCase{"rust", {0, 0, 0, 0}}}) {
    SCOPED_TRACE(c.hash);
    CustomizationColor paint;
    paint.ColorHash = c.hash;
    const engine::Color got = G::GetColor(paint);
    // The tolerance of 0.001 is smaller than one step of a colour channel, 1 / 255 or about 0.004,
    // so a channel that is off by one still fails.
    EXPECT_NEAR(got.r, c.colour.r, 1e-3f);
    EXPECT_NEAR(got.g, c.colour.g, 1e-3f);
    EXPECT_NEAR(got.b, c.colour.b, 1e-3f);
    EXPECT_NEAR(got.a, c.colour.a, 1e-3f);
  }
}

TEST_F(DisplayHelpersTest, ACustomizationTextureByGender) {
  engine::Resources& resources = app.Resources();
  // The male texture has the bare name and the female one adds "_female". Both are registered, so
  // the names checked below show which of the two was picked.
  resources.AddPicture("Looks/tattoo_wolf");
  resources.AddPicture("Looks/tattoo_wolf_female");

  CustomizationTexture tattoo;
  EXPECT_EQ(G::GetTexture(world, tattoo, Gender::Male), nullptr) << "no name: no texture";
  tattoo.TextureName = "tattoo_wolf";
  const auto male = G::GetTexture(world, tattoo, Gender::Male);
  const auto female = G::GetTexture(world, tattoo, Gender::Female);
  ASSERT_NE(male, nullptr);
  ASSERT_NE(female, nullptr);
  EXPECT_EQ(male->Name(), "tattoo_wolf");
  EXPECT_EQ(female->Name(), "tattoo_wolf_female");
  EXPECT_TRUE(TakeErrors().empty());
  tattoo.TextureName = "tattoo_bear";
  // The error names the texture with its ending, so the log shows which gender's picture was asked
  // for.
  EXPECT_EQ(G::GetTexture(world, tattoo, Gender::Female), nullptr);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"resources map doesn't contains tattoo_bear_female"}));
}

TEST(MainQuestTest, OnlyTheMainWeeklyQuestIsMainAndOtherKindsAreRefused) {
  const std::string mainId = "weekly_main";
  struct Case {
    QuestType type;
    const char* id;
    // Null stands for having no main weekly quest at the moment; then no quest is the main one,
    // even if its id would fit.
    const std::string* mainWeekly;
    bool main;
  };
  // Both the type and the id have to match. All cases but one use the id of the main quest, so the
  // type or the null pointer alone decides those.
  for (const Case& c : {Case{QuestType::Weekly, "weekly_main", &mainId, true},
                        Case{QuestType::Weekly, "weekly_side", &mainId, false},
                        Case{QuestType::Weekly, "weekly_main", nullptr, false},
                        Case{QuestType::Daily, "weekly_main", &mainId, false},
                        Case{QuestType::Endless, "weekly_main", &mainId, false},
                        Case{QuestType::Task, "weekly_main", &mainId, false}}) {
    QuestConfig quest;
    quest.Id = c.id;
    quest.QuestType = c.type;
    EXPECT_EQ(G::IsMainDailyQuest(c.mainWeekly, quest), c.main) << c.id << " " << static_cast<int>(c.type);
  }
  for (const QuestType type : {QuestType::RewardForOnline, QuestType::Diary}) {
    QuestConfig quest;
    quest.Id = "weekly_main";
    quest.QuestType = type;
    // These two kinds are refused with an exception although the id matches. They do not count as
    // ordinary quests that are simply not the main one.
    EXPECT_THROW(G::IsMainDailyQuest(&mainId, quest), std::out_of_range);
  }
}

// Abilities whose special properties describe them, a rarity and an item, in the definitions'
// own document form.
std::shared_ptr<Definitions> AbilityDefinitions() {
  // Several records are there for the edge cases. The rarity "broken" has a colour that cannot be
  // read, rarityType 2 appears twice with "rare" before "epic", rarityType 1 has no settings at
  // all, and the ability "orphan" points to a property that does not exist. The order numbers
  // place keen before thorns, against the order in which they are listed.
  return testsupport::GameDefinitionsFromText(R"([
    {"TypeName": "SharedLogic.Defs.Items.GameItemDef", "Data": [{"id": "\"stone\"", "rarity": "0", "stackSize": "50"}]},
    {"TypeName": "CommonModules.RarityConfig", "Data": [
      {"id": "\"rare\"", "bgColor": "\"#3366CC\"", "localizationKey": "\"rare_key\"", "textColor": "\"#FFFFFF\""},
      {"id": "\"broken\"", "bgColor": "\"not a colour\"", "localizationKey": "\"x\"", "textColor": "\"#FFFFFF\""},
      {"id": "\"epic\"", "bgColor": "\"#CC33FF\"", "localizationKey": "\"epic_key\"", "textColor": "\"#FFFFFF\""}]},
    {"TypeName": "CommonModules.PetsRaritySettings", "Data": [
      {"rarityType": "0", "maxLvl": "5", "maxSkills": "1", "raiseRarityChance": "0", "rarityId": "\"\""},
      {"rarityType": "2", "maxLvl": "10", "maxSkills": "2", "raiseRarityChance": "0", "rarityId": "\"rare\""},
      {"rarityType": "2", "maxLvl": "10", "maxSkills": "2", "raiseRarityChance": "0", "rarityId": "\"epic\""},
      {"rarityType": "3", "maxLvl": "20", "maxSkills": "3", "raiseRarityChance": "0", "rarityId": "\"broken\""}]},
    {"TypeName": "CommonModules.SpecialProperty", "Data": [
      {"id": "\"thorns\"", "imageName": "\"thorns_art\"", "order": "2"},
      {"id": "\"keen\"", "imageName": "\"keen_art\"", "order": "1"}]},
    {"TypeName": "CommonModules.ItemsAbility", "Data": [
      {"id": "\"reflect\"", "impactType": "1", "specialPropertyId": "\"thorns\"", "effectType": "0", "minPower": "0", "maxPower": "1", "roundPowerToInteger": "false", "tags": "[]", "buffIdsToPlayer": "[]", "buffIdsToTarget": "[]"},
      {"id": "\"sharp\"", "impactType": "0", "specialPropertyId": "\"keen\"", "effectType": "0", "minPower": "0", "maxPower": "1", "roundPowerToInteger": "false", "tags": "[]", "buffIdsToPlayer": "[]", "buffIdsToTarget": "[]"},
      {"id": "\"orphan\"", "impactType": "0", "specialPropertyId": "\"nothing\"", "effectType": "0", "minPower": "0", "maxPower": "1", "roundPowerToInteger": "false", "tags": "[]", "buffIdsToPlayer": "[]", "buffIdsToTarget": "[]"}]}
  ])");
}

TEST_F(DisplayHelpersTest, AbilityDescriptionsAreWholeWhenWholeToTwoDecimalsAndSortedByTheirPropertysOrder) {
  const std::shared_ptr<Definitions> defs = AbilityDefinitions();
  // The text key is built from the property's id and the ability's impactType: reflect has 1 and
  // uses the "_pct_" text, sharp has 0 and uses the "_abs_" text. A percentage is shown as the
  // power times 100.
  GameLocalization::Of(world).SetTexts(Language::en, {{"thorns_pct_description", "Reflects {0}% of the damage"},
                                                      {"keen_abs_description", "+{0} damage"}});
  const SpecialProperty* thorns = nullptr;
  const SpecialProperty* keen = nullptr;
  const ItemsAbility* reflect = nullptr;
  const ItemsAbility* sharp = nullptr;
  ASSERT_TRUE(defs->TryGetValue("thorns", thorns) && defs->TryGetValue("keen", keen));
  ASSERT_TRUE(defs->TryGetValue("reflect", reflect) && defs->TryGetValue("sharp", sharp));
  struct Case {
    const SpecialProperty* property;
    const ItemsAbility* definition;
    float power;
    const char* expected;
  };
  // A power of 0.125 is 12.5 percent and is written 12.50, while 0.5 gives a whole 50 without
  // decimals. 2.999 becomes 3.00 at two decimals and therefore counts as whole, but 2.5 stays
  // 2.50.
  for (const Case& c : {Case{thorns, reflect, 0.125f, "Reflects 12.50% of the damage"},
                        Case{thorns, reflect, 0.5f, "Reflects 50% of the damage"},
                        Case{keen, sharp, 3.0f, "+3 damage"}, Case{keen, sharp, 2.999f, "+3 damage"},
                        Case{keen, sharp, 2.5f, "+2.50 damage"}}) {
    SCOPED_TRACE(c.expected);
    ItemAbility ability;
    ability.Power = c.power;
    EXPECT_EQ(G::GetAbilityDescription(world, *c.property, *c.definition, ability), c.expected);
  }

  // Only the thorns picture is added, so that one described property has an icon and the other has
  // none.
  app.Resources().AddPicture("Icons/thorns_art");
  ItemAbilitiesProperty abilities;
  // Four abilities go in and two come out. "missing" has no definition and "orphan" has no
  // property to describe it, and both are passed over without stopping the rest. The list starts
  // with reflect, so the result is in the right order only if it was sorted.
  abilities.Abilities = List<ItemAbility>{{WithIdItemHashName("reflect"), 0.1f}, {WithIdItemHashName("orphan"), 1.0f},
                                          {WithIdItemHashName("sharp"), 4.0f}, {WithIdItemHashName("missing"), 1.0f}};
  G::PropertyList properties = List<Poly<ItemPropertyInfo>>{};
  properties->emplace_back(abilities);
  const auto described = G::GetSpecialProperties(world, *defs, properties);
  ASSERT_EQ(described.size(), 2u);
  EXPECT_EQ(described[0].first, "+4 damage") << "keen comes first by its order";
  EXPECT_EQ(described[0].second, nullptr) << "no keen_art picture";
  EXPECT_EQ(described[1].first, "Reflects 10% of the damage");
  EXPECT_NE(described[1].second, nullptr);
  // The count includes keen, whose picture is missing, so an entry in this list can be null.
  EXPECT_EQ(G::GetSpecialPropertiesIcons(world, *defs, properties)->size(), 2u);
  EXPECT_FALSE(G::GetSpecialPropertiesIcons(world, *defs, std::nullopt).has_value());
  // For an empty list the icons are absent, just as when there is no list at all. The descriptions
  // in the next line answer with an empty list instead, so callers test the two results
  // differently.
  EXPECT_FALSE(G::GetSpecialPropertiesIcons(world, *defs, List<Poly<ItemPropertyInfo>>{}).has_value());
  EXPECT_TRUE(G::GetSpecialProperties(world, *defs, std::nullopt).empty());

  // The name is a text key, the item's id plus "_key", and still has to be localized. A hash that
  // matches no item gives an empty text.
  EXPECT_EQ(G::GetGameItemNameByHash(*defs, StringHash("stone")), "stone_key");
  EXPECT_EQ(G::GetGameItemNameByHash(*defs, StringHash("nothing")), "");
}

TEST_F(DisplayHelpersTest, ARarityColoursItsElementKeepingItsAlphaOrLeavesItHidden) {
  const std::shared_ptr<Definitions> defs = AbilityDefinitions();
  auto& element = world.CreateObject("Rarity").AddComponent<engine::Image>();
  // The alpha of 0.5 is chosen to differ from the opaque rarity colour, so the later check can
  // tell whether it was kept.
  element.SetColor(engine::Color{1, 1, 1, 0.5f});
  G::ColorizeByRarity(*defs, "rare", &element);
  EXPECT_TRUE(element.GetGameObject().ActiveSelf());
  // The colour of "rare" is #3366CC: 33 in hex is 51, and 51 / 255 is 0.2; CC is 204, and 204 /
  // 255 is 0.8.
  EXPECT_NEAR(element.GetColor().r, 0.2f, 1e-3f);
  EXPECT_NEAR(element.GetColor().b, 0.8f, 1e-3f);
  EXPECT_EQ(element.GetColor().a, 0.5f);
  for (const char* id : {"", "broken", "unknown"}) {
    // The pass before has hidden the element. Unless it is shown again, the next check would pass
    // whatever the call did.
    element.GetGameObject().SetActive(true);
    G::ColorizeByRarity(*defs, id, &element);
    EXPECT_FALSE(element.GetGameObject().ActiveSelf()) << id;
  }
  const GameItemDef stone("stone", RarityType::norarity, 1);
  element.GetGameObject().SetActive(true);
  G::SetupRarity(*defs, stone, &element);
  EXPECT_FALSE(element.GetGameObject().ActiveSelf()) << "an item without a rarity id";
  // A null element is accepted and nothing happens, so a screen without a rarity element can make
  // the same call.
  G::SetupRarity(*defs, stone, nullptr);

  // A pet: the first settings record of its rarity names the colour.
  PetTemplate pet;
  pet.Id = "wolf_pup";
  struct PetCase {
    PetRarityType rarity;
    bool shown;
  };
  // Only a rarity whose settings lead to a readable colour is shown. The settings also offer a
  // record with an empty rarity id, one whose colour cannot be read, and a rarity with no record,
  // and in such cases the element is hidden.
  for (const PetCase& c : {PetCase{PetRarityType::Rare, true}, PetCase{PetRarityType::Common, false},
                           PetCase{PetRarityType::Epic, false}, PetCase{PetRarityType::Uncommon, false}}) {
    SCOPED_TRACE(static_cast<int>(c.rarity));
    pet.PetRarityValue = c.rarity;
    // The same element serves all cases, so its colour and visibility are set again each time. The
    // new alpha of 0.25 differs from the 0.5 used above, so a kept alpha cannot be left over from
    // there.
    element.SetColor(engine::Color{0, 0, 0, 0.25f});
    element.GetGameObject().SetActive(true);
    // The cast picks the overload that reads the pet's rarity through its settings, not the one
    // that takes an item.
    G::SetupRarity(*defs, static_cast<const IWithPetRarity&>(pet), &element);
    EXPECT_EQ(element.GetGameObject().ActiveSelf(), c.shown);
    if (c.shown) {
      EXPECT_NEAR(element.GetColor().r, 0.2f, 1e-3f) << "rare, not the later epic record";
      EXPECT_EQ(element.GetColor().a, 0.25f);
    }
  }
  G::SetupRarity(*defs, static_cast<const IWithPetRarity&>(pet), nullptr);
}

TEST(TabDelimitedTest, ValuesJoinedByTabsAnAbsentOneLeavingItsTab) {
  // The absent value leaves an empty column between two tabs, so the values after it stay in their
  // own columns.
  EXPECT_EQ(G::ToTabDelimitedStyleString({std::string("wood"), std::nullopt, std::string("3")}), "wood\t\t3");
  EXPECT_EQ(G::ToTabDelimitedStyleString({}), "");
  std::string table = "id\tcount\n";
  // Adding to a table ends the row with a line break, which the joined text above does not have.
  // The next row can then be added directly.
  G::AddTabDelimitedStyleString(table, {std::string("stone"), std::string("5")});
  EXPECT_EQ(table, "id\tcount\nstone\t5\n");
}

TEST(RarityComparerTest, OrdersByRarityTimesTheSortOrder) {
  const GameItemDef common("a", RarityType::norarity, 1);
  const GameItemDef rare("b", RarityType::rare, 1);
  EXPECT_EQ(G::RarityComparer(rare, common), 1);
  EXPECT_EQ(G::RarityComparer(common, rare), -1);
  EXPECT_EQ(G::RarityComparer(rare, rare), 0);
  // The sort order multiplies the result: 1 times -1 turns the list from ascending to descending.
  // Equal rarities give 0 in the default order, which leaves them to any further ordering by the
  // caller.
  EXPECT_EQ(G::RarityComparer(rare, common, -1), -1);
}

}  // namespace
}  // namespace cairn::ui
