// The HUD over the bundled player on the character test island, driven by taps through the event
// system as a person plays: the attack button walks the player to the target and strikes it
// through the logic, the quick-use slot drinks a potion and counts its cooldown, the auto button
// sets the player fighting on its own, the switch button ends that and swaps the hands. Both cores
// agree after every command. The modes switch the HUD's parts; pictures of the HUD in the default
// and the motorcycle modes are saved for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/character/player_controller.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_loader.h"
#include "client/ui/hud/auto_harvest_ui.h"
#include "client/ui/hud/game_hud.h"
#include "client/ui/hud/hud_scene_windows.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/hud/player_damage_light.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_keys.h"
#include "client/ui/window_system.h"
#include "client/core/game_core.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/executors/action.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "tests/support/client/hud_test_items.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn::ui::hud_on_island {
namespace {

using engine::Vector3;
using testsupport::CharacterIsland;

struct HarvestEvents {
  void OnEnabled(const auto_harvest_ui_events::AutoHarvestEnabledEvent&) { Heard.push_back("enabled"); }
  void OnDisabled(const auto_harvest_ui_events::AutoHarvestDisableEvent& e) {
    Heard.push_back("disabled " + std::to_string(static_cast<int>(e.Reason)));
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Heard;
  Lifetime lifetime;
};

class HudOnIslandTest : public engine::test::EngineTest {
 protected:
  // Near the target, south of the wall.
  static constexpr Vector3 kNearTarget{6.0f, 0.0f, -4.0f};

  HudOnIslandTest() : isle(world) {
    FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] {
      ++commands;
      if (!isle.Game.CoresAgree()) ++disagreements;
    });
    InGameEventManager& events = isle.Game.Root().GameEvents();
    events.SubscribeTo(BindEventHandler<&HarvestEvents::OnEnabled>(&harvest));
    events.SubscribeTo(BindEventHandler<&HarvestEvents::OnDisabled>(&harvest));
    testsupport::AddItemIcons(world, *isle.Game.Root().GetDefinitions());
    InstallWindowSystem(world);
    InstallHud(world, &AddHudWidgets);
    player = &isle.MakeControlledPlayer(kNearTarget);
    controller = player->GetComponent<PlayerController>();
    // As the scene loader does on a location scene.
    UseWindowsForSceneLoader(world);
    SceneLoaderServices::Of(world).ShowWindow(window_keys::kPlayerDamageLight);
    SceneLoaderServices::Of(world).ShowWindow(window_keys::kHUDView);
    hud = UiWindowsManager::Instance(world).Get<HUDView>();
    StepFrames(2);
  }

  Commands& Cmd() { return isle.Game.Facade(); }
  engine::RectTransform& Part(const char* path) {
    engine::Transform* t = hud->GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t->GetGameObject().GetComponent<engine::RectTransform>();
  }
  void TapOn(const char* path) {
    engine::test::Tap(world, engine.driver, Part(path).WorldRect().Center());
    Step();
  }
  int32_t Give(const char* item, int count = 1) { return test::Give(Cmd(), item, count); }
  std::string Hand(EquipType slot) { return test::Equipped(Cmd(), slot); }
  std::filesystem::path SavePicture(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(testsupport::BuildDir()) / "ui_pictures" / (name + ".png");
    engine::ui::SaveUiPicture(world, path);
    return path;
  }

  CharacterIsland isle;
  engine::GameObject* player = nullptr;
  PlayerController* controller = nullptr;
  HUDView* hud = nullptr;
  HarvestEvents harvest;
  int commands = 0;
  int disagreements = 0;
};

TEST_F(HudOnIslandTest, TheButtonsDriveThePlayerAndTheGameAndTheModesSwitchTheHud) {
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(UiWindowsManager::Instance(world).IsActive<PlayerDamageLight>());
  auto& equipment = MemberOf<EquipmentModuleCmd>(Cmd());
  equipment.EquipWeapon(0, Give("stone_axe"));
  equipment.EquipOffHandWeapon(0, Give("wooden_club"));
  equipment.EquipFastUsageSlot(EquipType::Fastslot, 0, Give("potion_regeneration", 2));
  ASSERT_TRUE(RunUntil([&] { return controller->CurrentEnemyTarget() == isle.TargetAim; }, 300))
      << "the target is the enemy target from here";

  // The attack button: the player walks to the target and strikes it through the logic.
  const int beforeStrike = commands;
  TapOn("Actions/AttackButton");
  ASSERT_TRUE(RunUntil([&] { return !isle.Target->Hits.empty(); }, 600)) << "the blow on arrival";
  EXPECT_LE(Vector3::Distance(player->GetTransform().Position(), CharacterIsland::kTargetAt),
            CharacterIsland::kTargetReach + 0.1f);
  EXPECT_GT(commands, beforeStrike) << "the strike is the logic's attack command";
  EXPECT_TRUE(controller->InAggroState());

  // Quick use: one potion drunk, the cooldown counted on the button.
  TapOn("Actions/QuickUseButton");
  EXPECT_EQ(equipment->GetEquip(EquipType::Fastslot).Count, 1);
  EXPECT_TRUE(Part("Actions/QuickUseButton/Cooldown").GetGameObject().ActiveSelf());
  EXPECT_EQ(Part("Actions/QuickUseButton/Cooldown/Seconds").GetGameObject().GetComponent<engine::RichText>()->GetText(),
            "30");
  const std::filesystem::path defaultPicture = SavePicture("hud_default_on_island");

  // Auto: the player hunts on its own; the switch button ends that and swaps the hands.
  RunFor(6.0f);  // the aggro runs out
  TapOn("Actions/AutoHarvestButton");
  EXPECT_TRUE(AutoHarvestUI::IsAutoHarvestActive(world));
  // Beside the target, it strikes again with no press of the attack button.
  const size_t hitsBefore = isle.Target->Hits.size();
  ASSERT_TRUE(RunUntil([&] { return isle.Target->Hits.size() > hitsBefore || !AutoHarvestUI::IsAutoHarvestActive(world); },
                       600));
  ASSERT_TRUE(AutoHarvestUI::IsAutoHarvestActive(world)) << harvest.Heard.back();
  TapOn("Actions/SwitchWeaponButton");
  EXPECT_FALSE(AutoHarvestUI::IsAutoHarvestActive(world));
  EXPECT_EQ(Hand(EquipType::MainWeapon), "wooden_club");
  EXPECT_EQ(Hand(EquipType::OffhandWeapon), "stone_axe");
  EXPECT_EQ(harvest.Heard, (std::vector<std::string>{"enabled", "disabled 6"}));

  // The motorcycle's mode: the actions go, the vehicle's indicators come.
  hud->SetState(HUDViewState::HideInputControls);
  EXPECT_FALSE(Part("Joystick").GetGameObject().ActiveInHierarchy());
  hud->SetState(HUDViewState::OnMotorcycle);
  Step();
  EXPECT_FALSE(Part("Actions").GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(Part("Joystick").GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(Part("VehicleIndicators").GetGameObject().ActiveInHierarchy());
  const std::filesystem::path motorcyclePicture = SavePicture("hud_motorcycle_on_island");
  hud->SetState(HUDViewState::Default);
  EXPECT_TRUE(Part("Actions").GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(Part("VehicleIndicators").GetGameObject().ActiveInHierarchy());

  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(isle.Game.CoresAgree());
  EXPECT_TRUE(isle.Game.Failures().empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(defaultPicture));
  EXPECT_TRUE(std::filesystem::is_regular_file(motorcyclePicture));
}

}  // namespace
}  // namespace cairn::ui::hud_on_island
