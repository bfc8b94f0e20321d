// What screens show of records: timer texts by their keys and as digits, prices, rich-text tags,
// combat icons and the item icons.

#include "client/ui/shell/game_item_extentions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/ui/shell/game_localization.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "logic/commerce/shop_defs.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/items/item_types.h"
#include "logic/progression/action_types.h"
#include "logic/survival/stats.h"
#include "tests/client/ui/shell/shell_test_support.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::ui {
namespace {

using G = GameItemExtentions;
using Language = GameLocalization::LanguageType;

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

class DisplayHelpersTest : public engine::test::EngineTest {
 protected:
  // Each format names its key and its arguments, so a result shows which key was used with what.
  void KeyNamingTexts() {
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
    EXPECT_EQ(G::GetTimerText(world, c.t, false), c.timerNoSeconds);
    EXPECT_EQ(G::GetShortTimerText(world, c.t), c.shortTimer);
    EXPECT_EQ(G::GetTimerTextFromMsWithFormat(world, c.t), c.withFormat);
  }
  // A text with fewer placeholders than arguments ignores the rest.
  GameLocalization::Of(world).SetTexts(Language::en, {{"hour_min_sec_timer_key", "{0} hours"}});
  EXPECT_EQ(G::GetTimerText(world, 2 * kHour + 5 * kMinute), "2 hours");
}

TEST_F(DisplayHelpersTest, DigitTimersOfZeroAreEmptyAndDaysDropTheSeconds) {
  struct Case {
    std::int64_t t;
    const char* full;
    const char* shortened;
  };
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
  resource.InternalPrice = 150;
  EXPECT_EQ(G::GetInternalPriceLocalizedWithIcon(world, resource), "150");
  resource.IsInternal = false;
  resource.InternalPrice = 0;
  EXPECT_EQ(G::GetInternalPriceLocalizedWithIcon(world, resource), "0") << "not sold in the game: no free text";

  EXPECT_EQ(G::GetTimerText(world, kHour + 2 * kMinute + 3 * kSecond), "1h 2m 3s");
  EXPECT_EQ(G::GetTimerTextFromMsWithFormat(world, kDay + 2 * kHour + 3 * kMinute), "1d 02:03");
  EXPECT_EQ(G::GetMinutesText(world, 90.0f), "1.5 min");
  EXPECT_EQ(G::GetLocalizedDayText(world, 3), "Day 3");
  EXPECT_EQ(G::Localize(world, ActionType::SpendEnergy), "Spend energy");
  EXPECT_EQ(G::GetBrokenText(world, EquipType::Helm), "Your helmet broke!");
  EXPECT_EQ(G::GetBrokenText(world, EquipType::MainWeapon), "Your weapon broke!");
  EXPECT_EQ(G::GetFailUseMessage(world, GameItemDef("wood", RarityType::norarity, 20)), "");

  GameLocalization::Of(world).ChangeLanguage(Language::ja);
  EXPECT_EQ(G::GetTimerText(world, kHour + 2 * kMinute + 3 * kSecond), "1時間2分3秒");
}

TEST(RichTextTagsTest, SpritesColoursAndCombatIcons) {
  EXPECT_EQ(G::GetRichTextSprite("uikit_IconCoin"), R"(<sprite="CAIRN" name="uikit_IconCoin">)");
  EXPECT_EQ(G::GetColorizedRichTextSprite("heart", engine::Color{1, 0, 0, 0.5f}),
            R"(<sprite="CAIRN" name="heart" color="#FF000080">)");
  EXPECT_EQ(G::ColorizeForRichText("Hot", "#FF9E6D"), "<color=#FF9E6D>Hot</color>");
  EXPECT_EQ(G::Colorize(150u, "#FFFFFF"), "<color=#FFFFFF>150</color>");
  EXPECT_EQ(G::GetRichTextDamageSourceIcon("Stun"), R"(<sprite="CAIRN" name="Stun_icon">)");
  EXPECT_EQ(G::GetRichTextDamageSourceIcon("MoveSlow"), R"(<sprite="CAIRN" name="MoveSlow_icon">)");
  EXPECT_EQ(G::GetRichTextDamageSourceIcon("Fire"), "");
  EXPECT_EQ(G::GetRichTextDamageSourceIcon(""), "");

  struct Case {
    Stats stat;
    const char* crit;
    const char* penetration;
    const char* armor;
  };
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
  EXPECT_THROW(G::GetRichTextCritIcon(Stats::Health), std::logic_error);
  EXPECT_THROW(G::GetRichTextArmorIcon(Stats::Movespeed), std::logic_error);
}

TEST_F(DisplayHelpersTest, ItemIconsComeFromTheAtlasOnceTheFirstOfTwoAlikeStaysAndMissesAreLogged) {
  engine::Resources& resources = app.Resources();
  resources.AddPicture("Atlasses/GameItems/wood_icon");
  resources.AddPicture("Atlasses/GameItems/tools/wood_icon");
  resources.AddPicture("Atlasses/GameItems/axe_recipe_art");
  resources.AddPicture("Atlasses/GameItems/stone_icon");
  // Loaded in path order: the one in the folder comes first.
  const auto first = resources.Load<engine::Sprite>("Atlasses/GameItems/tools/wood_icon");

  EXPECT_EQ(G::LoadIcon(world, "wood_icon"), first);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Duplicate icon wood_icon"}));
  EXPECT_EQ(G::Sprites(world).size(), 3u);

  const GameItemDef stone("stone", RarityType::norarity, 20);
  EXPECT_EQ(G::LoadIcon(world, &stone), resources.Load<engine::Sprite>("Atlasses/GameItems/stone_icon"));
  RecipeDef recipe;
  recipe.Id = "axe_recipe";
  recipe.OverrideInventoryIcon = "axe_recipe_art";
  EXPECT_EQ(G::LoadIcon(world, recipe), resources.Load<engine::Sprite>("Atlasses/GameItems/axe_recipe_art"));
  recipe.OverrideInventoryIcon.clear();
  EXPECT_EQ(G::IconNameOf(recipe), "axe_recipe_icon");
  EXPECT_EQ(G::LoadIcon(world, static_cast<const GameItemDef*>(nullptr)), nullptr);
  EXPECT_TRUE(TakeErrors().empty());

  EXPECT_EQ(G::LoadIcon(world, &recipe), nullptr);
  resources.AddPicture("Atlasses/GameItems/axe_recipe_icon");  // too late: the atlas was read once
  EXPECT_EQ(G::LoadIcon(world, "axe_recipe_icon"), nullptr);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"sprite with name axe_recipe_icon is null",
                                                    "sprite with name axe_recipe_icon is null"}));
}

