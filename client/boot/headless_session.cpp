#include "client/boot/headless_session.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/boot/save_loading.h"
#include "core/defs/definitions.h"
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
namespace {

std::string Plural(size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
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

HeadlessRunResult OpenHeadlessSession(SharedLogicCore& core, const std::filesystem::path& savePath, HeadlessRunResult start,
                                      std::ostream& out, std::ostream& err, const HeadlessOptions& options) {
  HeadlessRunResult result = std::move(start);
  const std::shared_ptr<EngineLog> log = options.Log ? options.Log : StderrEngineLog::Shared();
  const SharedLogicHashMaps& hashMaps = *core.GetRequiredService<SharedLogicHashMaps>();
  result.ModuleCount = hashMaps.ModulesInfo.size();
  out << "cairn: " << (result.Continued ? "continuing the saved game" : "new game") << ": " << result.ModuleCount
      << " modules (" << core.ModulesStates().size() << " with state), all-modules hash " << result.StartHash << "\n";
  PrintModules(out, hashMaps);
  out << "  " << InventorySummary(*core.GetRequiredService<PlayerInventoryModule>()) << "\n";
  // The game core's start of the session is the game's already; the save holds it from here.
  result.FinalHash = ModulesHash(core);
  try {
    JsonSaveWriter writer;
    writer.Write(core.ModulesStates(), savePath, *log);
    out << "cairn: saved " << writer.LastText().size() << " bytes to " << savePath.string() << "\n";
  } catch (const DurableWriteError&) {
    result.ExitCode = 1;  // reported on the log by the save writer
  } catch (const std::exception& e) {
    err << "cairn: the save cannot be written: " << e.what() << "\n";
    result.ExitCode = 1;
  }
  return result;
}

}  // namespace cairn
