// The allies an NPC summons: from an add's template (set up through its add, placed unrotated
// under the parent, recorded), from the enemy definition's own templates (a missing template is
// logged, a copy without a body destroyed), and released without leaving the scene.

#include "client/ai/npc/allies_spawner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/npc/mob_data_handler.h"
#include "client/character/components/selector.h"
#include "client/character/rendering/bot_health_bar.h"
#include "engine/math/quaternion.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/plain_crabs.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

// An add as the island's adds are: Init sets its body up.
class TestAddMob final : public engine::Behaviour, public IAddMob {
 public:
  // Records its arguments as one string, so "crab/0" means the id crab, no experience and no
  // override. It needs a BotController on the same object.
  void Init(const std::string& configId, int exp, const std::string* overrideSpawnBehaviourId) override {
    Inits.push_back(configId + "/" + std::to_string(exp) + (overrideSpawnBehaviourId != nullptr ? "/override" : ""));
    GetComponent<BotController>()->Setup(configId, "");
  }
  std::vector<std::string> Inits;
};

constexpr const char* kCrabAdd = "crab_add";
// The bundled crab's templates, as its record names them.
constexpr const char* kCrabPrefabs = R"({\"crab_red\": 1.0, \"crab_blue\": 2.0})";

class AlliesSpawnerTest : public engine::test::EngineTest {
 protected:
  // Adds two enemies to the bundled definitions, both copies of the crab with another id and
  // template list. One names a template that does not exist, the other the health bar, which
  // exists but has no body.
  AlliesSpawnerTest()
      : game(world, testsupport::BundledDefinitionsWith({R"({"TypeName": "CommonModules.EnemyConfig", "Data": [)" +
                                                         testsupport::BundledCrabRecord({{R"("id": "\"crab\"")", R"("id": "\"lost_crab\"")"},
                                                                                         {kCrabPrefabs, R"({\"no_such_crab\": 1.0})"}}) +
                                                         ",\n" +
                                                         testsupport::BundledCrabRecord({{R"("id": "\"crab\"")", R"("id": "\"bar_crab\"")"},
                                                                                         {kCrabPrefabs, R"({\"HealthBar\": 1.0})"}}) +
                                                         "]}"})) {
    InstallSelectorTemplates(world);
    InstallCrabTemplates(world);
    InstallBotHealthBarTemplate(world);
    // The crab's own template with an add on top. The difference between the two shows whether a
    // spawned ally gets set up.
    world.App().Resources().AddTemplate(kCrabAdd, [](engine::GameObject& root) {
      BuildCrabTemplate(root);
      root.AddComponent<TestAddMob>();
    });
    spawner = &world.CreateObject("Summoner").AddComponent<AlliesSpawner>();
    camp = &world.CreateObject("Camp").GetTransform();
    // Turned by 90 degrees so that a rotation or position wrongly taken relative to the parent
    // would differ from the expected world values.
    camp->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  }
  testsupport::LocalGame game;
  AlliesSpawner* spawner = nullptr;
  engine::Transform* camp = nullptr;
};

TEST_F(AlliesSpawnerTest, FromAnAddsTemplate) {
  const engine::GameObject* add = world.App().Resources().Load<engine::GameObject>(kCrabAdd);
  ASSERT_NE(add, nullptr);
  // Gives null and leaves nothing in the list, which is why the count below is 1 after two calls.
  EXPECT_EQ(spawner->Spawn("crab", nullptr, camp, {1, 0, 1}), nullptr) << "no template";
  BotController* ally = spawner->Spawn("crab", add, camp, {3, 0, 4});
  ASSERT_NE(ally, nullptr);
  EXPECT_TRUE(ally->IsSetUp());
  EXPECT_EQ(ally->GetComponent<TestAddMob>()->Inits, std::vector<std::string>{"crab/0"});
  EXPECT_EQ(ally->GetTransform().Parent(), camp);
  EXPECT_LT(Vector3::Distance(ally->GetTransform().Position(), {3, 0, 4}), 1e-5f);
  EXPECT_LT(engine::Quaternion::Angle(ally->GetTransform().Rotation(), engine::Quaternion::Identity()), 1e-3f) << "unrotated";
  ASSERT_EQ(spawner->SpawnedMobs().size(), 1u);
  EXPECT_EQ(spawner->SpawnedMobs()[0].Get(), ally);

  spawner->ReleaseAllies();
  EXPECT_TRUE(spawner->SpawnedMobs().empty());
  // A destruction put off to the end of a frame would take effect in this step, so the check after
  // it would notice one.
  Step();
  EXPECT_FALSE(ally->GetGameObject().IsDestroyed()) << "released allies stay";
}

TEST_F(AlliesSpawnerTest, FromTheEnemyDefinitionsTemplates) {
  const engine::Quaternion facing = engine::Quaternion::Euler(0, 30, 0);
  BotController* ally = spawner->Spawn("crab", camp, {2, 0, 2}, facing);
  ASSERT_NE(ally, nullptr);
  // Either of the two weighted templates may be chosen, so the test accepts both names.
  const std::string name = ally->GetGameObject().Name();
  EXPECT_TRUE(name.find("crab_red") != std::string::npos || name.find("crab_blue") != std::string::npos) << name;
  EXPECT_FALSE(ally->IsSetUp()) << "the crab's own templates carry no add";
  // Compared in world space: the ally faces 30 degrees although its parent is turned by 90.
  EXPECT_LT(engine::Quaternion::Angle(ally->GetTransform().Rotation(), facing), 1e-3f);
  EXPECT_EQ(ally->GetTransform().Parent(), camp);

  EXPECT_EQ(spawner->Spawn("lost_crab", camp, {0, 0, 0}, facing), nullptr);
  // Taking the errors also empties the list, so the later check sees just what the next spawn
  // logged.
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("prefab no_such_crab"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(" not exists"), std::string::npos) << errors[0];

  // Counted after the earlier spawns, so a bodiless copy left under the camp would raise the
  // number.
  const size_t before = camp->ChildCount();
  EXPECT_EQ(spawner->Spawn("bar_crab", camp, {0, 0, 0}, facing), nullptr) << "a template without a body";
  EXPECT_EQ(camp->ChildCount(), before) << "its copy is destroyed";
  EXPECT_TRUE(TakeErrors().empty()) << "the template exists";
  // Just the first ally is recorded, as neither failed spawn may leave an entry.
  EXPECT_EQ(spawner->SpawnedMobs().size(), 1u);
  // An unknown enemy id throws, unlike a missing or bodiless template, which gives null.
  EXPECT_THROW(spawner->Spawn("no_such_enemy", camp, {0, 0, 0}, facing), DefinitionNotFoundError);
}

}  // namespace
}  // namespace cairn
