// The random-play soak: the bot plays every member of the facade, a fixed seed plays a bounded
// game with no divergence between the cores and no error that is no refusal, and a short run
// that seeks the commands not yet succeeded makes every command succeed: its hints name what
// exists at that moment.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/soak/soak_bot.h"
#include "tests/support/source_paths.h"

namespace cairn::soak {
namespace {

std::shared_ptr<Definitions> Bundled() {
  static const std::shared_ptr<Definitions> defs = LoadGameDefinitions(testsupport::BundledDefinitionsPath());
  return defs;
}

TEST(Soak, PlaysEveryMemberOfTheFacade) {
  EXPECT_EQ(PlayedMembers(), FacadeMembers(Bundled())) << "a facade member the bot's table lacks (tools/soak/soak_slots.h)";
}

TEST(Soak, AFixedSeedPlaysWithoutDivergence) {
  SoakOptions options;
  options.Seed = 35;
  options.Count = 4000;
  options.Defs = Bundled();
  const SoakReport report = RunSoak(options);
  EXPECT_TRUE(report.Divergences.empty() && report.Crashes.empty()) << FormatReport(report, false);
  EXPECT_GT(report.ResultsByKind.count("Success") ? report.ResultsByKind.at("Success") : 0, 0);
  EXPECT_GT(report.SavesLoaded, 0) << "saved and loaded back on the way";
  EXPECT_GT(report.ResultsByCommand.at("CommonModules.TickModulesAggregator.Tick").count("Success"), 0u);
}

TEST(Soak, AShortRunMakesEveryCommandSucceed) {
  SoakOptions options;
  options.Seed = 37;
  options.Count = 3500;
  options.Defs = Bundled();
  options.SeekUnsucceeded = 0.5;
  const SoakReport report = RunSoak(options);
  EXPECT_EQ(NeverSucceeded(report), std::vector<std::string>{}) << FormatReport(report, true);
  EXPECT_TRUE(report.Divergences.empty() && report.Crashes.empty()) << FormatReport(report, false);
}

}  // namespace
}  // namespace cairn::soak
