// The HUD's indicators on a game played locally: the bars and numbers follow hits and heals,
// the older bar family's label and counters, the level, the motorcycle's charge, the experience
// toasts and the stat panels; pictures of the indicators.

#include "client/ui/hud/hud_indicators_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/add_exp_indicator.h"
#include "client/ui/hud/fade_out_text.h"
#include "client/ui/hud/level_vehicle_indicators.h"
#include "client/ui/hud/player_indicators.h"
#include "client/ui/hud/player_stat_panels.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/notification_view.h"
#include "client/ui/shell/game_localization.h"
#include "core/events/client_events.h"
#include "core/logic/shared_logic_core.h"
#include "engine/resources/asset.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/exp_boost_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/hunger_and_thirst_module.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/source_paths.h"

namespace cairn::ui::hud {
namespace {

// Sends changes through the logic's commands and compares what the indicators show with numbers
// worked out from the stats. Expected values start from the game's own maximum health, so they do
// not depend on its size.
class HudIndicatorsTest : public testsupport::UiTest {
 protected:
  // Both constructors set the English texts, because the tests compare labels that contain words.
  // The other one passes changed definitions on to the game.
  HudIndicatorsTest() { testsupport::UseEnglishTextsWith(world); }
  explicit HudIndicatorsTest(std::shared_ptr<Definitions> definitions) : UiTest(std::move(definitions)) {
    testsupport::UseEnglishTextsWith(world);
  }

  // Makes the canvas and its background box at the first call and returns the same box afterwards.
  // Setting root_ to null makes the next call start a second canvas, which a motorcycle test uses
  // for a fresh HUD.
  engine::RectTransform& Root() {
    if (root_ == nullptr) {
      engine::Canvas& canvas = engine::ui::CreateCanvas(world);
      root_ = &engine::test::Box(canvas.Rect(), "Hud", {0, 0}, {1080, 1920}, engine::Color{0.25f, 0.45f, 0.35f, 1})
                   .Rect();
    }
    return *root_;
  }
  HudIndicators Build() {
    HudIndicators parts = AddHudIndicators(Root());
    // Two frames run before the parts are handed out, so the tests start from widgets that have
    // already been updated.
    StepFrames(2);
    return parts;
  }
  Commands& Facade() { return game.Facade(); }
  float Health() { return MemberOf<PlayerStatModuleCmd>(Facade())->GetStatValue(Stats::Health); }
  // A negative amount heals: Hit(30) and then Hit(-20) leave the player 10 below the maximum.
  void Hit(float damage) { MemberOf<PlayerDamageReceiveModuleCmd>(Facade()).ProceedCrystalDamage(damage, "test"); }
  static float Layer(BarAbstract* bar) { return bar->GetValue(); }
  static const std::string& TextOf(const engine::Ref<engine::Text>& text) { return text->GetText(); }

