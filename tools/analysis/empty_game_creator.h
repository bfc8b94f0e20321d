#pragma once
// A new game with no scene, for the balance tools: a logic core of the game's modules over the
// definitions with every module state fresh, its own manual clock, an executor that runs each
// command once and saves nothing, and the command facade over them. With debug checks the
// executor is the double one, which runs every command on a second core and compares both.
//
//   auto game = EmptyGameCreator::Create(defs, false);
//   MemberOf<ExperienceModuleCmd>(*game->LogicCommands).AddExp(10, XPReason::Kill);

#include <cstdint>
#include <memory>

#include "client/boot/tasks/logic_core_task.h"
#include "core/defs/definitions.h"
#include "core/logic/shared_logic_core.h"
#include "core/time/system_timer.h"
#include "logic/commands/commands_service.h"

namespace cairn::analysis {

// The tools' clock: it moves only when a tool moves it.
class ManualClock final : public SystemTimer {
 public:
  SharedLogicTimeStamp GetTimeStamp() override { return Now; }
  int64_t Now = 1'767'225'600'000;  // 2026-01-01, in milliseconds since the Unix epoch
};

class EmptyGameCreator {
 public:
  // Executors that run each command once, on the core's own clock, with no save path.
  class TestExecutorsFactory final : public ICommandExecutorFactory {
   public:
    TestExecutorsFactory(SystemTimer& timer, bool debugChecks) : timer_(&timer), debugChecks_(debugChecks) {}
    std::shared_ptr<CommandExecutorBase> Create(SharedLogicCore& core) override;

   private:
    SystemTimer* timer_;
    bool debugChecks_;
  };

  struct Data {
    std::shared_ptr<Definitions> Defs;
    std::shared_ptr<ManualClock> Clock;
    std::unique_ptr<SharedLogicCore> SharedLogic;
    std::shared_ptr<CommandExecutorBase> Executor;
    OwnedCommands LogicCommands;
    ~Data();
  };

  // The session start is registered, as a game's start does. Throws when defs is null.
  static std::unique_ptr<Data> Create(std::shared_ptr<Definitions> defs, bool debugChecks);
};

}  // namespace cairn::analysis
