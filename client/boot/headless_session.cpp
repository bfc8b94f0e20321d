#include "client/boot/headless_session.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/boot/headless_roads.h"
#include "client/boot/save_loading.h"
#include "client/events/in_game_event_manager.h"
#include "core/commands/command_data.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/executors/command_executor_base.h"
#include "core/logic/modules_changes_tracker.h"
#include "core/logic/shared_logic_core.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "engine/app/application.h"
#include "engine/app/system_host.h"
#include "logic/items/player_inventory_module.h"
#include "platform/fs/durable_file.h"
#include "platform/fs/folder_lock.h"
#include "serialization/executors/json_save_writer.h"

namespace cairn {

namespace headless_roads {

std::string Plural(size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace headless_roads

namespace {

using headless_roads::Plural;

bool LeavesTheCoreSound(CommandResultCode code) {
  return code == CommandResultCode::WrongCommandTime || code == CommandResultCode::WrongCommandOrder;
}

std::string RefusalNote(CommandResultCode code) {
  switch (code) {
    case CommandResultCode::WrongCommandTime:
      return "the command's time lies before the save's last command (is the clock behind?); the game is unchanged";
    case CommandResultCode::WrongCommandOrder:
      return "the command arrived out of order; the game is unchanged";
    case CommandResultCode::HashMismatch:
      return "the two cores disagree; stopping";
    default:
      return "the core has failed and takes no more commands; stopping";
  }
}

int32_t ModulesHash(SharedLogicCore& core) { return core.GetRequiredService<IModulesChangesTracker>()->ModulesHash(); }

// One line per module of the core, in module order: its full type name, and whether it has
// saved state and commands.
void PrintModules(std::ostream& out, const SharedLogicHashMaps& hashMaps) {
  for (const SharedModuleTypeInfo& module : hashMaps.ModulesInfo) {
    std::string what;
    if (module.IsSerializable()) what = "saved state";
    if (!module.ModuleCommandInfos.empty()) {
      what += (what.empty() ? "" : ", ") + Plural(module.ModuleCommandInfos.size(), "command", "commands");
    }
    out << "    " << module.ModuleType.FullName << (what.empty() ? "" : ": " + what) << "\n";
  }
}

}  // namespace

std::string CommandText(std::string_view call, std::initializer_list<HeadlessArgument> arguments) {
  std::string text(call);
  text += '(';
  bool first = true;
  for (const HeadlessArgument& argument : arguments) {
    if (!first) text += ", ";
    first = false;
    text += std::string(argument.Label) + ": " + argument.Value;
  }
  return text + ')';
}

namespace {

std::string InventorySummary(const PlayerInventoryModule& inventory) {
  const auto& slots = inventory.GetAllElements();
  const int32_t walkable = std::min<int32_t>(inventory.GetMaxCapacity(), static_cast<int32_t>(slots.size()));
  // Each item with its stacks' counts, in the order the slots first show it.
  std::vector<std::pair<std::string, std::string>> items;
  int32_t free = 0;
  for (int32_t i = 0; i < walkable; ++i) {
    const GameItemsStack& stack = slots[static_cast<size_t>(i)];
    if (stack.IsEmpty()) {
      ++free;
      continue;
    }
    const std::string id(*stack.ItemId());
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.first == id; });
    if (it == items.end()) {
      items.emplace_back(id, std::to_string(stack.Count));
    } else {
      it->second += "+" + std::to_string(stack.Count);
    }
  }
  std::string text = "inventory: ";
  if (items.empty()) text += "empty";
  for (size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : ", ") + items[i].first + " " + items[i].second;
  return text + "; " + std::to_string(free) + " of " + Plural(static_cast<size_t>(walkable), "slot", "slots") +
         " free";
}

// The session's view of the inventory, as a screen of the client is: it reads the inventory when
// it opens, and from then on hears through the client's event bridge, after each command, which
// units came in and that the inventory changed; only then does it read the inventory again.
class InventoryWatch {
 public:
  explicit InventoryWatch(InGameEventManager& events) {
    events.SubscribeTo(BindEventHandler<&InventoryWatch::OnItemAdd>(this));
    events.SubscribeTo(BindEventHandler<&InventoryWatch::OnInventoryChanged>(this));
  }

