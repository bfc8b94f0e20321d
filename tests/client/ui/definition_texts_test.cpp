// The definition text utilities: a consumable's effect summary with stat icons, the stat icon
// table, the offer countdown, the export lines, the news date and the placeholder bench panel.

#include "client/ui/definition_texts.h"
#include "client/ui/what_creates_dummy_info.h"

#include <gtest/gtest.h>

#include <string>

#include "core/defs/definitions.h"
#include "core/time/date_time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/engine_log.h"
#include "logic/building/building_defs.h"
#include "logic/locations/location_defs.h"
#include "logic/progression/system_news_module.h"
#include "logic/survival/consumables.h"
#include "logic/survival/stats.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::ui {
namespace {

// GoogleTest builds a new fixture object for each test, so these members do not carry over from
// one test to the next. The texts go into the world in the constructor, before a test body can ask
// for a localized string.
class DefinitionTextsTest : public engine::test::EngineTest {
 protected:
  DefinitionTextsTest() { testsupport::UseItemUiTexts(world); }
  std::shared_ptr<Definitions> definitions = testsupport::ItemUiDefinitions();
};

TEST_F(DefinitionTextsTest, AConsumablesSummaryListsRestoredStatsThenItsPermanentBuffs) {
  // The leftover text shows that the summary replaces what the builder held. Had it been appended
  // to, the result would start with "left over" and the comparison would fail.
  std::string builder = "left over";
  const auto& tonic = *definitions->Get<Consumables>(std::string_view("berry_tonic"));
  // The last argument is the pattern for one stat: {0} takes the sprite tag, while {1} and {2}
  // together give the signed amount with its percent sign if it has one. Entries follow each other
  // with no separator, so the brackets mark where each starts and ends.
  StatViewHelper::GetIconDescription(world, *definitions, tonic, builder, "[{0}|{1}{2}]");
  const std::string hp = "<sprite=\"CAIRN\" name=\"Icon_WhiteHP\">";
  EXPECT_EQ(builder, "[" + hp + "|+20][<sprite=\"CAIRN\" name=\"Icon_WhiteThirst\">|+10]"
                     "[<sprite=\"CAIRN\" name=\"IconPhysArm\">|+5][<sprite=\"CAIRN\" name=\"IconApS\">|+10%]");
  int warnings = 0;
  // Only lines with exactly this text count, so other log output does not disturb the check.
  // Exactly one match also proves that the skipped period buff adds no warning.
  for (const auto& line : engine.log->Lines()) warnings += line.Text == "Can't show unknown stat" ? 1 : 0;
  EXPECT_EQ(warnings, 1) << "the buff of no stat warns; the period buff is skipped silently";
}

TEST_F(DefinitionTextsTest, StatsHaveTheirIconsAndLowerCaseNames) {
  EXPECT_EQ(StatViewHelper::GetTmpSpriteName(Stats::Stamina), "Icon_WhiteEnergy");
  EXPECT_EQ(StatViewHelper::GetTmpSpriteName(Stats::PhysicalDamage), "IconPhysD");
  // A stat without an icon gives an empty name, so a caller can test for that before building a
  // sprite tag.
  EXPECT_EQ(StatViewHelper::GetTmpSpriteName(Stats::MaxHealth), "");
  EXPECT_EQ(StatViewHelper::LocalizeLower(world, Stats::Health), "health");
  EXPECT_EQ(StatViewHelper::LocalizeLower(world, Stats::AttackSpeed), "attack speed");
}

TEST_F(DefinitionTextsTest, TheOfferCountdownDoesNotWrapHoursIntoDays) {
  // A negative time is shown as zero. 3661 is one hour, one minute and one second, and 360000 is
  // 100 times 3600, so the hours field grows to three digits where a day count would have shown 4
  // days and 4 hours.
  for (const auto& [seconds, text] : std::vector<std::pair<std::int64_t, std::string>>{
           {-5, "00:00:00"}, {0, "00:00:00"}, {59, "00:00:59"}, {3661, "01:01:01"}, {360000, "100:00:00"}}) {
    EXPECT_EQ(SpecialOffersExtensions::GetTimeToView(seconds), text) << seconds;
  }
}

TEST_F(DefinitionTextsTest, ExportLinesAndTheNewsDate) {
  FoundationRegionDef region("home_a", "home", 4, 6, true);
  // The two tabs in a row after "home" hold an empty column, which keeps the later columns in
  // place. The opened flag is written as 1 or 0.
  EXPECT_EQ(FoundationRegionDefExtensions::ToTabDelimitedStyleString(region), "home_a\thome\t\t4\t6\t1");
  region.IsOpened = false;
  EXPECT_EQ(FoundationRegionDefExtensions::ToTabDelimitedStyleString(region), "home_a\thome\t\t4\t6\t0");

  GlobalMapAreaLocation area;
  area.LocationId = "cove";
  area.Region = Areas::SecondRegion;
  area.PrefabName = "Cove";
  // The position goes into one column as JSON, with whole numbers written without a fraction: 0
  // and -2 beside 1.5.
  area.Position = SharedVector3{1.5f, 0, -2};
  // The raw string passes through unchanged, semicolons included. The expected line ends in a tab
  // because its last column is empty.
  area.StartRaidPositionRaw = "1;2;3";
  EXPECT_EQ(SpecialOffersExtensions::ToTabDelimitedStyleString(area),
            "cove\tSecondRegion\tCove\t{\"X\":1.5,\"Y\":0,\"Z\":-2}\t1;2;3\t");

  SystemNews news;
  // Day 7 and month 3 differ, so the expected text fixes the order as day, month, year, with
  // leading zeros.
  news.Date = *ParseDateTime("2026-03-07T10:00:00");
  EXPECT_EQ(SystemNewsExtensions::GetDateToView(news), "07/03/2026");

  const SharedVector3 back = SharedVector3Extensions::ToSharedVector3(SharedVector3Extensions::ToVector3({1, 2, 3}));
  EXPECT_EQ(back.X, 1);
  EXPECT_EQ(back.Z, 3);
}

}  // namespace
}  // namespace cairn::ui

