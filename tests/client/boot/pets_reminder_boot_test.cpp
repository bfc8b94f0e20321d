// The home's pets' provision reminders in the shipped game: the start-up's reminder controller,
// the real chain to home, the enclosure built and a lion caught through the logic's commands.
// The caught lion (which comes without provision) is told of at once; then once a cooldown while the lack lasts, telling which provision lacks; on the
// global map nothing is told. Both cores agree.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/world/global_map/global_map_content.h"
#include "client/world/leave/pets_enclosure_controller.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/pets/pet_defs.h"
#include "logic/pets/pets_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

struct ProvisionHeard {
  const Lifetime& GetLifetime() const { return lifetime; }
  void On(const NoPetsProvisionEvent& e) {
    said.push_back(std::string(e.NoFood ? "no food" : "food") + ", " + (e.NoWater ? "no water" : "water"));
  }
  std::vector<std::string> said;
  Lifetime lifetime;
};

class PetsReminderBootTest : public engine::test::EngineTest {};

TEST_F(PetsReminderBootTest, ANewPetWithoutProvisionIsToldOfAtOnceThenOnceACooldownAndNotOnTheMap) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  ASSERT_TRUE(client::PetsEnclosureController::HasInstance(world)) << "the start-up makes the reminders";
  const PetsConstants* constants = GameCore::Instance(world)->GetDefinitions()->GetAll<PetsConstants>().front();
  ProvisionHeard heard;
  InGameEventManager& events = GameCore::Instance(world)->GameEvents();
  events.SubscribeTo(BindEventHandler<&ProvisionHeard::On>(&heard));

  Commands& cmd = *game.cmd;
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "pet_enclosure_lvl_1", 1, 0, 1.0f);
  ASSERT_GE(MemberOf<BuildingModuleCmd>(cmd).SpendAndApplyOnFoundationBuild("location_home_opened_region",
                                                                            "pet_enclosure_lvl_1", 0, 10, 8),
            0);
  TakeErrors();
  ASSERT_TRUE(MemberOf<PetsModuleCmd>(cmd).CreatePet(GameItemHashName("lion_cub")));
  ASSERT_TRUE(MemberOf<PetsModuleCmd>(cmd)->GetProvisionInfoProvider().HasLackOfProvisionWithConsumers());
  EXPECT_EQ(heard.said, std::vector<std::string>{"no food, no water"});
  // The new pet's pop-up opens without a word on the log.
  EXPECT_TRUE(TakeErrors().empty());

  // Water only: the next reminder, a cooldown later, tells of the food alone.
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "food_water", 5, 0, 1.0f);
  const int32_t slot = MemberOf<PlayerInventoryModuleCmd>(cmd).Get().GetIndexOf("food_water");
  MemberOf<PetsModuleCmd>(cmd).SetItemForProvision(1, 0, slot);
  MemberOf<PetsModuleCmd>(cmd).WaterPets();
  RunFor(static_cast<float>(constants->NoProvisionPhrasesCooldown) - 1.0f);
  EXPECT_EQ(heard.said.size(), 1u) << "not before the cooldown";
  RunFor(2.0f);
  EXPECT_EQ(heard.said, (std::vector<std::string>{"no food, no water", "no food, water"}));

  // On the global map nothing is told, however long.
  SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] {
        const global_map::GlobalMapTool* tool = global_map::GlobalMapTool::Get(world);
        return SceneNames::Of(world).CurrentSceneName() == SceneNames::GlobalMapScene && tool != nullptr && tool->IsLoaded();
      },
      std::chrono::seconds(60)))
      << SceneLoader::LoadingStatusText(world);
  const size_t before = heard.said.size();
  RunFor(static_cast<float>(constants->NoProvisionPhrasesDelay + 2 * constants->NoProvisionPhrasesCooldown));
  EXPECT_EQ(heard.said.size(), before);
  EXPECT_FALSE(client::PetsEnclosureController::Instance(world).IsChecking());
  events.UnSubscribeTo(BindEventHandler<&ProvisionHeard::On>(&heard));
  TakeErrors();
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace
}  // namespace cairn
