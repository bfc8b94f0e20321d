// Build mode in the game as it ships: the game's own content and start-up chain take the player
// home, and a scripted player builds through the screens with the real input: the HUD's build
// button enters build mode, a floor tile is picked from the list, turned and applied, a crate's
// count is read from the top toast, a placed floor is moved and saved, a wall is taken back into
// the inventory, a floor is upgraded from its price line, the tabs switch modes and a missing
// drying rack is crafted from the craft panel. Every tap issues only the building command it
// names; both cores agree after every command.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "client/character/input/camera_inputs.h"
#include "client/character/input/character_object.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/build/build_buttons.h"
#include "client/ui/build/build_mode_panel.h"
#include "client/ui/build/building_ui.h"
#include "client/ui/craft/in_hand_recipe_view.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/notification_view.h"
#include "client/ui/pop_up.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/building/build_manager.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/foundation_region.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_picture.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/in_hand_craft_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/items/items_using_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/survival/experience_module.h"
#include "tests/support/client/home_base_road.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "engine/ui/scroll_rect.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn::ui {
namespace {

struct CraftsHeard {
  void On(const OnCraftInBuildModeEvent& e) { Products.push_back(e.ProductId); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Products;
  Lifetime lifetime;
};

class BuildModeBootTest : public engine::test::EngineTest {
 protected:
  // Through the real input, at the element's middle, and the frames the screens take to follow.
  void TapOn(const engine::Component& c) {
    engine::test::Tap(world, engine.driver, c.GetComponent<engine::RectTransform>()->WorldRect().Center());
    StepFrames(3);
  }
  void Picture(const std::string& name) {
    const std::filesystem::path folder = testsupport::BuildDir() / "ui_pictures";
    std::filesystem::create_directories(folder);
    engine::ui::SaveUiPicture(world, folder / (name + ".png"));
  }
  static bool Shows(const engine::Component& c) { return c.GetGameObject().ActiveInHierarchy(); }
  void Give(const char* item, int count) { MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, item, count, 0, 1.0f); }
  int Carried(const char* item) { return MemberOf<StoragesModuleCmd>(*game.cmd)->Count(0, item); }
  template <class B>
  B& Button() {
    return *window->GetComponentInChildren<B>(true);
  }
  BuildableObjectElement& Cell(const char* id) { return *window->Panel()->ElementOf(id); }
  // The cell, scrolled into the panel's view as a finger would (a few drags at most): a tab holds
  // more cells than its view shows.
  BuildableObjectElement& ShownCell(const char* id) {
    BuildableObjectElement& cell = Cell(id);
    engine::ScrollRect& scroll = *window->Panel()->_scrollRect;
    for (int drag = 0; drag < 8; ++drag) {
      const engine::Rect view = scroll.ViewRect().WorldRect();
      const engine::Vector2 at = cell.GetComponent<engine::RectTransform>()->WorldRect().Center();
      if (view.Contains(at)) break;
      const engine::Vector2 middle = view.Center();
      engine::Vector2 way = middle - at;
      way.x = std::clamp(way.x, -0.4f * view.width, 0.4f * view.width);
      way.y = std::clamp(way.y, -0.4f * view.height, 0.4f * view.height);
      engine::test::Drag(world, engine.driver, middle - way * 0.5f, middle + way * 0.5f, 10);
      StepFrames(30);
    }
    return cell;
  }
  BuildModeButton& Tab(BuildMode mode) {
    for (const auto& tab : window->Buttons()) {
      if (tab->_buildMode == mode) return *tab;
    }
    throw std::logic_error("no tab");
  }
  // The building-module commands run since, by id.
  std::vector<int32_t> BuildingCommands(std::size_t since) const {
    static const std::vector<int32_t> building = {
        BuildingModuleCmd::CommandId<&BuildingModule::SpendAndApplyOnFoundationBuild>(),
        BuildingModuleCmd::CommandId<&BuildingModule::SpendAndApplyBuildOnSubAnchor>(),
        BuildingModuleCmd::CommandId<&BuildingModule::MoveToFoundationAnchor>(),
        BuildingModuleCmd::CommandId<&BuildingModule::MoveToSubAnchor>(),
        BuildingModuleCmd::CommandId<&BuildingModule::SetRotation>(),
        BuildingModuleCmd::CommandId<&BuildingModule::RemoveBuild>(),
        BuildingModuleCmd::CommandId<&BuildingModule::Upgrade>(),
        BuildingModuleCmd::CommandId<&BuildingModule::SpendForUpgrade>(),
    };
    std::vector<int32_t> out;
    for (std::size_t i = since; i < game.commandsRun.size(); ++i) {
      if (std::find(building.begin(), building.end(), game.commandsRun[i]) != building.end()) out.push_back(game.commandsRun[i]);
    }
    return out;
  }
  template <auto M>
  static int32_t Id() {
    return BuildingModuleCmd::CommandId<M>();
  }

