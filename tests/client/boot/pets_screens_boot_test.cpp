// The pets' pop-ups in the shipped game, through the real start-up chain to home: the pet item
// used from the inventory makes a pet, the enclosure's controller opens the new-pet pop-up, which
// names the pet by a command; the rename window refuses a name outside the pet-name pattern and
// takes one inside it; the HUD's queue shows the abilities pop-up of each pet with abilities not
// seen yet, one after the other. A player keeps his pets through the enclosure's three windows.
// Both cores agree throughout.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/pets/new_pet_pop_ups.h"
#include "client/ui/hud/notifications_manager.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/members/money_module_cmd.h"
#include "tests/support/source_paths.h"
#include "client/ui/pets/enclosure_feeder_ui.h"
#include "client/ui/pets/enclosure_ui.h"
#include "client/ui/pets/pets_main_ui.h"
#include "client/ui/shell/model_render.h"
#include "engine/ui/rich_text.h"
#include "client/world/building/pets_enclosure.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/components/aiming_target.h"
#include "client/ui/shell/profile_views.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/player_inventory_module.h"
#include "logic/pets/pets_abilities.h"
#include "logic/pets/pets_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"

namespace cairn {
namespace {

class PetsScreensBootTest : public engine::test::EngineTest {
 protected:
  static engine::Vector2 At(const engine::Component& target) {
    return target.GetComponent<engine::RectTransform>()->WorldRect().Center();
  }
  void TapOn(const engine::Component& target) { engine::test::Tap(world, engine.driver, At(target)); }
  void Drag(const engine::Component& from, const engine::Component& to) {
    engine::test::Drag(world, engine.driver, At(from), At(to));
  }
  // The pets' commands run since the count given. The game's tickers send commands of their own
  // whenever the logic's clock (the machine's) says one is due, so only these tell what a touch sent.
  static size_t PetsCommandsSince(const testsupport::ShippedGame& game, size_t since) {
    const int32_t ids[] = {PetsModuleCmd::CommandId<&PetsModule::SwapPetsElements>(),
                           PetsModuleCmd::CommandId<&PetsModule::TryTransferPetElement>(),
                           PetsModuleCmd::CommandId<&PetsModule::SpeedUpPetGrowth>()};
    return static_cast<size_t>(std::count_if(game.commandsRun.begin() + static_cast<std::ptrdiff_t>(since),
                                             game.commandsRun.end(), [&](int32_t id) {
                                               return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
                                             }));
  }
};

TEST_F(PetsScreensBootTest, AUsedPetItemIsNamedRenamedByThePatternAndItsAbilitiesShownOncePerPet) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  Commands& cmd = *game.cmd;
  auto& windows = ui::UiWindowsManager::Instance(world);
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "pet_enclosure_lvl_1", 1, 0, 1.0f);
  ASSERT_GE(MemberOf<BuildingModuleCmd>(cmd).SpendAndApplyOnFoundationBuild("location_home_opened_region",
                                                                            "pet_enclosure_lvl_1", 0, 10, 8),
            0);
  const PetsModule& pets = *MemberOf<PetsModuleCmd>(cmd).operator->();

  // Two grown lions from the inventory, each with an ability not seen yet.
  std::vector<int32_t> ids;
  for (int i = 0; i < 2; ++i) {
    MemberOf<StoragesModuleCmd>(cmd).Add(0, "lion_adult", 1, 0, 1.0f);
    const int32_t slot = MemberOf<PlayerInventoryModuleCmd>(cmd).Get().GetIndexOf("lion_adult");
    ASSERT_GE(slot, 0);
    ASSERT_TRUE(MemberOf<ItemsUsingModuleCmd>(cmd).UseItem(0, slot));
    RunFor(0.5f);
    ui::NewPetPopUp* popUp = windows.Get<ui::NewPetPopUp>();
    ASSERT_NE(popUp, nullptr) << "the enclosure's controller opens it";
    ASSERT_TRUE(popUp->GetGameObject().ActiveInHierarchy());
    ids.push_back(popUp->PetId());
    // Named by a command before any touch.
    EXPECT_EQ(pets.GetPetState(popUp->PetId())->Name.value_or(""), "Rex");
    // The pet's model on its stage.
    ASSERT_NE(popUp->_petModel.Get(), nullptr);
    EXPECT_EQ(popUp->_petModel->ShownName(), "lion_idle");
    EXPECT_NE(popUp->_petModel->_modelRenderController->Model(), nullptr);
  }
  ASSERT_EQ(pets.GetPetState(ids[0])->Abilities->size(), 1u);

