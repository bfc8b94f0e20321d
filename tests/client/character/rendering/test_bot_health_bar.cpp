// The health bar over a bot, driven on the clock: the front bar slides to the health fraction,
// the back bar holds the pre-hit share for half a second (a new hit restarts the wait) and then
// follows, a dead bot's bar hides once the back bar has run down, and the front colour follows
// the bot's kind.

#include "client/character/rendering/bot_health_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/scene_picture.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

// An enemy body as the bar sees it: health lowered first, then the notification.
class StandInBot final : public engine::Behaviour, public IHealthBarBot {
 public:
  StandInBot() = default;
  StandInBot(const StandInBot&) = default;

  bool IsDead() const override { return health <= 0; }
  float Heath() const override { return health; }
  float MaxHealth() const override { return maxHealth; }
  std::string EnemyId() const override { return "crab"; }
  void ListenToDamage(std::function<void(float)> listener) override {
    onReceiveDamage = [previous = std::move(onReceiveDamage), listener = std::move(listener)](float damage) {
      if (previous) previous(damage);
      listener(damage);
    };
  }

  void Hit(float damage) {
    health = std::max(0.0f, health - damage);
    if (onReceiveDamage) onReceiveDamage(damage);
  }

  float health = 100;
  float maxHealth = 100;
  std::function<void(float)> onReceiveDamage;
};

class BotHealthBarTest : public engine::test::EngineTest {
 protected:
  BotHealthBarTest() { InstallBotHealthBarTemplate(world); }

  // A bot with its bar controller, started by one frame.
  StandInBot& Bot(float health = 100, bool showBar = true) {
    engine::GameObject& o = world.CreateObject("Crab");
    StandInBot& bot = o.AddComponent<StandInBot>();
    bot.health = health;
    auto& controller = o.AddComponent<BotHealthBarController>();
    controller.SetShowHealthBar(showBar);
    controller.SetBarOffset({0, 1.5f, 0});
    StepFrames(1);
    return bot;
  }
  static SpriteRendererHealthBar& BarOf(StandInBot& bot) {
    SpriteRendererHealthBar* bar = bot.GetComponent<BotHealthBarController>()->Bar();
    EXPECT_NE(bar, nullptr);
    return *bar;
  }
  static bool Shown(const SpriteRendererHealthBar& bar) { return bar.GetGameObject().ActiveSelf(); }
};

