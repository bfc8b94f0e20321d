#pragma once
// The game's facade over a core and an executor, made in the test-support library: a test that
// calls a few members includes only theirs (logic/commands/commands_member.h), not the whole
// facade.

#include <memory>

namespace cairn {

class Commands;
class CommandExecutorBase;
namespace di {
class IServiceProvider;
}  // namespace di

namespace testsupport {

class OwnedFacade {
 public:
  OwnedFacade(di::IServiceProvider& core, CommandExecutorBase& executor);
  OwnedFacade(const OwnedFacade&) = delete;
  OwnedFacade& operator=(const OwnedFacade&) = delete;
  ~OwnedFacade();

  Commands& operator*() const noexcept { return *_facade; }

 private:
  std::unique_ptr<Commands> _facade;
};

}  // namespace testsupport
}  // namespace cairn
