// The inventory screen's small views as the player inventory window's template places them, on
// the UI fixture: the health line reads max(hp, 1)/max in whole numbers with its bar at hp/max and
// pulses once per change of health; the level label follows the level; without a motorcycle the
// motorcycle button is never bound and stays as its template has it.

#include <gtest/gtest.h>

#include <string>

#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/items/hud_item_buttons.h"
#include "client/ui/items/inventory_screen_widgets.h"
#include "client/ui/items/player_inventory_ui.h"
#include "client/ui/items/storage_names.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/graphics.h"
#include "engine/ui/slider.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

class InventoryScreenWidgetsTest : public testsupport::UiTest {
 protected:
  InventoryScreenWidgetsTest() {
    testsupport::UseEnglishTextsWith(world, "\"inventory_widgets_test_key\": \"-\"");
    testsupport::AddItemIcons(world, *testsupport::BundledGameDefinitions());
    InstallHints(world);
    loot_box::InstallLootBoxWindow(world);
    InstallStorageNames(world);
    InstallStorageWindows(world);
  }
  Commands& Cmd() { return game.Facade(); }
  template <class W>
  W& Widget() {
    return *Windows().Get<PlayerInventoryUI>()->GetGameObject().GetComponentInChildren<W>(true);
  }
  float Stat(Stats stat) { return MemberOf<PlayerStatModuleCmd>(Cmd())->GetStatValue(stat); }
  void Hit(float damage) {
    MemberOf<PlayerDamageReceiveModuleCmd>(Cmd()).ProceedCrystalDamage(damage, "test");
    StepFrames(2);
    ASSERT_TRUE(game.CoresAgree());
  }
};

TEST_F(InventoryScreenWidgetsTest, TheHealthLineReadsWholeNumbersAtLeastOneAndPulsesOncePerChange) {
  Windows().Show<PlayerInventoryUI>();
  StepFrames(3);
  SatietyAndHpView& hp = Widget<SatietyAndHpView>();
  const float max = Stat(Stats::MaxHealth);
  const std::string maxText = std::to_string(static_cast<int>(max));
  EXPECT_EQ(hp._hp->GetText(), std::to_string(static_cast<int>(Stat(Stats::Health))) + "/" + maxText);
  EXPECT_EQ(hp.Pulses(), 0) << "no change, no pulse";

  Hit(5.5f);
  EXPECT_EQ(hp.Pulses(), 1);
  EXPECT_EQ(hp._hp->GetText(), std::to_string(static_cast<int>(Stat(Stats::Health))) + "/" + maxText) << "truncated";
  StepFrames(5);
  EXPECT_EQ(hp.Pulses(), 1) << "health unchanged since";

  // Below one health a living player reads 1, while the bar shows the real share.
  Hit(Stat(Stats::Health) - 0.4f);
  ASSERT_NEAR(Stat(Stats::Health), 0.4f, 1e-4f);
  EXPECT_EQ(hp._hp->GetText(), "1/" + maxText);
  EXPECT_NEAR(hp._hpImage->NormalizedValue(), 0.4f / max, 1e-5f);
  EXPECT_EQ(hp.Pulses(), 2);

  EXPECT_EQ(Widget<LvlShower>()._lvlNumber->GetText(), std::to_string(MemberOf<ExperienceModuleCmd>(Cmd())->GetLvl()));
  MotorcycleInventoryButton& bike = Widget<MotorcycleInventoryButton>();
  EXPECT_FALSE(bike.Bound()) << "no motorcycle: never bound";
  EXPECT_TRUE(bike.GetGameObject().ActiveSelf()) << "as its template has it";
}

// The HUD's bag button is the way to the player's own inventory, where a carried thing is used:
// one tap shows the window.
TEST_F(InventoryScreenWidgetsTest, TheHudsBagButtonShowsThePlayersInventory) {
  AddHudItemButtons(HudRoot());
  StepFrames(1);
  auto* button = world.FindObjectOfType<OpenInventoryBtn>();
  ASSERT_NE(button, nullptr);
  ASSERT_FALSE(Windows().IsActive<PlayerInventoryUI>());
  TapOn(*button->GetComponent<engine::RectTransform>());
  StepFrames(2);
  EXPECT_TRUE(Windows().IsActive<PlayerInventoryUI>());
}

// Storage names are limited in UTF-16 units, as the storage-names logic counts them: a character
// outside the basic plane takes two, and a text is cut back to whole characters within the limit.
TEST(StorageNameCut, CountsUtf16UnitsAndCutsAtWholeCharacters) {
  const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600: two units
  const std::string e = "\xC3\xA9";               // U+00E9: one unit
  const struct {
    std::string text;
    std::string cut;
  } cases[] = {
      {"Wood box", "Wood box"},
      {std::string(20, 'a'), std::string(20, 'a')},
      {std::string(21, 'a'), std::string(20, 'a')},
      {std::string(18, 'a') + grin, std::string(18, 'a') + grin},
      {std::string(19, 'a') + grin, std::string(19, 'a')},
      {std::string(19, 'a') + grin + "b", std::string(19, 'a')},
      {[&] { std::string s; for (int i = 0; i < 21; ++i) s += e; return s; }(),
       [&] { std::string s; for (int i = 0; i < 20; ++i) s += e; return s; }()},
  };
  for (const auto& c : cases) EXPECT_EQ(StoragesUIExtensions::CutToUtf16Units(c.text, 20), c.cut) << c.text;
}

}  // namespace
}  // namespace cairn::ui
