// The desktop window over a new game, started as `cairn --window` starts it: the game's own
// content and start-up chain, then the loading scene takes the player home, where the palm and
// the rock stand and the player wakes at its first-visit place. Played with SDL input as a person
// would: keys walk to the palm, the aiming selects it and the HUD's big button turns to "Use"
// with the palm's icon. A new game has bare hands: the use key there is refused by the logic (an
// axe is missing) and does nothing else; given a stone axe, the held use key chops the palm until
// its wood is in the inventory. The mouse drags the on-screen joystick to the rock, which is then
// selected, and the use key there is refused the same way (the bundled items have no pickaxe).
// Both cores agree after every command, and nothing logs an error. The window's pixels go to
// build/<preset>/window_pictures/home_window.png.
// Needs a display: the test command runs it under Xvfb; elsewhere it skips, saying why.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/objects/island_resources.h"
#include "client/world/population/player_spawner.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine_window/game_window.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/location_objects_module.h"
#include "tests/engine_window/shipped_window.h"
#include "tests/engine_window/window_events.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::engine::home_window {
namespace {

constexpr float kZoom = 40.0f;
// A fixed view over the player's first-visit place, the palm and the rock.
constexpr Vector2 kViewCentre{-4.0f, -3.0f};

struct NoToolTold {
  void On(const HaveNoToolEvent& e) { Told.push_back(e); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<HaveNoToolEvent> Told;
  Lifetime lifetime;
};

class HomeWindowTest : public test::ShippedWindowTest {
 protected:
  HomeWindowTest() {
    windowSettings.Zoom = kZoom;
    windowSettings.Centre = kViewCentre;
  }
  void SetUp() override {
    test::ShippedWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    GameCore::Instance(world)->GameEvents().SubscribeTo(BindEventHandler<&NoToolTold::On>(&noTool));
  }

  int32_t CountOf(const char* item) { return MemberOf<PlayerInventoryModuleCmd>(*game.cmd)->Count(item); }
  IslandResource* Resource(const std::string& configId) {
    for (IslandResource* r : world.FindObjectsOfType<IslandResource>()) {
      if (r->GetConfigId() == configId) return r;
    }
    return nullptr;
  }

  // Holds a key until there() holds (within a limit), then lets it go.
  bool HoldKeyUntil(SDL_Keycode key, const std::function<bool()>& there, int limit) {
    test::PushKey(*window, key, true);
    const bool reached = FramesUntil(there, limit);
    test::PushKey(*window, key, false);
    Frames(2);
    return reached;
  }
  // The big button shows "Use" with the target's icon, in place of "Attack".
  void ExpectUseButtonFor(const AimingTarget& target) {
    EXPECT_TRUE(HudPart("Actions/UseButton").ActiveInHierarchy());
    EXPECT_FALSE(HudPart("Actions/AttackButton").ActiveInHierarchy());
    const Image* icon = HudPart("Actions/UseButton/Icon").GetComponent<Image>();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(target.GetInteractionSprite(), nullptr) << target.GetInteractionSpriteName();
    EXPECT_EQ(icon->OverrideSprite(), target.GetInteractionSprite()) << target.GetInteractionSpriteName();
  }

  // E pressed and held at the selected target for which the player has no tool: the logic
  // answers that the tool is missing and nothing else happens (no command, no walk, no use, no
  // new item).
  void ExpectUseRefused(ToolTypes tool) {
    const Vector3 from = At();
    const int commandsThen = game.commands;
    const std::size_t toldThen = noTool.Told.size();
    const int woodThen = CountOf("wood");
    test::PushKey(*window, SDLK_e, true);
    Frames(60);
    EXPECT_FALSE(controller->IsUsing());
    test::PushKey(*window, SDLK_e, false);
    Frames(30);
    ASSERT_GT(noTool.Told.size(), toldThen) << "the logic tells that a tool is missing";
    EXPECT_EQ(noTool.Told.back().ToolType, tool);
    EXPECT_FALSE(noTool.Told.back().NeedBetter);
    EXPECT_EQ(game.commands, commandsThen);
    EXPECT_EQ(CountOf("wood"), woodThen);
    EXPECT_EQ(CountOf("stone"), 0);
    EXPECT_LT(Vector3::Distance(At(), from), 0.1f);
  }

