/*
 * Drives the client's root component in a test world, from waking to destruction, and checks what
 * its event bridge tells listeners on the way. Some tests take a LocalGame, whose root is already
 * initialised, while others add a bare GameCore to see how it behaves before that. Listeners turn
 * each delivery into a line of text or a count, which the tests compare exactly, so a missing,
 * extra or repeated event fails them.
 */
#include "client/core/game_core.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/core_start.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/player_inventory_module.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::test::EngineTest;

class GameCoreTest : public EngineTest {};

// Hears, as a client view does, what the bridge delivers.
struct Listener {
  // Builds the line from count then id, so five pieces of wood read "+5 wood".
  void OnAdd(const PlayerInventoryItemAddEvent& e) { heard.push_back("+" + std::to_string(e.Count) + " " + e.ID); }
  void OnInitialize(const GameCoreInitializeEvent&) { heard.push_back("initialised"); }
  void OnDestroy(const GameCoreDestroyEvent&) { heard.push_back("destroyed"); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> heard;
  bool commandRunning = false;
  Lifetime lifetime;
};

TEST_F(GameCoreTest, AGameCoresLogicEventsReachClientViewsAfterEachCommandOnBothCores) {
  testsupport::LocalGame game(world);
  GameCore* root = GameCore::Instance(world);
  ASSERT_EQ(root, &game.Root());
  EXPECT_TRUE(root->IsInitialized());

  // Declared after the game so that it is destroyed first: the handler holds a plain pointer to
  // it, and the bridge belongs to the game's root.
  Listener listener;
  root->GameEvents().SubscribeTo(BindEventHandler<&Listener::OnAdd>(&listener));
  MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, "wood", 5, 0, 1.0f);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"+5 wood"}));
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(GameCoreTest, TheRootIsOnePerWorldAndGoesWithItsObject) {
  testsupport::LocalGame game(world);
  Listener listener;
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&Listener::OnDestroy>(&listener));

  // A second root refuses to wake, whatever made it.
  world.CreateObject("second").AddComponent<GameCore>();
  // The refusal surfaces as a logged error naming the object; AddComponent itself returns
  // normally, so the log has to be read to see it.
  EXPECT_EQ(engine::test::TakeErrorLines(*engine.log),
            (std::vector<std::string>{"Exception in GameCore.Awake on 'second': Must be only one GameCore in game"}));
  EXPECT_EQ(GameCore::Instance(world), &game.Root());

  world.DestroyImmediate(game.Root().GetGameObject());
  EXPECT_FALSE(GameCore::HasInstance(world));
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"destroyed"}));
}

TEST_F(GameCoreTest, BeforeStartUpEndsTheRootHasItsBridgeButNoGame) {
  GameCore& root = world.CreateObject("GameCore").AddComponent<GameCore>();
  Listener listener;
  root.GameEvents().SubscribeTo(BindEventHandler<&Listener::OnInitialize>(&listener));
  EXPECT_FALSE(root.IsInitialized());
  // Reaching for the logic before initialisation is a caller's mistake and throws, whereas
  // subscribing to the bridge already works.
  EXPECT_THROW(root.SharedLogicCommands(), std::logic_error);
  EXPECT_THROW(root.GetDefinitions(), std::logic_error);
  // Empty start-up data is refused, and the empty list below shows that no initialise event went
  // out before the throw.
  EXPECT_THROW(root.CompleteInitialization({}), std::invalid_argument);
  EXPECT_TRUE(listener.heard.empty());
}

// A component that sets up once the core is initialised, as the controllers start.
class SetsUpWithTheCore final : public engine::Behaviour {
 public:
  SetsUpWithTheCore() = default;
  SetsUpWithTheCore(const SetsUpWithTheCore&) = default;

  void OnGameCoreInitialize(const GameCoreInitializeEvent&) { ++setUps; }
  CoreStart Begin() {
    // Both routes, the event handler and the immediate callback, raise the same counter, so a
    // value of 1 also proves that they did not both run.
    return SetUpNowOrOnCoreInitialize<&SetsUpWithTheCore::OnGameCoreInitialize>(*this, [this] { ++setUps; });
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  int setUps = 0;
  Lifetime lifetime;
};

TEST_F(GameCoreTest, AComponentSetsUpAtOnceWithAnInitialisedCoreWhenItIsInitialisedOrNeverWithoutOne) {
  auto& alone = world.CreateObject("alone").AddComponent<SetsUpWithTheCore>();
  // Must come before any GameCore is made in this world, or the answer would not be NoCore.
  EXPECT_EQ(alone.Begin(), CoreStart::NoCore);
  EXPECT_EQ(alone.setUps, 0);

  GameCore& root = world.CreateObject("GameCore").AddComponent<GameCore>();
  auto& early = world.CreateObject("early").AddComponent<SetsUpWithTheCore>();
  EXPECT_EQ(early.Begin(), CoreStart::OnInitialize);
  EXPECT_EQ(early.setUps, 0) << "not before the core is initialised";
  // Pushed by hand to stand for the end of start-up; no CompleteInitialization call is made on
  // this root.
  root.GameEvents().PushEvent(GameCoreInitializeEvent{});
  EXPECT_EQ(early.setUps, 1) << "once it is";
  // The bare root has to go before LocalGame brings its own, since a world accepts one root at a
  // time.
  world.DestroyImmediate(root.GetGameObject());

  testsupport::LocalGame game(world);
  auto& late = world.CreateObject("late").AddComponent<SetsUpWithTheCore>();
  EXPECT_EQ(late.Begin(), CoreStart::SetUpNow);
  EXPECT_EQ(late.setUps, 1);
}

}  // namespace
}  // namespace cairn
