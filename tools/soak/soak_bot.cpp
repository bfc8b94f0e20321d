/*
 * Plays random commands against a pair of cores and gathers what happened in a SoakReport. RunSoak
 * builds a Bot, whose Run loop moves a manual clock, sometimes saves and loads the game, and
 * passes a slot index to Send. Send plays missing prerequisites first, then the command, and sorts
 * the outcome into success, refusal, divergence or crash. After a failure, Build replaces the
 * cores, executor and facade together from a copied state, while the clock, random source, log and
 * report carry on. The slot table is built once per process, and slot indices serve as command ids
 * throughout.
 */
#include "tools/soak/soak_bot.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "core/defs/definition_catalogue.h"
#include "core/executors/double_logic_command_executor.h"
#include "core/formats/formats.h"
#include "core/logging/engine_logger.h"
#include "core/logic/analytics_event_handler.h"
#include "core/logic/modules_changes_tracker.h"
#include "core/logic/shared_logic_core.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "core/time/system_timer.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/commands_service.h"
#include "logic/game_library.h"
#include "serialization/core/composite_resolver_serializer.h"
#include "serialization/json/json_save_file_utility.h"
#include "tools/soak/arbitrary.h"
#include "tools/soak/hints.h"
#include "tools/soak/soak_slots.h"

namespace cairn::soak {
namespace {

// Logic time stands still until AdvanceTime moves Now, so what a core reads here does not depend
// on how fast the soak runs.
class ManualTimer final : public SystemTimer {
 public:
  SharedLogicTimeStamp GetTimeStamp() override { return Now; }
  int64_t Now = 1'767'225'600'000;  // 2026-01-01, in milliseconds since the Unix epoch
};

class NoAnalytics final : public IAnalyticsEventHandler {
 public:
  void TrackEvent(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                  std::chrono::system_clock::time_point) override {}
};

// Keeps the error lines since the last Take: what a failed core said about its failure.
class ErrorLines final : public EngineLog {
 public:
  // Locked because Write and Take share lines_. Only the first 16 error lines since the last Take
  // are kept; the earliest matters most, as Send makes its first line the failure reason.
  void Write(EngineLogChannel channel, std::string_view line) override {
    if (channel != EngineLogChannel::Error && channel != EngineLogChannel::Exception) return;
    std::lock_guard lock(mutex_);
    if (lines_.size() < 16) lines_.emplace_back(line);
  }
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex_);
    // Leaves an empty list behind, so the next command again has room for 16 lines.
    return std::exchange(lines_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// The order of Slots must not change once built: TickSlot, SessionStartSlot, each slot's
// Prerequisites and the bot's success flags all hold indices into it.
struct Catalogue {
  std::vector<Slot> Slots;
  std::vector<std::string> Members;
  size_t TickSlot = 0;
  size_t SessionStartSlot = 0;
};

// Built on the first call and shared by all bots after it. If a check below throws, the static
// stays uninitialised and the next call builds it again.
const Catalogue& TheCatalogue() {
  static const Catalogue catalogue = [] {
    Catalogue c;
    AddSlots1(c.Slots, c.Members);
    AddSlots2(c.Slots, c.Members);
    AddSlots3(c.Slots, c.Members);
    AddSlots4(c.Slots, c.Members);
    AddSlots5(c.Slots, c.Members);
    AddSlots6(c.Slots, c.Members);
    for (size_t i = 0; i < c.Slots.size(); ++i) {
      if (c.Slots[i].Name == "CommonModules.TickModulesAggregator.Tick") c.TickSlot = i;
      if (c.Slots[i].Name == "CommonModules.SessionStartSystemModule.RegisterSessionStart") c.SessionStartSlot = i;
    }
    // A hint or prerequisite that names no command is a misspelt name: the tests build this.
    for (const ParameterHint& hint : ParameterHints()) {
      if (std::none_of(c.Slots.begin(), c.Slots.end(), [&](const Slot& slot) { return InScope(hint.Scope, slot.Name); }))
        throw std::logic_error("a hint for no command: " + std::string(hint.Scope));
    }
    // Runs after all six parts are in, because a prerequisite's command may lie in a later part
    // than the commands that need it. The slots keep a pointer to the table's entry, so that table
    // must outlive the catalogue.
    for (const Prerequisite& prerequisite : Prerequisites()) {
      const auto first = std::find_if(c.Slots.begin(), c.Slots.end(),
                                      [&](const Slot& slot) { return slot.Name == prerequisite.Command; });
      if (first == c.Slots.end()) throw std::logic_error("no command " + std::string(prerequisite.Command));
      for (Slot& slot : c.Slots) {
        // A scope ending in a dot also takes in the prerequisite's own command when both belong to
        // one member; the depth limit in Send ends that recursion.
        if (InScope(prerequisite.Scope, slot.Name))
          slot.Prerequisites.emplace_back(static_cast<size_t>(first - c.Slots.begin()), &prerequisite);
      }
    }
    return c;
  }();
  return catalogue;
}

// Made once, so the many rebuilds of a run share one set of maps.
const std::shared_ptr<SharedLogicHashMaps>& GameHashMaps() {
  static const std::shared_ptr<SharedLogicHashMaps> maps = std::make_shared<SharedLogicHashMaps>(GameCodeLibrary());
  return maps;
}

// The hash must be computed before it is read, or ModulesHash would not reflect the changes made
// since the last computation.
int32_t HashOf(SharedLogicCore& core) {
  auto tracker = core.Get<IModulesChangesTracker>();
  tracker->CheckChangesAndComputeHash();
  return tracker->ModulesHash();
}

// Gives a short key under which equal failures are counted together. Text without a newline is
// taken whole, empty text stays empty, and a line of 200 bytes becomes its first 160 followed by
// three dots.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (line.size() > 160) line = line.substr(0, 160) + "...";
  return line;
}

class Bot {
 public:
  // Defs must not be null, as it is dereferenced here. The members are all initialised before
  // Build runs, which needs the timer and the log.
  explicit Bot(const SoakOptions& options)
      : options_(options), source_(options.Seed, *options.Defs), catalogue_(TheCatalogue()) {
    Build(std::nullopt);
  }

