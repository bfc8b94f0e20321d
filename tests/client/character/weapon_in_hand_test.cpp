// The weapon models in the hands of the player's model: built from the equipment the facade
// changes, under the anchor their item type asks for, hidden during long uses and on the
// motorcycle (unless told never to hide), and handed to the attacker when animated.

#include <gtest/gtest.h>

#include <string>

#include "client/character/combat/character_attacker.h"
#include "client/character/combat/scene_weapons.h"
#include "client/character/combat/weapon_in_hand.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/use_events.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "tests/support/client/player_model_fixture.h"

namespace cairn {
namespace {

// Equips items through the facade's commands and pushes game events, then reads the result off the
// model objects: which anchor each hangs under and whether it is active. The fixture builds the
// player model, hangs three anchors under it and hands them to the component under test, whose
// events arrive through the same event manager the tests push to. The second fixture keeps all of
// this and only edits the item definitions, so the same bow item takes the crossbow's path.
class WeaponInHandTest : public testsupport::PlayerModelTest {
 protected:
  explicit WeaponInHandTest(std::shared_ptr<Definitions> definitions = testsupport::BundledGameDefinitions())
      : PlayerModelTest(std::move(definitions)) {
    // Only the bow's template carries an AnimatedWeapon, so the attacker has one to receive with
    // the bow and none with the club. The lambda keeps a bare pointer, which stays valid after the
    // loop because it points at a string literal.
    for (const char* name : {"wooden_club_R", "wooden_club_L", "wooden_bow_L"}) {
      app.Resources().AddTemplate(std::string("Models/") + name, [name](engine::GameObject& root) {
        if (std::string(name) == "wooden_bow_L") root.AddComponent<AnimatedWeapon>();
      });
    }
    BuildModel();
    right = &world.CreateObject("Hand_R", &model->GetTransform()).GetTransform();
    left = &world.CreateObject("Hand_L", &model->GetTransform()).GetTransform();
    twoHanded = &world.CreateObject("TwoHanded", &model->GetTransform()).GetTransform();
    hands = &model->AddComponent<WeaponInHand>();
    // The anchors are set by hand before any Equip, so each model the tests look at is built with
    // them in place.
    hands->_weaponRightHand = right;
    hands->_weaponLeftHand = left;
    hands->_twoHandedWeaponTransform = twoHanded;
  }
  // The item has to be given first, because the command takes the slot SlotOf finds for it. One
  // frame then runs before the caller looks at the models.
  void Equip(const std::string& item) {
    Give(item);
    MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(0, SlotOf(item));
    StepFrames(1);
  }
  // Answers with text for a missing model or parent too, so a failed check prints what was found
  // instead of dereferencing null.
  static std::string ParentOf(const engine::GameObject* model) {
    if (model == nullptr) return "(none)";
    const engine::Transform* parent = model->GetTransform().Parent();
    return parent != nullptr ? parent->GetGameObject().Name() : "(root)";
  }