  // Null until Root() is first called.
  engine::RectTransform* root_ = nullptr;
};

// Follows one health bar through a hit, a heal and a time hidden. With a maximum of 100 its
// fractions would be 0.7 after the hit, 0.9 after the heal and 0.85 at the end.
TEST_F(HudIndicatorsTest, TheBarsShowTheStatsAndAHitAnimatesTheHealthBarsLayers) {
  const HudIndicators hud = Build();
  const float max = MemberOf<PlayerStatModuleCmd>(Facade())->GetStatValue(Stats::MaxHealth);
  // Leaves room for the hit of 30, so the player stays alive and the fractions stay above 0.
  ASSERT_GT(max, 40.0f);
  ASSERT_FLOAT_EQ(Health(), max) << "a new game starts whole";
  // Rounded up, as the label is expected to do, so the comparison also holds for a maximum that is
  // not a whole number.
  const std::string whole = std::to_string(static_cast<int>(std::ceil(max)));
  EXPECT_EQ(TextOf(hud.Health->_valuesText), whole + "/" + whole);
  EXPECT_EQ(TextOf(hud.Stamina->_valuesText),
            std::to_string(static_cast<int>(std::ceil(MemberOf<PlayerStatModuleCmd>(Facade())->GetStatValue(Stats::Stamina)))))
      << "no maximum on the stamina bar";
  EXPECT_EQ(TextOf(hud.Level->GetComponent<engine::Text>()), "1\nLVL");
  // The word under the number follows a change of language at once.
  GameLocalization::Of(world).SetTexts(GameLocalization::LanguageType::ja, {{"hud_level_line_key", "Lv"}});
  // No frame runs between the new texts and this check, so the label has to listen for the change
  // instead of looking for it in its update.
  EXPECT_EQ(TextOf(hud.Level->GetComponent<engine::Text>()), "1\nLv");
  GameLocalization::Of(world).ChangeLanguage(GameLocalization::LanguageType::en);
  // The bar has three layers: main for the present value, damage for what was just lost, heal for
  // what was just gained.
  StatIndicatorNew& bar = *hud.Health->_statIndicator;
  EXPECT_FLOAT_EQ(Layer(bar._mainBar.Get()), 1.0f);

  Hit(30.0f);
  ASSERT_TRUE(game.CoresAgree());
  const float after = (max - 30.0f) / max;
  EXPECT_EQ(TextOf(hud.Health->_valuesText), std::to_string(static_cast<int>(std::ceil(max - 30.0f))) + "/" + whole)
      << "the number changes with the event";
  // The number was right before this frame; the layers are checked after it, since they are moved
  // by the frames.
  Step();
  EXPECT_FLOAT_EQ(Layer(bar._mainBar.Get()), after) << "the hit shows at once";
  EXPECT_FLOAT_EQ(Layer(bar._healBar.Get()), after);
  EXPECT_FLOAT_EQ(Layer(bar._damageBar.Get()), 1.0f) << "what was lost stays in sight";
  // Part of the way through the closing, when the damage layer must lie strictly between the old
  // and the new value. After 0.3 s more it has to rest exactly on the new one.
  RunFor(0.25f);
  EXPECT_GT(Layer(bar._damageBar.Get()), after);
  EXPECT_LT(Layer(bar._damageBar.Get()), 1.0f);
  std::cout << "the HUD's indicators as a hit's damage bar closes in: " << SavePicture("hud_indicators_hit") << "\n";
  RunFor(0.3f);
  EXPECT_FLOAT_EQ(Layer(bar._damageBar.Get()), after);

  // A heal: the heal bar leads, the main bar grows into it.
  Hit(-20.0f);
  Step();
  // 30 lost and 20 given back leave 10 missing.
  const float healed = (max - 10.0f) / max;
  EXPECT_FLOAT_EQ(Layer(bar._healBar.Get()), healed);
  EXPECT_LT(Layer(bar._mainBar.Get()), healed);
  RunFor(0.6f);
  EXPECT_FLOAT_EQ(Layer(bar._mainBar.Get()), healed);

  // Hidden, the bars hear nothing; shown again, they read the game anew.
  for (engine::GameObject* place : hud.Places) place->SetActive(false);
  // The bars are hidden while this is dealt, so no event can bring them the new value. The loss is
  // now 10 + 5 = 15, and a bar that did not read the game when shown again would still say 10.
  Hit(5.0f);
  for (engine::GameObject* place : hud.Places) place->SetActive(true);
  Step();
  EXPECT_EQ(TextOf(hud.Health->_valuesText), std::to_string(static_cast<int>(std::ceil(max - 15.0f))) + "/" + whole);
  EXPECT_FLOAT_EQ(Layer(bar._mainBar.Get()), (max - 15.0f) / max);
}

TEST_F(HudIndicatorsTest, TheEquipmentFigureHidesWhileNothingWearsOutAndTheOffHandWithoutAPair) {
  const HudIndicators hud = Build();
  // The two are hidden by different means, the container by its active flag and the off-hand
  // picture by an alpha of 0, so each check reads its own property.
  EXPECT_FALSE(hud.Body->_imagesContainer->ActiveSelf());
  EXPECT_EQ(hud.Body->_offHandWeapon->GetColor().a, 0.0f) << "transparent: the logic has no paired weapons";
  EXPECT_EQ(hud.Body->_mainHandWeapon->GetColor().r, 1.0f);
}

// The older family: at least 1 shown, counters in the colour of the change, reused once faded.
class OldStatIndicatorTest : public HudIndicatorsTest {
 protected:
  // Builds the old bar by hand. The holder stays inactive until its fields are filled, so that the
  // indicator wakes with its images, label and counter template in place.
  OldStatIndicatorTest() {
    engine::RectTransform& holder = engine::test::Placed(Root(), "OldBar", {100, 1000}, {400, 40});
    holder.GetGameObject().SetActive(false);
    const auto layer = [&](const char* name) {
      engine::Image& image = engine::test::Box(holder, name, {0, 0}, {400, 40});
      // The indicator drives the fill amount, which has an effect on an image of the filled type.
      image.SetType(engine::Image::Type::Filled);
      return &image;
    };
    // A template, not a counter in the scene: the indicator makes its counters from it, and
    // Counters() lists those.
    engine::GameObject& counter = world.CreateTemplate("Counter");
    counter.AddComponent<engine::RectTransform>().SetSizeDelta({120, 40});
    counter.AddComponent<engine::CanvasGroup>();
    auto& fade = counter.AddComponent<FadeOutText>();
    fade._text = &counter.AddComponent<engine::Text>();
    // Fast enough for a counter to be gone after the 1 s the test waits.
    fade._speed = 2.0f;
    indicator = &holder.GetGameObject().AddComponent<HealthIndicator>();
    indicator->_damageImage = layer("Damage");
    indicator->_healImage = layer("Heal");
    indicator->_statImage = layer("Main");
    indicator->_statValueLabel = &engine::test::Label(holder, "");
    indicator->_healthCounterObj = &counter;
    holder.GetGameObject().SetActive(true);
    Step();
  }
  // Uses at(), so asking for a counter that was not made ends the test with an exception instead
  // of reading past the list.
  std::string CounterText(std::size_t i) {
    return indicator->Counters().at(i)->GetComponent<engine::Text>()->GetText();
  }