  const Commands& Facade() const { return *facade_; }

  // Call it once, since it moves the report out. Send does the counting, so prerequisites and
  // session starts use up Count too, and the last step may overshoot it: with Count at 1000 and
  // 999 sent, a command with one prerequisite ends the run at 1001.
  SoakReport Run() {
    const auto start = std::chrono::steady_clock::now();
    Send(catalogue_.SessionStartSlot);
    while (report_.Commands < options_.Count) {
      AdvanceTime();
      if (source_.Chance(options_.SaveChance)) SaveAndLoad();
      // One step in five is a tick by choice; NextCommand can also draw the tick slot among the
      // others.
      Send(source_.Chance(0.2) ? catalogue_.TickSlot : NextCommand());
    }
    report_.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return std::move(report_);
  }

 private:
  size_t NextCommand() {
    if (options_.SeekUnsucceeded > 0 && source_.Chance(options_.SeekUnsucceeded)) {
      // Successes are only flagged when they happen and dropped from the list here. Once the list
      // is empty, OneOf gives null and the choice falls back to the whole table.
      std::erase_if(unsucceeded_, [&](size_t slot) { return succeeded_[slot]; });
      if (const size_t* slot = source_.OneOf(unsucceeded_)) return *slot;
    }
    return static_cast<size_t>(source_.Between(0, static_cast<int64_t>(catalogue_.Slots.size()) - 1));
  }

  std::unique_ptr<SharedLogicCore> NewCore(std::optional<ModuleStateList> states) {
    return std::make_unique<SharedLogicCore>(std::make_shared<SharedLogicSettings>(
        CompositeResolverSerializer::Shared(), std::make_shared<EngineLoggerFactory>(log_), options_.Defs,
        GameHashMaps(), std::make_shared<NoAnalytics>(), std::move(states), timer_));
  }

  // New cores over states (a new game when absent), as the game builds them at its start.
  void Build(std::optional<ModuleStateList> states) {
    // Released in the reverse order of their making: the facade is made over the executor and the
    // core, and the executor over the core. The states passed in must therefore be a copy that
    // does not rely on the old cores.
    facade_.reset();
    exec_.reset();
    core_.reset();
    core_ = NewCore(std::move(states));
    exec_ = std::make_unique<LocalDoubleLogicCommandExecutor>(
        *core_, *timer_, std::nullopt, DoubleLogicOptions{.CompareSerializedStates = true, .Log = log_});
    facade_ = MakeCommands(*core_, *exec_);
  }

  // The states of core, as a save holds them (a copy that shares nothing with it).
  static ModuleStateList CopyOf(SharedLogicCore& core) {
    return CompositeResolverSerializer::Instance().Deserialize<ModuleStateList>(core.SerializedState());
  }