  engine::Transform* right = nullptr;
  engine::Transform* left = nullptr;
  engine::Transform* twoHanded = nullptr;
  WeaponInHand* hands = nullptr;
};

TEST_F(WeaponInHandTest, ModelsFollowTheEquippedWeapon) {
  Equip("wooden_club");
  EXPECT_EQ(ParentOf(hands->RightModel()), "Hand_R") << "one-handed: the right model in the right hand";
  EXPECT_EQ(hands->LeftModel(), nullptr);
  EXPECT_EQ(attacker->CurrentAnimatedWeapon(), nullptr);

  // Equipped straight over the club, so the old right model has to go as well as the new left one
  // appear.
  Equip("wooden_bow");
  EXPECT_EQ(hands->RightModel(), nullptr);
  // An assertion, because the next check dereferences LeftModel(): a null one gives "(none)" and
  // ends the test here.
  ASSERT_EQ(ParentOf(hands->LeftModel()), "Hand_L") << "a bow in the left hand";
  EXPECT_EQ(attacker->CurrentAnimatedWeapon(), hands->LeftModel()->GetComponent<AnimatedWeapon>());
  EXPECT_TRUE(attacker->CurrentAnimatedWeapon()->Enabled());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(WeaponInHandTest, LongUsesAndTheMotorcycleHideTheModels) {
  Equip("wooden_club");
  engine::GameObject* club = hands->RightModel();
  ASSERT_NE(club, nullptr);
  InGameEventManager& events = game.Root().GameEvents();
  // No frame runs between an event and its check, so the component has to react inside PushEvent.
  events.PushEvent(StartLongUseEvent{2.0f});
  EXPECT_FALSE(club->ActiveSelf());
  events.PushEvent(EndLongUseEvent{});
  EXPECT_TRUE(club->ActiveSelf()) << "not a crossbow: back at once";
  // A use that is no long use leaves a club alone.
  events.PushEvent(StartUseEvent{User::UseID::ChopAxe});
  EXPECT_TRUE(club->ActiveSelf());

  // The logic's state is set before the event is pushed, so both say the player is riding.
  MemberOf<MotorcycleModuleCmd>(Cmd()).SetPlayerOnMotorcycleState(true);
  events.PushEvent(CharacterChangeTransportStateEvent{true});
  EXPECT_FALSE(club->ActiveSelf());
  hands->_ignoreHidingWeapon = true;
  // The same event as before, with only the flag changed: handling it must show the club that the
  // first one hid.
  events.PushEvent(CharacterChangeTransportStateEvent{true});
  EXPECT_TRUE(club->ActiveSelf()) << "never hidden when told so";
  EXPECT_TRUE(game.Failures().empty());
}

// The bundled bow made a one-handed crossbow.
class CrossbowInHandTest : public WeaponInHandTest {
 protected:
  // Only the item type's text is replaced. The item keeps its name, so Equip("wooden_bow") and the
  // template registered for wooden_bow_L still fit.
  CrossbowInHandTest()
      : WeaponInHandTest(testsupport::BundledWithEdits(
            "wooden_bow", {{R"("itemType": "\"Bow\"")", R"("itemType": "\"OnehandedCrossbow\"")"}})) {}
};

TEST_F(CrossbowInHandTest, ACrossbowHidesDuringUsesButDialoguesAndComesBackAnEighthOfASecondLater) {
  Equip("wooden_bow");
  engine::GameObject* crossbow = hands->RightModel();
  ASSERT_EQ(ParentOf(crossbow), "Hand_R") << "the left model, in the right hand";
  EXPECT_EQ(hands->LeftModel(), nullptr);
  InGameEventManager& events = game.Root().GameEvents();

  events.PushEvent(StartUseEvent{User::UseID::Dialogue});
  EXPECT_TRUE(crossbow->ActiveSelf()) << "a dialogue keeps it";
  // Both ways of finishing a use must give the same pause. Each round starts from the visible
  // crossbow that the check before it left.
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stopped" : "ended");
    events.PushEvent(StartUseEvent{User::UseID::PickUp});
    EXPECT_FALSE(crossbow->ActiveSelf());
    if (stop) {
      events.PushEvent(StopUseEvent{});
    } else {
      events.PushEvent(EndUseEvent{});
    }
    // The two runs bracket the eighth of a second: at 0.1 s it is still hidden, at 0.15 s it is
    // back.
    RunFor(0.1f);
    EXPECT_FALSE(crossbow->ActiveSelf());
    RunFor(0.05f);
    EXPECT_TRUE(crossbow->ActiveSelf());
  }
  // A long use too brings it back only after the pause.
  events.PushEvent(StartLongUseEvent{1.0f});
  // The use ends at once although the event named 1 s, so the pause counts from the end event and
  // not from the announced length.
  events.PushEvent(EndLongUseEvent{});
  EXPECT_FALSE(crossbow->ActiveSelf());
  RunFor(0.15f);
  EXPECT_TRUE(crossbow->ActiveSelf());
  EXPECT_TRUE(game.Failures().empty());
}

}  // namespace
}  // namespace cairn
