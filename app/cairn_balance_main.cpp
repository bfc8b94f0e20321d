// cairn-balance: the balance simulations (tools/analysis/balance_runners.h) on the game's
// definitions. Prints the run's result as JSON (the runner also writes it to standard error).
//
//   cairn-balance collect --lvl 3 --days 7 --sessions 3 --energy 100 --inventory 20 --clear 0.8 driftwood_isle reef_isle
//   cairn-balance durability --lvl 3 --weapons stone_axe=2 --exclude-tags cannibal cannibal_isle
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/executable_path.h"
#include "tools/analysis/balance_runners.h"
#include "tools/soak/soak_bot.h"

namespace {

// Turns a command line into one balance simulation and prints the text its runner returns. Parse
// sorts the arguments into an Arguments value, checking option names but not their values. main
// then loads the definitions, and Play converts the texts to numbers, lists and maps and hands
// them to the runner for the named run. Mistakes found in the arguments travel as UsageError,
// which main answers with the message, this usage text and exit code 2; other exceptions give 1.
constexpr std::string_view kUsage =
    "usage: cairn-balance RUN [options] LOCATION...\n"
    "runs:\n"
    "  collect     what a player collects: --days N --sessions N --energy N --inventory N --clear F [--random]\n"
    "  enters      visits to gather a set: --need ID=N,... --probability F --runs N [--random] [--resources] [--mobs] [--chests]\n"
    "  allocation  where items come from: --items ID,... --enters N [--resources] [--mobs] [--chests]\n"
    "  durability  how far weapons last: --weapons ID=N,... [--exclude ID,...] [--exclude-tags TAG,...] [--random]\n"
    "every run: --lvl N (default 1), --seed N, --debug-checks, --definitions PATH (default: the bundled one)\n";

// Separates a mistake in the arguments from a failure of the run. It is itself a std::exception,
// so its handler has to stand before the general one.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Cuts at commas and drops empty parts: "a,,b," gives a and b, and an empty text gives an empty
// list.
std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> parts;
  size_t start = 0;
  // After a trailing comma start equals the size, where substr still gives an empty view, so the
  // equal case stays in bounds.
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (!part.empty()) parts.emplace_back(part);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

// The upper limit keeps the cast to int32_t lossless; name serves only the error message.
int32_t Integer(std::string_view name, const std::string& text) {
  try {
    size_t used = 0;
    const long long value = std::stoll(text, &used);
    // used tells how far stoll read, so "12x" (2 of 3 characters) and "0.8" (1 of 3) are refused
    // rather than cut short.
    if (used == text.size() && value >= 0 && value <= 1'000'000'000) return static_cast<int32_t>(value);
  } catch (const std::exception&) {
  }
  // Reached both when stoll threw and when the check above failed. It is thrown outside the try,
  // whose handler would otherwise swallow it.
  throw UsageError(std::string(name) + " takes a whole number from 0 to 1000000000, not \"" + text + "\"");
}

// Follows the same whole-text rule as Integer: "0.8" passes and "0.8x" does not.
float Fraction(std::string_view name, const std::string& text) {
  try {
    size_t used = 0;
    const float value = std::stof(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  throw UsageError(std::string(name) + " takes a number, not \"" + text + "\"");
}

// Reads "stone_axe=2,bow=1" into a map of two entries. An ID given twice keeps its last count.
std::map<std::string, int32_t> Counts(std::string_view name, const std::string& text) {
  std::map<std::string, int32_t> counts;
  for (const std::string& pair : Split(text)) {
    const size_t equals = pair.find('=');
    // An equals sign at position 0 means the ID is missing. A missing number, as in "bow=", passes
    // here and is refused by Integer, because stoll throws on an empty text.
    if (equals == std::string::npos || equals == 0) throw UsageError(std::string(name) + " takes ID=N pairs, not \"" + pair + "\"");
    counts[pair.substr(0, equals)] = Integer(name, pair.substr(equals + 1));
  }
  return counts;
}

// The command line sorted but not yet interpreted: option names are stored without their leading
// dashes, and values stay text until Play or main converts them.
struct Arguments {
  std::string Run;
  std::map<std::string, std::string> Values;
  std::set<std::string> Switches;
  std::vector<std::string> Locations;

  bool Has(const std::string& name) const { return Switches.contains(name); }
  // Makes an option required at the moment a run asks for it, so the needs of each run are stated
  // by its branch in Play. The reference points into Values.
  const std::string& Value(const std::string& name) const {
    const auto it = Values.find(name);
    if (it == Values.end()) throw UsageError("this run needs --" + name);
    return it->second;
  }
  // Returns a copy, because the fallback is a parameter that ends with the call.
  std::string ValueOr(const std::string& name, std::string fallback) const {
    const auto it = Values.find(name);
    return it == Values.end() ? fallback : it->second;
  }
};

// Options are known for all runs together, so one that the chosen run does not read is accepted
// and has no effect. The run name is stored unchecked; Play refuses one it does not know.
Arguments Parse(int argc, char** argv) {
  // Which of the two sets holds a name decides whether the next argument is consumed as its value,
  // so a new option has to be entered in the right one.
  static const std::set<std::string> switches = {"random", "resources", "mobs", "chests", "debug-checks"};
  static const std::set<std::string> values = {"lvl",  "days",     "sessions",    "energy", "inventory", "clear",
                                               "need", "probability", "runs",     "items",  "enters",    "weapons",
                                               "exclude", "exclude-tags", "seed", "definitions"};
  if (argc < 2) throw UsageError("no run named");
  Arguments arguments;
  arguments.Run = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!arg.starts_with("--")) {
      arguments.Locations.emplace_back(arg);
      continue;
    }
    const std::string name(arg.substr(2));
    if (switches.contains(name)) {
      arguments.Switches.insert(name);
    } else if (values.contains(name) && i + 1 < argc) {
      // Takes the next argument whatever it looks like and steps past it, so that it is not read
      // as a location. A repeated option keeps its last value.
      arguments.Values[name] = argv[++i];
    } else {
      // A value option standing last on the line fails the i + 1 test and ends here too.
      throw UsageError("unknown option or missing value: " + std::string(arg));
    }
  }
  if (arguments.Locations.empty()) throw UsageError("no location named");
  return arguments;
}

// Only one branch runs, so each can move options into its runner. The level is read before the run
// is chosen, so a bad --lvl is reported even when the run name is unknown.
std::string Play(const Arguments& a, cairn::analysis::RunnerOptions options) {
  using namespace cairn::analysis;
  const int32_t lvl = Integer("--lvl", a.ValueOr("lvl", "1"));
  if (a.Run == "collect") {
    ResourceCollectAnalysisRunner runner(std::move(options));
    return runner.RunResourceCollectGameAnalysis(lvl, Integer("--days", a.Value("days")),
                                                 Integer("--sessions", a.Value("sessions")),
                                                 Integer("--energy", a.Value("energy")),
                                                 Integer("--inventory", a.Value("inventory")),
                                                 Fraction("--clear", a.Value("clear")), a.Has("random"), a.Locations);
  }
  if (a.Run == "enters") {
    EntersFromDropGameAnalysisRunner runner(std::move(options));
    return runner.RunEntersFromDropGameAnalysis(a.Locations, Counts("--need", a.Value("need")), a.Has("random"),
                                                Fraction("--probability", a.Value("probability")), lvl,
                                                a.Has("resources"), a.Has("mobs"), a.Has("chests"),
                                                Integer("--runs", a.Value("runs")));
  }
  if (a.Run == "allocation") {
    ItemsAllocationGameAnalysisRunner runner(std::move(options));
    return runner.RunItemsAllocationAnalysing(a.Locations, Split(a.Value("items")), lvl,
                                              Integer("--enters", a.Value("enters")), a.Has("resources"),
                                              a.Has("mobs"), a.Has("chests"));
  }
  if (a.Run == "durability") {
    DurabilityAnalysisRunner runner(std::move(options));
    const std::vector<std::string> excluded = Split(a.ValueOr("exclude", ""));
    const std::vector<std::string> tags = Split(a.ValueOr("exclude-tags", ""));
    return runner.RunDurabilityAnalysis(lvl, a.Locations, a.Has("random"), Counts("--weapons", a.Value("weapons")),
                                        {excluded.begin(), excluded.end()}, {tags.begin(), tags.end()});
  }
  throw UsageError("unknown run: " + a.Run);
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  try {
    // Help is recognised only as the first argument, and before Parse, which would take it for a
    // run name and ask for a location.
    if (argc >= 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
      std::cout << kUsage;
      return 0;
    }
    arguments = Parse(argc, argv);
  } catch (const UsageError& e) {
    std::cerr << "cairn-balance: " << e.what() << "\n" << kUsage;
    return 2;
  }
  // Stays relative to the current folder when the executable's path cannot be found.
  std::filesystem::path definitions = "definitions.json";
  if (const auto executable = cairn::RunningExecutablePath()) {
    definitions = (executable->parent_path() / CAIRN_DATA_FROM_BINARY / "definitions.json").lexically_normal();
  }
  try {
    cairn::analysis::RunnerOptions options;
    // Loaded before Play looks at the run, so an exception from loading is reported ahead of an
    // unknown run name or a missing option.
    options.Defs = cairn::soak::LoadGameDefinitions(arguments.ValueOr("definitions", definitions.string()));
    // Without --seed the default in RunnerOptions stands. Integer has refused negative numbers, so
    // the cast cannot wrap.
    if (arguments.Values.contains("seed")) options.Seed = static_cast<uint64_t>(Integer("--seed", arguments.Value("seed")));
    options.DebugChecks = arguments.Has("debug-checks");
    std::cout << Play(arguments, std::move(options)) << "\n";
    return 0;
  } catch (const UsageError& e) {
    std::cerr << "cairn-balance: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "cairn-balance: " << e.what() << "\n";
    return 1;
  }
}
