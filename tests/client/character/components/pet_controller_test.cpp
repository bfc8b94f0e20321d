// A pet's body as the bot AI reads it, on a local game whose definitions add a spawn behaviour
// variant and a pet template without a stats row: the template's stats and attack, the
// variant's distances and states, the gender look, a pet of the player's with its own stats and
// look, and (mended) set-ups that find no template, pet or stats row refused with an error
// naming the pet, which stays inert.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/character/components/pet_controller.h"
#include "engine/scene/game_object.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/pets/pets_state.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

std::string Document() {
  std::ifstream in(testsupport::BundledDefinitionsPath(), std::ios::binary);
  std::string document(std::istreambuf_iterator<char>(in), {});
  const std::string lion = R"({"id": "\"lion_adult\"")";
  const std::size_t at = document.find(lion);
  if (at == std::string::npos) throw std::logic_error("the bundled definitions have no adult lion");
  document.insert(at, R"({"id": "\"manticore_cub\"", "level": "1", "type": "2", "stage": "0", "sex": "2", "petRarity": "0", "imageName": "\"\""},
      )");
  document.insert(document.find('[') + 1, R"(
  {"TypeName": "CommonModules.MobSpawnBehaviorVariants", "Data": [
      {"id": "\"pet_follow\"", "availableStates": "[\"Follow\", \"Attack\"]", "patrolDistance": "6.0", "disableDistance": "40.0"}
  ]},)");
  return document;
}

struct RecordingStates final : engine::Behaviour, IAIStates {
  void Setup(const std::vector<std::string>* variant, const std::vector<std::string>* statesId) override {
    ++Calls;
    Variant = variant != nullptr ? std::optional(*variant) : std::nullopt;
    HadStatesId = statesId != nullptr;
  }
  int Calls = 0;
  std::optional<std::vector<std::string>> Variant;
  bool HadStatesId = false;
};

struct RecordingGender final : engine::Behaviour, IPetGenderSwitcher {
  void SwitchGender(PetGender gender) override { Genders.push_back(gender); }
  std::vector<PetGender> Genders;
};

class PetControllerTest : public engine::test::EngineTest {
 protected:
  PetControllerTest() {
    engine::GameObject& model = world.CreateObject("Model", &pet.GetTransform());
    gender = &model.AddComponent<RecordingGender>();
    pet.AddComponent<PetViewController>();
    states = &pet.AddComponent<RecordingStates>();
    controller = &pet.AddComponent<PetController>();
  }

  testsupport::LocalGame game{world, testsupport::GameDefinitionsFromText(Document())};
  engine::GameObject& pet = world.CreateObject("Pet");
  RecordingGender* gender = nullptr;
  RecordingStates* states = nullptr;
  PetController* controller = nullptr;
};

TEST_F(PetControllerTest, ATemplateGivesItsStatsAndAttackAndTheVariantItsDistancesAndStates) {
  ASSERT_TRUE(controller->Setup("lion_cub", "pet_follow"));
  EXPECT_TRUE(controller->IsConfigured());
  EXPECT_FLOAT_EQ(controller->GetMoveSpeed(), 3.5f);
  ASSERT_NE(controller->BotStats(), nullptr);
  EXPECT_EQ(controller->BotStats()->Level(), 1);
  EXPECT_EQ(controller->PatrolDistance(), std::optional(6.0f));
  EXPECT_EQ(controller->DisableDistance(), std::optional(40.0f));
  EXPECT_EQ(controller->GetNameKey(), "lion_cub_key");
  const AttackInfo attack = controller->GetAttackInfo();
  EXPECT_EQ(attack.ItemType, ItemType::All);
  EXPECT_FLOAT_EQ(attack.PhysD, 5.0f);
  EXPECT_FLOAT_EQ(attack.CritChance, 0.05f);
  EXPECT_FLOAT_EQ(attack.CritMult, 1.5f);
  EXPECT_FLOAT_EQ(attack.ApS, 1.0f);
  EXPECT_FLOAT_EQ(attack.Range, 1.5f);
  EXPECT_EQ(attack.AttackSourceNameKey, std::optional<std::string>("lion_cub_key"));
  EXPECT_FLOAT_EQ(attack.Accuracy, 0.0f);
  EXPECT_FALSE(attack.Tags.has_value());
  EXPECT_EQ(states->Calls, 1);
  EXPECT_EQ(states->Variant, std::optional(std::vector<std::string>{"Follow", "Attack"}));
  EXPECT_FALSE(states->HadStatesId);
  EXPECT_EQ(gender->Genders, std::vector<PetGender>{PetGender::Male});
  // The body the AI reads: never dead or stunned, full health, always hearing and seeing.
  EXPECT_FALSE(controller->IsDead());
  EXPECT_FALSE(controller->InStun());
  EXPECT_FLOAT_EQ(controller->GetHealthRate(), 1.0f);
  EXPECT_TRUE(controller->IsInVision({100, 0, 100}));
  EXPECT_EQ(&controller->Transform(), &pet.GetTransform());
}