  void AdvanceTime() {
    // About one step in a hundred jumps between one hour and two days, so that long waits run out;
    // the others add at most three seconds. Time may stand still but never runs backwards.
    timer_->Now += source_.Chance(0.01) ? source_.Between(3'600'000, 2 * 86'400'000) : source_.Between(0, 3'000);
  }

  void Count(const std::string& command, const std::string& kind) {
    ++report_.ResultsByKind[kind];
    ++report_.ResultsByCommand[command][kind];
  }

  // Plays one command and records its outcome. A top-level call has depth 0 and prerequisites are
  // followed at depths 0 and 1, so a chain goes at most two commands back.
  void Send(size_t index, int depth = 0) {
    const Slot& slot = catalogue_.Slots[index];
    for (const auto& [first, prerequisite] : slot.Prerequisites) {
      // Made anew for each prerequisite: the one sent before may have failed and rebuilt the
      // executor, which would leave a kept core reference dangling.
      HintContext context{source_, *options_.Defs, exec_->FirstCore()};
      // Needed sees the state left by the prerequisites before it. One time in ten the missing
      // prerequisite is skipped, so the command is also played without it.
      if (depth < 2 && prerequisite->Needed(context) && source_.Chance(0.9)) Send(first, depth + 1);
    }
    // Counted after the prerequisites, so that step numbers follow the order of sending.
    ++report_.Commands;
    std::string args;
    // Drops lines left from earlier work, so that a failure is reported with this command's lines
    // only.
    log_->Take();
    try {
      HintContext context{source_, *options_.Defs, exec_->FirstCore()};
      slot.Send(*facade_, context, args);
      Count(slot.Name, "Success");
      succeeded_[index] = true;
    } catch (const CommandExecutionError& e) {
      const std::string what = e.what();
      // The message text is what tells which core failed; the kind then gets the same prefix, as
      // in "serv side HashMismatch".
      const bool secondCore = what.find("serv side") != std::string::npos;
      const std::string kind = (secondCore ? "serv side " : "") + CommandResultCodeName(e.ResultCode());
      Count(slot.Name, kind);
      std::string logged;
      for (const std::string& line : log_->Take()) logged += line + "\n";
      if (secondCore) {
        report_.Divergences.push_back({report_.Commands, slot.Name + args, logged});
        // The first core is the game's: the second starts again as its copy.
        Build(CopyOf(exec_->FirstCore()));
      } else {
        ++report_.FailureReasons[slot.Name][FirstLine(logged)];
        // The failed core refuses everything from now on: the game reloads its save, the state
        // both cores last agreed on, which the second core still holds.
        ++report_.ReloadsAfterFailure;
        Build(CopyOf(exec_->SecondCore()));
      }
    } catch (const std::exception& e) {
      // An exception that is no refusal counts as "error" and goes to Crashes with its arguments;
      // play resumes from the second core's state.
      Count(slot.Name, "error");
      report_.Crashes.push_back({report_.Commands, slot.Name + args, e.what()});
      Build(CopyOf(exec_->SecondCore()));
    }
  }

  // Saves the game in one of its forms and plays on from the loaded save, which must be the
  // game as it was saved.
  void SaveAndLoad() {
    // This reference dies with the first Build below, so the hash and bytes to compare with are
    // taken beforehand.
    SharedLogicCore& first = exec_->FirstCore();
    const int32_t hash = HashOf(first);
    const Bytes bytes = first.SerializedState();
    const int64_t form = source_.Between(0, 2);
    std::string formName;
    ModuleStateList loaded;
    try {
      if (form == 0) {
        formName = "JSON save";
        // As the save file holds it: its checksum last.
        std::string text = json::JsonSaveFileUtility::WriteModuleStates(first.ModulesStates());
        json::JsonSaveFileUtility::AppendChecksum(text);
        loaded = json::JsonSaveFileUtility::ReadModuleStates(text);
      } else {
        const auto& serializer = CompositeResolverSerializer::Instance();
        // Writing and reading must use the same option set, so it is chosen once for both.
        const msgpack::Options& opts = form == 1 ? serializer.Options : serializer.OptionsWithoutOldSpec;
        formName = form == 1 ? "MessagePack" : "MessagePack without the old spec";
        loaded = formats::Read<ModuleStateList>(formats::Write<ModuleStateList>(first.ModulesStates(), opts), opts);
      }
      // Stays inside the try because the old cores are gone by the time new ones are made: if the
      // loaded states cannot make a core, the handler must build from the saved bytes.
      Build(std::move(loaded));
    } catch (const std::exception& e) {
      report_.Crashes.push_back({report_.Commands, "save and load as " + formName, e.what()});
      Build(CompositeResolverSerializer::Instance().Deserialize<ModuleStateList>(bytes));
      return;
    }
    // Counts each save that loaded without an exception, including one found to differ below.
    ++report_.SavesLoaded;
    // The bytes are compared as well, since equal hashes do not prove equal states.
    if (HashOf(*core_) != hash || core_->SerializedState() != bytes) {
      report_.Divergences.push_back({report_.Commands, "save and load as " + formName,
                                     "the loaded game differs from the saved one (hash " + std::to_string(hash) +
                                         ", loaded " + std::to_string(HashOf(*core_)) + ")"});
      // Returns to the state before the save, so that the difference is reported once and not
      // carried into later steps.
      Build(CompositeResolverSerializer::Instance().Deserialize<ModuleStateList>(bytes));
    }
    // A loaded game starts a session.
    Send(catalogue_.SessionStartSlot);
  }

  // Declared first, so its share of Defs outlives the members below.
  SoakOptions options_;
  ArgumentSource source_;
  const Catalogue& catalogue_;
  std::shared_ptr<ManualTimer> timer_ = std::make_shared<ManualTimer>();
  std::shared_ptr<ErrorLines> log_ = std::make_shared<ErrorLines>();
  std::unique_ptr<SharedLogicCore> core_;
  std::unique_ptr<LocalDoubleLogicCommandExecutor> exec_;
  OwnedCommands facade_;
  SoakReport report_;
  // One flag per slot index. Its size comes from catalogue_, which must therefore be declared
  // above it.
  std::vector<bool> succeeded_ = std::vector<bool>(catalogue_.Slots.size());
  // Starts with every slot index, and NextCommand prunes it.
  std::vector<size_t> unsucceeded_ = [this] {
    std::vector<size_t> all(catalogue_.Slots.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    return all;
  }();
};

}  // namespace

SoakReport RunSoak(const SoakOptions& options) {
  // Checked before a Bot exists, because its constructor already dereferences Defs.
  if (!options.Defs) throw std::invalid_argument("the soak needs the game's definitions");
  return Bot(options).Run();
}

std::vector<std::string> PlayedMembers() { return TheCatalogue().Members; }

// Starts a whole new game just to read the facade and sends no command. The names are copied into
// strings because the bot is gone on return.
std::vector<std::string> FacadeMembers(const std::shared_ptr<Definitions>& defs) {
  SoakOptions options;
  options.Defs = defs;
  const Bot bot(options);
  std::vector<std::string> names;
  for (const auto& member : FacadeBase(bot.Facade()).Members()) names.emplace_back(member.ModuleName);
  return names;
}

std::vector<std::string> PlayedCommands() {
  std::vector<std::string> names;
  for (const Slot& slot : TheCatalogue().Slots) names.push_back(slot.Name);
  return names;
}

std::vector<std::string> NeverSucceeded(const SoakReport& report) {
  std::vector<std::string> never;
  for (const std::string& command : PlayedCommands()) {
    const auto it = report.ResultsByCommand.find(command);
    // A command that was never sent has no entry and is listed too.
    if (it == report.ResultsByCommand.end() || !it->second.contains("Success")) never.push_back(command);
  }
  return never;
}

std::string FormatReport(const SoakReport& report, bool perCommand) {
  std::ostringstream out;
  out << report.Commands << " commands in " << report.Seconds << " s";
  // The rate is left out when no time was measured, which avoids dividing by zero: 1000 commands
  // in 4 s print as 250 a second.
  if (report.Seconds > 0) out << " (" << static_cast<int64_t>(report.Commands / report.Seconds) << " a second)";
  out << "; " << report.SavesLoaded << " saves loaded back, " << report.ReloadsAfterFailure
      << " reloads after a failed core\n";
  out << "results by kind:\n";
  for (const auto& [kind, n] : report.ResultsByKind) out << "  " << n << " " << kind << "\n";
  if (perCommand) {
    out << "results by command:\n";
    for (const auto& [command, kinds] : report.ResultsByCommand) {
      out << "  " << command << ":";
      for (const auto& [kind, n] : kinds) out << " " << n << " " << kind << ";";
      out << "\n";
      if (auto it = report.FailureReasons.find(command); it != report.FailureReasons.end()) {
        for (const auto& [reason, n] : it->second) out << "      " << n << " x " << reason << "\n";
      }
    }
  }
  const std::vector<std::string> never = NeverSucceeded(report);
  out << never.size() << " commands never succeeded";
  // Comparing addresses finds the first element, which gets the colon; the others get commas.
  for (const std::string& command : never) out << (&command == &never.front() ? ": " : ", ") << command;
  out << "\n";
  out << report.Divergences.size() << " divergences, " << report.Crashes.size() << " errors that are no refusal\n";
  for (const SoakFinding& f : report.Divergences) out << "  divergence at " << f.Step << ": " << f.Command << "\n" << f.Report;
  for (const SoakFinding& f : report.Crashes) out << "  error at " << f.Step << ": " << f.Command << ": " << f.Report << "\n";
  return out.str();
}

std::shared_ptr<Definitions> LoadGameDefinitions(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read the definitions " + path);
  std::stringstream text;
  text << file.rdbuf();
  // The types are registered on the first call only, and later loads reuse the catalogue.
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue c;
    RegisterGameDefinitionTypes(c);
    return c;
  }();
  auto defs = std::make_shared<Definitions>(Definitions::FromDocument(text.str(), catalogue, 0));
  CheckGameDefinitions(*defs);
  return defs;
}

}  // namespace cairn::soak