namespace cairn::ui {
namespace {

TEST_F(DefinitionTextsTest, TheNewsPictureLoadsNowOrAtTheEndOfTheFrameAndAMissingOneIsNone) {
  // The path is made from the news id: "spring_update" becomes "News/spring_update_icon".
  app.Resources().AddPicture("News/spring_update_icon");
  SystemNews news;
  news.Id = "spring_update";
  const std::shared_ptr<const engine::Sprite> now = SystemNewsExtensions::LoadSprite(world, news);
  ASSERT_NE(now, nullptr);

  async::Task<std::shared_ptr<const engine::Sprite>> later = SystemNewsExtensions::LoadSpriteAsync(world, news);
  news.Id = "changed_after_the_ask";  // the ask keeps the name it was made with
  EXPECT_FALSE(later.IsCompleted()) << "loaded at the frame's end, not at once";
  Step();
  ASSERT_TRUE(later.IsCompleted());
  // This compares pointers, so both ways of loading must give the same sprite object, not just
  // equal pictures.
  EXPECT_EQ(later.Result(), now);

  SystemNews missing;
  missing.Id = "no_such_news";
  EXPECT_EQ(SystemNewsExtensions::LoadSprite(world, missing), nullptr);
  async::Task<std::shared_ptr<const engine::Sprite>> none = SystemNewsExtensions::LoadSpriteAsync(world, missing);
  Step();
  // The task for a missing picture still completes after one frame, with null as its result, so a
  // waiting caller is not left hanging.
  ASSERT_TRUE(none.IsCompleted());
  EXPECT_EQ(none.Result(), nullptr);
}

TEST_F(DefinitionTextsTest, APlaceholderBenchSaysComingSoonEachTimeItIsShown) {
  engine::GameObject& panel = world.CreateObject("Dummy");
  // The panel stays inactive until both labels are wired and ShowFor has been given its name. The
  // texts are read only after activation, so the name has to survive being set on an inactive
  // panel.
  panel.SetActive(false);
  auto& name = world.CreateObject("Name", &panel.GetTransform()).AddComponent<engine::Text>();
  auto& soon = world.CreateObject("Soon", &panel.GetTransform()).AddComponent<engine::Text>();
  auto& info = panel.AddComponent<WhatCreatesDummyInfo>();
  info.refineryLabelText = &name;
  info.soonNameText = &soon;
  info.ShowFor("Forge");
  panel.SetActive(true);
  EXPECT_EQ(name.GetText(), "Forge");
  EXPECT_EQ(soon.GetText(), "Coming soon");
}

}  // namespace
}  // namespace cairn::ui