TEST_F(DisplayHelpersTest, AnInteractionIconIsAskedForOnceEvenWhenMissing) {
  engine::Resources& resources = app.Resources();
  resources.AddPicture("UI/Interactions/chop");
  EXPECT_NE(G::GetInteractionSprite(world, "chop"), nullptr);
  EXPECT_EQ(G::GetInteractionSprite(world, "mine"), nullptr);
  resources.AddPicture("UI/Interactions/mine");
  EXPECT_EQ(G::GetInteractionSprite(world, "mine"), nullptr) << "the miss is kept";
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"resources map doesn't contains mine"}));
  EXPECT_NE(G::TryLoadIcon(world, "mine"), nullptr);
  EXPECT_EQ(G::TryLoadIcon(world, "missing"), nullptr);
  EXPECT_TRUE(TakeErrors().empty());
}

TEST(RarityComparerTest, OrdersByRarityTimesTheSortOrder) {
  const GameItemDef common("a", RarityType::norarity, 1);
  const GameItemDef rare("b", RarityType::rare, 1);
  EXPECT_EQ(G::RarityComparer(rare, common), 1);
  EXPECT_EQ(G::RarityComparer(common, rare), -1);
  EXPECT_EQ(G::RarityComparer(rare, rare), 0);
  EXPECT_EQ(G::RarityComparer(rare, common, -1), -1);
}

}  // namespace
}  // namespace cairn::ui
