// The pets' pop-ups in the shipped game, through the real start-up chain to home: the pet item
// used from the inventory makes a pet, the enclosure's controller opens the new-pet pop-up, which
// names the pet by a command; the rename window refuses a name outside the pet-name pattern and
// takes one inside it; the HUD's queue shows the abilities pop-up of each pet with abilities not
// seen yet, one after the other. The enclosure built at home opens the pets window, whose storages
// list the pets and whose card shows the one tapped, its feeder the feeder window, whose info tab
// shows the enclosure's window. Both cores agree throughout.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/pets/new_pet_pop_ups.h"
#include "client/ui/pets/enclosure_feeder_ui.h"
#include "client/ui/pets/enclosure_ui.h"
#include "client/ui/pets/pets_main_ui.h"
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
  void TapOn(engine::Behaviour& target) {
    const auto& rect = *target.GetComponent<engine::RectTransform>();
    engine::test::Tap(world, engine.driver, rect.WorldRect().Center());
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

  // The HUD's queue: one abilities pop-up per pet, the next once the last closed.
  std::vector<int32_t> shown;
  for (int round = 0; round < 3; ++round) {
    RunFor(0.5f);
    ui::NewPetAbilitiesPopUp* popUp = windows.Get<ui::NewPetAbilitiesPopUp>();
    if (popUp == nullptr || !popUp->GetGameObject().ActiveInHierarchy()) break;
    shown.push_back(popUp->PetId().value_or(0));
    TapOn(*popUp->_closeBtn);
  }
  EXPECT_EQ(shown, ids);
  EXPECT_EQ(pets.GetAbilitiesInfoProvider().GetPetWithUnseenAbilities(), nullptr);
  EXPECT_TRUE(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}).empty());
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

TEST_F(PetsScreensBootTest, TheEnclosureBuiltAtHomeOpensThePetsAndTheFeederWindows) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  Commands& cmd = *game.cmd;
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "pet_enclosure_lvl_1", 1, 0, 1.0f);
  ASSERT_GE(MemberOf<BuildingModuleCmd>(cmd).SpendAndApplyOnFoundationBuild("location_home_opened_region",
                                                                            "pet_enclosure_lvl_1", 0, 10, 8),
            0);
  ASSERT_TRUE(MemberOf<PetsModuleCmd>(cmd).CreatePet(GameItemHashName("lion_adult")));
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
  ASSERT_TRUE(enclosure->_mainTarget && enclosure->_mainTarget->Enabled());
  engine::GameObject* player = game.Player();
  ASSERT_NE(player, nullptr);
  auto* user = player->GetComponentInChildren<AnimatorSyncContext>();
  ASSERT_NE(user, nullptr);
  enclosure->_mainTarget->GetUsable()->Using(*user, true, enclosure->_mainTarget->InteractionID());
  RunFor(0.5f);
  ui::PetsMainUI* window = windows.Get<ui::PetsMainUI>();
  ASSERT_NE(window, nullptr) << "the shipped pets window, not a stand-in";
  ASSERT_TRUE(window->GetGameObject().ActiveInHierarchy());
  ui::PetStorageElement& slot = *window->_enclosureView->_mainStorage->Elements().front();
  ASSERT_NE(slot.PetId(), 0);
  TapOn(slot);
  RunFor(0.3f);
  EXPECT_EQ(window->_petView->PetId(), slot.PetId());
  EXPECT_TRUE(window->_petView->GetGameObject().ActiveInHierarchy());
  windows.Hide<ui::PetsMainUI>();
  RunFor(0.3f);

  // The feeder's own use opens the feeder window, which reads the enclosure's capacities.
  enclosure->_feederTarget->GetUsable()->Using(*user, true, enclosure->_feederTarget->InteractionID());
  RunFor(0.5f);
  ui::EnclosureFeederUI* feeder = windows.Get<ui::EnclosureFeederUI>();
  ASSERT_NE(feeder, nullptr);
  ASSERT_TRUE(feeder->GetGameObject().ActiveInHierarchy());
  EXPECT_NE(feeder->_food.SupplyRatioText->GetText().find("0 / 10"), std::string::npos);

  // Its info tab: the enclosure's window, on the enclosure built.
  TapOn(*feeder->_viewButtons->_infoView.ViewBtn);
  RunFor(0.5f);
  EXPECT_FALSE(feeder->GetGameObject().ActiveInHierarchy());
  ui::EnclosureUI* info = windows.Get<ui::EnclosureUI>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(info->GetGameObject().ActiveInHierarchy());
  EXPECT_NE(info->BuildContainerId(), -1);
  EXPECT_EQ(info->BuildContainerId(), MemberOf<BuildingModuleCmd>(cmd)->GetSingleFurnitureContainerId("pet_enclosure"));
  EXPECT_TRUE(info->_stats.Level->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}).empty());
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace
}  // namespace cairn