  // The rename: a refused name leaves the confirm off; an accepted one renames the pet shown.
  TapOn(*windows.Get<ui::NewPetPopUp>()->_changeNameBtn);
  RunFor(0.3f);
  ui::ChangeNameView* rename = windows.Get<ui::ChangeNameView>();
  ASSERT_NE(rename, nullptr);
  rename->_inputText->SetText("ab..cd");
  EXPECT_FALSE(rename->_changeButton->Interactable());
  rename->_inputText->SetText("Leo.2");
  ASSERT_TRUE(rename->_changeButton->Interactable());
  TapOn(*rename->_changeButton);
  RunFor(0.3f);
  EXPECT_EQ(pets.GetPetState(ids[1])->Name.value_or(""), "Leo.2");
  EXPECT_EQ(pets.GetPetState(ids[0])->Name.value_or(""), "Rex") << "the first keeps its name";
  windows.Hide<ui::ChangeNameView>();
  TapOn(*windows.Get<ui::NewPetPopUp>()->_sendToEnclosureBtn);
  RunFor(0.5f);
  EXPECT_EQ(windows.Get<ui::NewPetPopUp>()->_petModel->ShownName(), "") << "put away with the pop-up";

  // The HUD's queue: one abilities pop-up per pet, the next once the last closed.
  std::vector<int32_t> shown;
  for (int round = 0; round < 3; ++round) {
    RunFor(0.5f);
    ui::NewPetAbilitiesPopUp* popUp = windows.Get<ui::NewPetAbilitiesPopUp>();
    if (popUp == nullptr || !popUp->GetGameObject().ActiveInHierarchy()) break;
    shown.push_back(popUp->PetId().value_or(0));
    ASSERT_NE(popUp->_petModel.Get(), nullptr);
    EXPECT_EQ(popUp->_petModel->ShownName(), "lion_idle");
    TapOn(*popUp->_closeBtn);
  }
  EXPECT_EQ(shown, ids);
  EXPECT_EQ(windows.Get<ui::NewPetAbilitiesPopUp>()->_petModel->ShownName(), "") << "put away with the last pop-up";
  EXPECT_EQ(pets.GetAbilitiesInfoProvider().GetPetWithUnseenAbilities(), nullptr);
  EXPECT_TRUE(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}).empty());
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

