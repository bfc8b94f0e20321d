/*
 * Turns the save file at a path into module states, or into a reason why it cannot be used.
 * LoadSaveFile tries the save first and then the flushed generation, passing each through
 * LoadOneSaveFile, which looks at the file's kind, reads it within the size limit and gives the
 * text to ReadSaveText. The text must pass the first-byte checks, the JSON reader and the check of
 * its states, in that order. A file that fails goes through RejectSaveFile, which moves it; one
 * the game may not open stays in place.
 */
#include "client/boot/save_loading.h"

#include <system_error>

#include "core/executors/save_file.h"
#include "core/logic/commands_history_module.h"
#include "platform/fs/keep_aside.h"
#include "platform/fs/read_file.h"
#include "serialization/json/json_error.h"
#include "serialization/json/json_save_file_utility.h"

namespace cairn {
namespace {

// Why text cannot be a save, said for a player, when its first bytes already tell: the shapes a
// damaged or foreign file commonly takes. Nothing when only the JSON reader can tell.
std::optional<std::string> SaveTextProblem(std::string_view text) {
  if (text.empty()) return "it is empty";
  // Empty text would give npos here too and be reported as zero bytes, so the empty case is
  // answered before this one.
  if (text.find_first_not_of('\0') == std::string_view::npos) {
    return "it holds only zero bytes, as a file does whose content never reached the disk";
  }
  if (text.starts_with("\xEF\xBB\xBF")) {
    return "it starts with a byte-order mark, so a text editor has rewritten it; the game writes its saves without one";
  }
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "it holds only blank space";
  // The blank-space return above makes first a valid index. For "  {" it is 2 and the text is
  // refused; a text opening with '[' goes on to the JSON reader, however broken the rest is.
  if (text[first] != '[') return "it is not a save of this game: a save is a JSON list of module states";
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> KeepSaveAside(const std::filesystem::path& path, std::string& error,
                                                   std::chrono::system_clock::time_point now) {
  return KeepFileAside(path, error, now);
}

std::vector<std::filesystem::path> DeleteSaveFiles(const std::filesystem::path& path, std::string& error) {
  std::vector<std::filesystem::path> removed;
  for (const std::filesystem::path& copy : {path, FlushedSavePath(path)}) {
    std::error_code ec;
    // A missing file makes remove return false without an error, so it lands neither in removed
    // nor in error. A failure on the save does not stop the attempt on the flushed copy, and both
    // messages are joined with "; ".
    if (std::filesystem::remove(copy, ec)) {
      removed.push_back(copy);
    } else if (ec) {
      error += (error.empty() ? "" : "; ") + copy.string() + " cannot be removed: " + ec.message();
    }
  }
  return removed;
}

SaveLoadResult RejectSaveFile(const std::filesystem::path& path, std::string reason) {
  SaveLoadResult result;
  result.Problem = std::move(reason);
  std::string error;
  result.KeptAside = KeepSaveAside(path, error);
  // After a failed move the file still lies at its path, so the result carries both reasons and
  // the block.
  if (!result.KeptAside) {
    result.Problem += "; " + error;
    result.Blocked = true;
  }
  return result;
}

namespace {

// Why states read from a save cannot be a game, when they cannot.
std::optional<std::string> StatesProblem(const ModuleStateList& states, std::optional<int64_t> now) {
  if (states.empty()) return "it holds no module state, as no saved game does";
  if (!now) return std::nullopt;
  for (const ModuleStatePtr& state : states) {
    // Only the first command history in the list decides: every path below this point returns. A
    // list without one passes.
    const auto* history = dynamic_cast<const CommandsHistoryData*>(state.get());
    if (history == nullptr) continue;
    const int64_t last = history->LastCommandTimeStamp.Value;
    // This also guards the unsigned subtraction below, where a last command 1 ms before the clock
    // would wrap to a huge distance.
    if (last <= *now) return std::nullopt;
    // Unsigned: the distance of two signed times can pass the signed range.
    const uint64_t ahead = static_cast<uint64_t>(last) - static_cast<uint64_t>(*now);
    // The limit is 36525 days, or 3,155,760,000,000 ms; a distance of exactly that is still
    // accepted. One of 4,000,000,000,000 ms is refused and reported as 126 years, since the
    // division drops the fraction.
    if (ahead <= static_cast<uint64_t>(MaxSaveAhead.count())) return std::nullopt;
    constexpr uint64_t kYearMs = 31'556'952'000;  // a Gregorian year
    return "its last command lies " + std::to_string(ahead / kYearMs) +
           " years after the device's clock, a damaged time: the game would refuse every command until then";
  }
  return std::nullopt;
}

SaveLoadResult LoadOneSaveFile(const std::filesystem::path& path, std::optional<int64_t> now) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  // An empty result, with neither states nor problem, stands for a new game. The type is tested
  // before ec because a missing file may set ec as well.
  if (status.type() == std::filesystem::file_type::not_found) return {};
  if (ec) return RejectSaveFile(path, "its status cannot be read: " + ec.message());

  FileRead file = ReadRegularFile(path, MaxSaveFileBytes);
  // symlink_status does not follow links, so a link whose target is gone gets past the not_found
  // test and shows up only on reading.
  if (file.Missing) return RejectSaveFile(path, "it is a link to a file that does not exist");
  // Built by hand instead of through RejectSaveFile, which would move the file.
  if (file.Denied) {
    SaveLoadResult denied;
    denied.Problem = std::move(file.Problem) + "; it is left where it is";
    denied.Blocked = true;
    denied.Denied = true;
    return denied;
  }
  if (!file.Content) return RejectSaveFile(path, std::move(file.Problem));
  SaveTextRead read = ReadSaveText(*file.Content, now);
  if (!read.States) return RejectSaveFile(path, std::move(read.Problem));
  SaveLoadResult result;
  result.States = std::move(read.States);
  return result;
}

}  // namespace

SaveTextRead ReadSaveText(std::string_view text, std::optional<int64_t> now) {
  SaveTextRead read;
  if (auto problem = SaveTextProblem(text)) {
    read.Problem = std::move(*problem);
    return read;
  }
  try {
    ModuleStateList states = json::JsonSaveFileUtility::ReadModuleStates(text);
    if (auto problem = StatesProblem(states, now)) {
      read.Problem = std::move(*problem);
      return read;
    }
    // States is set only once every check has passed; a refusal or a caught exception leaves it
    // absent, with the reason in Problem.
    read.States = std::move(states);
  } catch (const json::JsonFormatError& e) {
    read.Problem = std::string("it is not a valid save: ") + e.what();
  } catch (const std::exception& e) {
    read.Problem = std::string("it cannot be read as a save: ") + e.what();
  }
  return read;
}

SaveLoadResult LoadSaveFile(const std::filesystem::path& path, std::optional<int64_t> now) {
  SaveLoadResult result = LoadOneSaveFile(path, now);
  // The flushed generation is tried only when the save was unusable and has been moved away. A
  // loaded save, a new game and a blocked file all end here.
  if (result.States || result.Problem.empty() || result.Blocked) return result;
  const std::filesystem::path flushed = FlushedSavePath(path);
  std::error_code ec;
  if (std::filesystem::symlink_status(flushed, ec).type() == std::filesystem::file_type::not_found) return result;
  SaveLoadResult fallback = LoadOneSaveFile(flushed, now);
  if (fallback.States) {
    // Problem and KeptAside of the save stay in the result, so the caller gets the states together
    // with the report of the damage.
    result.States = std::move(fallback.States);
    result.FromFlushed = flushed;
  } else if (!fallback.Problem.empty()) {
    result.Problem += "; the flushed save beside it cannot be used either: " + fallback.Problem;
    result.FlushedKeptAside = fallback.KeptAside;
    // Blocked and Denied are both false up to here, since a blocked save returned earlier, so
    // taking the fallback's values loses nothing.
    result.Blocked = fallback.Blocked;
    result.Denied = fallback.Denied;
  }
  return result;
}

}  // namespace cairn