  HealthIndicator* indicator = nullptr;
};

// Counts the counters as well as their texts: one that has faded is taken again, and another is
// made while the first is still in use.
TEST_F(OldStatIndicatorTest, TheLabelNeverShowsBelowOneAndCountersRunTheirColourToTheEnd) {
  const float max = MemberOf<PlayerStatModuleCmd>(Facade())->GetStatValue(Stats::MaxHealth);
  const std::string whole = std::to_string(static_cast<int>(max));
  // The present value stands inside the colour tag, the slash and the maximum outside it.
  EXPECT_EQ(indicator->_statValueLabel->GetText(), "<color=#E3DEC1>" + whole + "</color>/" + whole);

  // The change of -0.4 is cut to 0, and a plain 0 has no minus sign, so the text is "0". The heal
  // of the same size below reads "+0", since there the plus follows from the direction of the
  // change and not from the number.
  Hit(0.4f);
  Step();
  ASSERT_EQ(indicator->Counters().size(), 1u);
  EXPECT_EQ(CounterText(0), "<color=#FEAE4E>0") << "a drop of 0.4 counts 0 in the drop colour";
  EXPECT_FLOAT_EQ(indicator->_healImage->GetFillAmount(), (max - 0.4f) / max) << "the heal bar jumps";
  // The counter must be inactive before the next change, or a second one would be made.
  RunFor(1.0f);
  EXPECT_FALSE(indicator->Counters()[0]->ActiveSelf()) << "faded out";

  Hit(-0.4f);
  Step();
  ASSERT_EQ(indicator->Counters().size(), 1u) << "the faded counter is used again";
  EXPECT_EQ(CounterText(0), "<color=#22E7A2>+0");
  // The tag is never closed: the whole counter takes the colour.
  const auto runs = engine::ParseRichText(CounterText(0), 30, engine::Color::White());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Text, "+0");
  EXPECT_NEAR(runs[0].Style.TextColor.g, 0xE7 / 255.0f, 1e-3f);
  RunFor(1.0f);