TEST_F(BotHealthBarTest, TheTemplateHoldsTwoBarsEachFilledThroughItsOwnMaterial) {
  const SpriteRendererHealthBar* original = world.App().Resources().Load<SpriteRendererHealthBar>(kHealthBarTemplate);
  ASSERT_NE(original, nullptr);
  StandInBot& bot = Bot();
  SpriteRendererHealthBar& bar = BarOf(bot);
  EXPECT_EQ(&bar.GetTransform().Parent()->GetGameObject(), &bot.GetGameObject());
  EXPECT_TRUE(bar.GetTransform().LocalPosition() == engine::Vector3(0, 1.5f, 0));
  ASSERT_NE(bar.Health(), nullptr);
  ASSERT_NE(bar.Damage(), nullptr);
  bar.Health()->SetFillAmount(0.25f);
  bar.Damage()->SetFillAmount(0.75f);
  EXPECT_FLOAT_EQ(bar.Health()->FillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(bar.Damage()->FillAmount(), 0.75f) << "the bars share no material";
  auto* front = bar.Health()->GetComponent<engine::SpriteRenderer>();
  EXPECT_FLOAT_EQ(front->GetMaterial()->GetFloat("_Fill"), 0.25f);
  EXPECT_FLOAT_EQ(front->GetFillAmount(), 0.25f) << "the drawn fill follows the material's";
  EXPECT_THROW(InstallBotHealthBarTemplate(world), std::invalid_argument) << "the template has one installer, run once";
  EXPECT_EQ(world.App().Resources().Load<SpriteRendererHealthBar>(kHealthBarTemplate), original);
}

TEST_F(BotHealthBarTest, AHitHoldsTheBackBarHalfASecondAndANewHitRestartsTheWait) {
  StandInBot& bot = Bot();
  SpriteRendererHealthBar& bar = BarOf(bot);
  EXPECT_TRUE(Shown(bar));
  EXPECT_FLOAT_EQ(bar.HealthFillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(bar.DamageFillAmount(), 1.0f);

  bot.Hit(30);
  EXPECT_FLOAT_EQ(bar.CurrentInfo().TargetNormalizedHp, 0.7f);
  EXPECT_FLOAT_EQ(bar.DamageFillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(bar.Damage()->FillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(bar.HealthFillAmount(), 1.0f) << "the front bar moves in the frames after";

  StepFrames(1);  // k = 5 / 60
  EXPECT_NEAR(bar.HealthFillAmount(), 1.0f - 0.3f * 5.0f / 60.0f, 1e-5f);
  EXPECT_FLOAT_EQ(bar.Health()->FillAmount(), bar.HealthFillAmount());
  StepFrames(27);  // 0.47 s after the hit
  EXPECT_FLOAT_EQ(bar.DamageFillAmount(), 1.0f);
  StepFrames(4);  // 0.53 s: catching up
  EXPECT_LT(bar.DamageFillAmount(), 1.0f);
  EXPECT_GT(bar.DamageFillAmount(), 0.9f);
  StepFrames(120);
  EXPECT_NEAR(bar.HealthFillAmount(), 0.7f, 1e-3f);
  EXPECT_NEAR(bar.DamageFillAmount(), 0.7f, 1e-3f);

  // Two hits 0.3 s apart: the second sets its own pre-hit share and waits anew.
  bot.Hit(10);  // 70 -> 60
  StepFrames(18);
  EXPECT_NEAR(bar.DamageFillAmount(), 0.7f, 1e-3f);
  bot.Hit(20);  // 60 -> 40
  EXPECT_FLOAT_EQ(bar.DamageFillAmount(), 0.6f);
  StepFrames(28);  // 0.77 s after the first hit, 0.47 s after the second
  EXPECT_FLOAT_EQ(bar.DamageFillAmount(), 0.6f);
  StepFrames(4);
  EXPECT_LT(bar.DamageFillAmount(), 0.6f);
  EXPECT_TRUE(Shown(bar));
}

TEST_F(BotHealthBarTest, ADeadBotsBarHidesInTheFirstFrameTheBackBarIsAtOrBelowATenth) {
  StandInBot& bot = Bot();
  SpriteRendererHealthBar& bar = BarOf(bot);
  bot.Hit(100);
  int frames = 0;
  while (Shown(bar) && frames < 600) {
    const float before = bar.DamageFillAmount();
    StepFrames(1);
    ++frames;
    EXPECT_EQ(Shown(bar), before > 0.1f) << "frame " << frames << " began with the back bar at " << before;
  }
  EXPECT_FALSE(Shown(bar));
  EXPECT_GT(frames, 30) << "the back bar waited its half second first";

  // A live bot's bar stays however low the back bar runs.
  StandInBot& alive = Bot();
  SpriteRendererHealthBar& aliveBar = BarOf(alive);
  alive.Hit(95);
  StepFrames(240);
  EXPECT_LT(aliveBar.DamageFillAmount(), 0.1f);
  EXPECT_TRUE(Shown(aliveBar));

  // A bot of no maximum health (a definition without any) fills nothing and still hides.
  StandInBot& empty = Bot();
  SpriteRendererHealthBar& emptyBar = BarOf(empty);
  emptyBar.SetDamage("Crab", 0, 0, 0, BotType::Aggressive);
  EXPECT_FLOAT_EQ(emptyBar.DamageFillAmount(), 0.0f);
  StepFrames(1);
  EXPECT_FALSE(Shown(emptyBar));
}

TEST_F(BotHealthBarTest, ABotDeadAtStartGetsAHiddenBarAndAnUnshownBarIsNeverMade) {
  StandInBot& dead = Bot(0);
  EXPECT_FALSE(Shown(BarOf(dead)));
  EXPECT_FALSE(dead.onReceiveDamage) << "a dead bot's bar does not listen";

  StandInBot& none = Bot(100, false);
  EXPECT_EQ(none.GetComponent<BotHealthBarController>()->Bar(), nullptr);
  EXPECT_EQ(none.GetTransform().ChildCount(), 0u);
  EXPECT_FALSE(none.onReceiveDamage);

  // A hidden bar stays hidden when hit.
  StandInBot& bot = Bot();
  SpriteRendererHealthBar& bar = BarOf(bot);
  bar.HidePanel();
  bot.Hit(10);
  StepFrames(2);
  EXPECT_FALSE(Shown(bar));
}

TEST_F(BotHealthBarTest, ABarOfABotWaitingInHidingIsMadeWhenItIsFirstEnabled) {
  engine::GameObject& spider = world.CreateObject("Spider");
  spider.SetActive(false);
  spider.AddComponent<StandInBot>();
  auto& controller = spider.AddComponent<BotHealthBarController>();
  StepFrames(2);
  EXPECT_EQ(controller.Bar(), nullptr);
  spider.SetActive(true);
  StepFrames(1);
  ASSERT_NE(controller.Bar(), nullptr);
  EXPECT_TRUE(Shown(*controller.Bar()));
}

class BotHealthBarWithoutTemplateTest : public engine::test::EngineTest {};

TEST_F(BotHealthBarWithoutTemplateTest, AMissingTemplateIsAContentErrorAndTheBotGoesWithoutABar) {
  engine::GameObject& o = world.CreateObject("Crab");
  StandInBot& bot = o.AddComponent<StandInBot>();
  auto& controller = o.AddComponent<BotHealthBarController>();
  StepFrames(1);
  EXPECT_EQ(controller.Bar(), nullptr);
  const auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("HealthBar"), std::string::npos) << errors[0];
  bot.Hit(10);  // nothing to show, nothing breaks
  StepFrames(1);
}

TEST_F(BotHealthBarTest, TheFrontBarLightsRedForAggressiveBotsAndYellowForOthers) {
  struct Case {
    BotType type;
    engine::Color color;
  };
  const Case cases[] = {
      {BotType::Aggressive, {0.80078125f, 0.23046875f, 0.1796875f, 1}},
      {BotType::Neutral, {0.76171875f, 0.55859375f, 0.0703125f, 1}},
  };
  StandInBot& bot = Bot();
  SpriteRendererHealthBar& bar = BarOf(bot);
  StepFrames(1);
  EXPECT_TRUE(bar.Health()->GetColor().Exactly(cases[0].color)) << "the controller shows its bots as aggressive";
  for (const Case& c : cases) {
    bar.ShowPanel("Crab", 0.5f, 50, c.type);
    StepFrames(1);
    EXPECT_TRUE(bar.Health()->GetColor().Exactly(c.color)) << static_cast<int>(c.type);
    bar.SetDamage("Crab", 40, 100, 10, c.type);
    StepFrames(1);
    EXPECT_TRUE(bar.Health()->GetColor().Exactly(c.color)) << static_cast<int>(c.type);
  }
}

// A picture for a person to look at: two crabs (drawn as their boxes) through a camera in
// front, the left one 0.2 s after a hit of 30 (the back bar still full), the right one 0.8 s
// after it (the back bar nearly caught up with the front).
TEST_F(BotHealthBarTest, APictureOfBarsOverBots) {
  engine::GameObject& cameraObject = world.CreateObject("Camera");
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  cameraObject.GetTransform().SetPosition({1.5f, 1.5f, -8.0f});
  cameraObject.GetTransform().LookAt(engine::Vector3(1.5f, 1.2f, 0.0f));
  StandInBot& early = Bot();
  StandInBot& late = Bot();
  for (StandInBot* bot : {&early, &late}) {
    auto& box = bot->GetGameObject().AddComponent<engine::BoxCollider>();
    box.SetSize({1.2f, 0.8f, 1.0f});
    box.SetCenter({0, 0.4f, 0});
  }
  late.GetTransform().SetPosition({3, 0, 0});
  late.Hit(30);
  StepFrames(36);
  early.Hit(30);
  StepFrames(12);
  engine::ui::ScenePicture picture = engine::ui::ScenePicture::ThroughCamera(world, camera);
  picture.Colliders();
  for (StandInBot* bot : {&early, &late}) testsupport::DrawHealthBar(picture, BarOf(*bot));
  const std::filesystem::path path = testsupport::BuildDir() / "scene_pictures" / "bot_health_bars.png";
  picture.SavePng(path);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_GT(BarOf(early).Damage()->FillAmount(), 0.99f);
  EXPECT_LT(BarOf(late).Damage()->FillAmount(), 0.8f);
}

}  // namespace
}  // namespace cairn
