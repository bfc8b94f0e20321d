#pragma once
// The news of the game: a list of news items in the definitions, shown newest first and marked
// read when opened, and a tiny wipe check that remembers whether this player's progress was
// wiped and compensated. Wipe news go only to such players, and come first in the list while
// the wipe news item was unread at the last definitions change.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"
#include "core/di/inject.h"
#include "core/logic/definitions_change_handler.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/date_time.h"
#include "core/time/shared_logic_time.h"

namespace cairn {

class CommandsHistoryModule;
class MailStorageModule;

class SystemNews final : public LocalizableBaseItemDef {
 public:
  DateTime Date;
  bool IsNewsForWiped = false;
  CAIRN_DEFINITION(SystemNews, "CommonModules.SystemNews", (id, Id), (date, Date), (isNewsForWiped, IsNewsForWiped))
};

struct WipeCheckModuleState final : ModuleState<WipeCheckModuleState> {
  bool IsWiped = false;
  CAIRN_RECORD(WipeCheckModuleState, "CommonModules.WipeCheckModuleState", Class, (0, IsWiped));
};

// Made only when a save has no wipe-check state yet (a new game, or a save from before the
// check): the player was wiped when the mail holds a compensation box. Nothing changes the flag
// later.
class WipeCheckModuleStateBuilder final : public StateBuilder<WipeCheckModuleState> {
 public:
  using CairnInject = di::Inject<MailStorageModule&>;
  explicit WipeCheckModuleStateBuilder(MailStorageModule& mail) : mail_(&mail) {}

 protected:
  std::shared_ptr<WipeCheckModuleState> GetDefaultState() override;

 private:
  MailStorageModule* mail_;
};

class WipeCheckModule final : public SerializableModuleBase<WipeCheckModuleState> {
 public:
  CAIRN_MODULE(WipeCheckModule, "CommonModules.WipeCheckModule");
  using CairnStateBuilder = WipeCheckModuleStateBuilder;
  using CairnInject = di::Inject<std::shared_ptr<WipeCheckModuleState>>;

  explicit WipeCheckModule(std::shared_ptr<WipeCheckModuleState> state) : SerializableModuleBase(std::move(state)) {}

  bool IsWiped() const { return State().IsWiped; }
};

struct SystemNewsState final : ModuleState<SystemNewsState> {
  Dictionary<WithIdItemHashName, bool> States;  // a news item and its read flag
  bool NeedShowWipeNews = false;
  CAIRN_RECORD(SystemNewsState, "CommonModules.SystemNewsState", Class, (0, States), (1, NeedShowWipeNews));
};

// A new game: every news item unread.
class SystemNewsStateBuilder final : public DefinitionsStateBuilder<SystemNewsState> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<SystemNewsState> GetDefaultState() override;
};

class SystemNewsModule final : public SerializableModuleBase<SystemNewsState>, public IDefinitionsChangeHandler {
 public:
  // News are announced only once the game is a day old.
  static constexpr int64_t kInGameTimeBeforeNews = 86'400'000;  // ms

  CAIRN_MODULE(SystemNewsModule, "CommonModules.SystemNewsModule");
  using CairnStateBuilder = SystemNewsStateBuilder;
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler>;
  using CairnInject = di::Inject<std::shared_ptr<SystemNewsState>, const IDefinitions&, SharedLogicTime&,
                                 CommandsHistoryModule&, WipeCheckModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(Read), CAIRN_COMMAND(ReadAll));

  SystemNewsModule(std::shared_ptr<SystemNewsState> state, const IDefinitions& definitions, SharedLogicTime& time,
                   CommandsHistoryModule& history, WipeCheckModule& wipeCheck);

  // Commands.
  void Read(const std::string& newsID);
  void ReadAll();

  // Direct reads.
  // The showable news, wipe news first while they are to be shown, then newest first; equal
  // keys keep the definitions' order.
  List<const SystemNews*> GetActiveSortedNews() const;
  // The showable news in the definitions' order.
  List<const SystemNews*> GetActiveNews() const;
  bool HasAnyNewsToShow() const;
  // Throws KeyNotFoundError for an id that has no entry.
  bool IsRead(const std::string& newsID) const;
  bool CanShow(const SystemNews& news) const;
  bool CanShow(const std::string& newsID) const;

  // IDefinitionsChangeHandler: an entry for every news item and none for any other; whether the
  // wipe news come first.
  void HandleDefsChange() override;

 private:
  void ReadByHash(int32_t newsHash);  // the id as its hash; no command
  bool IsInGameTimeEnough() const;

  const IDefinitions* definitions_;
  SharedLogicTime* time_;
  CommandsHistoryModule* history_;
  WipeCheckModule* wipeCheck_;
  std::unordered_map<int32_t, const SystemNews*> _news;  // by id hash
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(WipeCheckModuleState);
CAIRN_EXTERN_STATE_TYPE_ENTRY(SystemNewsState);

}  // namespace cairn
