// cairn-soak: the random-play soak (tools/soak/soak_bot.h). Plays a seeded bot for a number of
// commands on the game's own modules and bundled definitions and reports throughput, results
// by kind and every divergence with the command that caused it. Exits 1 when it found any.
//
//   cairn-soak [--seed N] [--count N] [--definitions PATH] [--per-command] [--seek-unsucceeded]
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/process/executable_path.h"
#include "tools/soak/soak_bot.h"

namespace {

// Runs the soak bot with options from the command line and prints its report. Arguments are read
// in order over defaults set first, then the definitions are loaded and one run is made. The exit
// code is 0 for a run without findings, 1 for divergences or crashes, and 2 for wrong arguments or
// an exception, so a script can tell a finding from a run that did not complete.
constexpr std::string_view kUsage =
    "usage: cairn-soak [--seed N] [--count N] [--definitions PATH] [--per-command] [--seek-unsucceeded]\n"
    "  --seed N           the bot's seed (default 1)\n"
    "  --count N          how many commands to send (default 100000)\n"
    "  --definitions PATH the definitions document (default: the bundled one)\n"
    "  --per-command      also list the results of every command\n"
    "  --seek-unsucceeded send, half the time, a command that has not succeeded yet\n";

// Accepts only a whole text that is a number from 0 up. out may be written even when the result is
// false, as with "12x", so callers use it only on true.
bool ParseNumber(std::string_view text, long long& out) {
  try {
    size_t used = 0;
    out = std::stoll(std::string(text), &used);
    return used == text.size() && out >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  cairn::soak::SoakOptions options;
  options.Count = 100000;
  std::filesystem::path definitions = "definitions.json";
  if (const auto executable = cairn::RunningExecutablePath()) {
    definitions = (executable->parent_path() / CAIRN_DATA_FROM_BINARY / "definitions.json").lexically_normal();
  }
  bool perCommand = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    long long n = 0;
    const bool hasValue = i + 1 < argc;
    // A value that is not a number fails the condition, so the option falls to the last branch and
    // is reported as unusable.
    if (arg == "--seed" && hasValue && ParseNumber(argv[i + 1], n)) {
      options.Seed = static_cast<uint64_t>(n);
      ++i;
    } else if (arg == "--count" && hasValue && ParseNumber(argv[i + 1], n)) {
      options.Count = n;
      ++i;
    } else if (arg == "--definitions" && hasValue) {
      definitions = argv[++i];
    } else if (arg == "--per-command") {
      perCommand = true;
    } else if (arg == "--seek-unsucceeded") {
      options.SeekUnsucceeded = 0.5;
    } else if (arg == "--help") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "cairn-soak: cannot use " << arg << "\n" << kUsage;
      return 2;
    }
  }
  try {
    options.Defs = cairn::soak::LoadGameDefinitions(definitions.string());
    // Printed ahead of the run, so the seed needed to repeat it is shown even when the run throws.
    std::cout << "seed " << options.Seed << ", " << options.Count << " commands\n";
    const cairn::soak::SoakReport report = cairn::soak::RunSoak(options);
    std::cout << cairn::soak::FormatReport(report, perCommand);
    return report.Divergences.empty() && report.Crashes.empty() ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "cairn-soak: " << e.what() << "\n";
    return 2;
  }
}