  void Open(const PlayerInventoryModule& inventory) {
    inventory_ = &inventory;
    summary_ = InventorySummary(inventory);
  }

  // The units heard added since the last call ("+20 wood, +7 stone"); empty when none were.
  std::string TakeAdded() {
    std::string added;
    for (const std::string& units : added_) added += (added.empty() ? "" : ", ") + units;
    added_.clear();
    return added;
  }
  // Whether a change was heard since the last call.
  bool TakeChanged() { return std::exchange(changed_, false); }
  // The inventory as the last change heard left it.
  const std::string& Summary() const { return summary_; }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnItemAdd(const PlayerInventoryItemAddEvent& e) { added_.push_back("+" + std::to_string(e.Count) + " " + e.ID); }
  void OnInventoryChanged(const PlayerStorageChangedEvent&) {
    changed_ = true;
    if (inventory_ != nullptr) summary_ = InventorySummary(*inventory_);
  }

  const PlayerInventoryModule* inventory_ = nullptr;
  std::vector<std::string> added_;
  bool changed_ = false;
  std::string summary_;
  Lifetime lifetime_;
};


// The script on the running game, each command's events heard as the bridge delivers them at the
// command's end, then the save. The game core started the session, so the save holds the game
// already and the result's StartHash is the game as it was loaded, before that start.
void PlayScriptAndSave(Commands& commands, SharedLogicCore& core, InGameEventManager& events,
                       const std::vector<ScriptStep>& script, const std::filesystem::path& savePath, EngineLog& log,
                       std::ostream& out, std::ostream& err, HeadlessRunResult& result) {
  InventoryWatch inventory(events);
  inventory.Open(*core.GetRequiredService<PlayerInventoryModule>());
  const SharedLogicHashMaps& hashMaps = *core.GetRequiredService<SharedLogicHashMaps>();
  result.ModuleCount = hashMaps.ModulesInfo.size();
  out << "cairn: " << (result.Continued ? "continuing the saved game" : "new game") << ": " << result.ModuleCount
      << " modules (" << core.ModulesStates().size() << " with state), all-modules hash " << result.StartHash << "\n";
  PrintModules(out, hashMaps);
  out << "  " << inventory.Summary() << "\n";

  for (size_t i = 0; i < script.size() && !result.Stopped; ++i) {
    const ScriptStep& step = script[i];
    // Each step's line is written whole once the step is settled, so nothing the command logs
    // meanwhile breaks into it.
    const std::string head = "  [" + std::to_string(i + 1) + "] " + step.Purpose + ": ";
    StepPlan plan;
    try {
      plan = step.Plan(commands);
    } catch (const std::exception& e) {
      out << head << "cannot be planned\n";
      err << "cairn: step " << (i + 1) << " cannot be planned: " << e.what() << "\n";
      result.Stopped = true;
      break;
    }
    if (!plan.Command) {
      out << head << "skipped, " << plan.SkipReason << "\n";
      ++result.Skipped;
      continue;
    }
    const std::string sent = head + plan.Command->Text + " -> ";
    // What the bridge delivered after the command.
    auto heard = [&] {
      if (inventory.TakeChanged()) ++result.InventoryChangesHeard;
      const std::string added = inventory.TakeAdded();
      return (added.empty() ? "" : "      heard: " + added + "\n") + "      " + inventory.Summary() + "\n";
    };
    try {
      const std::string value = plan.Command->Send(commands);
      ++result.Accepted;
      out << sent << "Success" << (value.empty() ? "" : " (" + value + ")") << ", hash " << ModulesHash(core) << "\n"
          << heard();
    } catch (const CommandExecutionError& e) {
      ++result.Refused;
      out << sent << CommandResultCodeName(e.ResultCode()) << ", hash " << ModulesHash(core) << "\n"
          << heard();
      err << "cairn: " << e.what() << ": " << RefusalNote(e.ResultCode()) << "\n";
      if (!LeavesTheCoreSound(e.ResultCode())) result.Stopped = true;
    } catch (const DurableWriteError&) {
      // Applied in memory, but not on disk: going on would widen the gap. The save writer has
      // reported the failure on the log.
      ++result.Accepted;
      out << sent << "Success, hash " << ModulesHash(core) << ", but not saved\n"
          << heard();
      result.Stopped = true;
    } catch (const EventDeliveryError& e) {
      // The command went through; what failed is a listener of its events.
      ++result.Accepted;
      out << sent << "Success, hash " << ModulesHash(core) << ", but a listener failed\n" << heard();
      err << "cairn: " << e.what() << "\n";
    } catch (const std::exception& e) {
      out << sent << "failed\n";
      err << "cairn: " << e.what() << "\n";
      result.Stopped = true;
    }
  }
  result.FinalHash = ModulesHash(core);
  out << "cairn: " << result.Accepted << " commands accepted, " << result.Refused << " refused, " << result.Skipped
      << " steps skipped; all-modules hash " << result.FinalHash << "\n";
  if (result.Stopped) {
    result.ExitCode = 1;
    err << "cairn: the session stopped early; "
        << savePath.string() << " holds the game as of its last saved command\n";
    return;
  }

  // Every accepted command saved already; this also writes a game whose script sent none, so the
  // file always holds the state the run ends with.
  try {
    JsonSaveWriter writer;
    writer.Write(core.ModulesStates(), savePath, log);
    out << "cairn: saved " << writer.LastText().size() << " bytes to " << savePath.string() << "\n";
  } catch (const DurableWriteError&) {
    result.ExitCode = 1;  // reported on the log by the save writer
  } catch (const std::exception& e) {
    err << "cairn: the save cannot be written: " << e.what() << "\n";
    result.ExitCode = 1;
    return;
  }
}

}  // namespace

void PrintDefinitions(std::ostream& out, const Definitions& defs, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) out << "cairn: warning: " << warning << "\n";
  for (const auto& [type, count] : defs.CountsByType()) {
    std::ostringstream line;
    line.width(6);
    line << count;
    out << "  " << line.str() << " " << type << "\n";
  }
}

