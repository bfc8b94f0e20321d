// The player's effect row and the buff pop-up on a game played locally: buff commands add,
// stack and remove draining icons; taps through the event system open, re-target and close the
// pop-up; hunger over critical, the experience boost and the home's abilities add their icons;
// the pop-up's size, timer and row times; the inventory's summary icon.

#include "client/ui/hud/temporary_effects_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/character/effects/temporary_effects.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "client/ui/hud/buff_pop_up.h"
#include "client/ui/shell/game_localization.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/commands/members/exp_boost_module_cmd.h"
#include "logic/commands/members/temporary_stats_resolver_cmd.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/decor_abilities_module.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/stats.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui::hud {
namespace {

// The player's effects as the logic reports them.
class LogicEffects final : public ITemporaryEffectHandler {
 public:
  // Keeps only a reference to the command facade, so the game that owns it has to outlive this
  // handler.
  explicit LogicEffects(Commands& facade) : facade_(facade) {}
  void AddEffect(const std::string&) override {}
  void RemoveEffect(const std::string&) override {}
  // Buff events carry a container id, and the feed takes only those matching this one. The tests'
  // own commands land on container 1, and an event for container 2 leaves the row as it was.
  int32_t GetEffectContainerID() const override { return 1; }
  void GetAttackWithEffects(AttackInfo&) override {}
  // Reads the buff module anew on each call and keeps no list here, so a feed that registers late
  // still gets the buffs active at that moment.
  std::vector<ActiveBuff> GetActiveEffects() const override { return MemberOf<BuffsModuleCmd>(facade_)->GetActiveBuffs().Read(); }

 private:
  Commands& facade_;
};

// Wires a real row, feed and pop-up to a locally played game. The tests change the logic through
// commands, step a frame so that the events reach the row, then read the widgets' fields directly.
class EffectIconsTest : public testsupport::UiTest {
 protected:
  EffectIconsTest() : effects(game.Facade()) {
    InstallEffectTemplates(world);
    AddPlaceholderEffectIcons(world, *game.Root().GetDefinitions());
    engine::Canvas& canvas = engine::ui::CreateCanvas(world);
    root = &engine::test::Box(canvas.Rect(), "Hud", {0, 0}, {1080, 1920}, engine::Color{0.25f, 0.45f, 0.35f, 1}).Rect();
    // The home test loads another scene and goes on using the row, so the canvas that carries it
    // has to survive the load.
    world.KeepAcrossSceneLoads(canvas.GetGameObject());
    // The pop-up comes before the row because the row takes a reference to it for its icon taps.
    popUp = &AddBuffPopUp(*root, {30, -460}, 580);
    row = &AddEffectRow<PlayerTemporaryEffectsUIContainer>(*root, {0, 1}, {30, -360}, {580, 90}, *popUp);
    feed = &row->GetGameObject().AddComponent<PlayerBuffsEffectsUI>();
    // The feed needs its row before the handler is announced: registration puts the already active
    // buffs into that row at once.
    feed->_temporaryEffectsUI = row;
    game.Root().GameEvents().PushEvent(RegisterPlayerStatusEffectHandlerEvent{&effects});
    Step();
  }

  Commands& Cmd() { return game.Facade(); }
  bool AddBuff(const char* id) { return MemberOf<BuffsModuleCmd>(Cmd()).AddBuffForPlayer(WithIdItemHashName(id)); }
  void RemoveBuff(const char* id) { MemberOf<BuffsModuleCmd>(Cmd()).RemoveBuffForPlayer(WithIdItemHashName(id)); }
  // The amount is added to the current hunger, so successive calls build on each other. The step
  // is included, and callers can read the row straight away.
  void ChangeHunger(float amount) {
    MemberOf<TemporaryStatsResolverCmd>(Cmd()).ChangeTemporaryStat(Stats::Hunger, amount);
    Step();
  }
  void TapIcon(const std::string& id) {
    // A failed assertion leaves only this helper; the calling test carries on with the tap not
    // made.
    ASSERT_NE(row->View(id), nullptr) << id;
    TapOn(*row->View(id)->GetGameObject().GetComponent<engine::RectTransform>());
  }
  std::string PopUpText() {
    const std::vector<BuffPopUpElement*> rows = popUp->Rows();
    // Any count but one comes back as a text with the number, so a caller's search for a
    // description fails and prints how many rows there were.
    if (rows.size() != 1) return "rows: " + std::to_string(rows.size());
    return rows[0]->_descriptionText->GetText() + " | " + rows[0]->_durationText->GetText();
  }