TEST_F(PetControllerTest, AnEmptyOverrideIdGivesNoVariantAndTheAiItsDefaults) {
  ASSERT_TRUE(controller->Setup("lion_adult", ""));
  EXPECT_EQ(controller->PatrolDistance(), std::nullopt);
  EXPECT_EQ(controller->DisableDistance(), std::nullopt);
  EXPECT_EQ(states->Calls, 1);
  EXPECT_EQ(states->Variant, std::nullopt);
  EXPECT_FLOAT_EQ(controller->GetAttackInfo().PhysD, 7.0f) << "the level 3 row";
}

// One of the player's pets: the stats row of its level, type and rarity, its attack from the
// pets module's current stats, its own gender's look, no spawn behaviour and no name key
// (there is no template), and the AI set up with its defaults.
TEST_F(PetControllerTest, APetOfThePlayersTakesItsStateStatsAndLook) {
  Commands& commands = game.Facade();
  // A pet is caught at home, into an enclosure.
  MemberOf<StoragesModuleCmd>(commands).Add(0, "pet_enclosure_lvl_1", 1, 0, 1.0f);
  ASSERT_GE(MemberOf<BuildingModuleCmd>(commands).SpendAndApplyOnFoundationBuild("location_home_opened_region",
                                                                                 "pet_enclosure_lvl_1", 0, 10, 8),
            0);
  ASSERT_TRUE(MemberOf<PetsModuleCmd>(commands).CreatePet(GameItemHashName("lion_cub")));
  const List<int32_t> ids = MemberOf<PetsModuleCmd>(commands)->GetPetsStoragesInfoProvider().GetPetsIdsInStorages(
      {PetStorageType::Main, PetStorageType::Guard, PetStorageType::Companion, PetStorageType::Rest});
  ASSERT_EQ(ids.size(), 1u);
  const int32_t id = ids[0];
  const PetState* state = MemberOf<PetsModuleCmd>(commands)->GetPetState(id);
  ASSERT_NE(state, nullptr);

  ASSERT_TRUE(controller->Setup(id));
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_TRUE(controller->IsConfigured());
  ASSERT_NE(controller->BotStats(), nullptr);
  EXPECT_EQ(controller->BotStats()->Level(), state->Level) << "the row of the pet's own level";
  EXPECT_FLOAT_EQ(controller->GetMoveSpeed(), 3.5f);
  EXPECT_EQ(controller->PatrolDistance(), std::nullopt);
  EXPECT_EQ(controller->DisableDistance(), std::nullopt);
  EXPECT_EQ(controller->GetNameKey(), "");
  const PetStats current = MemberOf<PetsModuleCmd>(commands)->GetPetStats(id);
  ASSERT_GT(current.PhysD, 0.0f);
  const AttackInfo attack = controller->GetAttackInfo();
  EXPECT_EQ(attack.ItemType, ItemType::All);
  EXPECT_FLOAT_EQ(attack.PhysD, current.PhysD);
  EXPECT_FLOAT_EQ(attack.CritChance, current.CritChance);
  EXPECT_FLOAT_EQ(attack.CritMult, current.CritMult);
  EXPECT_FLOAT_EQ(attack.ApS, current.ApS);
  EXPECT_FLOAT_EQ(attack.Range, 1.5f) << "the stats row's";
  EXPECT_EQ(attack.AttackSourceNameKey, std::optional<std::string>(""));
  EXPECT_EQ(states->Calls, 1);
  EXPECT_EQ(states->Variant, std::nullopt);
  EXPECT_FALSE(states->HadStatesId);
  EXPECT_EQ(gender->Genders, std::vector<PetGender>{state->Gender});
  EXPECT_FALSE(controller->IsDead());
  EXPECT_FLOAT_EQ(controller->GetHealthRate(), 1.0f);
}

// Mended: without a match the pet kept no stats and the AI read its speed and attack from
// nothing; the set-up is refused, naming the pet, and the pet stays inert.
TEST_F(PetControllerTest, ASetUpThatFindsNoTemplatePetOrStatsIsRefusedNamingThePetWhichStaysInert) {
  const struct {
    const char* name;
    std::function<bool()> setup;
    const char* says;
  } cases[] = {
      {"no template", [&] { return controller->Setup("griffin", ""); }, "\"griffin\""},
      {"no stats row", [&] { return controller->Setup("manticore_cub", ""); }, "\"manticore_cub\""},
      {"no variant", [&] { return controller->Setup("lion_cub", "pet_wander"); }, "\"pet_wander\""},
      {"no pet", [&] { return controller->Setup(4242); }, "4242"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.setup());
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    EXPECT_FALSE(controller->IsConfigured());
    EXPECT_EQ(controller->BotStats(), nullptr);
    EXPECT_FLOAT_EQ(controller->GetMoveSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(controller->GetAttackInfo().PhysD, 0.0f);
    EXPECT_EQ(controller->GetNameKey(), "");
    EXPECT_EQ(states->Calls, 0) << "no AI set-up";
    EXPECT_TRUE(gender->Genders.empty());
  }
}

}  // namespace
}  // namespace cairn
