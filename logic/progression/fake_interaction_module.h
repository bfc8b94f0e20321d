#pragma once
// Small pieces of the logic that the client reaches through the facade: a named fake
// interaction turned into an event, and the read-only view of the command history.

#include <string>

#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/logic/commands_history_module.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"

namespace cairn {

struct OnFakeInteractionEvent {
  std::string FakeInteractionName;
  CAIRN_EVENT(OnFakeInteractionEvent, "CommonModules");
};

class FakeInteractionModule final : public ISharedModule {
 public:
  CAIRN_MODULE(FakeInteractionModule, "CommonModules.FakeInteractionModule");
  using CairnInject = di::Inject<EventManager&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ProcessFakeInteraction));

  explicit FakeInteractionModule(EventManager& events) : events_(&events) {}

  // Command: pushes OnFakeInteractionEvent with the name (the empty one too), nothing else.
  void ProcessFakeInteraction(const std::string& fakeInteractionName);

 private:
  EventManager* events_;
};

class HistoryDataProviderModule final : public ISharedModule {
 public:
  CAIRN_MODULE(HistoryDataProviderModule, "CommonModules.HistoryDataProviderModule");
  using CairnInject = di::Inject<CommandsHistoryModule&>;

  explicit HistoryDataProviderModule(CommandsHistoryModule& history) : history_(&history) {}

  // The history's own data (last command time and number, logic start time, definitions
  // version), which changes with every later command.
  IReadOnlyCommandHistoryData& GetData() const { return history_->Data(); }

 private:
  CommandsHistoryModule* history_;
};

}  // namespace cairn
