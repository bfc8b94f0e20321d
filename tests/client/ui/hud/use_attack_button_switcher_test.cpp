// The HUD's use/attack switch on the real HUD: which button shows for the controller's targets,
// the target in effect reported once per change, and the use icon following only that target.

#include "client/ui/hud/use_attack_button_switcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/components/selector.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/events/use_attack_events.h"
#include "client/ui/hud/hud_buttons.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/hud/hud_view.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// Plays the controller's part by pushing enemy and usable targets as events, then watches what the
// real HUD does with them. Results are read in three places: which of the two buttons is active,
// the switch events this recorder collects in order, and the sprite on the use button's icon. No
// step runs between a push and its checks, so each event must take full effect inside PushEvent.
// The HUD and the recorder share the game's one event manager.
struct Switches {
  void On(const UseAttackButtonStateSwitchEvent& e) { Heard.push_back(e.AimingTarget); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<AimingTarget*> Heard;
  Lifetime lifetime;
};

class UseAttackButtonSwitcherTest : public testsupport::UiTest {
 protected:
  UseAttackButtonSwitcherTest() {
    InstallSelectorTemplates(world);
    testsupport::AddItemIcons(world, *game.Root().GetDefinitions());
    // Two of these names are set as overrides later; the pictures have to be known for the targets
    // to yield sprites.
    for (const char* icon : {"ChopAxe_interaction_icon", "chop_icon", "pick_icon"}) app.Resources().AddPicture(icon);
    InstallHud(world);
    // Subscribed before the HUD opens, so a switch reported during opening would be recorded too;
    // the test expects none.
    Events().SubscribeTo(BindEventHandler<&Switches::On>(&switches));
    hud = &Windows().Show<HUDView>();
    Step();
  }
  InGameEventManager& Events() { return game.Root().GameEvents(); }
  engine::GameObject& Part(const char* path) {
    engine::Transform* t = hud->GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->GetGameObject();
  }
  // The new target is in effect for nobody until an event names it.
  AimingTarget& Target(const char* name, AimingTarget::TargetType type) {
    AimingTarget::Setup setup;
    setup.Type = type;
    return world.CreateObject(name).AddComponent<AimingTarget>(setup);
  }
  // What the two buttons show: "attack", "use", or both/neither spelled out.
  std::string Shown() {
    // ActiveSelf reads each button's own flag, so a hidden parent would not change the answer.
    const bool use = Part("Actions/UseButton").ActiveSelf();
    const bool attack = Part("Actions/AttackButton").ActiveSelf();
    if (use == attack) return use ? "both" : "neither";
    return use ? "use" : "attack";
  }

  HUDView* hud = nullptr;
  Switches switches;
};

TEST_F(UseAttackButtonSwitcherTest, TheUsableTargetTakesTheButtonAndOnlyTheTargetInEffectIsFollowed) {
  EXPECT_EQ(Shown(), "attack");
  EXPECT_TRUE(switches.Heard.empty());
  AimingTarget& wolf = Target("Wolf", AimingTarget::TargetType::Enemy);
  AimingTarget& bear = Target("Bear", AimingTarget::TargetType::Enemy);
  AimingTarget& chest = Target("Chest", AimingTarget::TargetType::Usable);
  AimingTarget& barrel = Target("Barrel", AimingTarget::TargetType::Usable);

  Events().PushEvent(SetCurrentEnemyAimingTarget(&wolf));
  EXPECT_EQ(Shown(), "attack");
  Events().PushEvent(SetCurrentUseAimingTarget(&chest));
  EXPECT_EQ(Shown(), "use") << "a usable target wins over the enemy";
  EXPECT_EQ(switches.Heard, (std::vector<AimingTarget*>{&wolf, &chest}));

  // Neither push changes the target in effect: the chest is merely repeated, and the bear replaces
  // the wolf behind it. The bear must still be remembered for when the usable target goes.
  Events().PushEvent(SetCurrentUseAimingTarget(&chest));
  Events().PushEvent(SetCurrentEnemyAimingTarget(&bear));
  EXPECT_EQ(switches.Heard.size(), 2u) << "the target in effect stayed the chest";

  auto& use = *Part("Actions/UseButton").GetComponent<InteractionButton>();
  // Changed while the chest is already in effect, so the icon has to update without a new target
  // event. The non-null check matters because two null sprites would compare equal.
  chest.SetOverrideInteractionSpriteName("pick_icon");
  ASSERT_NE(chest.GetInteractionSprite(), nullptr);
  EXPECT_EQ(use._interactionIcon->OverrideSprite(), chest.GetInteractionSprite());

  // Set before the barrel takes effect, so the icon must pick up the current sprite at the switch,
  // not just later changes.
  barrel.SetOverrideInteractionSpriteName("chop_icon");
  Events().PushEvent(SetCurrentUseAimingTarget(&barrel));
  EXPECT_EQ(use._interactionIcon->OverrideSprite(), barrel.GetInteractionSprite());
  chest.SetOverrideInteractionSpriteName("pick_icon");
  EXPECT_EQ(use._interactionIcon->OverrideSprite(), barrel.GetInteractionSprite()) << "the chest is no longer followed";

  // Null clears the usable target and the latest enemy takes over: the bear, not the wolf that was
  // reported first.
  Events().PushEvent(SetCurrentUseAimingTarget(nullptr));
  EXPECT_EQ(Shown(), "attack");
  EXPECT_EQ(switches.Heard, (std::vector<AimingTarget*>{&wolf, &chest, &barrel, &bear}))
      << "losing the usable target reports the enemy again";
  // The use button is hidden by now, yet its icon must keep up with the enemy in effect.
  bear.SetOverrideInteractionSpriteName("pick_icon");
  EXPECT_EQ(use._interactionIcon->OverrideSprite(), bear.GetInteractionSprite()) << "now the bear is followed";
}

}  // namespace
}  // namespace cairn::ui
