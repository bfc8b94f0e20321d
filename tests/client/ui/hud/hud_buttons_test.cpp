// The HUD's buttons and the damage light over a game on the logic's cores, driven by taps
// through the event system: the auto-harvest toggle and its two events, the quick-use slot and
// its cooldown count, the switch-weapon button's visibility and its click, the use button's
// virtual button, and when the damage light blinks.

#include "client/ui/hud/hud_buttons.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/components/selector.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/ui/hud/auto_harvest_ui.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/hud/player_damage_light.h"
#include "client/ui/shell/small_components.h"
#include "client/ui/yes_no_dialog.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/items_cooldown_module_cmd.h"
#include "logic/items/equipment_defs.h"
#include "logic/survival/damage_events.h"
#include "logic/survival/death_events.h"
#include "logic/survival/hunger_and_thirst_module.h"
#include "tests/support/client/hud_test_items.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/player_model_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using Reason = AutoHarvestUI::DisableReason;

// Writes both toggle events into one list as text, so a test can compare their order, their reason
// and their extra data in a single expectation.
struct HarvestEvents {
  void OnEnabled(const auto_harvest_ui_events::AutoHarvestEnabledEvent&) { Heard.push_back("enabled"); }
  void OnDisabled(const auto_harvest_ui_events::AutoHarvestDisableEvent& e) {
    // The reason is entered as its number, so the expected strings in the tests depend on the
    // values of DisableReason: a death on the island "driftwood_isle" reads disabled 1
    // "driftwood_isle". The quotes keep an empty ExtraData visible.
    Heard.push_back("disabled " + std::to_string(static_cast<int>(e.Reason)) + " \"" + e.ExtraData + "\"");
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Heard;
  // Declared after Heard and therefore destroyed before it.
  Lifetime lifetime;
};

// Notes each virtual button's press in the frame it shows.
class ButtonProbe final : public engine::Behaviour {
 public:
  std::vector<std::string> Downs;

 protected:
  void Update() override {
    // The names are polled in this fixed order, so two buttons pressed in the same frame would be
    // noted in the order of this list and not in the order of the presses.
    for (const char* name : {"Using", "Fire3", "Auto"}) {
      if (engine::Input::Of(GetWorld()).GetButtonDown(name)) Downs.push_back(name);
    }
  }
};

// Shows the HUD over a locally played game and gives the tests short ways to its widgets and to
// the player's items. The tests tap widgets, then read either the logic through Cmd() or the
// widgets through Part() and On().
class HudButtonsTest : public testsupport::UiTest {
 protected:
  // Takes the definitions as a parameter so that a derived fixture can change an item before the
  // game is made from them.
  explicit HudButtonsTest(std::shared_ptr<Definitions> definitions = testsupport::BundledGameDefinitions())
      : UiTest(std::move(definitions)) {
    // The parameter has been moved into the base by now, so the definitions are read back from the
    // running game.
    testsupport::AddItemIcons(world, *game.Root().GetDefinitions());
    InstallHud(world);
    InGameEventManager& events = game.Root().GameEvents();
    // Both handlers are bound before the HUD is shown, so an event pushed while it opens would be
    // heard too. The first test counts on an empty list at its start.
    events.SubscribeTo(BindEventHandler<&HarvestEvents::OnEnabled>(&harvest));
    events.SubscribeTo(BindEventHandler<&HarvestEvents::OnDisabled>(&harvest));
    hud = &Windows().Show<HUDView>();
    Step();
  }
  Commands& Cmd() { return game.Facade(); }
  // Finds a widget by the names of its parents below the HUD, separated by slashes. The path goes
  // into the failure message, so a renamed child in the template can be told from the output.
  // Valid once the constructor has set hud.
  engine::RectTransform& Part(const char* path) {
    engine::Transform* t = hud->GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t->GetGameObject().GetComponent<engine::RectTransform>();
  }
  template <class T>
  T& On(const char* path) {
    return *Part(path).GetGameObject().GetComponent<T>();
  }
  // The returned number is what the tests hand on as the last argument of the Equip calls.
  int32_t Give(const char* item, int count = 1) { return test::Give(Cmd(), item, count); }
  std::string Hand(EquipType slot) { return test::Equipped(Cmd(), slot); }

