// The start-up's result: the identity taken from the sign-in, and the running game's container,
// in which each member wrapper of the command facade is found under its own class.

#include "client/boot/game_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/boot/initialize_game_task.h"
#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/logic/shared_logic_core.h"
#include "logic/commands/command_facade.h"
#include "tests/core/executors/executor_fakes.h"
#include "tests/support/client/fake_social_manager.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::test::EngineTest;
using exectest::MarkModule;
using exectest::TallyModule;

class SmallCommands final : public CommandFacadeBase {
 public:
  using CommandFacadeBase::CommandFacadeBase;
  // The tests use two names that come from this line: the nested type TallyModuleCmd, which is the
  // key in the container, and the field TallyModuleCommands, which is the object expected under
  // it.
  CAIRN_FACADE_MEMBER(TallyModule, Add, Set, Bump, Fail, Poke, Describe, IsOdd, Note);
  CAIRN_FACADE_MEMBER(MarkModule, Mark);
};

// Runs nothing: the container is only looked at.
class IdleExecutor final : public CommandExecutorBase {
 public:
  // Stays false even after SetLocked(true), which drops its argument.
  bool Locked() const override { return false; }
  void SetLocked(bool) override {}
  bool AnyCommandInSendQueue() const override { return false; }
  const FailAction& OnFail() const override { return onFail_; }
  void SetOnFail(FailAction onFail) override { onFail_ = std::move(onFail); }

 protected:
  void ProcessCommandHandler(int32_t, CommandParams&&, CommandInvocation&) override {}
  bool ProcessPurchaseHandler(const std::string&, int64_t) override { return false; }

 private:
  // Has to be a member because OnFail returns a reference to it.
  FailAction onFail_;
};

// Network and Resources are empty but must remain two distinct types: the container looks objects
// up by class, and aliases of one type would share a key.
struct Network {};
struct Resources {};
// The set of types GameData is instantiated with; the real definitions and core are used, the
// other three are this test's own.
struct TestTypes {
  using Definitions = cairn::Definitions;
  using LogicCore = SharedLogicCore;
  using Commands = SmallCommands;
  using NetworkManager = Network;
  using ResourceManager = Resources;
};

class GameDataTest : public EngineTest {
 protected:
  // Declaration order matters from here on: each initializer uses members above it, the core
  // coming from the kit and the commands from the core and the executor.
  testsupport::CoreKit kit{exectest::ExecutorLibrary()};
  std::shared_ptr<SharedLogicCore> core = kit.NewCore();
  IdleExecutor executor;
  std::shared_ptr<SmallCommands> commands = std::make_shared<SmallCommands>(*core, executor);
  std::shared_ptr<auth::IdentityProviderBase> identity =
      std::make_shared<auth::ProviderIdentity>(auth::IdentityServices{nullptr, &world.Log(), nullptr}, auth::AccountConfig{});
  std::shared_ptr<InGameEventManager> events = std::make_shared<InGameEventManager>(world.MainThread(), engine.log);
  std::shared_ptr<Config> config = std::make_shared<Config>(ConfigDocument{}, ConfigSettings{}, app);
  std::shared_ptr<Definitions> defs = std::make_shared<Definitions>(Definitions::FromDocument("[]", DefinitionCatalogue{}, 1));
  std::shared_ptr<Network> network = std::make_shared<Network>();
  std::shared_ptr<Resources> resources = std::make_shared<Resources>();

  // Each call wraps the identity in a new social manager, while the other objects are the
  // fixture's own.
  GameData<TestTypes> Made() {
    return GameData<TestTypes>(std::make_shared<testsupport::FakeSocialManager>(identity), config, events, defs, core, commands, resources,
                               network);
  }
};

TEST_F(GameDataTest, TheContainerHandsOutEachSharedObjectAndEachFacadeMemberUnderItsOwnClass) {
  const GameData<TestTypes> data = Made();
  // The identity was never passed to GameData directly, only inside the social manager.
  EXPECT_EQ(data.IdentityManager, identity) << "the sign-in's identity";
  di::ServiceContainer container(data.GetAllInCollection());
  // Raw addresses are compared because the wrapper is a field of the facade and has no shared
  // pointer of its own in the fixture.
  EXPECT_EQ(container.GetRequiredService<SmallCommands::TallyModuleCmd>().get(), &commands->TallyModuleCommands);
  EXPECT_EQ(container.GetRequiredService<SmallCommands::MarkModuleCmd>().get(), &commands->MarkModuleCommands);
  EXPECT_EQ(container.GetRequiredService<SmallCommands>(), commands);
  EXPECT_EQ(container.GetRequiredService<SharedLogicCore>(), core);
  EXPECT_EQ(container.GetRequiredService<Definitions>(), defs);
  EXPECT_EQ(container.GetRequiredService<Config>(), config);
  EXPECT_EQ(container.GetRequiredService<InGameEventManager>(), events);
  EXPECT_EQ(container.GetRequiredService<Network>(), network);
  EXPECT_EQ(container.GetRequiredService<Resources>(), resources);
  // Created as a ProviderIdentity, yet looked up under its base class.
  EXPECT_EQ(container.GetRequiredService<auth::IdentityProviderBase>(), identity);
  // Compared with the data's own pointer, since the fixture keeps none to the manager that Made
  // creates.
  EXPECT_EQ(container.GetRequiredService<auth::ISocialManager>(), data.SocialManager);
}

// Drops the facade's owners one by one: the data and the container go with the inner block, then
// the fixture's pointer, then the wrapper's.
TEST_F(GameDataTest, AMemberWrapperHandedOutKeepsTheFacadeAlive) {
  std::shared_ptr<SmallCommands::MarkModuleCmd> mark;
  {
    const GameData<TestTypes> data = Made();
    di::ServiceContainer container(data.GetAllInCollection());
    mark = container.GetRequiredService<SmallCommands::MarkModuleCmd>();
  }
  // Taken while the fixture still holds the facade; a weak pointer observes it without keeping it
  // alive.
  const std::weak_ptr<SmallCommands> facade = commands;
  commands.reset();
  // Only the wrapper's pointer is left as an owner here, so it must share ownership of the whole
  // facade, not merely point at the field.
  EXPECT_FALSE(facade.expired());
  mark.reset();
  // Also shows that nothing else, such as the core or the executor, still owns the facade.
  EXPECT_TRUE(facade.expired());
}

}  // namespace
}  // namespace cairn
