// The HUD's panels of the targeted enemy, with real enemy bodies and the events they push: the
// damage panel's trailing bar, its health never below 1 until it hides, its opening only for a
// different enemy, never for a target that is no enemy body, and its closing; the boss and the regular stats panels each for its kind; the
// effect rows bound to the target's handler and fed its buff events; the danger colours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/selector.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/ui/hud/enemy_target_panels.h"
#include "client/ui/hud/hud_indicators_template.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/hud/target_effects_row.h"
#include "client/ui/hud/temporary_effects_ui.h"
#include "core/hashing/string_hash.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/damage_calculator.h"
#include "tests/client/ui/hud/enemy_dialogue_content.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/plain_crabs.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui::hud {
namespace {

using testsupport::PlacedBot;

// A row that keeps what it was asked.
class RecordingEffectsRow final : public engine::Behaviour, public ITargetEffectsRow {
 public:
  // Keeps the raw pointer without owning it; null is how a panel lets go of its target, and it is
  // logged as "unbind" so a test can tell it from a new binding.
  void SetEffectHandler(ITemporaryEffectHandler* handler) override {
    Handler = handler;
    Log.push_back(handler != nullptr ? "bind" : "unbind");
  }
  void UpdateAllBuffView() override { Log.push_back("rebuild"); }
  void RemoveAllBuffViews() override { Log.push_back("clear"); }
  void AddBuffView(const std::string& id) override { Log.push_back("add " + id); }
  void RemoveBuffView(const std::string& id) override { Log.push_back("remove " + id); }
  void AddBuffViewStack(const std::string& id) override { Log.push_back("stack+ " + id); }
  void RemoveBuffViewStack(const std::string& id) override { Log.push_back("stack- " + id); }
  // Switches the object for real but leaves no log entry, so the exact logs compared below hold
  // only bindings and buff calls.
  void SetRowActive(bool active) override { GetGameObject().SetActive(active); }

  ITemporaryEffectHandler* Handler = nullptr;
  // Calls in the order they came. Tests clear it before the part they compare, so entries from
  // targeting or from adding an effect do not mix in.
  std::vector<std::string> Log;
};

// Purely physical damage, which the tests count on coming off the health in full: 30 from 120
// leaves 90, and 24.6 from 25 leaves 0.4.
Damage Hit(float physical) {
  Damage d;
  d.PhysicalDamage = physical;
  d.ItemType = ItemType::Axes;
  d.Source = "player_key";
  return d;
}

// A HUD holding only the enemy panels, with the crab and the boss standing in the world. Tests
// push target events themselves, hurt the real bodies and read the panels' parts; no player
// controller takes part.
class EnemyTargetPanelsTest : public testsupport::UiTest {
 protected:
  // Gives every place for an effects row a recording one. The other constructor takes the builder,
  // so a derived fixture can run on the same set-up with a different row.
  EnemyTargetPanelsTest()
      : EnemyTargetPanelsTest([](engine::GameObject& place) { place.AddComponent<RecordingEffectsRow>(); }) {}
  explicit EnemyTargetPanelsTest(EnemyEffectsRowBuilder addRow) : UiTest(testsupport::PanelAndDialogueDefinitions()) {
    testsupport::UsePanelAndDialogueTexts(world);
    testsupport::AddItemIcons(world, *game.Root().GetDefinitions());
    // The templates go in before PlaceBot asks for a body by its template path, and the HUD is
    // installed before it is shown.
    InstallSelectorTemplates(world);
    InstallCrabTemplates(world);
    InstallBotHealthBarTemplate(world);
    // The builder is captured by value, so the stored callback does not lean on this constructor's
    // parameter.
    InstallHud(world, [addRow](engine::GameObject& root) { AddEnemyTargetPanels(root, addRow); });
    HUDView& hud = Windows().Show<HUDView>();
    engine::Transform& panels = *hud.GetTransform().Find("TargetPanels/EnemyPanels");
    damage = panels.Find("EnemyDamagePanel")->GetGameObject().GetComponent<DamageShower>();
    // The status part sits on the same object as the damage panel, so it is fetched from there and
    // not by a path of its own.
    status = damage->GetComponent<BotStatusShower>();
    boss = panels.Find("BossTargetStats")->GetGameObject().GetComponent<TargetStatsShower>();
    other = panels.Find("TargetStats")->GetGameObject().GetComponent<TargetStatsShower>();
    // Both bodies come from the same template; only the definition id makes one a regular enemy
    // and the other the boss.
    crab = testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab", {4, 0, 4});
    king = testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab_king", {-4, 0, 4});
    StepFrames(2);
  }