std::optional<FolderLock> LockDataFolder(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
  // Two games on one folder would both report success while each save replaced the other's
  // commands.
  std::string lockProblem;
  std::optional<FolderLock> folderLock = FolderLock::TryLock(folder, lockProblem);
  if (!folderLock) {
    err << "cairn: the data folder " << folder.string() << " cannot be used: " << lockProblem
        << "; is another cairn running on it? Close that one, or give another folder with --data-dir\n";
    return folderLock;
  }
  // Leftovers of a save that was killed midway; the old save beside them is whole. So are the
  // device's identifier and the preferences beside a killed write of theirs.
  for (const std::filesystem::path& target : {folder / SaveFileName, FlushedSavePath(folder / SaveFileName)}) {
    for (const std::filesystem::path& removed : RemoveDurableWriteTemporaries(target)) {
      out << "cairn: removed " << removed.filename().string() << ", left by a save that was cut short\n";
    }
  }
  for (const std::string_view name : {engine::kDeviceIdFileName, engine::Application::kPrefsFileName}) {
    for (const std::filesystem::path& removed : RemoveDurableWriteTemporaries(folder / name)) {
      out << "cairn: removed " << removed.filename().string() << ", left by a write that was cut short\n";
    }
  }
  return folderLock;
}

HeadlessRunResult PlayHeadlessSession(Commands& commands, SharedLogicCore& core, InGameEventManager& events,
                                      const std::filesystem::path& savePath, HeadlessRunResult start,
                                      std::ostream& out, std::ostream& err, const HeadlessOptions& options) {
  HeadlessRunResult result = std::move(start);
  const std::shared_ptr<EngineLog> log = options.Log ? options.Log : StderrEngineLog::Shared();
  const std::vector<ScriptStep> script = options.Script ? *options.Script : DefaultHeadlessScript(true, false);
  PlayScriptAndSave(commands, core, events, script, savePath, *log, out, err, result);
  return result;
}

}  // namespace cairn