  LogicEffects effects;
  engine::RectTransform* root = nullptr;
  BuffPopUp* popUp = nullptr;
  PlayerTemporaryEffectsUIContainer* row = nullptr;
  PlayerBuffsEffectsUI* feed = nullptr;
};

// The result is a pair, seconds left and seconds in total. The third value of an effect depends on
// its buff: ticks left for a period buff, the start time in milliseconds for a permanent one. So 3
// ticks of 2 s give 6 of 10, while a 10,000 ms buff begun 1,500 ms ago has 8,500 ms left, cut down
// to 8.
TEST(ActiveBuffDurationTest, PeriodBuffsCountTicksAndPermanentBuffsWholeSeconds) {
  PeriodBuff poison;
  poison.SecondsPerTick = 2.0f;
  poison.Duration = 5;
  PermanentBuff haste;
  haste.Duration = 10'000;
  const int64_t now = 1'000'000;
  struct Case {
    const char* name;
    ActiveBuff effect;
    std::pair<float, float> expected;
  };
  const std::vector<Case> cases = {
      {"3 ticks left of 2 s each", {&poison, 1, 3}, {6.0f, 10.0f}},
      {"started 1.5 s ago", {&haste, 1, now - 1'500}, {8.0f, 10.0f}},
      {"1500 ms left", {&haste, 1, now - 8'500}, {1.0f, 10.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ActiveBuffDuration(c.effect, now), c.expected);
  }
  // An effect without a buff definition is an error, not a duration of zero.
  EXPECT_THROW(ActiveBuffDuration({nullptr, 1, 0}, now), std::logic_error);
}

TEST_F(EffectIconsTest, BuffCommandsAddStackDrainAndRemoveTheirIcons) {
  ASSERT_TRUE(AddBuff("poison"));
  Step();
  ASSERT_EQ(row->ShownIds(), std::vector<std::string>{"poison"});
  // The reference is held over the second command on purpose: stacking has to update this same
  // view, not replace it.
  EffectView& poison = *row->View("poison");
  EXPECT_EQ(poison.StackCount(), 1);
  EXPECT_FLOAT_EQ(poison.MaxDuration(), 10.0f) << "5 ticks of 2 s";
  EXPECT_FALSE(poison._stackView->ActiveSelf());
  EXPECT_EQ(poison._backgroundView->GetColor(), row->_negativeColor);

  ASSERT_TRUE(AddBuff("poison"));
  Step();
  EXPECT_EQ(poison.StackCount(), 2);
  EXPECT_TRUE(poison._stackView->ActiveSelf());
  EXPECT_EQ(poison._stackText->GetText(), "2");

  // Four of the ten seconds pass, which leaves 0.6 of the ring. The tolerance of 0.02 is 0.2 s and
  // absorbs the frames stepped around the run.
  RunFor(4.0f);
  EXPECT_NEAR(poison._backgroundView->GetFillAmount(), 0.6f, 0.02f) << "the ring drains with the clock";

  // Another container's events are an enemy's.
  game.Root().GameEvents().PushEvent(BuffAddEvent{WithIdItemHashName("haste"), 2});
  Step();
  EXPECT_EQ(row->ShownIds(), std::vector<std::string>{"poison"});

  ASSERT_TRUE(AddBuff("haste"));
  Step();
  EXPECT_EQ(row->ShownIds(), (std::vector<std::string>{"poison", "haste"}));
  EXPECT_FLOAT_EQ(row->View("haste")->MaxDuration(), 60.0f);
  EXPECT_EQ(row->View("haste")->_backgroundView->GetColor(), row->_positiveColor);
  // A single removal takes the icon away although it stood at two stacks. The view reference taken
  // above must not be used from here on.
  RemoveBuff("poison");
  Step();
  EXPECT_EQ(row->ShownIds(), std::vector<std::string>{"haste"});
  EXPECT_TRUE(game.CoresAgree());
}

// The second row has a feed of its own that has not yet heard of a handler, while the fixture's
// row is already bound.
TEST_F(EffectIconsTest, ABuffHeardBeforeThePlayersHandlerShowsWhenTheHandlerRegisters) {
  auto& later = AddEffectRow<PlayerTemporaryEffectsUIContainer>(*root, {0, 0}, {30, 30}, {580, 90}, *popUp);
  later.GetGameObject().AddComponent<PlayerBuffsEffectsUI>()._temporaryEffectsUI = &later;
  ASSERT_TRUE(AddBuff("poison"));
  Step();
  EXPECT_TRUE(later.ShownIds().empty());
  // The event reaches both feeds. The new one fills its row inside the push, with no frame
  // between, and the fixture's feed, registering a second time, still shows one icon.
  game.Root().GameEvents().PushEvent(RegisterPlayerStatusEffectHandlerEvent{&effects});
  EXPECT_EQ(later.ShownIds(), std::vector<std::string>{"poison"});
  EXPECT_EQ(row->ShownIds(), std::vector<std::string>{"poison"}) << "the bound row showed it at once";
}

TEST_F(EffectIconsTest, TapsOpenRetargetAndCloseThePopUpAndItClosesItselfAfterFiveSeconds) {
  // The pop-up looks a description up by the effect's id with "_description" added.
  GameLocalization::Of(world).SetTexts(GameLocalization::LanguageType::en,
                                       {{"poison_description", "Poisoned"}, {"haste_description", "Hasted"}});
  ASSERT_TRUE(AddBuff("poison"));
  ASSERT_TRUE(AddBuff("haste"));
  Step();

  TapIcon("poison");
  ASSERT_TRUE(popUp->IsShown());
  EXPECT_EQ(row->TargetPopUpBuffID(), "poison");
  EXPECT_NE(PopUpText().find("Poisoned | "), std::string::npos) << PopUpText();
  EXPECT_FALSE(popUp->Rows()[0]->_durationText->GetText().empty()) << "a timed effect shows its time";
  TapIcon("poison");
  EXPECT_FALSE(popUp->IsShown()) << "the same icon twice";
  TapIcon("poison");
  EXPECT_TRUE(popUp->IsShown());
  TapIcon("haste");
  EXPECT_TRUE(popUp->IsShown()) << "another icon re-targets it";
  EXPECT_NE(PopUpText().find("Hasted"), std::string::npos) << PopUpText();

  // The time counts from the tap that re-targeted the pop-up: 4.8 s is still inside the five
  // seconds, and 0.3 s more makes 5.1.
  RunFor(4.8f);
  EXPECT_TRUE(popUp->IsShown());
  RunFor(0.3f);
  EXPECT_FALSE(popUp->IsShown()) << "5 s after the last tap";

  TapIcon("haste");
  ASSERT_TRUE(popUp->IsShown());
  RemoveBuff("haste");
  Step();
  EXPECT_FALSE(popUp->IsShown()) << "its effect went";

  // Poison lasts 10 s and little more than five have run, so its icon is still there to tap.
  TapIcon("poison");
  TapOn(*popUp->_closeButton->GetGameObject().GetComponent<engine::RectTransform>());
  EXPECT_FALSE(popUp->IsShown()) << "the close button";
}

TEST_F(EffectIconsTest, HungerOverCriticalShowsOneIconAndBelowItNone) {
  struct Case {
    float change;
    bool shown;
  };
  // From 100: 10 very critical, 4 and 3 over critical, 20 critical.
  for (const Case& c : std::vector<Case>{{-90, false}, {-6, true}, {-1, true}, {17, false}}) {
    // The changes add up, so the cases depend on their order: 100 - 90 = 10, then 4, 3 and 20. The
    // step from 4 to 3 checks that a further change over critical adds no second icon. The cases
    // place the limit only somewhere from 4 up to 10.
    SCOPED_TRACE(c.change);
    ChangeHunger(c.change);
    EXPECT_EQ(row->ShownIds(), c.shown ? std::vector<std::string>{"Hunger_buff"} : std::vector<std::string>{});
  }
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(EffectIconsTest, TheBoostIconStartsOneStackAboveTheModuleThenFollowsIt) {
  MemberOf<ExpBoostModuleCmd>(Cmd()).Activate(ExpBoostItemRef(std::string_view("xp_boost_30")));
  // The icon is looked up before any frame has passed, so activation itself has to add it. The
  // same view is then read after the step, when its count has been brought to the module's.
  EffectView* boost = row->View("XPBoost_buff");
  ASSERT_NE(boost, nullptr);
  EXPECT_EQ(boost->StackCount(), 2) << "one more than the module's 1";
  EXPECT_FLOAT_EQ(boost->MaxDuration(), 1800.0f);
  Step();
  EXPECT_EQ(boost->StackCount(), 1);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(EffectIconsTest, DecorationAbilitiesChangeTheRowOnlyAtHome) {
  const DecorAbilitiesDef* energy = nullptr;
  ASSERT_TRUE(game.Root().GetDefinitions()->TryGetValue(std::string_view("decor_ability_energy"), energy));
  // The event carries a pointer to this set, so the set stays alive on the test's stack until the
  // frames that may read it are over.
  const DecorAbilitySet set{energy};
  SceneNames::Of(world);
  game.Root().GameEvents().PushEvent(DecorAbilitiesChangedEvent{&set});
  Step();
  EXPECT_TRUE(row->ShownIds().empty()) << "not at home";

  // The scene builds nothing; being in it under this name is what makes the row accept abilities.
  world.RegisterScene("Location_Home", [](engine::World&) {});
  world.LoadScene("Location_Home");
  Step();
  game.Root().GameEvents().PushEvent(DecorAbilitiesChangedEvent{&set});
  Step();
  EXPECT_EQ(row->ShownIds(), std::vector<std::string>{"decor_ability_energy"});
  // The event holds the whole set and not a difference, so an empty one clears the icons.
  const DecorAbilitySet none;
  game.Root().GameEvents().PushEvent(DecorAbilitiesChangedEvent{&none});
  Step();
  EXPECT_TRUE(row->ShownIds().empty());
}

TEST_F(EffectIconsTest, AnIconOutOfTimeWithNoStacksAsksToGoEveryFrame) {
  for (int stacks : {0, 1}) {
    SCOPED_TRACE(stacks);
    // The view is made on its own, outside a row. Nobody answers its request to go, which lets the
    // test count the repeats.
    EffectView& view = world.Instantiate(*world.App().Resources().Load<EffectView>(kEffectViewTemplate), &root->GetTransform());
    int asked = 0;
    view.OnDeactivate = [&](const std::string& id) {
      EXPECT_EQ(id, "poison");
      ++asked;
    };
    // Half a second is left of a total of one. After 0.4 s it still runs, and after 0.6 s it is
    // out; the frame that ends it and the three stepped after make at least four requests.
    view.Initialize("poison", nullptr, stacks, 0.5f, 1.0f, BuffClassification::Negative, row->_negativeColor);
    RunFor(0.4f);
    EXPECT_EQ(asked, 0);
    RunFor(0.2f);
    StepFrames(3);
    if (stacks == 0) {
      EXPECT_GE(asked, 4) << "every frame until removed";
    } else {
      // With a stack left, running out of time is not enough: the icon waits to be removed from
      // outside.
      EXPECT_EQ(asked, 0);
    }
    // The callback refers to a counter local to this pass, so the view has to go before the pass
    // ends.
    world.DestroyImmediate(view.GetGameObject());
  }
}

TEST_F(EffectIconsTest, ThePopUpIsTwoAndAHalfRowsHighFromThreeRowsAndTimesOnlyTimedRows) {
  // Heights are measured in rows of the template, so the test holds whatever size the row is
  // given.
  const float h = popUp->_elementTemplate->GetComponent<engine::RectTransform>()->GetRect().height;
  // The 1.01 s left is short enough to run out during the test, out of a total of 10 s.
  const EffectData timed{"poison", nullptr, 1, 1.01f, 10.0f, "Poisoned", BuffClassification::Negative};
  // A time of -1 marks an effect without a limit.
  const EffectData endless{"Hunger_buff", nullptr, 1, -1.0f, -1.0f, "Starving", BuffClassification::Negative};
  for (int count : {1, 2, 3, 5}) {
    SCOPED_TRACE(count);
    popUp->Initialize(std::vector<EffectData>(static_cast<std::size_t>(count), endless), {0, 1, 0, 1}, {1, 0, 0, 1},
                      false);
    // Up to two rows the window fits its content. Five rows give a window of 2.5 rows over content
    // of 5, and the half row at the edge shows that there is more to scroll.
    EXPECT_FLOAT_EQ(popUp->_rectTransform->GetRect().height, h * (count < 3 ? static_cast<float>(count) : 2.5f));
    EXPECT_FLOAT_EQ(popUp->_scrollContentContainer->GetRect().height, h * static_cast<float>(count));
    EXPECT_EQ(popUp->Rows().size(), static_cast<std::size_t>(count));
  }

  popUp->Show();
  // Filling the open pop-up again replaces its five rows with two and leaves it shown. The first
  // colour is for positive effects and the second for negative ones, hence the red row below.
  popUp->Initialize({timed, endless}, {0, 1, 0, 1}, {1, 0, 0, 1}, false);
  const std::vector<BuffPopUpElement*> rows = popUp->Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[0]->_durationText->GetText().empty());
  EXPECT_EQ(rows[1]->_durationText->GetText(), "") << "no time limit, no time";
  EXPECT_EQ(rows[0]->_background->GetColor(), (engine::Color{1, 0, 0, 1}));
  RunFor(1.2f);
  EXPECT_EQ(rows[0]->_durationText->GetText(), "") << "ran out";
  // With the 1.2 s before, this is 7.2 s since the pop-up was shown, well past the five seconds of
  // a timed one.
  RunFor(6.0f);
  EXPECT_TRUE(popUp->IsShown()) << "no auto-close without the timer";
}

TEST_F(EffectIconsTest, TheInventoryIconCountsPositiveAndNegativeEffects) {
  engine::RectTransform& holder = engine::test::Placed(*root, "InventoryBuffs", {700, 900}, {200, 100});
  // The holder stays off while the fields are filled, so the component first becomes active with
  // its view, texts and pop-up in place.
  holder.GetGameObject().SetActive(false);
  auto& icon = holder.GetGameObject().AddComponent<InventoryBuffIconView>();
  engine::RectTransform& view = engine::test::Box(holder, "View", {0, 0}, {200, 100}).Rect();
  // The view is a child of the holder, so the component can hide it when there is nothing to count
  // and stay active itself to hear of the next effect.
  icon._view = &view.GetGameObject();
  icon._button = &view.GetGameObject().AddComponent<engine::Button>();
  engine::RectTransform& single = engine::test::Placed(view, "Single", {0, 0}, {200, 100});
  icon._singleVariant = &single.GetGameObject();
  icon._middleCountText = &engine::test::Label(single, "");
  engine::RectTransform& split = engine::test::Placed(view, "Split", {0, 0}, {200, 100});
  icon._splitVariant = &split.GetGameObject();
  icon._leftCountText = &engine::test::Label(engine::test::Placed(split, "Left", {0, 0}, {100, 100}), "");
  icon._rightCountText = &engine::test::Label(engine::test::Placed(split, "Right", {100, 0}, {100, 100}), "");
  icon._buffPopUp = popUp;
  holder.GetGameObject().SetActive(true);
  EXPECT_FALSE(view.GetGameObject().ActiveSelf()) << "no effect at all";
  EXPECT_FALSE(popUp->IsShown());

  ASSERT_TRUE(AddBuff("poison"));
  Step();
  EXPECT_TRUE(single.GetGameObject().ActiveSelf());
  EXPECT_EQ(icon._middleCountText->GetText(), "1");
  EXPECT_EQ(icon._middleCountText->GetColor(), icon._negativeBuffColor);

  ASSERT_TRUE(AddBuff("haste"));
  // Hunger goes from 100 to 3, which is over critical and counts as a negative effect. With poison
  // that makes two on the right, against haste alone on the left.
  ChangeHunger(-97);
  EXPECT_TRUE(split.GetGameObject().ActiveSelf());
  EXPECT_FALSE(single.GetGameObject().ActiveSelf());
  EXPECT_EQ(icon._leftCountText->GetText(), "1");
  EXPECT_EQ(icon._rightCountText->GetText(), "2");
  // The list is already filled while the pop-up is closed, so a tap only has to show it.
  EXPECT_EQ(popUp->Rows().size(), 3u);
  EXPECT_FALSE(popUp->IsTimerActivated());

  TapOn(view);
  EXPECT_TRUE(popUp->IsShown()) << "the icon's tap opens the list";
  TapOn(view);
  EXPECT_FALSE(popUp->IsShown()) << "and the next closes it";
  // Opened once more so that switching the inventory off has something to close.
  TapOn(view);
  holder.GetGameObject().SetActive(false);
  EXPECT_FALSE(popUp->IsShown()) << "closed with the inventory";
}

}  // namespace
}  // namespace cairn::ui::hud
