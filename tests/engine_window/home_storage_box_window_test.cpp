// The desktop window over a new game, started as `cairn --window` starts it, played by a scripted
// person through the window's input alone. The person drags the on-screen joystick to the
// storage box of the home base until the aiming selects it and taps the HUD's use button: the
// use tells the logic of the visit and opens the box's storage window, which the back key
// closes; the person walks on. Given a regeneration potion in the quick slot, a tap on the quick
// slot drinks it: its icon appears among the player's effects on the HUD, its ring drains with
// every second, and once the buff ticks' commands have spent its ticks the icon goes. Both cores
// agree after all of it. The window's pixels go to
// build/<preset>/window_pictures/home_storage_box.png.
// Needs a display: the test command runs it under Xvfb; elsewhere it skips, saying why.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/ui/hud/buff_pop_up.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/hud/temporary_effects_ui.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/objects/object_windows.h"
#include "client/world/objects/usable_interactions.h"
#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/executors/double_logic_command_executor.h"
#include "core/logic/shared_logic_core.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/engine_window/shipped_window.h"
#include "tests/engine_window/window_events.h"

namespace cairn::engine::home_storage_box {
namespace {

// The box visits the logic's bus tells.
struct BoxVisitsHeard {
  void On(const OnBoxContainerInteractionEvent& e) { Boxes.push_back(e.ConfigId); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Boxes;
  Lifetime lifetime;
};

class HomeStorageBoxWindowTest : public test::ShippedWindowTest {
 protected:
  HomeStorageBoxWindowTest() { windowSettings.Zoom = 40.0f; }

  // The mouse holds the on-screen joystick toward a ground point until there() holds.
  bool SteerUntil(Vector3 to, const std::function<bool()>& there, int limit) {
    const Vector2 stick = HudPartInWindow("Joystick");
    const auto steer = [&] {
      const Vector3 way = (to - At()).Normalized();
      // Window y grows downward, the ground's z upward.
      test::PushDrag(*window, stick + Vector2{way.x, -way.z} * (100.0f * test::WindowScale(*window)));
    };
    test::PushClick(*window, stick, true);
    Frame();
    steer();
    const bool reached = FramesUntil(
        [&] {
          if (world.Time().FrameCount() % 10 == 0) steer();
          return there();
        },
        limit);
    test::PushClick(*window, stick, false);
    Frames(2);
    return reached;
  }
  // A tap of the mouse on a part of the HUD, held for a few frames as a finger would.
  void Tap(const char* hudPart) {
    const Vector2 at = HudPartInWindow(hudPart);
    test::PushClick(*window, at, true);
    Frames(3);
    test::PushClick(*window, at, false);
    Frames(2);
  }
  cairn::ui::hud::EffectView* PlayerEffect(const std::string& id) {
    auto* row = hud->GetComponentInChildren<cairn::ui::hud::PlayerTemporaryEffectsUIContainer>(true);
    return row == nullptr ? nullptr : row->View(id);
  }
};

TEST_F(HomeStorageBoxWindowTest, ThePersonUsesTheStorageBoxWithoutAFaultAndWatchesABuffTickDown) {
  BoxInteraction* box = nullptr;
  for (BoxInteraction* found : world.FindObjectsOfType<BoxInteraction>()) box = found;
  ASSERT_NE(box, nullptr) << "a new game's home base has its storage box";
  AimingTarget* boxAim = box->GetComponent<AimingTarget>();
  ASSERT_NE(boxAim, nullptr);
  BoxVisitsHeard visits;
  game.executor->FirstCore().GetRequiredService<EventManager>()->SubscribeTo(BindEventHandler<&BoxVisitsHeard::On>(&visits));

  // To the box, until the aiming selects it and the big button turns to "Use".
  ASSERT_TRUE(SteerUntil(box->GetTransform().Position(), [&] { return controller->GetCurrentUsableTarget() == boxAim; },
                         1200))
      << "the box becomes the usable target";
  EXPECT_TRUE(boxAim->IsSelected());
  EXPECT_TRUE(HudPart("Actions/UseButton").ActiveInHierarchy());

  // Use: the box's short wait, then its storage window opens on the box; the back key closes it.
  Tap("Actions/UseButton");
  ASSERT_TRUE(FramesUntil([&] { return !visits.Boxes.empty() && !controller->IsUsing(); }, 120)) << "the use ended";
  EXPECT_EQ(visits.Boxes, (std::vector<std::string>{"furniture_box_copper_old"})) << "the logic heard of the visit";
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
  auto* storage = cairn::ui::UiWindowsManager::Instance(world).Get<cairn::OtherStorageUI>();
  ASSERT_NE(storage, nullptr);
  EXPECT_TRUE(storage->WindowObject().ActiveInHierarchy()) << "the storage window is open";
  test::PushKey(*window, SDLK_ESCAPE, true);
  Frames(2);
  test::PushKey(*window, SDLK_ESCAPE, false);
  Frames(2);
  EXPECT_FALSE(storage->WindowObject().ActiveInHierarchy()) << "the back key closed it";
  // And the person walks on.
  const Vector3 before = At();
  test::PushKey(*window, SDLK_s, true);
  Frames(30);
  test::PushKey(*window, SDLK_s, false);
  Frames(2);
  EXPECT_GT(Vector3::Distance(At(), before), 0.5f);

  // A regeneration potion in the quick slot (the driftwood isle's chests hold them); a tap drinks
  // it. Ten ticks a second apart: the icon's ring drains, then the icon goes with the buff.
  MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "potion_regeneration", 1, 0, 1.0f);
  int32_t slot = -1;
  const auto stacks = MemberOf<StoragesModuleCmd>(*game.cmd)->GetAllElements(0);
  for (size_t i = 0; i < stacks.size(); ++i) {
    if (!stacks[i].IsEmpty() && stacks[i].ItemId() && *stacks[i].ItemId() == "potion_regeneration") {
      slot = static_cast<int32_t>(i);
    }
  }
  ASSERT_GE(slot, 0);
  MemberOf<EquipmentModuleCmd>(*game.cmd).EquipFirstCompatibleFastUsageSlot(0, slot);
  Frames(2);
  EXPECT_EQ(PlayerEffect("regeneration"), nullptr);
  Tap("Actions/QuickUseButton");
  cairn::ui::hud::EffectView* icon = PlayerEffect("regeneration");
  ASSERT_NE(icon, nullptr) << "the drunk potion's buff shows among the player's effects";
  ASSERT_NE(icon->_backgroundView.Get(), nullptr);
  std::vector<float> fills{icon->_backgroundView->GetFillAmount()};
  for (int second = 0; second < 3; ++second) {
    Frames(60);
    ASSERT_NE(PlayerEffect("regeneration"), nullptr) << "after " << second + 1 << " s";
    fills.push_back(icon->_backgroundView->GetFillAmount());
  }
  for (size_t i = 1; i < fills.size(); ++i) EXPECT_LT(fills[i], fills[i - 1]) << "second " << i;
  SavePicture("home_storage_box");
  ASSERT_TRUE(FramesUntil([&] { return PlayerEffect("regeneration") == nullptr; }, 60 * 7)) << "the buff ran out";
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::engine::home_storage_box