  // The home scene's own main camera, which the player's cameras took at the start; the drag
  // camera is set to stay 45 above what it looks at.
  void OpenTheEye() {
    ASSERT_NE(engine::Camera::Main(world), nullptr) << "home has its main camera";
    auto* player = game.Player()->GetComponent<PlayerController>();
    ASSERT_TRUE(player->CamerasInitialized());
    CharacterObject::DragCameraSettings settings;
    settings.CamBounds = {/*MinY*/ 45, /*MaxY*/ 45, /*UpZ*/ 40, /*DownZ*/ -40, /*LeftX*/ -40, /*RightX*/ 40};
    settings.MoveCamSpeed = 1.0f / engine::test::kFrameSeconds;
    settings.CamOffset = {0.0f, 45.0f, 0.0f};
    player->DragCamera().Init(game.Player()->GetTransform(), *engine::Camera::Main(world), settings);
  }

  testsupport::ShippedGame game{engine};
  BuildingUI* window = nullptr;
};

TEST_F(BuildModeBootTest, AScriptedPlayerBuildsMovesTakesUpgradesAndCraftsThroughTheBuildModeWindow) {
  ASSERT_TRUE(game.BootToHome());
  UiWindowsManager& windows = UiWindowsManager::Instance(world);
  HUDView* hud = windows.Get<HUDView>();
  ASSERT_NE(hud, nullptr);
  BuildManager* manager = BuildManager::Instance(world);
  ASSERT_NE(manager, nullptr) << "home has its build manager";
  auto* open = hud->GetComponentInChildren<OpenBuildButton>(true);
  ASSERT_NE(open, nullptr) << "the game's HUD builder places the build button";
  ASSERT_TRUE(Shows(*open->_btn)) << "at home, with its lighting";
  EXPECT_FALSE(Shows(*open->_counterUnit)) << "a new game carries no furniture";
  Give("furniture_crate", 2);
  Give("decor_torch", 1);
  StepFrames(1);
  ASSERT_TRUE(Shows(*open->_counterUnit));
  EXPECT_EQ(open->_counterUnit->_text->GetText(), "3") << "the carried furniture counted";
  MemberOf<StoragesModuleCmd>(*game.cmd).Remove(0, "furniture_crate", 2);
  MemberOf<StoragesModuleCmd>(*game.cmd).Remove(0, "decor_torch", 1);
  Give("wood", 20);

  // In through the HUD: the window in Home, the HUD in its building state; the eye looks
  // straight down on the yard.
  ASSERT_NO_FATAL_FAILURE(OpenTheEye());
  TapOn(*open->_btn);
  engine::Camera::Main(world)->GetTransform().SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
  StepFrames(1);
  ASSERT_TRUE(manager->IsActive());
  window = windows.Get<BuildingUI>();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(windows.IsActive<BuildingUI>());
  EXPECT_EQ(hud->CurrentState(), HUDViewState::Building);
  EXPECT_EQ(window->Mode(), BuildMode::Home);
  EXPECT_FALSE(Tab(BuildMode::Home).GetButton()->IsInteractable());
  EXPECT_EQ(Tab(BuildMode::Home)._canvasGroup->GetAlpha(), 1.0f) << "the current mode's tab";
  EXPECT_TRUE(Tab(BuildMode::Production).GetButton()->IsInteractable());
  EXPECT_EQ(Tab(BuildMode::Production)._canvasGroup->GetAlpha(), 0.5f);
  auto& apply = Button<ApplyBuildBtn>();
  auto& rotate = Button<RotatePrebuildBtn>();
  auto& move = Button<MoveBuildBtn>();
  auto& group = *window->GetComponentInChildren<BuildButtonsGroup>(true);
  EXPECT_FALSE(apply.IsShown());
  EXPECT_EQ(group.GetTransform().Position().y, -1000.0f) << "nothing to stand by";

  // A floor picked from the list: a preview that finds its place a frame later, turned, applied.
  testsupport::HomeBaseRoad road(world, engine.driver, *game.cmd);
  const std::size_t beforeFloor = game.commandsRun.size();
  TapOn(Cell("building_tier2_base"));
  BuildUnit* preview = manager->ActualPreBuild();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(apply.IsShown());
  ASSERT_TRUE(rotate.IsShown()) << "the floor turns";
  EXPECT_FALSE(move.IsShown());
  EXPECT_FALSE(window->_notificationTop->IsShowing()) << "Home parts show no count";
  int x = 0;
  int y = 0;
  ASSERT_TRUE(road.FindFreeCells({{0, 0}, {0, 2}}, x, y));
  ASSERT_NO_FATAL_FAILURE(road.TapOn(road.CellCentre(x, y)));
  StepFrames(2);
  ASSERT_EQ(preview->CurrentAnchor(), &road.CellAnchor(x, y));
  EXPECT_NE(group.GetTransform().Position().y, -1000.0f) << "beside the preview";
  const std::size_t beforeTurn = game.commandsRun.size();
  TapOn(rotate);
  EXPECT_EQ(preview->Rotation(), 90);
  EXPECT_EQ(game.commandsRun.size(), beforeTurn) << "a preview turns in the scene only";
  TapOn(apply);
  EXPECT_EQ(BuildingCommands(beforeFloor), std::vector<int32_t>{Id<&BuildingModule::SpendAndApplyOnFoundationBuild>()});
  ASSERT_TRUE(preview->IsBuilt());
  BuildUnit* floor = preview;
  ASSERT_NE(manager->ActualPreBuild(), nullptr) << "the next preview of the same floor";
  // The same cell again drops the next preview.
  TapOn(Cell("building_tier2_base"));
  EXPECT_EQ(manager->ActualPreBuild(), nullptr);
  EXPECT_FALSE(Cell("building_tier2_base")._toggle->IsOn());

  // The floor moved two cells on and saved.
  ASSERT_NO_FATAL_FAILURE(road.TapOn(road.CellCentre(x, y) + engine::Vector3(-0.9f, 0.0f, -0.9f)));
  StepFrames(1);
  ASSERT_EQ(manager->ActualBuild(), floor);
  ASSERT_TRUE(move.IsShown());
  EXPECT_EQ(move.Alpha(), 1.0f) << "a floor that carries nothing may move";
  const std::size_t beforeMove = game.commandsRun.size();
  TapOn(move);
  ASSERT_TRUE(floor->IsMoving());
  EXPECT_FALSE(move.IsShown());
  EXPECT_FALSE(Button<RemoveBuildBtn>().IsShown());
  EXPECT_FALSE(Button<UpgradeBuildBtn>().IsShown());
  EXPECT_TRUE(Button<SaveMovingBuildBtn>().IsShown());
  EXPECT_TRUE(Button<CancelMovingBuildBtn>().IsShown());
  EXPECT_TRUE(Button<RotateMovingBuildBtn>().IsShown()) << "the floor turns";
  EXPECT_TRUE(window->_notificationDown->IsShowing()) << "the moving hint";
  engine.driver.RunFor(4.0f);
  EXPECT_TRUE(window->_notificationDown->IsShowing()) << "kept while moving";
  ASSERT_NO_FATAL_FAILURE(road.TapOn(road.CellCentre(x, y + 2)));
  StepFrames(1);
  TapOn(Button<SaveMovingBuildBtn>());
  EXPECT_FALSE(floor->IsMoving());
  EXPECT_FALSE(window->_notificationDown->IsShowing()) << "the hint ends with the move";
  EXPECT_EQ(BuildingCommands(beforeMove),
            (std::vector<int32_t>{Id<&BuildingModule::SetRotation>(), Id<&BuildingModule::MoveToFoundationAnchor>()}))
      << "the new rotation and place kept";
  EXPECT_TRUE(road.CellEmpty(x, y));
  EXPECT_FALSE(road.CellEmpty(x, y + 2));

  // A wall on its side, then taken back into the inventory.
  manager->SelectBuiltObject(floor);  // tapped again: unselected
  TapOn(Cell("building_tier2_wall"));
  BuildUnit* wall = manager->ActualPreBuild();
  ASSERT_NE(wall, nullptr);
  ASSERT_NO_FATAL_FAILURE(road.TapOn(floor->GetAnchor("anchor_2_Wall")->GetTransform().Position()));
  StepFrames(1);
  TapOn(apply);
  ASSERT_TRUE(wall->IsBuilt());
  TapOn(Button<CancelBuildBtn>());
  ASSERT_EQ(manager->ActualPreBuild(), nullptr) << "cancel drops the next preview";
  // The floor that carries the wall may not move: its move button is dimmed yet takes the tap,
  // which moves nothing and issues nothing.
  ASSERT_NO_FATAL_FAILURE(road.TapOn(road.CellCentre(x, y + 2) + engine::Vector3(-0.9f, 0.0f, -0.9f)));
  StepFrames(1);
  ASSERT_EQ(manager->ActualBuild(), floor);
  EXPECT_EQ(move.Alpha(), 0.5f);
  const std::size_t beforeRefusal = game.commandsRun.size();
  TapOn(move);
  EXPECT_FALSE(floor->IsMoving());
  EXPECT_EQ(game.commandsRun.size(), beforeRefusal);
  manager->SelectBuiltObject(floor);  // tapped again: unselected
  // Furniture is never upgraded from here, though the home's box has a next grade.
  BuildUnit* box = nullptr;
  for (BuildUnit* unit : world.FindObjectsOfType<BuildUnit>()) {
    if (unit->GetConfigId() == "furniture_box_copper_old") box = unit;
  }
  ASSERT_NE(box, nullptr);
  manager->SelectBuiltObject(box);
  StepFrames(1);
  EXPECT_TRUE(Button<RemoveBuildBtn>().IsShown());
  EXPECT_FALSE(Button<UpgradeBuildBtn>().IsShown());
  manager->SelectBuiltObject(box);
  const int wallsBefore = Carried("building_tier2_wall");
  ASSERT_NO_FATAL_FAILURE(road.TapOn(wall->GetTransform().Position() + engine::Vector3(0.0f, 2.0f, 0.0f)));
  StepFrames(1);
  ASSERT_EQ(manager->ActualBuild(), wall);
  const std::size_t beforeRemove = game.commandsRun.size();
  TapOn(Button<RemoveBuildBtn>());
  EXPECT_EQ(BuildingCommands(beforeRemove), std::vector<int32_t>{Id<&BuildingModule::RemoveBuild>()});
  EXPECT_EQ(Carried("building_tier2_wall"), wallsBefore + 1);

  // The floor upgraded from its price line: stone short, then there.
  ASSERT_NO_FATAL_FAILURE(road.TapOn(road.CellCentre(x, y + 2) + engine::Vector3(-0.9f, 0.0f, -0.9f)));
  StepFrames(1);
  ASSERT_EQ(manager->ActualBuild(), floor);
  auto& upgrade = Button<UpgradeBuildBtn>();
  ASSERT_TRUE(upgrade.IsShown());
  ASSERT_TRUE(Shows(*upgrade._resources[0]));
  EXPECT_FALSE(Shows(*upgrade._resources[1])) << "one price entry";
  EXPECT_EQ(upgrade._resources[0]->_countText->GetText(), "3");
  EXPECT_EQ(upgrade._resources[0]->_countText->GetColor(), UpgradeBuildBtn::ColorNotEnough);
  Picture("build_mode_boot_selected_floor");
  Give("stone", 3);
  StepFrames(1);
  EXPECT_EQ(upgrade._resources[0]->_countText->GetColor(), engine::Color::White());
  const std::size_t beforeUpgrade = game.commandsRun.size();
  TapOn(upgrade);
  EXPECT_EQ(BuildingCommands(beforeUpgrade),
            (std::vector<int32_t>{Id<&BuildingModule::SpendForUpgrade>(), Id<&BuildingModule::Upgrade>()}));
  BuildUnit* grade2 = road.CellAnchor(x, y + 2).CurrentUnit();
  ASSERT_NE(grade2, nullptr);
  EXPECT_EQ(grade2->GetConfigId(), "building_tier3_base");

  // Production by its tab: a crate's count against the box limit.
  TapOn(Tab(BuildMode::Production));
  EXPECT_EQ(window->Mode(), BuildMode::Production);
  EXPECT_FALSE(Tab(BuildMode::Production).GetButton()->IsInteractable());
  EXPECT_TRUE(Tab(BuildMode::Home).GetButton()->IsInteractable());
  TapOn(ShownCell("furniture_crate"));
  ASSERT_TRUE(window->_notificationTop->IsShowing());
  EXPECT_EQ(window->_notificationTop->_label->GetText(), "Built: 1/6") << "the home's box counts";
  // A premium crate, carried, placed on a free floor spot: counted apart from the limit.
  Give("furniture_crate_premium", 1);
  StepFrames(1);
  TapOn(ShownCell("furniture_crate_premium"));
  StepFrames(2);
  BuildUnit* crate = manager->ActualPreBuild();
  ASSERT_NE(crate, nullptr);
  ASSERT_NE(crate->CurrentAnchor(), nullptr) << "the preview found a floor spot";
  const std::size_t beforeCrate = game.commandsRun.size();
  TapOn(apply);
  EXPECT_EQ(BuildingCommands(beforeCrate), std::vector<int32_t>{Id<&BuildingModule::SpendAndApplyBuildOnSubAnchor>()});
  ASSERT_TRUE(crate->IsBuilt());
  TapOn(ShownCell("furniture_crate"));
  EXPECT_EQ(window->_notificationTop->_label->GetText(), "Built: 1/6\n<color=#F3B108>Premium: 1</color>");

  // A drying rack the player lacks, crafted from the craft panel once its scheme is read and it
  // is within reach.
  Give("drying_rack_craft", 1);
  ASSERT_TRUE(MemberOf<ItemsUsingModuleCmd>(*game.cmd)
                  .UseItem(0, MemberOf<PlayerInventoryModuleCmd>(*game.cmd)->GetIndexOf("drying_rack_craft")));
  MemberOf<ExperienceModuleCmd>(*game.cmd).AddExp(5, ExperienceModule::XPReason::Craft);
  Give("fiber", 2);
  StepFrames(1);
  TapOn(ShownCell("factory_drying_rack"));
  EXPECT_EQ(window->_notificationTop->_label->GetText(), "Built: 0/3") << "three from level 2";
  ASSERT_TRUE(Shows(*window->_craftPanel));
  ASSERT_TRUE(window->_craftPanel->IsOpen()) << "none carried";
  InHandRecipeView& recipe = *window->_recipeView;
  ASSERT_TRUE(Shows(*recipe._craftBtn));
  CraftsHeard heard;
  GameCore::Instance(world)->GameEvents().SubscribeTo(BindEventHandler<&CraftsHeard::On>(&heard));
  const std::size_t beforeCraft = game.commandsRun.size();
  TapOn(*recipe._craftBtn);
  EXPECT_EQ(heard.Products, std::vector<std::string>{"factory_drying_rack"}) << "told as a craft in build mode";
  EXPECT_EQ(std::count(game.commandsRun.begin() + static_cast<std::ptrdiff_t>(beforeCraft), game.commandsRun.end(),
                       InHandCraftModuleCmd::CommandId<&InHandCraftModule::Craft>()),
            1);
  EXPECT_EQ(Carried("factory_drying_rack"), 1);
  EXPECT_EQ(Cell("factory_drying_rack")._inStorageCount->GetText(), "1");
  Picture("build_mode_boot_craft_panel");

  // Out by the close button: the HUD as it was.
  TapOn(*window->GetComponentInChildren<CloseBuildButton>(true)->GetButton());
  EXPECT_FALSE(manager->IsActive());
  EXPECT_FALSE(windows.IsActive<BuildingUI>());
  EXPECT_EQ(hud->CurrentState(), HUDViewState::Default);
  // In again, and out by the back key.
  TapOn(*open->_btn);
  ASSERT_TRUE(windows.IsActive<BuildingUI>());
  EXPECT_EQ(window->Mode(), BuildMode::Home) << "the HUD's button enters Home";
  engine::Input::Of(world).Play(
      engine::InputScript().Key(1, engine::KeyCode::Escape, true).Key(2, engine::KeyCode::Escape, false));
  StepFrames(3);
  EXPECT_FALSE(manager->IsActive());
  EXPECT_FALSE(windows.IsActive<BuildingUI>());
  EXPECT_EQ(hud->CurrentState(), HUDViewState::Default);
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}), std::vector<std::string>{});
}

}  // namespace
}  // namespace cairn::ui