// A player at home keeps his pets through the enclosure's windows, every step a touch: the pets
// window from the enclosure, a cub refused on guard (the notice tells why), the feeders filled by
// a drag and a double tap and emptied into the supplies, the grown lion dragged to guard, the
// cub's growth sped up with coins (the dialog first while they are short), the grown cub renamed,
// and the enclosure upgraded from its window.
TEST_F(PetsScreensBootTest, APlayerKeepsHisPetsThroughTheEnclosureWindows) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  Commands& cmd = *game.cmd;
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "pet_enclosure_lvl_1", 1, 0, 1.0f);
  ASSERT_GE(MemberOf<BuildingModuleCmd>(cmd).SpendAndApplyOnFoundationBuild("location_home_opened_region",
                                                                            "pet_enclosure_lvl_1", 0, 10, 8),
            0);
  const PetsModule& pets = *MemberOf<PetsModuleCmd>(cmd).operator->();
  ASSERT_TRUE(MemberOf<PetsModuleCmd>(cmd).CreatePet(GameItemHashName("lion_adult")));
  ASSERT_TRUE(MemberOf<PetsModuleCmd>(cmd).CreatePet(GameItemHashName("lion_cub")));
  for (const auto& [item, count] : {std::pair{"food_meat_fried", 2}, {"food_water", 2}})
    MemberOf<StoragesModuleCmd>(cmd).Add(0, item, count, 0, 1.0f);
  RunFor(1.0f);
  auto& windows = ui::UiWindowsManager::Instance(world);
  // Home again: the base stands as the logic holds it, the enclosure on it.
  SceneLoader::LoadScene(world, std::string(SceneNames::HomeScene), false);
  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] {
        EnclosureInitializer* found = world.FindObjectOfType<EnclosureInitializer>();
        return found != nullptr && found->_mainTarget && found->_mainTarget->Enabled() && game.Player() != nullptr;
      },
      std::chrono::seconds(60)))
      << SceneLoader::LoadingStatusText(world);
  StepFrames(20);
  windows.HideAll();
  RunFor(0.5f);
  EnclosureInitializer* enclosure = world.FindObjectOfType<EnclosureInitializer>();
  ASSERT_NE(enclosure, nullptr) << "the built enclosure stands at home";
  auto* user = game.Player()->GetComponentInChildren<AnimatorSyncContext>();
  ASSERT_NE(user, nullptr);
  const auto saved = [&](const char* name) {
    StepFrames(3);
    const auto path = testsupport::BuildDir() / "ui_pictures" / (std::string(name) + ".png");
    std::filesystem::create_directories(path.parent_path());
    engine::ui::SaveUiPicture(world, path);
    std::cout << name << ": " << path.string() << "\n";
  };

  // The enclosure's use opens the pets window on its pets.
  enclosure->_mainTarget->GetUsable()->Using(*user, true, enclosure->_mainTarget->InteractionID());
  RunFor(0.5f);
  ui::PetsMainUI* window = windows.Get<ui::PetsMainUI>();
  ASSERT_NE(window, nullptr) << "the shipped pets window, not a stand-in";
  ASSERT_TRUE(window->GetGameObject().ActiveInHierarchy());
  ui::PetsStorageView& main = *window->_enclosureView->_mainStorage;
  ui::PetsStorageView& guard = *window->_enclosureView->_guardStorage;
  auto slotOf = [&](int32_t id) -> ui::PetStorageElement& {
    for (const auto& slot : main.Elements())
      if (slot->PetId() == id) return *slot;
    throw std::logic_error("no slot shows the pet");
  };
  int32_t adult = 0;
  int32_t cub = 0;
  for (const auto& slot : main.Elements()) {
    const PetState* pet = slot->PetId() == 0 ? nullptr : pets.GetPetState(slot->PetId());
    if (pet != nullptr) (pet->Stage == PetStage::Adult ? adult : cub) = pet->PetId;
  }
  ASSERT_NE(adult, 0);
  ASSERT_NE(cub, 0);
  TapOn(slotOf(cub));
  RunFor(0.3f);
  EXPECT_EQ(window->_petView->PetId(), cub);
  EXPECT_TRUE(window->_petView->GetGameObject().ActiveInHierarchy());

  // The cub dropped on guard: no swap, and the notice says why.
  const size_t before = game.commandsRun.size();
  Drag(slotOf(cub), *guard.Elements().front());
  RunFor(0.3f);
  EXPECT_EQ(PetsCommandsSince(game, before), 0u) << "a refused drop sends nothing";
  auto& notices = ui::NotificationsManager::Instance(world);
  EXPECT_TRUE(notices.ShowsType(ui::NotificationType::CantMovePetInStorage) ||
              notices.GetNumberInQueue(ui::NotificationType::CantMovePetInStorage) > 0);

  // The feeder tab: meat dragged to the food slot, water double tapped, both emptied.
  TapOn(*window->_viewButtons->_feederView.ViewBtn);
  RunFor(0.5f);
  ui::EnclosureFeederUI* feeder = windows.Get<ui::EnclosureFeederUI>();
  ASSERT_NE(feeder, nullptr);
  ASSERT_TRUE(feeder->GetGameObject().ActiveInHierarchy());
  auto cellOf = [&](const char* item) -> ui::InventoryElement& {
    const int32_t slot = MemberOf<PlayerInventoryModuleCmd>(cmd).Get().GetIndexOf(item);
    const int panel = slot < ui::StorageViewCommon::kPocketSlots ? 0 : 1;
    ui::BagView* bag = feeder->_simpleStorageView->BagViews().at(static_cast<size_t>(panel)).Get();
    const int index = panel == 0 ? slot : slot - ui::StorageViewCommon::kPocketSlots;
    return *dynamic_cast<ui::InventoryElement*>(bag->inventoryElementsController->PooledCells().at(static_cast<size_t>(index)));
  };
  Drag(cellOf("food_meat_fried"), *feeder->_food.ItemElement);
  RunFor(0.3f);
  ASSERT_NE(feeder->_food.ItemElement->Item(), nullptr);
  EXPECT_EQ(feeder->_food.ItemElement->Item()->Id, "food_meat_fried");
  TapOn(cellOf("food_water"));
  TapOn(cellOf("food_water"));
  RunFor(0.3f);
  ASSERT_NE(feeder->_water.ItemElement->Item(), nullptr);
  EXPECT_EQ(feeder->_water.ItemElement->Item()->Id, "food_water");
  TapOn(*feeder->_food.UseItemBtn);
  TapOn(*feeder->_water.UseItemBtn);
  RunFor(1.2f);
  EXPECT_EQ(pets.GetProvisionInfoProvider().GetSupply(PetsProvisionType::Food), 10);
  EXPECT_EQ(pets.GetProvisionInfoProvider().GetSupply(PetsProvisionType::Water), 10);
  EXPECT_NE(feeder->_food.SupplyRatioText->GetText().find("10 / 10"), std::string::npos);
  saved("enclosure_feeder_at_home");

  // Back to the pets: the grown lion dragged to guard is selected there once the storages redraw.
  TapOn(*feeder->_viewButtons->_petsView.ViewBtn);
  RunFor(0.5f);
  ASSERT_TRUE(window->GetGameObject().ActiveInHierarchy());
  Drag(slotOf(adult), *guard.Elements().front());
  RunFor(0.3f);
  EXPECT_TRUE(pets.GetPetsStoragesInfoProvider().IsPetInStorage(adult, PetStorageType::Guard));
  EXPECT_EQ(window->_enclosureView->Selected(), guard.Elements().front().Get());

  // The cub's growth: short of coins the dialog and nothing sent, then paid.
  TapOn(slotOf(cub));
  RunFor(0.3f);
  const int32_t cost = pets.GetGrowthInfoProvider().GetGrowthSpeedUpCost(cub);
  const int64_t coins = MemberOf<MoneyModuleCmd>(cmd)->GetMoneyAmount();
  // None left at all: the cost falls as the growth runs on, so a balance just short of it could
  // meet it by the time of the tap on a slow machine.
  if (coins > 0) MemberOf<MoneyModuleCmd>(cmd).SpendMoney(static_cast<uint32_t>(coins));
  const size_t beforeSpeedUp = game.commandsRun.size();
  TapOn(*window->_controls.SpeedUpBtn);
  RunFor(0.3f);
  EXPECT_EQ(PetsCommandsSince(game, beforeSpeedUp), 0u) << "short of coins nothing is sent";
  ASSERT_TRUE(ui::YesNoDialog::IsActive(world)) << "the not-enough-coins dialog";
  TapOn(*ui::YesNoDialog::Instance(world)->GetParts().NoButton);
  RunFor(0.8f);
  MemberOf<MoneyModuleCmd>(cmd).AddMoney(static_cast<uint32_t>(cost));
  TapOn(*window->_controls.SpeedUpBtn);
  RunFor(0.3f);
  ASSERT_TRUE(window->_petView->_raisePetBtn->GetGameObject().ActiveInHierarchy());
  TapOn(*window->_petView->_raisePetBtn);
  RunFor(0.3f);
  ASSERT_EQ(pets.GetPetState(cub)->Stage, PetStage::Adult);

  // The grown cub renamed.
  TapOn(*window->_petView->_changeNameBtn);
  RunFor(0.3f);
  ui::ChangeNameView* rename = windows.Get<ui::ChangeNameView>();
  ASSERT_NE(rename, nullptr);
  rename->_inputText->SetText("Simba");
  ASSERT_TRUE(rename->_changeButton->Interactable());
  TapOn(*rename->_changeButton);
  RunFor(0.3f);
  EXPECT_EQ(pets.GetPetState(cub)->Name.value_or(""), "Simba");
  windows.Hide<ui::ChangeNameView>();
  RunFor(0.5f);
  EXPECT_EQ(window->_petView->_name->GetText(), "Simba");
  saved("pets_window_at_home");

  // The info tab: the enclosure upgraded from its window.
  TapOn(*window->_viewButtons->_infoView.ViewBtn);
  RunFor(0.5f);
  ui::EnclosureUI* info = windows.Get<ui::EnclosureUI>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(info->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(info->BuildContainerId(), MemberOf<BuildingModuleCmd>(cmd)->GetSingleFurnitureContainerId("pet_enclosure"));
  ASSERT_TRUE(info->_upgradeBtn->GetGameObject().ActiveInHierarchy());
  saved("enclosure_window_at_home");
  TapOn(*info->_upgradeBtn);
  RunFor(1.0f);
  EXPECT_EQ(pets.GetCurrentEnclosureLevel(), 2);
  EXPECT_TRUE(info->_maxLevelBlock->ActiveInHierarchy());

  EXPECT_TRUE(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}).empty());
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace
}  // namespace cairn
