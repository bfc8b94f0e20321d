#pragma once
// The random-play soak: a seeded player bot that drives the game's command facade over a core
// of the game's own modules and definitions, on the double executor with both cores' state
// bytes compared after every command. Each step moves logic time forward and sends one command
// of the facade (ticks more often than the rest) with random arguments, valid and invalid
// alike; now and then the game is saved (the JSON save or MessagePack under either option set)
// and loaded back into new cores, whose hash must be the one saved. A core that a command
// failed is reloaded from the last state the cores agreed on, as the game reloads its save.
//
// The commands come from the modules' own command declarations: a facade member added to the
// bot's one table (soak_slots.h) brings every command it has, with arguments made from the
// parameter types (arbitrary.h).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/defs/definitions.h"

namespace cairn::soak {

struct SoakOptions {
  uint64_t Seed = 1;
  int64_t Count = 1000;
  // The game's definitions (the bundled document, checked as the game loads it).
  std::shared_ptr<Definitions> Defs;
  // The chance, at each step, that the game is saved and loaded back.
  double SaveChance = 0.005;
  // The chance, at each step that sends no tick, that the command is one that has not succeeded
  // yet (while there is one): a short run then reaches the commands that succeed only rarely.
  double SeekUnsucceeded = 0;
};

// A command that left the two cores apart, or a save that did not load back to its hash, or an
// error that is no refusal; with the step, the command and its arguments, and what was logged.
struct SoakFinding {
  int64_t Step = 0;
  std::string Command;
  std::string Report;
};

struct SoakReport {
  int64_t Commands = 0;
  double Seconds = 0;
  // "Success" or the refusal's code ("FatalInLogicException"; the second core's as "serv side
  // HashMismatch"), counted over all commands and per command ("CommonModules.X.Method").
  std::map<std::string, int64_t> ResultsByKind;
  std::map<std::string, std::map<std::string, int64_t>> ResultsByCommand;
  // Per command, the error lines that failed cores logged, counted.
  std::map<std::string, std::map<std::string, int64_t>> FailureReasons;
  int64_t SavesLoaded = 0;
  int64_t ReloadsAfterFailure = 0;
  std::vector<SoakFinding> Divergences;
  std::vector<SoakFinding> Crashes;
};

SoakReport RunSoak(const SoakOptions& options);

// The full type names of the modules whose facade members the bot plays, in its table's order.
std::vector<std::string> PlayedMembers();
// The full type names of the facade's members over a new game of defs, in the facade's order.
std::vector<std::string> FacadeMembers(const std::shared_ptr<Definitions>& defs);
// Every command the bot can send, as "CommonModules.X.Method".
std::vector<std::string> PlayedCommands();

// The commands the bot can send that never succeeded in the report's run, in the table's order.
std::vector<std::string> NeverSucceeded(const SoakReport& report);

// The report as text: throughput, results by kind, findings.
std::string FormatReport(const SoakReport& report, bool perCommand);

// The bundled definitions document at path, loaded and checked as the game does; throws with
// the reason when it cannot be used.
std::shared_ptr<Definitions> LoadGameDefinitions(const std::string& path);

}  // namespace cairn::soak