  Hit(30.0f);
  // Follows with no frame in between, so the first counter is still in use and this hit needs one
  // of its own. The two losses are shown apart and not added up to 35.
  Hit(5.0f);
  Step();
  ASSERT_EQ(indicator->Counters().size(), 2u) << "a second counter while the first still shows";
  EXPECT_EQ(CounterText(0), "<color=#FEAE4E>-30");
  EXPECT_EQ(CounterText(1), "<color=#FEAE4E>-5");
  // The heal layer goes straight to the sum of both hits, max - 35, while the main layer is still
  // on its way there.
  EXPECT_FLOAT_EQ(indicator->_healImage->GetFillAmount(), (max - 35.0f) / max);
  EXPECT_GT(indicator->_statImage->GetFillAmount(), (max - 35.0f) / max) << "the main bar moves over frames";
  RunFor(2.0f);
  EXPECT_NEAR(indicator->_statImage->GetFillAmount(), (max - 35.0f) / max, 0.01f);
  EXPECT_NEAR(indicator->_damageImage->GetFillAmount(), (max - 35.0f) / max, 0.01f);

  // 35 is already lost, so this hit leaves 0.3 health: above 0, but a value that would be cut to 0
  // without the lower limit of 1.
  Hit(max - 35.0f - 0.3f);
  RunFor(0.1f);
  EXPECT_EQ(indicator->_statValueLabel->GetText(), "<color=#E3DEC1>1</color>/" + whole) << "0.3 shows as 1";
}

// Two panels are built by hand for health, and the HUD's own hunger and thirst panels are used for
// the warnings.
TEST_F(HudIndicatorsTest, TheStatPanelsRoundTheSliderUpAndTheValueDownAndWarnOfHunger) {
  const HudIndicators hud = Build();
  engine::RectTransform& holder = engine::test::Placed(Root(), "Panels", {100, 800}, {300, 60});
  auto& slider = holder.GetGameObject().AddComponent<StatSliderPanel>();
  slider._valueSlider = &engine::test::Box(holder, "Fill", {0, 0}, {300, 30});
  slider._valueText = &engine::test::Label(engine::test::Placed(holder, "SliderText", {0, 30}, {100, 30}), "");
  engine::RectTransform& other = engine::test::Placed(holder, "HealthValue", {150, 30}, {100, 30});
  // Inactive while the stat and the widgets are set, so the panel does not wake without them.
  other.GetGameObject().SetActive(false);
  auto& value = other.GetGameObject().AddComponent<StatValuePanel>();
  value._stat = Stats::Health;
  value._statIcon = &engine::test::Box(other, "Icon", {0, 0}, {30, 30});
  value._valueText = &engine::test::Label(other, "");
  // Given so that the check for no warning means something: a panel without a critical sprite
  // could not show one in the first place. The sprite needs no picture, as it is not drawn for its
  // looks.
  value._criticalSprite = std::make_shared<engine::Sprite>("critical", nullptr, engine::Rect{0, 0, 8, 8});
  other.GetGameObject().SetActive(true);

  const float max = MemberOf<PlayerStatModuleCmd>(Facade())->GetStatValue(Stats::MaxHealth);
  // Leaves 12.2 health, which the slider's text rounds up to 13 while its fill keeps the exact
  // 12.2. Healing 0.6 then gives 12.8, which the value panel cuts to 12.
  Hit(max - 12.2f);
  Step();
  EXPECT_EQ(TextOf(slider._valueText), "13");
  EXPECT_NEAR(slider._valueSlider->GetFillAmount(), 12.2f / max, 1e-4f);
  Hit(-0.6f);
  Step();
  EXPECT_EQ(TextOf(value._valueText), "12") << "12.8 truncated";
  EXPECT_EQ(value._statIcon->OverrideSprite(), nullptr) << "a stat other than hunger or thirst never warns";

  // Hunger and thirst as the logic keeps them, on both cores so that they go on agreeing.
  const auto setHunger = [&](int hunger) {
    for (SharedLogicCore* core : {&game.FirstCore(), &game.SecondCore()}) {
      // Written straight into the module's state, with no command or event pushed here; the panel
      // has to pick the new value up in the Step that follows.
      static_cast<HungerAndThirstState&>(core->Get<HungerAndThirstModule>()->ModuleState()).Hunger = hunger;
    }
    Step();
  };
  StatValuePanel& hunger = *hud.Hunger;
  // Two separate sprite objects, because the checks below compare pointers to tell the two
  // warnings apart.
  hunger._criticalSprite = std::make_shared<engine::Sprite>("critical", nullptr, engine::Rect{0, 0, 8, 8});
  hunger._veryCriticalSprite = std::make_shared<engine::Sprite>("very_critical", nullptr, engine::Rect{0, 0, 8, 8});
  // Copied before the first warning, so the return to the normal colour can be checked at the end.
  const engine::Color normal = hunger._valueText->GetColor();
  // 25 warns, 3 warns more strongly and 90 clears the warning. The numbers lie inside their
  // ranges; the exact limits are not tested here.
  setHunger(25);
  EXPECT_EQ(hunger.State(), StatValuePanel::StatState::Critical);
  EXPECT_EQ(hunger._statIcon->OverrideSprite(), hunger._criticalSprite);
  EXPECT_EQ(hunger._valueText->GetColor().g, 0.0f) << "red";
  setHunger(3);
  EXPECT_EQ(hunger.State(), StatValuePanel::StatState::OverCritical);
  EXPECT_EQ(hunger._statIcon->OverrideSprite(), hunger._veryCriticalSprite) << "over-critical shows the very-critical sprite";
  setHunger(90);
  EXPECT_EQ(hunger._statIcon->OverrideSprite(), nullptr);
  EXPECT_EQ(hunger._valueText->GetColor().g, normal.g);
  EXPECT_EQ(TextOf(hud.Thirst->_valueText), std::to_string(static_cast<int>(
                                                 MemberOf<PlayerStatModuleCmd>(Facade())->GetStatValue(Stats::Thirst))));
  EXPECT_TRUE(game.CoresAgree());
}

// First the queue of toasts without a boost, then the level texts without and with one, and last a
// toast during the boost.
TEST_F(HudIndicatorsTest, ExperienceGainsShowOneToastEachAndTheBoostColoursThem) {
  const HudIndicators hud = Build();
  NotificationView& toast = *hud.Experience->_notificationXP;
  std::vector<std::string> shown;
  // Runs frame by frame and notes a toast's text when it differs from the last one noted, so a
  // toast that stays for many frames counts once. Two equal texts in a row would also count once,
  // which is why the three gains differ.
  const auto watch = [&](float seconds) {
    for (float t = 0; t < seconds; t += engine::test::kFrameSeconds) {
      Step();
      const std::string& text = toast._label->GetText();
      if (toast.IsShowing() && (shown.empty() || shown.back() != text)) shown.push_back(text);
    }
  };
  auto& experience = MemberOf<ExperienceModuleCmd>(Facade());
  experience.AddExp(25, ExperienceModule::XPReason::Kill);
  experience.AddExp(10, ExperienceModule::XPReason::Craft);
  experience.AddExp(5, ExperienceModule::XPReason::Quest);
  game.Root().GameEvents().PushEvent(XPUpdateEvent{40, true});  // at the maximum level: no toast
  // No frame has run since the gains, so the three are still waiting and none has been taken up
  // for showing.
  EXPECT_EQ(hud.Experience->Queued(), 3u);
  // Stops while the first toast is still up, so that the picture has something to show. The list
  // carries on in the next watch, which is long enough for the other two.
  watch(0.5f);
  std::cout << "the experience toast: " << SavePicture("hud_experience_toast") << "\n";
  watch(6.0f);
  EXPECT_EQ(shown, (std::vector<std::string>{"+25XP", "+10XP", "+5XP"}));
  EXPECT_FALSE(toast.IsShowing());

  // The level texts: a badge of its own, and a level with a separate line tinted by the boost.
  engine::RectTransform& badgeRect = engine::test::Placed(Root(), "Badge", {100, 600}, {200, 120});
  badgeRect.GetGameObject().SetActive(false);
  auto& badge = badgeRect.GetGameObject().AddComponent<ViewPlayerLvlIndicator>();
  badge._playerLvlText = &engine::test::Label(badgeRect, "");
  // A pure green, unlike the text's own colour, so red falling to 0 shows that the boost has
  // tinted it.
  badge._xpBoostColor = engine::Color{0, 1, 0, 1};
  engine::Text& plain = engine::test::Label(engine::test::Placed(Root(), "PlainLevel", {400, 600}, {200, 120}), "");
  engine::Text& line = engine::test::Label(engine::test::Placed(Root(), "LevelLine", {600, 600}, {200, 120}), "LVL");
  // A grey that is not the boost's colour, so the checks can tell an untouched line from a tinted
  // one.
  line.SetColor(engine::Color{0.5f, 0.5f, 0.5f, 1});
  plain.GetGameObject().SetActive(false);
  auto& plainLevel = plain.GetGameObject().AddComponent<PlayerLvl>();
  // The number then stands alone in this text, and the word in the separate line is what takes the
  // boost's colour.
  plainLevel.addLvlLine = false;
  plainLevel._lvlLine = &line;
  plain.GetGameObject().SetActive(true);
  badgeRect.GetGameObject().SetActive(true);
  Step();
  const int level = MemberOf<ExperienceModuleCmd>(Facade())->GetLvl();
  // The number brings its own colour and size in tags; the word below it has none and follows the
  // text's colour.
  EXPECT_EQ(badge._playerLvlText->GetText(),
            "<color=#FDFDFD><size=60>" + std::to_string(level) + "</size></color>\nlvl");
  EXPECT_EQ(plain.GetText(), std::to_string(level));
  EXPECT_EQ(line.GetColor().r, 0.5f) << "no boost: the line keeps its colour";
  EXPECT_EQ(badge._playerLvlText->GetColor().r, 1.0f);

  MemberOf<ExpBoostModuleCmd>(Facade()).Activate(ExpBoostItemRef(std::string_view("xp_boost_30")));
  ASSERT_TRUE(MemberOf<ExpBoostModuleCmd>(Facade())->IsActive());
  // Emptied so that the comparison below sees the toast of the boosted gain alone.
  shown.clear();
  game.Root().GameEvents().PushEvent(XPUpdateEvent{25, false});
  watch(0.2f);
  // The tag has eight digits, the last two being the alpha. Its green 0x74 is 116 / 255 = 0.4549,
  // the same green the level line is checked for next.
  EXPECT_EQ(shown, (std::vector<std::string>{"<color=#487405FF>+25XP</color>"}));
  EXPECT_NEAR(line.GetColor().g, 0.45490196f, 1e-6f) << "the boost's colour";
  // The badge takes its own _xpBoostColor and not the colour of the toast and the line.
  EXPECT_EQ(badge._playerLvlText->GetColor().g, 1.0f);
  EXPECT_EQ(badge._playerLvlText->GetColor().r, 0.0f);
}

TEST(SatietyChecker, LevelsAndColoursByTable) {
  using Level = SatietyChecker::SatietyLevel;
  struct Case {
    int Value;
    Level Expected;
  };
  // The values stand on both sides of the limits 100, 75 and 50; a limit belongs to the level
  // above it, so 75 is Middle and 74 is Low. 120 and -3 show that values beyond 0 to 100 still get
  // a level.
  for (const Case& k : std::vector<Case>{{120, Level::High}, {100, Level::High}, {99, Level::Middle}, {75, Level::Middle},
                                         {74, Level::Low}, {50, Level::Low}, {49, Level::UltraLow}, {-3, Level::UltraLow}}) {
    EXPECT_EQ(SatietyChecker::GetSatietyLevel(k.Value), k.Expected) << k.Value;
  }
  EXPECT_EQ(SatietyChecker::GetColor(Level::UltraLow).g, 1.0f);
  EXPECT_EQ(SatietyChecker::GetColor(Level::Low).g, SatietyChecker::_greenColor.g);
  EXPECT_EQ(SatietyChecker::GetColor(Level::Middle).g, SatietyChecker::_yellowColor.g);
  EXPECT_EQ(SatietyChecker::GetColor(Level::High).g, SatietyChecker::_redColor.g);
  // A value outside the four levels is refused with an exception and gets no default colour.
  EXPECT_THROW(SatietyChecker::GetColor(static_cast<Level>(7)), std::logic_error);
}

// A motorcycle of 120 charge starting at 37.
std::shared_ptr<Definitions> BikeDefinitions() {
  std::ifstream in(testsupport::BundledDefinitionsPath());
  // Reads the whole file as text. If it cannot be opened the text stays empty, and the first swap
  // below throws.
  std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Replaces the first place where the text occurs, quotes and spacing included. It throws when
  // there is none, so a change of the bundled numbers stops the test here instead of letting it
  // run with other values than it expects.
  const auto swap = [&doc](const std::string& from, const std::string& to) {
    const auto at = doc.find(from);
    if (at == std::string::npos) throw std::logic_error("the bundled motorcycle lacks " + from);
    doc.replace(at, from.size(), to);
  };
  // 120 and 37 give a percentage that is not whole: 3700 / 120 = 30.83, which is cut to 30 where
  // rounding would give 31. With the usual maximum of 100 the two could not be told apart.
  swap("\"maxCharge\": \"100\"", "\"maxCharge\": \"120\"");
  swap("\"startCharge\": \"50\"", "\"startCharge\": \"37\"");
  return testsupport::GameDefinitionsFromText(doc);
}

class MotorcycleIndicatorsTest : public HudIndicatorsTest {
 protected:
  MotorcycleIndicatorsTest() : HudIndicatorsTest(BikeDefinitions()) {}
};

// Builds one HUD before the motorcycle exists and one after, as the percentage keeps the id it
// found when it was created. Then it spends some charge and pushes three tries to move without
// any.
TEST_F(MotorcycleIndicatorsTest, ThePercentageTruncatesTheMotorcycleIsTakenAtCreationAndOneFlashPlaysAtATime) {
  const HudIndicators without = Build();
  EXPECT_FALSE(without.ChargeBar->GetGameObject().ActiveSelf()) << "no motorcycle: the charge bar hides";
  EXPECT_FALSE(without.ChargeBar->_icon->GetGameObject().ActiveSelf());
  // An id of 0 stands for no motorcycle.
  EXPECT_EQ(without.ChargePercentage->MotorcycleId().Value, 0);
  EXPECT_EQ(TextOf(without.ChargePercentage->_fuelText), "") << "never written";

  MemberOf<MotorcycleModuleCmd>(Facade()).CreatePlayerMotorcycle();
  ASSERT_TRUE(MemberOf<MotorcycleModuleCmd>(Facade())->PlayerHasMotorcycle());
  Step();
  EXPECT_EQ(without.ChargePercentage->MotorcycleId().Value, 0) << "kept from its creation";
  EXPECT_EQ(TextOf(without.ChargePercentage->_fuelText), "");

  // A HUD made now, on a root of its own; the first one out of the picture.
  for (engine::GameObject* place : without.Places) place->SetActive(false);
  // Makes Build() start a new canvas. The first HUD stays in the world with its places hidden.
  root_ = nullptr;
  const HudIndicators hud = Build();
  EXPECT_TRUE(hud.ChargeBar->GetGameObject().ActiveSelf());
  EXPECT_EQ(TextOf(hud.ChargePercentage->_fuelText), "30%") << "37 x 100 div 120";
  EXPECT_EQ(TextOf(hud.ChargeBar->_valuesText), "37/120");
  // The bar keeps the exact share, about 0.308, and does not use the 30% of the text.
  EXPECT_FLOAT_EQ(hud.ChargeBar->_statIndicator->_mainBar->GetValue(), 37.0f / 120.0f);

  const WithIdItemHashName bike = MemberOf<MotorcycleModuleCmd>(Facade())->GetPlayerMotorcycleID();
  // 37 - 12 = 25, and 2500 / 120 = 20.83 is again cut, to 20.
  MemberOf<MotorcycleModuleCmd>(Facade()).SpendCharge(bike, 12);
  Step();
  EXPECT_EQ(TextOf(hud.ChargePercentage->_fuelText), "20%");
  EXPECT_EQ(TextOf(hud.ChargeBar->_valuesText), "25/120");
  RunFor(0.6f);
  EXPECT_FLOAT_EQ(hud.ChargeBar->_statIndicator->_mainBar->GetValue(), 25.0f / 120.0f);
  std::cout << "the motorcycle's charge: " << SavePicture("hud_indicators_motorcycle") << "\n";

  MotorcycleIndicators& percentage = *hud.ChargePercentage;
  // Taken before the flash. The image is held against it too, so text and image must start in the
  // same colour.
  const engine::Color base = percentage._fuelText->GetColor();
  InGameEventManager& events = game.Root().GameEvents();
  events.PushEvent(TryMoveWithNoCharge{});
  RunFor(0.1f);
  // These two come 0.1 s into the first flash. Had they been queued, flashes would still be
  // playing at the last check, 0.7 s after the first try.
  events.PushEvent(TryMoveWithNoCharge{});
  events.PushEvent(TryMoveWithNoCharge{});
  EXPECT_TRUE(percentage.IsPlayingAnimation());
  // Reaches 0.3 s, half of the flash's 0.6 s, where the red is strongest: red must exceed green by
  // more than 0.5.
  RunFor(0.2f);
  EXPECT_GT(percentage._fuelText->GetColor().r - percentage._fuelText->GetColor().g, 0.5f) << "red at the flash's height";
  RunFor(0.4f);
  EXPECT_FALSE(percentage.IsPlayingAnimation()) << "one flash of 0.6 s: the later tries were dropped";
  for (const engine::Color c : {percentage._fuelText->GetColor(), percentage._fuelImage->GetColor()}) {
    EXPECT_NEAR(c.r, base.r, 1e-4f);
    EXPECT_NEAR(c.g, base.g, 1e-4f);
    EXPECT_NEAR(c.b, base.b, 1e-4f);
  }
  EXPECT_TRUE(game.CoresAgree());
}

// The HUD template's own places: filled where they stand, each keeping its active state; the
// vehicle indicators, kept hidden until the motorcycle mode, take the motorcycle when first shown.
TEST_F(MotorcycleIndicatorsTest, TheIndicatorsFillTheHudsOwnPlacesAndWakeWhenAPlaceIsShown) {
  engine::RectTransform& root = Root();
  // Made in the order in which hud.Places lists them, so the vehicle place is child 3 here and
  // Places[3] below.
  for (std::string_view name : {kStatBarsPlace, kLevelPlace, kIndicatorsPlace, kVehiclePlace}) {
    engine::test::Placed(root, std::string(name), {500, 500}, {300, 300});
  }
  engine::GameObject& vehicle = root.GetTransform().GetChild(3).GetGameObject();
  // Hidden before the build, so the indicators put inside do not wake yet.
  vehicle.SetActive(false);
  const HudIndicators hud = Build();
  // Four children are the ones made above: the build found the places by name and added none of
  // its own.
  EXPECT_EQ(root.GetTransform().ChildCount(), 4u) << "no place made twice";
  ASSERT_EQ(hud.Places.size(), 4u);
  EXPECT_EQ(hud.Places[3], &vehicle);
  EXPECT_FALSE(vehicle.ActiveSelf()) << "left hidden";
  for (engine::GameObject* place : {hud.Places[0], hud.Places[1], hud.Places[2]}) EXPECT_TRUE(place->ActiveSelf());
  EXPECT_EQ(&hud.Health->GetTransform().Parent()->GetGameObject(), hud.Places[0]);

  // Created after the build but before the place is shown. The test above had its places active at
  // the build, and there a motorcycle created later was not taken up.
  MemberOf<MotorcycleModuleCmd>(Facade()).CreatePlayerMotorcycle();
  vehicle.SetActive(true);
  Step();
  EXPECT_NE(hud.ChargePercentage->MotorcycleId().Value, 0) << "made when first shown, after the motorcycle";
  EXPECT_EQ(TextOf(hud.ChargePercentage->_fuelText), "30%");
  EXPECT_TRUE(hud.ChargeBar->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace cairn::ui::hud