  HUDView* hud = nullptr;
  HarvestEvents harvest;
};

// Goes through off, on, off, on and off again: the first switch-off comes from a tap, the second
// from a death. Deaths that find the toggle off must leave no trace in the list.
TEST_F(HudButtonsTest, TheAutoButtonSwapsTheFlagAndADeathEndsItOnlyWhileOn) {
  engine::Transform& wheel = Part("Actions/AutoHarvestButton/Wheel").GetTransform();
  InGameEventManager& events = game.Root().GameEvents();
  events.PushEvent(OnDeathRegistrationEvent{"hit", "driftwood_isle"});
  EXPECT_TRUE(harvest.Heard.empty()) << "a death while off pushes nothing";

  TapOn(Part("Actions/AutoHarvestButton"));
  Step();
  EXPECT_TRUE(AutoHarvestUI::IsAutoHarvestActive(world));
  StepFrames(30);
  EXPECT_GT(engine::Quaternion::Angle(wheel.LocalRotation(), engine::Quaternion::Identity()), 0.5f)
      << "the wheel turns while on";
  TapOn(Part("Actions/AutoHarvestButton"));
  Step();
  EXPECT_FALSE(AutoHarvestUI::IsAutoHarvestActive(world));
  // A copy, while wheel is a reference to the live transform; otherwise the comparison ten frames
  // later would hold the rotation against itself.
  const engine::Quaternion stopped = wheel.LocalRotation();
  StepFrames(10);
  EXPECT_EQ(wheel.LocalRotation(), stopped) << "and stands while off";

  TapOn(Part("Actions/AutoHarvestButton"));
  Step();
  events.PushEvent(OnDeathRegistrationEvent{"hit", "driftwood_isle"});
  // The first death has already switched the toggle off, so this one must add nothing. A second
  // "disabled 1" would make the list below five entries long.
  events.PushEvent(OnDeathRegistrationEvent{"hit", "driftwood_isle"});
  EXPECT_FALSE(AutoHarvestUI::IsAutoHarvestActive(world));
  // Reason 0 belongs to the tap and carries no extra data; reason 1 belongs to the death and
  // carries the second value of its event.
  EXPECT_EQ(harvest.Heard, (std::vector<std::string>{"enabled", "disabled 0 \"\"", "enabled",
                                                     "disabled 1 \"driftwood_isle\""}));
}

TEST_F(HudButtonsTest, TheQuickUseSlotUsesItsItemAndCountsTheCooldown) {
  auto& fast = On<FastUsageButton>("Actions/QuickUseButton");
  engine::GameObject& icon = Part("Actions/QuickUseButton/Icon").GetGameObject();
  engine::GameObject& cooldown = Part("Actions/QuickUseButton/Cooldown").GetGameObject();
  EXPECT_FALSE(icon.ActiveSelf()) << "an empty slot without a default icon shows none";
  EXPECT_FALSE(fast._button->Enabled());
  TapOn(Part("Actions/QuickUseButton"));
  EXPECT_TRUE(game.Failures().empty()) << "nor can it be used";

  // Three potions, so that one use leaves a stack of 2: the slot stays filled and the changed
  // count can be seen.
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipFastUsageSlot(EquipType::Fastslot, 0, Give("potion_regeneration", 3));
  Step();
  EXPECT_TRUE(icon.ActiveSelf());
  EXPECT_EQ(fast._countText->GetText(), "3");
  TapOn(Part("Actions/QuickUseButton"));
  Step();
  // The logic's count is checked before the label's, which tells a use that did not happen from a
  // label that was not refreshed.
  EXPECT_EQ(MemberOf<EquipmentModuleCmd>(Cmd())->GetEquip(EquipType::Fastslot).Count, 2);
  EXPECT_EQ(fast._countText->GetText(), "2");
  ASSERT_TRUE(cooldown.ActiveSelf());
  auto& seconds = On<engine::RichText>("Actions/QuickUseButton/Cooldown/Seconds");
  auto& fill = On<engine::Image>("Actions/QuickUseButton/Cooldown");
  EXPECT_EQ(seconds.GetText(), "30") << "29.9 s left";
  EXPECT_EQ(engine::ToHtmlStringRGB(fill.GetColor()), "B03A48") << "the item's cooldown colour";
  EXPECT_FLOAT_EQ(fast._icon->GetColor().a, 0.5f);

  // Asks the logic anew at each call, because every step moves the clock on. The item is read from
  // the slot, so the slot must still hold a potion.
  const auto leftNow = [&] {
    const GameItemDef* potion = MemberOf<EquipmentModuleCmd>(Cmd())->GetItem(EquipType::Fastslot);
    return MemberOf<ItemsCooldownModuleCmd>(Cmd())->GetLeftTime(*potion);
  };
  struct Case {
    double left;
    const char* shown;
  };
  // The cases run from more time left to less, as the clock moves forward here. With 29.9 s left
  // the first step is 27.4 s long and leaves 2.5 s; the second is 2.2 s and leaves 0.3 s. Seconds
  // are rounded up, so the last fraction still reads 1 and not 0.
  for (const Case c : {Case{2.5, "3"}, Case{0.3, "1"}}) {
    Step(static_cast<float>(leftNow() - c.left));
    EXPECT_EQ(seconds.GetText(), c.shown) << c.left << " s left";
    // The ring fills with the time passed: 1 - 2.5 / 30 is about 0.917, and 1 - 0.3 / 30 is 0.99.
    // The tolerance of 0.002 stands for 0.06 s of a 30 s cooldown.
    EXPECT_NEAR(fill.GetFillAmount(), 1.0 - c.left / 30.0, 2e-3) << c.left;
  }
  // Longer than the 0.3 s that were left, so the cooldown ends within this step.
  Step(0.5f);
  EXPECT_FALSE(cooldown.ActiveSelf()) << "over";
  EXPECT_FLOAT_EQ(fast._icon->GetColor().a, 1.0f);
  EXPECT_TRUE(game.CoresAgree());
}

// The potion without a cooldown of its own.
class InstantPotionHudTest : public HudButtonsTest {
 protected:
  InstantPotionHudTest()
      : HudButtonsTest(testsupport::BundledWithEdits("potion_regeneration", {{R"("cooldownTime": "30")", R"("cooldownTime": "0")"}})) {}
};

// Time left under a cooldown of 0 (the clock set back since the use) shows an empty ring with its
// seconds, not the ring of a fraction of nothing.
TEST_F(InstantPotionHudTest, ACooldownOfNoTimeWithTimeLeftShowsAnEmptyRingAndItsSeconds) {
  engine::GameObject& cooldown = Part("Actions/QuickUseButton/Cooldown").GetGameObject();
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipFastUsageSlot(EquipType::Fastslot, 0, Give("potion_regeneration", 3));
  Step();
  TapOn(Part("Actions/QuickUseButton"));
  Step();
  // Without a use that went through, the missing ring below would prove nothing.
  ASSERT_EQ(MemberOf<EquipmentModuleCmd>(Cmd())->GetEquip(EquipType::Fastslot).Count, 2);
  EXPECT_FALSE(cooldown.ActiveSelf()) << "nothing to wait for";

  // Puts the use 2.5 s into the future. The time left is then 0 - (-2.5) = 2.5 s, which is shown
  // rounded up as 3.
  wallClock.Advance(-engine::WallTicks(std::chrono::milliseconds(2500)));
  Step();
  ASSERT_TRUE(cooldown.ActiveSelf());
  EXPECT_EQ(On<engine::RichText>("Actions/QuickUseButton/Cooldown/Seconds").GetText(), "3");
  // Compared exactly: with a total of 0 there is no fraction 1 - left / total to work out, so no
  // tolerance is due.
  EXPECT_EQ(On<engine::Image>("Actions/QuickUseButton/Cooldown").GetFillAmount(), 0.0f);
}

TEST_F(HudButtonsTest, TheSwitchButtonShowsOnlyWithAnOffHandWeaponAndEndsAutoHarvest) {
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(0, Give("stone_axe"));
  Step();
  // The button is hidden through its group's alpha and interactable flag, so both are checked
  // before and after the off-hand weapon comes.
  auto& group = On<engine::CanvasGroup>("Actions/SwitchWeaponButton");
  EXPECT_EQ(group.GetAlpha(), 0.0f);
  EXPECT_FALSE(group.Interactable());
  TapOn(Part("Actions/SwitchWeaponButton"));
  EXPECT_EQ(Hand(EquipType::MainWeapon), "stone_axe") << "an invisible button switches nothing";

  MemberOf<EquipmentModuleCmd>(Cmd()).EquipOffHandWeapon(0, Give("wooden_club"));
  Step();
  EXPECT_EQ(group.GetAlpha(), 1.0f);
  EXPECT_TRUE(group.Interactable());
  EXPECT_TRUE(Part("Actions/AttackButton/MainWeapon/Ring").GetGameObject().GetComponent<engine::Image>()->Enabled());
  EXPECT_TRUE(Part("Actions/AttackButton/OneHand").GetGameObject().ActiveSelf()) << "no weapon is a paired one";

  // Switched on first, because a toggle that is off has nothing to end and the list would get no
  // entry to check.
  AutoHarvestUI::EnableAutoHarvest(world);
  TapOn(Part("Actions/SwitchWeaponButton"));
  // Hands and event are read right after the tap, without a further Step.
  EXPECT_EQ(Hand(EquipType::MainWeapon), "wooden_club");
  EXPECT_EQ(Hand(EquipType::OffhandWeapon), "stone_axe");
  EXPECT_EQ(harvest.Heard.back(), "disabled 6 \"\"");
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(HudButtonsTest, TheUseAndAttackButtonsAreTheVirtualButtonsTheControllerReads) {
  // Must be in the scene before the first tap, since a press can be noted in its own frame and not
  // afterwards.
  auto& probe = world.CreateObject("Probe").AddComponent<ButtonProbe>();
  TapOn(Part("Actions/AttackButton"));
  Step();
  // The use button shows, in the attack button's stead, only with something usable aimed at.
  InstallSelectorTemplates(world);
  AimingTarget::Setup usable;
  usable.Type = AimingTarget::TargetType::Usable;
  auto& chest = world.CreateObject("Chest").AddComponent<AimingTarget>(usable);
  game.Root().GameEvents().PushEvent(SetCurrentUseAimingTarget(&chest));
  TapOn(Part("Actions/UseButton"));
  Step();
  // One entry for each tap, in the order of the taps. A press seen in two frames, or an attack
  // sent by the use button, would change the list.
  EXPECT_EQ(probe.Downs, (std::vector<std::string>{"Fire3", "Using"}));

  auto& use = On<InteractionButton>("Actions/UseButton");
  EXPECT_EQ(use.TargetColor(), use._disabledColor) << "no player in the scene: no target when it shows";
  use.UpdateInteractionSprite(nullptr);
  EXPECT_EQ(use._interactionIcon->GetColor(), use._enabledColor) << "a target's icon is lit at once";
  // Told of no target while it still shows (the switch would hide it at once).
  use.OnSetCurrentUseAimingTarget(SetCurrentUseAimingTarget(nullptr));
  Step();
  // One frame after the target is gone the alpha must lie strictly between the two ends: below 1
  // the fade has begun, above the disabled alpha it has not jumped to its end.
  const float alpha = use._interactionIcon->GetColor().a;
  EXPECT_LT(alpha, 1.0f) << "without one it fades";
  EXPECT_GT(alpha, use._disabledColor.a);
  RunFor(3.0f);
  EXPECT_NEAR(use._interactionIcon->GetColor().a, use._disabledColor.a, 1e-3);
}

// When the light blinks: the five damages, a miss, starvation, and whether a window covers the HUD.
TEST_F(HudButtonsTest, TheDamageLightBlinksOnStarvationAndOnHitsOnlyWhileTheHudIsCovered) {
  // The light is shown first and the HUD after it, which leaves the HUD as the last active
  // sibling. That is what the cases below mean by a bare HUD.
  auto& light = Windows().Show<PlayerDamageLight>();
  Windows().Show<HUDView>();
  Step();
  InGameEventManager& events = game.Root().GameEvents();
  // Builds a hit from the three values the table varies; the event's other fields keep their
  // defaults.
  const auto hit = [](float physical, float poison, bool miss) {
    PlayerDamageReceiveEvent e;
    e.Damage.PhysicalDamage = physical;
    e.Damage.PoisonDamage = poison;
    e.Damage.IsMiss = miss;
    return e;
  };
  struct Case {
    const char* what;
    bool covered;
    // A function rather than an event, because starvation and hits are events of different types.
    std::function<void()> push;
    bool blinks;
  };
  using Starvation = HungerAndThirstModule::DamageReceiveByThirstOrHunger;
  // A hunger tick blinks without a covering window if it took something. A hit needs the cover,
  // some physical or poison damage, and no miss: 5 damage marked as a miss stays dark, while 2 of
  // poison alone is enough.
  const Case cases[] = {
      {"a hunger tick", false, [&] { events.PushEvent(Starvation{3}); }, true},
      {"a hunger tick of 0", false, [&] { events.PushEvent(Starvation{0}); }, false},
      {"a hit on the bare HUD", false, [&] { events.PushEvent(hit(5, 0, false)); }, false},
      {"a hit under a question", true, [&] { events.PushEvent(hit(5, 0, false)); }, true},
      {"poison alone under a question", true, [&] { events.PushEvent(hit(0, 2, false)); }, true},
      {"a miss under a question", true, [&] { events.PushEvent(hit(5, 0, true)); }, false},
      {"nothing under a question", true, [&] { events.PushEvent(hit(0, 0, false)); }, false},
  };
  for (const Case& c : cases) {
    if (c.covered) YesNoDialog::Show(world, "title", "description", "ok");
    Step();
    // Confirms the window order before the push, so that a dialog which failed to cover the HUD is
    // not taken for a fault of the light.
    ASSERT_EQ(Windows().IsLastActiveSibling<HUDView>(), !c.covered) << c.what;
    c.push();
    // No frame runs between the push and this check: the blink has to start inside the event's
    // handler.
    EXPECT_EQ(light.IsBlinking(), c.blinks) << c.what;
    EXPECT_EQ(light._light->Enabled(), c.blinks) << c.what;
    // Outlasts one blink, which also leaves the light dark for the next case; the same light
    // serves the whole table.
    RunFor(0.6f);
    EXPECT_FALSE(light.IsBlinking()) << c.what;
    EXPECT_FALSE(light._light->Enabled()) << c.what;
    if (c.covered) YesNoDialog::DestroyCurrent(world);
    Step();
  }
}

TEST_F(HudButtonsTest, ASecondHitRestartsTheBlinkAndTheLightGoesBackBehindTheWindows) {
  auto& light = Windows().Show<PlayerDamageLight>();
  Windows().Show<HUDView>();
  Step();
  light.RunBlinking(PlayerDamageLight::kBlinkSeconds);
  Step();
  EXPECT_GT(light.GetTransform().GetSiblingIndex(), hud->GetTransform().GetSiblingIndex()) << "in front while it blinks";
  // The blinking light stands in front of the HUD yet does not count as a window over it. If it
  // did, a blink from hunger would make the HUD look covered, and a following hit would blink as
  // well.
  EXPECT_TRUE(Windows().IsLastActiveSibling<HUDView>());
  RunFor(0.3f);
  const float before = light._light->GetColor().a;
  light.RunBlinking(PlayerDamageLight::kBlinkSeconds);
  Step();
  EXPECT_LT(light._light->GetColor().a, before) << "from the start again: swelling, not fading";
  // The second blink shows that one lasts longer than 0.35 s and is over by 0.65 s. Still blinking
  // 0.65 s after the first start therefore proves that the second call restarted the time.
  RunFor(0.35f);
  EXPECT_TRUE(light.IsBlinking()) << "0.65 s after the first hit, 0.35 s after the second";
  RunFor(0.3f);
  EXPECT_FALSE(light.IsBlinking());
  EXPECT_FALSE(light._light->Enabled());
  EXPECT_EQ(light.GetTransform().GetSiblingIndex(), 0) << "behind every window again";
}

}  // namespace
}  // namespace cairn::ui