  NoToolTold noTool;
};

TEST_F(HomeWindowTest, ANewGameWalksToThePalmChopsItThenFindsTheRockNeedsAPickaxe) {
  IslandResource* palm = Resource("palm_tree");
  IslandResource* rock = Resource("rock");
  ASSERT_NE(palm, nullptr) << "home's map has a palm";
  ASSERT_NE(rock, nullptr) << "and a rock";
  AimingTarget* palmAim = palm->GetComponent<AimingTarget>();
  AimingTarget* rockAim = rock->GetComponent<AimingTarget>();
  ASSERT_NE(palmAim, nullptr);
  ASSERT_NE(rockAim, nullptr);
  const Vector3 palmAt = palm->GetTransform().Position();
  EXPECT_LT(Vector3::Distance(At(), PlayerSpawner::kFirstVisitPosition), 0.1f)
      << "a new game wakes at home's first-visit place";
  Frames(2);
  EXPECT_EQ(controller->GetCurrentUsableTarget(), nullptr) << "nothing is in reach where the player wakes";

  // D held: east, level with the palm; then W held: north until the aiming selects the palm.
  test::PushKey(*window, SDLK_d, true);
  Frames(2);
  EXPECT_EQ(Input::Of(world).GetAxis("Horizontal"), 1.0f);
  test::PushKey(*window, SDLK_d, false);
  ASSERT_TRUE(HoldKeyUntil(SDLK_d, [&] { return At().x > palmAt.x - 1.0f; }, 1200)) << "walked east";
  EXPECT_EQ(Input::Of(world).GetAxis("Horizontal"), 0.0f);
  ASSERT_TRUE(HoldKeyUntil(SDLK_w, [&] { return controller->GetCurrentUsableTarget() == palmAim; }, 1200))
      << "walking north brings the palm into the aiming's reach";
  EXPECT_TRUE(palmAim->IsSelected());
  ExpectUseButtonFor(*palmAim);

  // A new game has bare hands and nothing else: E at the palm is refused by the logic, which
  // tells that an axe is missing, and nothing else happens.
  ExpectUseRefused(ToolTypes::Axe);

  // With a stone axe (the driftwood isle's chest holds one), E held: the player walks to the
  // palm and chops it with the axe from the inventory; the wood reaches the inventory.
  MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "stone_axe", 1, 0, 1.0f);
  ASSERT_EQ(CountOf("stone_axe"), 1);
  const int commandsBefore = game.commands;
  ASSERT_TRUE(HoldKeyUntil(SDLK_e, [&] { return CountOf("wood") > 0; }, 3600))
      << "the held use key chops until wood drops";
  ASSERT_TRUE(FramesUntil([&] { return !controller->IsUsing(); }, 600));
  EXPECT_GT(game.commands, commandsBefore);
  EXPECT_LT(Vector3::Distance(At(), palmAt), 3.0f);
  EXPECT_EQ(CountOf("stone_axe"), 1) << "the axe went back to the inventory";

  // The mouse holds the on-screen joystick toward the rock until the aiming selects it.
  const Vector3 rockAt = rock->GetTransform().Position();
  const Vector2 stick = HudPartInWindow("Joystick");
  test::PushClick(*window, stick, true);
  Frame();
  const auto steer = [&] {
    const Vector3 to = (rockAt - At()).Normalized();
    // Window y grows downward, the ground's z upward.
    test::PushDrag(*window, stick + Vector2{to.x, -to.z} * (100.0f * test::WindowScale(*window)));
  };
  steer();
  ASSERT_TRUE(FramesUntil(
      [&] {
        if (world.Time().FrameCount() % 10 == 0) steer();
        return controller->GetCurrentUsableTarget() == rockAim;
      },
      1200))
      << "the rock becomes the usable target";
  test::PushClick(*window, stick, false);
  Frames(2);
  EXPECT_TRUE(rockAim->IsSelected());
  EXPECT_FALSE(palmAim->IsSelected());
  ExpectUseButtonFor(*rockAim);

  // E at the rock: the bundled items have no pickaxe, so the logic tells that one is missing,
  // and nothing else happens.
  ExpectUseRefused(ToolTypes::Pickaxe);

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  SavePicture("home_window");
}

}  // namespace
}  // namespace cairn::engine::home_window