  // Null stands for no target. The handlers run inside the push, so bar fills and stats panels can
  // be checked right after it; the opening or closing of the damage panel needs frames as well.
  void Target(const PlacedBot* bot) {
    game.Root().GameEvents().PushEvent(SetCurrentEnemyAimingTarget(bot != nullptr ? bot->Body->GetAimingTarget() : nullptr));
  }
  bool DamageShown() const { return damage->_container->ActiveInHierarchy(); }
  // The front bar, which starts easing to the new health at once; TrailingFill below reads the bar
  // behind it, which holds the old level for a while.
  float MainFill() const { return damage->_enemyHealth->GetFillAmount(); }
  float TrailingFill() const { return damage->_backgroundEnemyHealth->GetFillAmount(); }
  std::string HealthText() const { return damage->_enemyHealthText->GetText(); }
  // The search includes inactive objects, because a row or its panel may be switched off when a
  // test asks for it.
  RecordingEffectsRow& RowOf(const engine::Component& panel) {
    return *panel.GetGameObject().GetComponentInChildren<RecordingEffectsRow>(true);
  }

  DamageShower* damage = nullptr;
  BotStatusShower* status = nullptr;
  TargetStatsShower* boss = nullptr;
  TargetStatsShower* other = nullptr;
  PlacedBot crab;
  PlacedBot king;
};

// The numbers: a hit of 30 on 120 health leaves 90, so both bars must end at 90 / 120 = 0.75, the
// main one first.
TEST_F(EnemyTargetPanelsTest, AHitJumpsTheTrailingBarToTheLevelBeforeItAndItFollowsAfterHalfASecond) {
  EXPECT_FALSE(DamageShown()) << "closed until an enemy is targeted";
  Target(&king);
  StepFrames(2);  // the driver runs after the panel within a frame
  ASSERT_TRUE(DamageShown());
  // The panel upper-cases the localized "Crab king" and puts the level above its label with a line
  // break.
  EXPECT_EQ(damage->CurrentInfo().NameOfEnemy, "<color=#FFFFFF>CRAB KING</color>");
  EXPECT_EQ(damage->CurrentInfo().LevelOfEnemy, "<color=#FFFFFF>8\nLVL</color>");
  EXPECT_EQ(HealthText(), "<color=#FFFFFF>120/120</color>");
  EXPECT_EQ(damage->_enemyHealth->GetColor(), kAggressiveHealthColor);
  EXPECT_FLOAT_EQ(MainFill(), 1.0f);

  ASSERT_TRUE(king.Body->Damage(Hit(30), nullptr));
  // Checked before any frame runs: the hit event alone sets this bar to 120 / 120.
  EXPECT_FLOAT_EQ(TrailingFill(), 1.0f) << "the level before the hit";
  Step();
  EXPECT_LT(MainFill(), 1.0f) << "the main bar eases at once";
  EXPECT_GT(MainFill(), 0.75f);
  // With the single step before it this stays under the half second of waiting; the next 0.2 s
  // goes past it.
  RunFor(0.4f);
  EXPECT_FLOAT_EQ(TrailingFill(), 1.0f) << "the trailing bar waits half a second";
  RunFor(0.2f);
  EXPECT_LT(TrailingFill(), 1.0f);
  // Long enough for both bars to settle. They ease towards the value, hence the tolerance of 0.01
  // in place of an exact match.
  RunFor(3.0f);
  EXPECT_NEAR(MainFill(), 0.75f, 0.01f);
  EXPECT_NEAR(TrailingFill(), 0.75f, 0.01f);
  EXPECT_EQ(HealthText(), "<color=#FFFFFF>90/120</color>");

  // Re-selecting the same enemy refills nothing; another enemy does.
  Target(&king);
  // A refill would have put the bar back to 1, so 0.75 shows that the repeated selection was
  // ignored.
  EXPECT_NEAR(TrailingFill(), 0.75f, 0.01f);
  Target(&crab);
  EXPECT_FLOAT_EQ(MainFill(), 1.0f);
  EXPECT_FLOAT_EQ(TrailingFill(), 1.0f);
  EXPECT_EQ(damage->CurrentInfo().NameOfEnemy, "<color=#FFFFFF>RED CRAB</color>");
  // A hit on an enemy not targeted changes nothing.
  ASSERT_TRUE(king.Body->Damage(Hit(10), nullptr));
  // The boss was hurt while the crab was targeted, so the crab's full bar must not move.
  EXPECT_FLOAT_EQ(TrailingFill(), 1.0f);

  // Dropping the target closes the panel.
  Target(nullptr);
  StepFrames(2);
  EXPECT_FALSE(DamageShown());
}

// Covers both ends of the lower limit: a living enemy with a fraction of health left, and a dead
// one whose panel is still draining.
TEST_F(EnemyTargetPanelsTest, TheHealthShowsAtLeastOneUntilTheDeadEnemysPanelHides) {
  Target(&crab);
  StepFrames(2);
  // 25 - 24.6 leaves 0.4, which plain rounding would show as 0 on an enemy that is still alive.
  ASSERT_TRUE(crab.Body->Damage(Hit(24.6f), nullptr));
  RunFor(1.0f);
  EXPECT_EQ(HealthText(), "<color=#FFFFFF>1/25</color>") << "0.4 left shows as 1";
  ASSERT_TRUE(crab.Body->Damage(Hit(5), nullptr));
  ASSERT_TRUE(crab.Body->IsDead());
  // One frame after the death the panel must still be open; closing at once would cut off the
  // drain of the trailing bar.
  Step();
  ASSERT_TRUE(DamageShown()) << "the trailing bar drains first";
  EXPECT_EQ(HealthText(), "<color=#FFFFFF>1/25</color>") << "still 1 at 0";
  ASSERT_TRUE(RunUntil([&] { return !DamageShown(); }, 600));
  // Compared with the panel's own threshold and not with 0, since the panel may hide a little
  // before the bar is empty.
  EXPECT_LE(TrailingFill(), damage->_damageFillAmountToHide);

  // A switched-off target closes it too.
  Target(&king);
  StepFrames(2);  // the driver runs after the panel within a frame
  ASSERT_TRUE(DamageShown());
  // The test pushes no target event here: the boss stays selected, and the panel has to close
  // because its aiming target is off.
  king.Body->GetAimingTarget()->SetEnabled(false);
  StepFrames(2);
  EXPECT_FALSE(DamageShown());
}

// Mended: the panel opened for a target that is no enemy body, with nothing filled in
// ("<color=>1/0"), and kept the last enemy's numbers for it.
TEST_F(EnemyTargetPanelsTest, ATargetThatIsNoEnemyBodyKeepsTheDamagePanelClosed) {
  // An object with an aiming target of the enemy type but no bot body, so there is no name, level
  // or health to read from it.
  engine::GameObject& stone = world.CreateObject("Stone");
  AimingTarget::Setup setup;
  setup.Type = AimingTarget::TargetType::Enemy;
  AimingTarget& notABot = stone.AddComponent<AimingTarget>(setup);
  StepFrames(2);
  // The fixture's Target takes a placed bot, which the stone is not, so the aiming target is
  // pushed directly.
  const auto target = [&](AimingTarget* t) { game.Root().GameEvents().PushEvent(SetCurrentEnemyAimingTarget(t)); };

  target(&notABot);
  StepFrames(2);
  EXPECT_FALSE(DamageShown()) << "nothing to show";
  EXPECT_EQ(HealthText(), "");

  Target(&king);
  StepFrames(2);
  ASSERT_TRUE(DamageShown());
  // The harder order: the panel is open with the boss's numbers when the stone is selected, and
  // those numbers must not stay up for it.
  target(&notABot);
  StepFrames(2);
  EXPECT_FALSE(DamageShown()) << "the enemy's numbers are not the stone's";
  target(&notABot);
  StepFrames(2);
  EXPECT_FALSE(DamageShown()) << "selected again, still nothing";
  // The boss was the last enemy shown before the stone. Choosing it again must still reopen the
  // panel, so the stone in between has to count as a change of target.
  Target(&king);
  StepFrames(2);
  EXPECT_TRUE(DamageShown()) << "back on the enemy";
  EXPECT_EQ(HealthText(), "<color=#FFFFFF>120/120</color>");
}

// The boss panel and the regular one hear the same target events, and each decides by the enemy's
// kind whether to show. No frames are stepped, so all of it happens within the event.
TEST_F(EnemyTargetPanelsTest, EachStatsPanelShowsOnlyItsKindAndFollowsItsHealth) {
  EXPECT_FALSE(boss->GetGameObject().ActiveSelf());
  EXPECT_FALSE(other->GetGameObject().ActiveSelf());
  Target(&king);
  EXPECT_TRUE(boss->GetGameObject().ActiveSelf());
  EXPECT_FALSE(other->GetGameObject().ActiveSelf());
  EXPECT_EQ(boss->_lvlText->GetText(), "8");
  EXPECT_EQ(boss->_healthText->GetText(), "120");
  EXPECT_EQ(boss->_enemyName->GetText(), "<color=#FFFFFF>CRAB KING</color>");
  ASSERT_NE(boss->_targetIcon->OverrideSprite(), nullptr) << "the boss's own portrait";

  // 120 - 30.5 leaves 89.5. The text rounds up to 90 while the indicator keeps the exact share,
  // about 0.746; targetValue is where the bar is heading, not what it draws at this moment.
  ASSERT_TRUE(king.Body->Damage(Hit(30.5f), nullptr));
  EXPECT_EQ(boss->_healthText->GetText(), "90") << "rounded up";
  EXPECT_NEAR(boss->_healthIndicator->targetValue, 89.5f / 120.0f, 1e-4f);

  Target(&crab);
  EXPECT_FALSE(boss->GetGameObject().ActiveSelf());
  EXPECT_TRUE(other->GetGameObject().ActiveSelf());
  EXPECT_EQ(other->_healthText->GetText(), "25");
  EXPECT_EQ(other->_targetIcon->OverrideSprite(), nullptr) << "no override for the crab";
  // The hidden boss panel still listens: targeting the boss again shows it.
  Target(&king);
  EXPECT_TRUE(boss->GetGameObject().ActiveSelf());
  // The boss kept its 89.5 health while another enemy was targeted, so the text is filled from the
  // body again and not from its full health.
  EXPECT_EQ(boss->_healthText->GetText(), "90");
  Target(nullptr);
  EXPECT_FALSE(boss->GetGameObject().ActiveSelf());
  EXPECT_FALSE(other->GetGameObject().ActiveSelf());
}

// Buff events go out to all listeners with a container id, and a panel passes on only those of its
// target's container. The damage panel and the stats panel differ in which events they forward.
TEST_F(EnemyTargetPanelsTest, TheRowsFollowTheTargetsEffectHandlerAndOnlyItsContainer) {
  Target(&crab);
  RecordingEffectsRow& row = RowOf(*damage);
  RecordingEffectsRow& stats = RowOf(*other);
  auto* handler = crab.Object->GetComponent<BotTemporaryEffectHandler>();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(row.Handler, handler);
  EXPECT_EQ(stats.Handler, handler);
  // The handler is bound before the rebuild, because the rebuild draws what the bound handler
  // holds.
  EXPECT_EQ(row.Log, (std::vector<std::string>{"bind", "rebuild"}));

  // The events carry the hash of the effect's id, while the rows are expected to receive the id
  // itself as text.
  const int32_t poison = StringHash("poison");
  InGameEventManager& events = game.Root().GameEvents();
  const int32_t mine = handler->GetEffectContainerID();
  events.PushEvent(BuffAddStackEvent{WithIdItemHashName(poison), mine + 1});
  EXPECT_EQ(row.Log.size(), 2u) << "another container is ignored";

  // The handler's container as the logic gives it on the first effect.
  handler->AddEffect("poison");
  // Read again because adding the effect can change the container; events sent with the earlier id
  // could then be ignored.
  const int32_t id = handler->GetEffectContainerID();
  row.Log.clear();
  stats.Log.clear();
  events.PushEvent(BuffAddEvent{WithIdItemHashName(poison), id});
  events.PushEvent(BuffAddStackEvent{WithIdItemHashName(poison), id});
  events.PushEvent(BuffRemoveStackEvent{WithIdItemHashName(poison), id});
  events.PushEvent(BuffRemoveEvent{WithIdItemHashName(poison), id});
  // The damage panel's row hears only of the stack changes; the stats panel's row gets all four
  // events, in the order they were pushed.
  EXPECT_EQ(row.Log, (std::vector<std::string>{"stack+ poison", "stack- poison"}));
  EXPECT_EQ(stats.Log, (std::vector<std::string>{"add poison", "stack+ poison", "stack- poison", "remove poison"}));

  Target(nullptr);
  // Handler changes only through SetEffectHandler, so the null below means "unbind" was logged
  // before this last "clear".
  EXPECT_EQ(row.Log.back(), "clear");
  EXPECT_EQ(row.Handler, nullptr);
}

// The game's own row of effect icons under each panel, as the HUD builds it.
class EnemyPanelsWithTheGamesRowTest : public EnemyTargetPanelsTest {
 protected:
  // The base constructor builds the world, the HUD and the bots first; the effect icons only have
  // to be there before a test targets an enemy.
  EnemyPanelsWithTheGamesRowTest() : EnemyTargetPanelsTest(AddEnemyEffectsRow) {
    AddPlaceholderEffectIcons(world, *game.Root().GetDefinitions());
  }
};

TEST_F(EnemyPanelsWithTheGamesRowTest, ATargetsEffectsShowInItsPanelsRowUntilTheTargetGoes) {
  auto* handler = crab.Object->GetComponent<BotTemporaryEffectHandler>();
  ASSERT_NE(handler, nullptr);
  // The effect is added before the crab is targeted, so the row cannot learn of it from a later
  // event and has to read it from the handler when it is bound.
  handler->AddEffect("poison");
  Target(&crab);
  StepFrames(2);
  auto* row = damage->GetGameObject().GetComponentInChildren<TemporaryEffectsUIContainer>(true);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->ShownIds(), std::vector<std::string>{"poison"});
  Target(nullptr);
  // No frame passes between dropping the target and this check: the row empties within the event.
  EXPECT_TRUE(row->ShownIds().empty());
  EXPECT_TRUE(TakeErrors().empty());
}

// Player level minus enemy level decides: 5 and -5 are both medium, 6 is minimal and -6 is
// maximal, so the medium band includes both its edges.
TEST(DangerColorsTest, TheColourFollowsTheLevelDifferenceAndEveryCodeIsWhite) {
  struct Case {
    int player;
    int mob;
    engine::Color colour;
  };
  for (const Case& c : {Case{10, 5, DangerColors::MedDangerColor()}, Case{11, 5, DangerColors::MinDangerColor()},
                        Case{5, 10, DangerColors::MedDangerColor()}, Case{4, 10, DangerColors::MaxDangerColor()}}) {
    EXPECT_EQ(DangerColors::GetColorFromLevels(c.player, c.mob), c.colour) << c.player << " vs " << c.mob;
    EXPECT_EQ(DangerColors::GetColorCodeFromLevels(c.player, c.mob), "#FFFFFF");
  }
  EXPECT_EQ(DangerColors::MaxDangerColor(), engine::Color::White());

  DamageShower::EnemyHealthStringCache cache;
  const std::string& first = cache.GetValue("#FFFFFF", 7, 25.0f);
  EXPECT_EQ(first, "<color=#FFFFFF>7/25</color>");
  // Comparing addresses shows that equal arguments return the stored string without building it
  // again. The reference is not used after the next call, which may replace that string.
  EXPECT_EQ(&cache.GetValue("#FFFFFF", 7, 25.0f), &first);
  EXPECT_EQ(cache.GetValue("#FFFFFF", 6, 25.0f), "<color=#FFFFFF>6/25</color>");
}

}  // namespace
}  // namespace cairn::ui::hud
